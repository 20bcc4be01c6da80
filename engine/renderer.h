#pragma once
// Drawing through SDL2's renderer, to a window or (headless) to an offscreen surface. Both use the
// same calls; only the target differs. Sprites whose transform keeps them upright or at a right
// angle, unsheared, go through the fast copy path; any other quad goes through triangles. Batches
// of pictures (particles) turned by any angle also stay on the copy path, through turned copies of
// the picture. On the offscreen surface, scaled copies that blend are blended by the engine itself.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;

namespace engine {

class Texture;

enum class Blend { Alpha, Additive };

// One corner of a textured triangle: position in layout units, texture coordinate 0..1, colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// How a window is drawn. Auto: a GPU's renderer when there is a real GPU; otherwise (no
// accelerated renderer, or only a software rasteriser behind OpenGL) SDL's software renderer,
// drawing straight into the window's own pixels.
enum class WindowDrawing { Auto, Software, Gpu };
// "auto", "software", "gpu"; false for anything else.
bool ParseWindowDrawing(const std::string& text, WindowDrawing& out);

class Renderer {
  public:
    // A window of `width` x `height` pixels at first; the player may resize and maximise it
    // (RefreshSize follows). A window that `followsHost` takes the size its host
    // gives it (a browser page's canvas, which fills the page, at the screen's pixel density) and
    // follows it when it changes.
    static std::unique_ptr<Renderer> CreateWindowed(int width, int height, const std::string& title,
                                                    WindowDrawing drawing = WindowDrawing::Auto,
                                                    bool followsHost = false);
    // The picture the window shows as its icon (taskbar, window list), read from the assets; a
    // missing or unreadable file is one log line and the window keeps the system's icon.
    bool SetWindowIcon(const std::string& assetName);
    // An offscreen surface (software rendering; needs no display).
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Takes the window's drawable size again (after the window changed size); true if it changed.
    bool RefreshSize();
    // A point in the window's units (where the mouse is) in the drawable's pixels: they differ on
    // a high-density screen (a browser page's CSS pixels against its canvas's pixels).
    Vec2 WindowToPixels(float x, float y) const;

    // The transform from layout units to pixels used by the next draws.
    void SetView(const Transform& worldToScreen) { view_ = worldToScreen; }
    const Transform& View() const { return view_; }

    void Clear(Color c);
    // Multiplies the opacity of everything drawn next (0..255); used for cross fades.
    void SetGlobalAlpha(int alpha) { globalAlpha_ = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }
    int GlobalAlpha() const { return globalAlpha_; }
    // The texture's full picture over the box (0, 0)-(size) of a node whose node space maps to the
    // world through `world`; `tint` alpha is the opacity.
    // `prescaled`: the picture already resized (Texture::ScaledCopy); drawn instead, unscaled,
    // when the box comes out at its size, upright or at a right angle.
    void DrawTexture(Texture* texture, const Transform& world, Size size, Color tint,
                     Blend blend = Blend::Alpha, bool flipX = false, bool flipY = false,
                     Texture* prescaled = nullptr);
    // One picture of a DrawPictures batch, placed like DrawTexture's: the box (0, 0)-(size) of a
    // node space that `world` maps to the world; `tint` alpha is the opacity.
    struct Placement {
        Transform world;
        Color tint;
    };
    // Many copies of one picture, in order. Each is drawn from the picture turned to the nearest
    // step of kTurnStepDegrees (each step made once, on first use, and cropped to its visible
    // pixels), scaled and tinted, so even turned copies stay on the copy path, at most half a step
    // off their angle. Copies that are sheared, unevenly scaled or mirrored fall back to
    // DrawTexture's ways; copies entirely off the target or fully transparent cost nothing.
    void DrawPictures(const std::shared_ptr<Texture>& texture, Size size, const std::vector<Placement>& items,
                      Blend blend = Blend::Alpha);
    static constexpr float kTurnStepDegrees = 2.0f;
    // Textured triangles (three vertices each, world positions); null texture = plain colour.
    void DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend = Blend::Alpha);
    // A rectangle in pixels over everything (fades).
    void FillScreen(Color c);
    // Draws between these two calls go to an offscreen layer, then onto the target as one picture
    // with `alpha` (a cross fade without the overlaps showing through). Falls back to drawing
    // directly, each picture at `alpha`, where offscreen layers are not available.
    void BeginLayer(int alpha);
    void EndLayer();
    // Carries out every draw queued so far.
    void Flush();
    void Present();
    // Writes the current target as PNG.
    bool SavePng(const std::string& path);

    // Counters of the last frame (benchmarks, tests).
    struct Stats {
        int copies = 0;
        int triangleQuads = 0;
        int turnedCopies = 0;   // of `copies`: drawn from a turned copy of their picture
        int surfaceBlends = 0;  // of `copies`: blended straight into the offscreen surface
        int prescaled = 0;      // of `copies`: drawn from a copy resized beforehand
    };
    Stats& FrameStats() { return stats_; }

    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    // The SDL renderer's name ("software", "opengl", ...).
    std::string DriverName() const;

