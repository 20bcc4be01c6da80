#pragma once
// Drawing through SDL2's renderer, to a window or (headless) to an offscreen surface. Both use the
// same calls; only the target differs. Sprites whose transform keeps them upright or at a right
// angle, unsheared, go through the fast copy path; any other quad goes through triangles.

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture;

enum class Blend { Alpha, Additive };

// One corner of a textured triangle: position in layout units, texture coordinate 0..1, colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

class Renderer {
  public:
    // A window of `width` x `height` pixels.
    static std::unique_ptr<Renderer> CreateWindowed(int width, int height, const std::string& title);
    // An offscreen surface (software rendering; needs no display).
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The transform from layout units to pixels used by the next draws.
    void SetView(const Transform& worldToScreen) { view_ = worldToScreen; }
    const Transform& View() const { return view_; }

    void Clear(Color c);
    // Multiplies the opacity of everything drawn next (0..255); used for cross fades.
    void SetGlobalAlpha(int alpha) { globalAlpha_ = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }
    int GlobalAlpha() const { return globalAlpha_; }
    // The texture's full picture over the box (0, 0)-(size) of a node whose node space maps to the
    // world through `world`; `tint` alpha is the opacity.
    void DrawTexture(Texture* texture, const Transform& world, Size size, Color tint,
                     Blend blend = Blend::Alpha, bool flipX = false, bool flipY = false);
    // Textured triangles (three vertices each, world positions); null texture = plain colour.
    void DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend = Blend::Alpha);
    // A rectangle in pixels over everything (fades).
    void FillScreen(Color c);
    // Draws between these two calls go to an offscreen layer, then onto the target as one picture
    // with `alpha` (a cross fade without the overlaps showing through). Falls back to drawing
    // directly, each picture at `alpha`, where offscreen layers are not available.
    void BeginLayer(int alpha);
    void EndLayer();
    void Present();
    // Writes the current target as PNG.
    bool SavePng(const std::string& path);

    // Counters of the last frame (benchmarks, tests).
    struct Stats {
        int copies = 0;
        int triangleQuads = 0;
    };
    Stats& FrameStats() { return stats_; }

    SDL_Renderer* Sdl() const { return renderer_; }

  private:
    Renderer() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Transform view_;
    int globalAlpha_ = 255;
    SDL_Texture* layer_ = nullptr;
    bool inLayer_ = false;
    int layerAlpha_ = 255;
    Stats stats_;
    std::vector<unsigned char> scratch_;
};

}  // namespace engine
