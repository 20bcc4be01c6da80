#pragma once
// Pictures. A texture is decoded once into memory and uploaded to the renderer on first draw.
// Files are named relative to the asset folder. A picture that is missing or unreadable gives one
// log line naming the file and a magenta checker in its place (of the expected size when the caller
// knows it), never a crash.

#include <memory>
#include <string>

#include "engine/geometry.h"

#include "engine/asset_reader.h"  // where the pictures are looked up

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
  public:
    // Takes ownership of the surface (any format; converted to 32-bit RGBA).
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Size PixelSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& Name() const { return name_; }
    bool IsPlaceholder() const { return placeholder_; }
    // Every pixel fully opaque: drawn at full opacity it can be copied without blending.
    bool IsOpaque() const { return opaque_; }

    // A magenta and black checker of the given size.
    static std::shared_ptr<Texture> MakePlaceholder(int width, int height, const std::string& name);
    // A plain picture of one colour.
    static std::shared_ptr<Texture> MakeSolid(int width, int height, Color color);

    // Engine internals.
    SDL_Surface* Surface() const { return surface_; }
    SDL_Texture* GpuTexture(void* renderer);
    void ReleaseGpu();
    static void ReleaseAllGpu();

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    void* gpuRenderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    bool placeholder_ = false;
    bool opaque_ = false;
};

// The cached picture for `name`; a placeholder when it cannot be read (expected size if given,
// else 64 x 64). The failure is logged once per name.
std::shared_ptr<Texture> LoadTexture(const std::string& name, int expectedWidth = 0, int expectedHeight = 0);
// Forgets every cached picture (the next LoadTexture reads the file again).
void ClearTextureCache();

}  // namespace engine