  private:
    // Drawing into the window: its pixels, taken again after each change of size.
    void TakeWindowPixels();
    Renderer() = default;
    // A picture turned by some turn steps and cropped to its visible pixels. `left`, `top`: the
    // crop's corner from the turned picture's centre, in texels.
    struct TurnedStep {
        SDL_Texture* texture = nullptr;
        float left = 0, top = 0;
        int width = 0, height = 0;
        bool made = false;
        std::vector<std::uint32_t> premultiplied;  // for BlendOnSurface, row after row
    };
    // Pixels of a picture for BlendOnSurface: ARGB, `pitch` pixels apart from row to row.
    struct Pixels {
        const std::uint32_t* data;
        int width, height, pitch;
        bool premultiplied;
    };
    // A picture's own (straight) pixels, when the engine can read them in place.
    static bool StraightPixels(const SDL_Surface* surface, Pixels& out);
    // A parallelogram from `origin` along `across` and `down`, mirrored in itself.
    static void Mirror(Vec2& origin, Vec2& across, Vec2& down, bool flipX, bool flipY);
    // Blends a picture scaled over the pixel box (x0, y0)-(x1, y1) straight into the offscreen
    // surface (nearest texel, tinted), after what the renderer has queued: the software renderer's
    // generic scaled, tinted blend costs several times more per pixel. False when the target is not
    // that surface (a window, a layer), for the caller to go through the renderer instead.
    // `copyOnly`: the picture is opaque and drawn untinted at full opacity, so its texels replace
    // the pixels as they are.
    bool BlendOnSurface(const Pixels& picture, int x0, int y0, int x1, int y1, Color tint, int alpha,
                        Blend blend, bool copyOnly = false);
    // One colour blended over the pixel box (x0, y0)-(x1, y1) of the offscreen surface in one pass
    // of our own (a dim layer, a fade): SDL's blended fill costs many times more. False when the
    // target is not that surface.
    bool FillOnSurface(int x0, int y0, int x1, int y1, Color color, int alpha);
    // A picture at one texel per pixel with its top-left corner at (x0, y0), into the offscreen
    // surface (`copyOnly`: opaque and untinted, rows copied as they are). False when the target
    // is not that surface.
    bool BlitOnSurface(const Pixels& picture, int x0, int y0, Color tint, int alpha, Blend blend,
                       bool copyOnly);
    // A picture over the parallelogram from `topLeft` along `u` (its x axis) and `v` (its
    // downward axis), in pixels, blended straight into the offscreen surface: turned sprites
    // without SDL's textured triangles. The pixels whose centres the box covers are drawn.
    // `smooth`: each mixes the four texels around its centre's true place (scaled, turned and
    // sheared pictures, as a GPU filters them); otherwise it takes the texel under its centre
    // (right angles at one texel a pixel, exact).
    // `clear`, when given (smooth only): the picture's Texture::ClearBlocks, whose pixels are skipped.
    // False when the target is not that surface.
    bool BlendTransformedOnSurface(const Pixels& picture, Vec2 topLeft, Vec2 u, Vec2 v, Color tint, int alpha,
                                   Blend blend, bool smooth, const std::uint8_t* clear = nullptr);
    bool OnSurface() const { return surface_ && !inLayer_; }
    // Two untextured triangles of one colour that make an upright box, filled on the offscreen
    // surface; false when they are not that or the surface is not the target.
    bool FillBoxOnSurface(const std::vector<Vertex>& vertices, Blend blend);
    // `texture` turned by `step` steps, made on first use.
    const TurnedStep& TurnedPicture(const std::shared_ptr<Texture>& texture, int step);
    // Frees the turned copies of pictures that no longer exist.
    void DropDeadTurnedPictures();
    // The copy path for a picture whose pixel-space box starts at `topLeft` and spans `u` (its x
    // axis) and `v` (its downward axis), if those are at a right angle to the target's axes.
    bool CopyAtRightAngle(Texture* texture, Vec2 topLeft, Vec2 u, Vec2 v, Color tint, int alpha, Blend blend,
                          bool flipX, bool flipY);
    // CopyAtRightAngle's drawing into our own surface: the picture into the pixel box `dst`
    // turned by `angle` (a right angle) and mirrored by `flip`, with no SDL texture (a second copy
    // of its pixels) made for it. False when it cannot read the picture's pixels.
    bool DrawAtRightAngleOnSurface(Texture* texture, const SDL_FRect& dst, float angle, int flip, Color tint,
                                   int alpha, Blend blend, bool copyOnly);
    struct TurnedSet {
        std::weak_ptr<Texture> owner;
        std::vector<TurnedStep> steps;
    };
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the pixels drawn into, when we can reach them
    bool ownsSurface_ = false;        // the offscreen surface (not the window's own)
    bool drawsIntoWindow_ = false;    // software renderer on the window's surface: shown by an update
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Transform view_;
    int globalAlpha_ = 255;
    SDL_Texture* layer_ = nullptr;
    bool inLayer_ = false;
    int layerAlpha_ = 255;
    Stats stats_;
    std::unordered_map<const Texture*, TurnedSet> turned_;
    std::vector<int> columns_;
    std::vector<std::uint32_t> row_;     // texels gathered for one row of a blend
    std::vector<std::uint32_t> across_;  // two texel rows mixed across, for upright filtered blends
};

}  // namespace engine
