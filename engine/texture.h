#pragma once
// Pictures. A texture is decoded once into memory and uploaded to the renderer on first draw.
// Files are named relative to the asset folder. A picture that is missing or unreadable gives one
// log line naming the file and a magenta checker in its place (of the expected size when the caller
// knows it), never a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // Every pixel the same colour (a dim layer's veil): drawn upright, it is a plain blend of one
    // colour over a rectangle, with no picture to read.
    bool IsUniform() const { return uniform_; }
    Color UniformColor() const { return uniformColor_; }

    // This picture resized by `scale` (filtered, colours weighted by alpha so soft edges keep
    // their colour), `round(size * scale)` pixels. Made on the first call for a scale and kept
    // until DropUnusedCopies finds no one else holding it: sprites hold the copies for the
    // window's scale, so the copies go with the screen whose sprites used them. Null when there
    // is nothing to gain (scale 1, a uniform picture, no pixels).
    std::shared_ptr<Texture> ScaledCopy(float scale);
    // The same for a size of `width` x `height` pixels (a sprite drawn stretched, always alike).
    std::shared_ptr<Texture> SizedCopy(int width, int height);
    // The copy of that size if one is kept already (null otherwise); never makes one.
    std::shared_ptr<Texture> FindCopy(int width, int height);
    // A sprite settled at `copy`'s size (a background stretched to cover the window, a board
    // backdrop stretched to its grid): that copy is kept when screens go, for the next screen that
    // shows this picture, so that it is made once and not again on every visit. One per picture:
    // the latest.
    void SettleOn(const std::shared_ptr<Texture>& copy);
    // The copy sprites of this picture settled on last, if kept (null otherwise).
    std::shared_ptr<Texture> SettledCopy();
    // Takes `resized`, this picture resized elsewhere (off the main thread), as its copy of that
    // size, owning it; frees it when there is one already.
    std::shared_ptr<Texture> AddCopy(SDL_Surface* resized);
    // The pixels with their colours multiplied by their alpha, row after row (made on first use).
    const std::vector<std::uint32_t>& Premultiplied();
    // Blocks of kClearBlockSide x kClearBlockSide texels, row after row, 1 where every texel of the
    // block is fully transparent (made on first use; empty for an opaque picture).
    static constexpr int kClearBlockSide = 8;
    const std::vector<std::uint8_t>& ClearBlocks();
    // Frees the scaled copies that only their pictures still hold (after a screen went away).
    static void DropUnusedCopies();
    // For a scaled copy: the scale it was made for (1 for a picture as loaded).
    float CopyScale() const { return copyScale_; }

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
    bool uniform_ = false;
    Color uniformColor_;
    float copyScale_ = 1;
    struct Copy {
        int width, height;
        std::shared_ptr<Texture> texture;
        bool pinned;           // made ahead for a screen that has not used it yet: kept until it does
        bool settled = false;  // the size sprites settled on last (see SettleOn): kept
    };
    friend bool AdoptPicture(const std::string& name, SDL_Surface* surface, SDL_Surface* resized);
    std::vector<std::uint32_t> premultiplied_;
    std::vector<std::uint8_t> clearBlocks_;
    std::vector<Copy> copies_;
};

// `source` (ARGB8888) resized to `width` x `height` by bilinear filtering, colours weighted by
// alpha. A new surface (null when out of memory).
SDL_Surface* ResizeSurface(SDL_Surface* source, int width, int height);

// The cached picture for `name`; a placeholder when it cannot be read (expected size if given,
// else 64 x 64). The failure is logged once per name.
std::shared_ptr<Texture> LoadTexture(const std::string& name, int expectedWidth = 0, int expectedHeight = 0);

// The largest picture the game decodes, per side. A PNG's header states its size, and decoding
// takes width x height x 4 bytes at once: a header claiming 30000 x 30000 would take 3.5 GB before
// the file turned out to be short, so the size is checked before anything is decoded.
inline constexpr int kLargestPictureSide = 4096;
// Reads the size from a PNG's header and puts the file back where it was. False, with `fault`
// saying why, for a PNG larger than kLargestPictureSide on a side; true for anything else (other
// formats and damaged headers are left to the decoder).
bool PictureSizeAllowed(SDL_RWops* file, std::string& fault);
// Takes a picture decoded elsewhere (and, if not null, its copy resized for the window's scale)
// into the cache under `name`, owning both surfaces. False, freeing them, when the cache already
// has the picture.
bool AdoptPicture(const std::string& name, SDL_Surface* surface, SDL_Surface* resized);
// Pictures that screens always draw stretched to a size of their own (a background covering the
// window, a backdrop fitted to a grid): sprites make no copy for the window's scale of them, since
// it would never be drawn; they settle on a copy of their own size instead.
void MarkDrawnStretched(const std::string& name);
bool IsDrawnStretched(const std::string& name);
// Forgets the cached picture `name` (one a run shows once): its pixels and copies go with the last
// sprite that shows it. A later LoadTexture reads the file again.
void ReleasePicture(const std::string& name);
// Pictures are large and come and go with the screens: from now on each one's pixels are mapped
// on their own and given back to the system when freed, so that the memory a run holds follows
// what its screens show instead of growing with every screen seen (the allocator otherwise keeps
// freed pictures in a heap that only grows). Call once, at start.
void ReturnPictureMemoryWhenFreed();
// Forgets every cached picture (the next LoadTexture reads the file again).
void ClearTextureCache();

}  // namespace engine
