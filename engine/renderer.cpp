#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/asset_reader.h"
#include "engine/bilinear.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/pixel_row.h"
#include "engine/texture.h"

namespace engine {
namespace {

SDL_BlendMode ToSdl(Blend b) {
    return b == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Right angles only: the software renderer has fast paths for those and for no rotation.
bool IsRightAngle(float degrees, float* snapped) {
    const float q = std::round(degrees / 90.0f);
    if (std::fabs(degrees - q * 90.0f) > 0.01f) return false;
    *snapped = q * 90.0f;
    return true;
}

constexpr float kPi = 3.14159265358979f;

// Filtered blends read premultiplied texels, made once and kept with the picture (mixing
// straight texels weighs each of the four by its alpha at every pixel): for turned pictures up to
// 1024 x 1024 (pieces, the rays, the swaying sign: turned, each pixel reads its own four texels),
// for upright scaled ones up to 256 x 256 (pieces, labels, buttons); larger upright ones (a
// backdrop in a swell) mix each texel row once for the rows of pixels that read it, so a second
// copy of them would gain little.
constexpr int kMostPremultipliedTexels = 256 * 256, kMostTurnedPremultipliedTexels = 1024 * 1024;
bool KeepsPremultipliedCopy(const Texture& texture, bool turned = false) {
    return texture.Width() * texture.Height() <=
           (turned ? kMostTurnedPremultipliedTexels : kMostPremultipliedTexels);
}
// A picture's fully transparent blocks, for the filtered blends to skip.
const std::uint8_t* ClearOf(Texture& texture) {
    const std::vector<std::uint8_t>& clear = texture.ClearBlocks();
    return clear.empty() ? nullptr : clear.data();
}
constexpr int kTurnSteps = static_cast<int>(360.0f / Renderer::kTurnStepDegrees + 0.5f);

// `source` (ARGB8888) turned clockwise on the target by `degrees` about its centre, cropped to the
// pixels it covers: a turned square's corners and a round puff's margins would otherwise be blended
// for nothing. `left`, `top`: the crop's corner from the turned picture's centre. Colours are weighted by
// their alpha while interpolating, so the soft edges of particles do not pick up the black of their
// transparent pixels.
SDL_Surface* TurnedCopy(SDL_Surface* source, float degrees, float* left, float* top) {
    const int w = source->w, h = source->h;
    const float rad = degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const int ow = std::max(1, static_cast<int>(std::ceil(std::fabs(fw * cs) + std::fabs(fh * sn) - 1e-3f)));
    const int oh = std::max(1, static_cast<int>(std::ceil(std::fabs(fw * sn) + std::fabs(fh * cs) - 1e-3f)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_LockSurface(source) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    const auto texel = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return PixelRow(source, y)[x];
    };
    for (int y = 0; y < oh; ++y) {
        auto* row = PixelRow(out, y);
        const float oy = static_cast<float>(y) + 0.5f - static_cast<float>(oh) * 0.5f;
        for (int x = 0; x < ow; ++x) {
            const float ox = static_cast<float>(x) + 0.5f - static_cast<float>(ow) * 0.5f;
            // Back into the source picture: turned the other way, in texel-centre coordinates.
            const float sx = cs * ox + sn * oy + fw * 0.5f - 0.5f;
            const float sy = -sn * ox + cs * oy + fh * 0.5f - 0.5f;
            const float fx = std::floor(sx), fy = std::floor(sy);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = sx - fx, ty = sy - fy;
            const Uint32 p[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
            const float wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                const float pa = static_cast<float>(p[i] >> 24) * wt[i];
                a += pa;
                r += pa * static_cast<float>((p[i] >> 16) & 0xFF);
                g += pa * static_cast<float>((p[i] >> 8) & 0xFF);
                b += pa * static_cast<float>(p[i] & 0xFF);
            }
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            const auto byte = [](float v) { return static_cast<Uint32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            row[x] = byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
        }
    }
    SDL_UnlockSurface(source);
    int minX = ow, minY = oh, maxX = -1, maxY = -1;
    for (int y = 0; y < oh; ++y) {
        const auto* row = PixelRow(out, y);
        for (int x = 0; x < ow; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) {  // nothing visible
        SDL_FreeSurface(out);
        return nullptr;
    }
    *left = static_cast<float>(minX) - static_cast<float>(ow) * 0.5f;
    *top = static_cast<float>(minY) - static_cast<float>(oh) * 0.5f;
    if (minX == 0 && minY == 0 && maxX == ow - 1 && maxY == oh - 1) return out;
    SDL_Surface* crop =
        SDL_CreateRGBSurfaceWithFormat(0, maxX - minX + 1, maxY - minY + 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (crop) {
        SDL_Rect from{minX, minY, crop->w, crop->h};
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(out, &from, crop, nullptr);
    }
    SDL_FreeSurface(out);
    return crop;
}

}  // namespace

bool ParseWindowDrawing(const std::string& text, WindowDrawing& out) {
    if (text == "auto")
        out = WindowDrawing::Auto;
    else if (text == "software")
        out = WindowDrawing::Software;
    else if (text == "gpu")
        out = WindowDrawing::Gpu;
    else
        return false;
    return true;
}

namespace {

// The rasteriser behind an OpenGL renderer, as the driver names it ("" when unknown).
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// On Linux a GPU shows as a render node; without one OpenGL can only be a software rasteriser,
// and asking it costs tens of megabytes that stay (its context is not given back in full). True
// when the machine surely has no GPU; false when it may have one (then the renderer is asked).
bool SurelyNoGpu() {
#ifdef __linux__
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && std::string(forced) == "1") return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

bool IsSoftwareRasteriser(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

// A desktop window can be resized and maximised. On a phone the window is the whole screen, and
// SDL would read a resizable one as free to turn with the device: the game stays upright there.
#ifdef __ANDROID__
constexpr Uint32 kResizable = 0;
#else
constexpr Uint32 kResizable = SDL_WINDOW_RESIZABLE;
#endif

std::unique_ptr<Renderer> Renderer::CreateWindowed(int width, int height, const std::string& title,
                                                   WindowDrawing drawing, bool followsHost) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log("engine: cannot start the display: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The window's own pixels in plain memory, not a texture of some GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->window_ = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_SHOWN | kResizable | (followsHost ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0));
    if (!r->window_) {
        Log("engine: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // A desktop window can be resized and maximised; below this the screens have no room.
    if (!followsHost) SDL_SetWindowMinimumSize(r->window_, 320, 320);
    if (drawing == WindowDrawing::Auto && SurelyNoGpu()) {
        Log("engine: no GPU (no render node in /dev/dri); drawing with the software renderer into the "
            "window");
    } else if (drawing != WindowDrawing::Software) {
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
        const std::string driver = r->renderer_ ? r->DriverName() : std::string();
        const std::string raster = driver.rfind("opengl", 0) == 0 ? GlRendererName() : std::string();
        if (drawing == WindowDrawing::Auto && r->renderer_ &&
            (driver == "software" || IsSoftwareRasteriser(raster))) {
            Log("engine: no GPU (%s%s%s); drawing with the software renderer into the window", driver.c_str(),
                raster.empty() ? "" : " on ", raster.c_str());
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
        } else if (r->renderer_) {
            Log("engine: drawing with the %s renderer%s%s", driver.c_str(), raster.empty() ? "" : " on ",
                raster.c_str());
        } else {
            Log("engine: no accelerated renderer (%s); drawing with the software renderer into the window",
                SDL_GetError());
        }
    }
    if (!r->renderer_) {
        // SDL's software renderer on the window's own surface: every draw lands in the pixels that
        // are shown, with no texture upload or extra copy at present time.
        // SDL's own software renderer of the window takes the window's new pixels after every
        // change of size (RefreshSize takes them again for the drawing done here).
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        r->drawsIntoWindow_ = r->renderer_ != nullptr;
        if (r->renderer_) r->TakeWindowPixels();
        if (r->renderer_ && drawing == WindowDrawing::Software)
            Log("engine: drawing with the software renderer into the window");
    }
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log("engine: cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
    return r;
}

bool Renderer::SetWindowIcon(const std::string& assetName) {
    if (!window_) return false;
    SDL_RWops* file = OpenAsset(assetName, "window icon");
    SDL_Surface* icon = file ? IMG_Load_RW(file, 1) : nullptr;
    if (!icon) {
        if (file)
            Log("engine: cannot read the window icon %s: %s", AssetPath(assetName).c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

void Renderer::TakeWindowPixels() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    surface_ = shown && (shown->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                         shown->format->format == SDL_PIXELFORMAT_RGB888)
                   ? shown
                   : nullptr;
}

bool Renderer::RefreshSize() {
    if (!window_) return false;
    // The window's pixels are made anew at each change of its size; the old ones are gone.
    if (drawsIntoWindow_) TakeWindowPixels();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    // The offscreen layer of cross fades has the window's size; made again at the new one.
    if (layer_) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    return true;
}

Vec2 Renderer::WindowToPixels(float x, float y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return {x, y};
    return {x * static_cast<float>(width_) / static_cast<float>(w),
            y * static_cast<float>(height_) / static_cast<float>(h)};
}

std::string Renderer::DriverName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

namespace {

// A texel's tint and opacity as factors over 65536 (channel * factor >> 16 ~ channel * tint *
// alpha / 255^2), and how it goes over a target pixel. Premultiplied texels take tint and opacity
// at once; straight ones the tint, then their alpha.
struct TexelBlend {
    TexelBlend(Color tint, int alpha, bool premultipliedTexels, Blend blend)
        : ka(static_cast<Uint32>(alpha) * 65536u / 255u),
          premultiplied(premultipliedTexels),
          additive(blend == Blend::Additive),
          plain(blend == Blend::Alpha && alpha == 255 && tint.r == 255 && tint.g == 255 && tint.b == 255) {
        const Uint32 kt = premultiplied ? ka : 65536u;
        kr = static_cast<Uint32>(tint.r) * kt / 255u;
        kg = static_cast<Uint32>(tint.g) * kt / 255u;
        kb = static_cast<Uint32>(tint.b) * kt / 255u;
    }

    static Uint32 Div255(Uint32 v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

    // Texel `s` (not fully transparent) over target pixel `d`.
    Uint32 Over(Uint32 s, Uint32 d) const {
        if (plain) {  // untinted at full opacity: two channels a multiply, weights over 256
            if (s >= 0xFF000000u) return s;
            const Uint32 sa = s >> 24, give = sa + (sa >> 7), keep = 256 - give;
            if (premultiplied) {
                const Uint32 rb = ((d & 0x00FF00FFu) * keep + 0x00800080u) >> 8 & 0x00FF00FFu;
                const Uint32 ag = (((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u) & 0xFF00FF00u;
                return s + (rb | ag);
            }
            const Uint32 rb =
                (((s & 0x00FF00FFu) * give + (d & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
            const Uint32 ag =
                (((s >> 8) & 0xFFu) | 0x00FF0000u) * give + ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
            return rb | (ag & 0xFF00FF00u);
        }
        const Uint32 a = (s >> 24) * ka >> 16, keep = 255 - a;
        Uint32 r = ((s >> 16) & 0xFF) * kr >> 16, g = ((s >> 8) & 0xFF) * kg >> 16, b = (s & 0xFF) * kb >> 16;
        if (!premultiplied) {
            r = Div255(r * a);
            g = Div255(g * a);
            b = Div255(b * a);
        }
        Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
        if (additive) {
            // Light adds; the target's alpha stays.
            dr = std::min(255u, dr + r);
            dg = std::min(255u, dg + g);
            db = std::min(255u, db + b);
        } else {
            dr = r + Div255(dr * keep);
            dg = g + Div255(dg * keep);
            db = b + Div255(db * keep);
            da = a + Div255(da * keep);
        }
        return da << 24 | dr << 16 | dg << 8 | db;
    }

    Uint32 ka, kr = 0, kg = 0, kb = 0;
    bool premultiplied, additive, plain;
};

// Row blends: `n` texels over `n` target pixels, every pixel the same few operations with no
// branch, so the compiler turns each loop into vector code (and, on x86-64, also builds an AVX2
// version picked at start-up). Weights are over 256, two channels a multiply: a transparent texel
// leaves its pixel exactly as it was and an opaque one replaces it exactly.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define LINKLOOP_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define LINKLOOP_ROW_LOOP
#endif

// Straight (not premultiplied) texels at opacity `k` over 256 (1..256).
LINKLOOP_ROW_LOOP void OverStraightRow(Uint32* __restrict dst, const Uint32* __restrict src, int n,
                                       Uint32 k) {
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i], d = dst[i];
        const Uint32 sa = (s >> 24) * k >> 8, give = sa + (sa >> 7), keep = 256 - give;
        const Uint32 rb =
            (((s & 0x00FF00FFu) * give + (d & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
        const Uint32 ag =
            (((s >> 8) & 0xFFu) | 0x00FF0000u) * give + ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
        dst[i] = rb | (ag & 0xFF00FF00u);
    }
}

// Premultiplied texels at opacity `k` over 256 (1..256).
LINKLOOP_ROW_LOOP void OverPremultipliedRow(Uint32* __restrict dst, const Uint32* __restrict src, int n,
                                            Uint32 k) {
    for (int i = 0; i < n; ++i) {
        const Uint32 s0 = src[i], d = dst[i];
        const Uint32 s =
            ((((s0 & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) | ((((s0 >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u);
        const Uint32 sa = s >> 24, keep = 256 - (sa + (sa >> 7));
        const Uint32 rb = (((d & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
        const Uint32 ag = (((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u) & 0xFF00FF00u;
        dst[i] = s + (rb | ag);
    }
}

// Premultiplied texels added as light at opacity `k` over 256; the target's alpha stays.
LINKLOOP_ROW_LOOP void AddPremultipliedRow(Uint32* __restrict dst, const Uint32* __restrict src, int n,
                                           Uint32 k) {
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i], d = dst[i];
        const Uint32 r = std::min(255u, ((d >> 16) & 0xFFu) + (((s >> 16) & 0xFFu) * k >> 8));
        const Uint32 g = std::min(255u, ((d >> 8) & 0xFFu) + (((s >> 8) & 0xFFu) * k >> 8));
        const Uint32 b = std::min(255u, (d & 0xFFu) + ((s & 0xFFu) * k >> 8));
        dst[i] = (d & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}

// Opacity 0..255 as a weight over 256.
Uint32 Weight256(int alpha) {
    const Uint32 a = static_cast<Uint32>(std::clamp(alpha, 0, 255));
    return a + (a >> 7);
}

bool IsWhite(Color c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// A row of texels over a row of pixels, through the tight row loops where they apply (untinted
// blends), through TexelBlend otherwise.
class RowBlend {
  public:
    RowBlend(Color tint, int alpha, bool premultiplied, Blend blend)
        : texel_(tint, alpha, premultiplied, blend), k_(Weight256(alpha)) {
        if (!IsWhite(tint)) return;
        if (blend == Blend::Alpha)
            kind_ = premultiplied ? Kind::PremultipliedOver : Kind::StraightOver;
        else if (premultiplied)
            kind_ = Kind::PremultipliedAdd;
    }

    void operator()(Uint32* dst, const Uint32* src, int n) const {
        switch (kind_) {
            case Kind::StraightOver:
                OverStraightRow(dst, src, n, k_);
                return;
            case Kind::PremultipliedOver:
                OverPremultipliedRow(dst, src, n, k_);
                return;
            case Kind::PremultipliedAdd:
                AddPremultipliedRow(dst, src, n, k_);
                return;
            case Kind::General:
                break;
        }
        for (int i = 0; i < n; ++i)
            if (src[i] >= 0x01000000u) dst[i] = texel_.Over(src[i], dst[i]);
    }

  private:
    enum class Kind { StraightOver, PremultipliedOver, PremultipliedAdd, General };
    TexelBlend texel_;
    Uint32 k_;
    Kind kind_ = Kind::General;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log("engine: cannot make an offscreen surface of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    r->ownsSurface_ = true;
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log("engine: cannot draw offscreen: %s", SDL_GetError());
        return nullptr;
    }
    r->width_ = width;
    r->height_ = height;
    return r;
}

Renderer::~Renderer() {
    if (Director::Get().GetRenderer() == this) Director::Get().SetRenderer(nullptr);
    Texture::ReleaseAllGpu();
    for (auto& [key, set] : turned_)
        for (const TurnedStep& t : set.steps)
            if (t.texture) SDL_DestroyTexture(t.texture);
    if (layer_) SDL_DestroyTexture(layer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void Renderer::Clear(Color c) {
    stats_ = {};
    DropDeadTurnedPictures();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer::DrawTexture(Texture* texture, const Transform& world, Size size, Color tint, Blend blend,
                           bool flipX, bool flipY, Texture* prescaled) {
    if (!texture) return;
    const int alpha = tint.a * globalAlpha_ / 255;
    if (alpha <= 0 || size.width <= 0 || size.height <= 0) return;
    const Transform m = view_ * world;
    // In pixels: the picture's x axis, its downward axis and its top-left corner.
    Vec2 u = m.ApplyVector({size.width, 0});
    Vec2 v = m.ApplyVector({0, -size.height});
    Vec2 topLeft = m.Apply({0, size.height});
    float lu = u.Length(), lv = v.Length();
    if (lu < 1e-4f || lv < 1e-4f) return;
    const bool upright = std::fabs(u.y) < 1e-3f * lu && std::fabs(v.x) < 1e-3f * lv && u.x > 0 && v.y > 0;
    // One colour over an upright box: a fill of our own, whatever the scale.
    if (texture->IsUniform() && upright && blend == Blend::Alpha && OnSurface()) {
        const Color c = texture->UniformColor();
        const Color mixed{static_cast<std::uint8_t>(c.r * tint.r / 255),
                          static_cast<std::uint8_t>(c.g * tint.g / 255),
                          static_cast<std::uint8_t>(c.b * tint.b / 255), 255};
        const int x0 = static_cast<int>(std::lround(topLeft.x)),
                  y0 = static_cast<int>(std::lround(topLeft.y));
        const int x1 = static_cast<int>(std::lround(topLeft.x + u.x)),
                  y1 = static_cast<int>(std::lround(topLeft.y + v.y));
        if (FillOnSurface(x0, y0, x1, y1, mixed, c.a * alpha / 255)) {
            ++stats_.copies;
            return;
        }
    }
    // Drawn at the size of its copy for the window's scale: that copy, unscaled.
    if (prescaled) {
        const float pw = static_cast<float>(prescaled->Width()), ph = static_cast<float>(prescaled->Height());
        if (std::fabs(lu - pw) <= 1.0f && std::fabs(lv - ph) <= 1.0f) {
            const Vec2 centre = topLeft + (u + v) * 0.5f;
            u = u * (pw / lu);
            v = v * (ph / lv);
            topLeft = centre - (u + v) * 0.5f;
            lu = pw;
            lv = ph;
            texture = prescaled;
            ++stats_.prescaled;
        }
    }
    // Off the target entirely (parked pictures, flights that left the screen): nothing to do.
    {
        const Rect bounds =
            TransformRect(Transform{u.x, u.y, v.x, v.y, topLeft.x, topLeft.y}, Rect(0, 0, 1, 1));
        const float minX = bounds.MinX(), maxX = bounds.MaxX(), minY = bounds.MinY(), maxY = bounds.MaxY();
        if (maxX < 0 || maxY < 0 || minX > static_cast<float>(width_) || minY > static_cast<float>(height_))
            return;
    }
    if (CopyAtRightAngle(texture, topLeft, u, v, tint, alpha, blend, flipX, flipY)) return;

    // Turned or sheared: our own filtered blend into the offscreen surface when it is the target,
    // from premultiplied texels (made once for the picture) or, for a very large picture blended
    // over, its own pixels (weighted by their alpha as they are mixed).
    Pixels source{};
    if (OnSurface() && StraightPixels(texture->Surface(), source)) {
        if (blend != Blend::Alpha || KeepsPremultipliedCopy(*texture, true)) {
            const std::vector<std::uint32_t>& premultiplied = texture->Premultiplied();
            source = {premultiplied.data(), texture->Width(), texture->Height(), texture->Width(), true};
        }
        Vec2 origin = topLeft, across = u, down = v;
        Mirror(origin, across, down, flipX, flipY);
        if (source.data && BlendTransformedOnSurface(source, origin, across, down, tint, alpha, blend, true,
                                                     ClearOf(*texture))) {
            ++stats_.copies;
            return;
        }
    }

    SDL_Texture* tex = texture->GpuTexture(renderer_);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
    const SDL_Color col{tint.r, tint.g, tint.b, static_cast<Uint8>(alpha)};
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vec2 p0 = topLeft, p1 = topLeft + u, p2 = topLeft + u + v, p3 = topLeft + v;
    const SDL_Vertex verts[4] = {
        {{p0.x, p0.y}, col, {u0, v0}},
        {{p1.x, p1.y}, col, {u1, v0}},
        {{p2.x, p2.y}, col, {u1, v1}},
        {{p3.x, p3.y}, col, {u0, v1}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, verts, 4, indices, 6);
    ++stats_.triangleQuads;
}

bool Renderer::CopyAtRightAngle(Texture* texture, Vec2 topLeft, Vec2 u, Vec2 v, Color tint, int alpha,
                                Blend blend, bool flipX, bool flipY) {
    const float lu = u.Length(), lv = v.Length();
    const float dot = (u.x * v.x + u.y * v.y) / (lu * lv);
    float angle = 0;
    if (std::fabs(dot) >= 1e-3f || !IsRightAngle(std::atan2(u.y, u.x) * 180.0f / 3.14159265f, &angle))
        return false;
    const float rad = angle * 3.14159265f / 180.0f;
    const Vec2 down{-std::sin(rad), std::cos(rad)};
    int flip = SDL_FLIP_NONE;
    if (v.x * down.x + v.y * down.y < 0) flip ^= SDL_FLIP_VERTICAL;
    if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
    if (flipY) flip ^= SDL_FLIP_VERTICAL;
    const Vec2 centre = topLeft + (u + v) * 0.5f;
    SDL_FRect dst{centre.x - lu * 0.5f, centre.y - lv * 0.5f, lu, lv};
    const bool oneToOne = std::fabs(lu - static_cast<float>(texture->Width())) < 0.01f &&
                          std::fabs(lv - static_cast<float>(texture->Height())) < 0.01f;
    // At one texel per pixel, whole-pixel places keep the software renderer on its unscaled blit.
    if (oneToOne) {
        dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(texture->Width()),
               static_cast<float>(texture->Height())};
    }
    // A fully opaque picture at full opacity covers what is under it: a plain copy, no blending.
    const bool copyOnly = blend == Blend::Alpha && alpha == 255 && texture->IsOpaque();
    if (OnSurface() && DrawAtRightAngleOnSurface(texture, dst, angle, flip, tint, alpha, blend, copyOnly)) {
        ++stats_.copies;
        return true;
    }
    SDL_Texture* tex = texture->GpuTexture(renderer_);
    if (!tex) return true;
    SDL_SetTextureBlendMode(tex, copyOnly ? SDL_BLENDMODE_NONE : ToSdl(blend));
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(alpha));
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.copies;
    return true;
}

bool Renderer::StraightPixels(const SDL_Surface* surface, Pixels& out) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface))
        return false;
    out = {static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
           false};
    return true;
}

void Renderer::Mirror(Vec2& origin, Vec2& across, Vec2& down, bool flipX, bool flipY) {
    if (flipX) {
        origin = origin + across;
        across = across * -1.0f;
    }
    if (flipY) {
        origin = origin + down;
        down = down * -1.0f;
    }
}

bool Renderer::DrawAtRightAngleOnSurface(Texture* texture, const SDL_FRect& dst, float angle, int flip,
                                         Color tint, int alpha, Blend blend, bool copyOnly) {
    Pixels straight{};
    if (!StraightPixels(texture->Surface(), straight)) return false;
    // The same whole pixels the software renderer would take (it truncates).
    const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return true;
    copyOnly = copyOnly && IsWhite(tint);
    const float rad = angle * kPi / 180.0f;
    const float c = std::round(std::cos(rad)), s = std::round(std::sin(rad));
    // Scaled and blended: filtered at the box's true place, as a GPU draws it. (An opaque picture
    // copied over its box, a full-window background on its way to its settled copy, keeps the
    // plain copy of the texel under each pixel.)
    const bool oneToOne = std::fabs(dst.w - static_cast<float>(straight.width)) < 0.01f &&
                          std::fabs(dst.h - static_cast<float>(straight.height)) < 0.01f;
    if (!oneToOne && !copyOnly) {
        Vec2 across{c * dst.w, s * dst.w};
        Vec2 down{-s * dst.h, c * dst.h};
        Vec2 origin = Vec2{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f} - (across + down) * 0.5f;
        Mirror(origin, across, down, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
        if (!KeepsPremultipliedCopy(*texture))
            return BlendTransformedOnSurface(straight, origin, across, down, tint, alpha, blend, true,
                                             ClearOf(*texture));
        const std::vector<std::uint32_t>& premultiplied = texture->Premultiplied();
        const Pixels source{premultiplied.data(), straight.width, straight.height, straight.width, true};
        return BlendTransformedOnSurface(source, origin, across, down, tint, alpha, blend, true,
                                         ClearOf(*texture));
    }
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        if (w == straight.width && h == straight.height)
            return BlitOnSurface(straight, x0, y0, tint, alpha, blend, copyOnly);
        return BlendOnSurface(straight, x0, y0, x0 + w, y0 + h, tint, alpha, blend, copyOnly);
    }
    // Turned by right angles or mirrored: the box `dst` turned by `angle` about its centre, the
    // picture mirrored in it first. Its corners land on whole pixels, so at one texel per pixel
    // every pixel takes exactly one texel.
    Vec2 across{c * static_cast<float>(w), s * static_cast<float>(w)};
    Vec2 down{-s * static_cast<float>(h), c * static_cast<float>(h)};
    const Vec2 centre{static_cast<float>(x0) + static_cast<float>(w) * 0.5f,
                      static_cast<float>(y0) + static_cast<float>(h) * 0.5f};
    Vec2 origin = centre - (across + down) * 0.5f;
    origin = {std::round(origin.x), std::round(origin.y)};
    Mirror(origin, across, down, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
    return BlendTransformedOnSurface(straight, origin, across, down, tint, alpha, blend, false);
}

void Renderer::DropDeadTurnedPictures() {
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        for (const TurnedStep& t : it->second.steps)
            if (t.texture) SDL_DestroyTexture(t.texture);
        it = turned_.erase(it);
    }
}

const Renderer::TurnedStep& Renderer::TurnedPicture(const std::shared_ptr<Texture>& texture, int step) {
    TurnedSet& set = turned_[texture.get()];
    // A new picture at the address of a dead one must not inherit its turned copies.
    if (set.owner.owner_before(texture) || texture.owner_before(set.owner) || set.steps.empty()) {
        for (const TurnedStep& t : set.steps)
            if (t.texture) SDL_DestroyTexture(t.texture);
        set.owner = texture;
        set.steps.assign(static_cast<size_t>(kTurnSteps), TurnedStep{});
    }
    TurnedStep& slot = set.steps[static_cast<size_t>(step)];
    if (slot.made || !texture->Surface()) return slot;
    slot.made = true;
    SDL_Surface* turned =
        TurnedCopy(texture->Surface(), static_cast<float>(step) * kTurnStepDegrees, &slot.left, &slot.top);
    if (!turned) return slot;
    slot.width = turned->w;
    slot.height = turned->h;
    slot.premultiplied.resize(static_cast<size_t>(turned->w) * static_cast<size_t>(turned->h));
    for (int y = 0; y < turned->h; ++y) {
        const auto* row = PixelRow(turned, y);
        for (int x = 0; x < turned->w; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            const auto times = [a](Uint32 c) { return (c * a + 127) / 255; };
            slot.premultiplied[static_cast<size_t>(y * turned->w + x)] =
                a << 24 | times((p >> 16) & 0xFF) << 16 | times((p >> 8) & 0xFF) << 8 | times(p & 0xFF);
        }
    }
    slot.texture = SDL_CreateTextureFromSurface(renderer_, turned);
    SDL_FreeSurface(turned);
    return slot;
}

void Renderer::DrawPictures(const std::shared_ptr<Texture>& texture, Size size,
                            const std::vector<Placement>& items, Blend blend) {
    if (!texture || items.empty() || size.width <= 0 || size.height <= 0) return;
    SDL_Texture* tex = texture->GpuTexture(renderer_);
    if (!tex) return;
    const SDL_BlendMode mode = ToSdl(blend);
    SDL_SetTextureBlendMode(tex, mode);
    const float texW = static_cast<float>(texture->Width()), texH = static_cast<float>(texture->Height());
    for (const Placement& item : items) {
        const int alpha = item.tint.a * globalAlpha_ / 255;
        if (alpha <= 0) continue;
        const Transform m = view_ * item.world;
        const Vec2 u = m.ApplyVector({size.width, 0});
        const Vec2 v = m.ApplyVector({0, -size.height});
        const Vec2 topLeft = m.Apply({0, size.height});
        const float lu = u.Length(), lv = v.Length();
        if (lu < 1e-4f || lv < 1e-4f) continue;
        // A turned box reaches at most half its diagonal from its centre.
        const Vec2 centre = topLeft + (u + v) * 0.5f;
        const float reach = 0.5f * std::sqrt(lu * lu + lv * lv);
        if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > static_cast<float>(width_) ||
            centre.y - reach > static_cast<float>(height_))
            continue;

        // Unsheared, unmirrored and evenly scaled: any turn is a turned copy, scaled.
        const float scaleU = lu / texW, scaleV = lv / texH;
        const bool square = std::fabs(u.x * v.x + u.y * v.y) < 1e-3f * lu * lv;
        const bool unmirrored = u.x * v.y - u.y * v.x > 0;
        if (square && unmirrored && std::fabs(scaleU - scaleV) <= 1e-3f * std::max(scaleU, scaleV)) {
            const float degrees = std::atan2(u.y, u.x) * 180.0f / kPi;
            int step = static_cast<int>(std::lround(degrees / kTurnStepDegrees)) % kTurnSteps;
            if (step < 0) step += kTurnSteps;
            const TurnedStep& turned = TurnedPicture(texture, step);
            if (turned.made && !turned.texture && turned.width == 0) continue;  // nothing visible
            if (turned.texture) {
                SDL_SetTextureBlendMode(turned.texture, mode);
                if (step != 0) ++stats_.turnedCopies;
                // Whole-pixel edges, rounded: the pixels whose centres the picture covers, as
                // triangles would fill them (the renderer would truncate them otherwise).
                const float x0 = std::round(centre.x + turned.left * scaleU);
                const float x1 =
                    std::round(centre.x + (turned.left + static_cast<float>(turned.width)) * scaleU);
                const float y0 = std::round(centre.y + turned.top * scaleU);
                const float y1 =
                    std::round(centre.y + (turned.top + static_cast<float>(turned.height)) * scaleU);
                if (x1 <= x0 || y1 <= y0) continue;
                const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
                SDL_SetTextureColorMod(turned.texture, item.tint.r, item.tint.g, item.tint.b);
                SDL_SetTextureAlphaMod(turned.texture, static_cast<Uint8>(alpha));
                const Pixels pixels{turned.premultiplied.data(), turned.width, turned.height, turned.width,
                                    true};
                // Nearest texel: a burst is hundreds of small, soft, moving copies, where filtering
                // would cost several times as much for little to see.
                if (!BlendOnSurface(pixels, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                                    static_cast<int>(y1), item.tint, alpha, blend))
                    SDL_RenderCopyF(renderer_, turned.texture, nullptr, &dst);
                ++stats_.copies;
                continue;
            }
        }
        if (CopyAtRightAngle(texture.get(), topLeft, u, v, item.tint, alpha, blend, false, false)) continue;

        const SDL_Color col{item.tint.r, item.tint.g, item.tint.b, static_cast<Uint8>(alpha)};
        const Vec2 p0 = topLeft, p1 = topLeft + u, p2 = topLeft + u + v, p3 = topLeft + v;
        const SDL_Vertex verts[4] = {
            {{p0.x, p0.y}, col, {0, 0}},
            {{p1.x, p1.y}, col, {1, 0}},
            {{p2.x, p2.y}, col, {1, 1}},
            {{p3.x, p3.y}, col, {0, 1}},
        };
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer_, tex, verts, 4, indices, 6);
        ++stats_.triangleQuads;
    }
}

bool Renderer::BlendOnSurface(const Pixels& picture, int x0, int y0, int x1, int y1, Color tint, int alpha,
                              Blend blend, bool copyOnly) {
    if (!surface_ || inLayer_) return false;
    const int dw = x1 - x0, dh = y1 - y0;
    const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int cx1 = std::min(x1, surface_->w), cy1 = std::min(y1, surface_->h);
    if (cx1 <= cx0 || cy1 <= cy0 || picture.width <= 0 || picture.height <= 0) return true;
    // What the renderer has queued is drawn first, under this.
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(surface_) != 0) return false;
    // The texel under each target pixel's centre, in 16.16 fixed point.
    const std::int64_t stepX = (static_cast<std::int64_t>(picture.width) << 16) / dw;
    const std::int64_t stepY = (static_cast<std::int64_t>(picture.height) << 16) / dh;
    columns_.resize(static_cast<size_t>(cx1 - cx0));
    for (int x = cx0; x < cx1; ++x) {
        const std::int64_t sx = ((x - x0) * stepX + stepX / 2) >> 16;
        columns_[static_cast<size_t>(x - cx0)] =
            static_cast<int>(std::min<std::int64_t>(sx, picture.width - 1));
    }
    const RowBlend over(tint, alpha, picture.premultiplied, blend);
    const int n = cx1 - cx0;
    row_.resize(static_cast<size_t>(n));
    std::int64_t lastRow = -1;
    for (int y = cy0; y < cy1; ++y) {
        const std::int64_t sy =
            std::min<std::int64_t>(((y - y0) * stepY + stepY / 2) >> 16, picture.height - 1);
        // Scaled up, neighbouring rows often take the same texel row: gathered once.
        if (sy != lastRow) {
            const Uint32* src = picture.data + sy * picture.pitch;
            for (int i = 0; i < n; ++i) row_[static_cast<size_t>(i)] = src[columns_[static_cast<size_t>(i)]];
            lastRow = sy;
        }
        auto* dst = PixelRow(surface_, y) + cx0;
        if (copyOnly)
            std::memcpy(dst, row_.data(), static_cast<size_t>(n) * 4);
        else
            over(dst, row_.data(), n);
    }
    SDL_UnlockSurface(surface_);
    ++stats_.surfaceBlends;
    return true;
}

bool Renderer::BlitOnSurface(const Pixels& picture, int x0, int y0, Color tint, int alpha, Blend blend,
                             bool copyOnly) {
    if (!OnSurface()) return false;
    const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int cx1 = std::min(x0 + picture.width, surface_->w),
              cy1 = std::min(y0 + picture.height, surface_->h);
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(surface_) != 0) return false;
    const RowBlend over(tint, alpha, picture.premultiplied, blend);
    for (int y = cy0; y < cy1; ++y) {
        const Uint32* src = picture.data + static_cast<std::ptrdiff_t>(y - y0) * picture.pitch + (cx0 - x0);
        auto* dst = PixelRow(surface_, y) + cx0;
        const int n = cx1 - cx0;
        if (copyOnly)
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        else
            over(dst, src, n);
    }
    SDL_UnlockSurface(surface_);
    return true;
}

namespace {

// One colour's share added to what the pixel keeps of itself (see FillOnSurface).
LINKLOOP_ROW_LOOP void FillRow(Uint32* __restrict dst, int n, Uint32 keep, Uint32 addRB, Uint32 addAG) {
    for (int x = 0; x < n; ++x) {
        const Uint32 d = dst[x];
        const Uint32 rb = (((d & 0x00FF00FFu) * keep + addRB) >> 8) & 0x00FF00FFu;
        const Uint32 ag = ((d >> 8) & 0x00FF00FFu) * keep + addAG;
        dst[x] = rb | (ag & 0xFF00FF00u);
    }
}

}  // namespace

bool Renderer::FillOnSurface(int x0, int y0, int x1, int y1, Color color, int alpha) {
    if (!OnSurface()) return false;
    const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    const int cx1 = std::min(x1, surface_->w), cy1 = std::min(y1, surface_->h);
    if (cx1 <= cx0 || cy1 <= cy0 || alpha <= 0) return true;
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(surface_) != 0) return false;
    // Weights over 256, two channels a multiply: the colour's share is the same for every pixel,
    // only the kept part of the target varies (within one unit of the exact blend).
    const Uint32 a = static_cast<Uint32>(std::min(alpha, 255));
    const Uint32 give = a + (a >> 7), keep = 256 - give;
    const Uint32 addRB = (static_cast<Uint32>(color.r) << 16 | color.b) * give + 0x00800080u;
    const Uint32 addAG = (0xFFu << 16 | color.g) * give + 0x00800080u;
    for (int y = cy0; y < cy1; ++y) {
        auto* dst = PixelRow(surface_, y);
        FillRow(dst + cx0, cx1 - cx0, keep, addRB, addAG);
    }
    SDL_UnlockSurface(surface_);
    ++stats_.surfaceBlends;
    return true;
}

bool Renderer::BlendTransformedOnSurface(const Pixels& picture, Vec2 topLeft, Vec2 u, Vec2 v, Color tint,
                                         int alpha, Blend blend, bool smooth, const std::uint8_t* clear) {
    if (!OnSurface() || picture.width <= 0 || picture.height <= 0) return false;
    const float det = u.x * v.y - u.y * v.x;
    if (std::fabs(det) < 1e-6f) return true;  // no area
    // Pixel -> (s, t) in 0..1 over the picture: the inverse of [u v].
    const float is_x = v.y / det, is_y = -v.x / det, it_x = -u.y / det, it_y = u.x / det;
    const Rect bounds = TransformRect(Transform{u.x, u.y, v.x, v.y, topLeft.x, topLeft.y}, Rect(0, 0, 1, 1));
    const float minX = bounds.MinX(), maxX = bounds.MaxX(), minY = bounds.MinY(), maxY = bounds.MaxY();
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
              y1 = std::min(surface_->h, static_cast<int>(std::ceil(maxY)));
    const int bx0 = std::max(0, static_cast<int>(std::floor(minX))),
              bx1 = std::min(surface_->w, static_cast<int>(std::ceil(maxX)));
    if (y1 <= y0 || bx1 <= bx0) return true;
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(surface_) != 0) return false;
    // Filtered texels come out premultiplied.
    const RowBlend over(tint, alpha, smooth || picture.premultiplied, blend);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // Each row's span of covered pixels and its first texel, in 16.16 fixed point, stepped along
    // the row by (dsx, dty).
    struct Span {
        int first = 0, n = 0;
        std::int64_t sx = 0, ty = 0;
    };
    const std::int64_t dsx = static_cast<std::int64_t>(is_x * w * 65536.0f);
    const std::int64_t dty = static_cast<std::int64_t>(it_x * h * 65536.0f);
    const auto spanOf = [&](int y) {
        Span span;
        const float py = static_cast<float>(y) + 0.5f - topLeft.y;
        // s(x) = s0 + is_x * x and t(x) = t0 + it_x * x at pixel centres; keep 0 <= s, t < 1.
        const float s0 = is_x * (static_cast<float>(bx0) + 0.5f - topLeft.x) + is_y * py;
        const float t0 = it_x * (static_cast<float>(bx0) + 0.5f - topLeft.x) + it_y * py;
        float lo = 0, hi = static_cast<float>(bx1 - bx0);
        const auto clip = [&](float start, float step) {
            if (std::fabs(step) < 1e-9f) {
                if (start < 0 || start >= 1) hi = lo - 1;
                return;
            }
            float a = (0 - start) / step, b = (1 - start) / step;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::ceil(a));
            hi = std::min(hi, std::ceil(b));
        };
        clip(s0, is_x);
        clip(t0, it_x);
        if (hi <= lo) return span;
        span.first = bx0 + static_cast<int>(lo);
        span.n = static_cast<int>(hi) - static_cast<int>(lo);
        // Filtered, texel centres are at whole coordinates; taken whole, the texel holding the point.
        const float centre = smooth ? 0.5f : 0.0f;
        span.sx = static_cast<std::int64_t>(std::floor(((s0 + is_x * lo) * w - centre) * 65536.0f));
        span.ty = static_cast<std::int64_t>(std::floor(((t0 + it_x * lo) * h - centre) * 65536.0f));
        return span;
    };
    const TexelGrid grid{picture.data, picture.width, picture.height, picture.pitch, picture.premultiplied};
    if (smooth && dty == 0 && is_y == 0.0f) {
        // Upright: each row of pixels reads along two texel rows, which the next rows read too
        // (scaled up, most of them). Each texel row is mixed across once and kept while rows of
        // pixels read it; then each pixel row is one mix down.
        const size_t most = static_cast<size_t>(bx1 - bx0);
        across_.resize(2 * most);
        row_.resize(most);
        int kept[2] = {-1, -1};
        std::int64_t keptSx = 0;
        int keptN = -1;
        const auto mixed = [&](int texelRow, int other, const Span& span) {
            for (int k = 0; k < 2; ++k)
                if (kept[k] == texelRow) return across_.data() + k * most;
            const int k = kept[0] == other ? 1 : 0;
            MixAcross(grid, texelRow, span.sx, dsx, span.n, across_.data() + k * most);
            kept[k] = texelRow;
            return across_.data() + k * most;
        };
        for (int y = y0; y < y1; ++y) {
            const Span span = spanOf(y);
            if (span.n <= 0) continue;
            if (span.sx != keptSx || span.n != keptN) {
                kept[0] = kept[1] = -1;
                keptSx = span.sx;
                keptN = span.n;
            }
            const int texelY = static_cast<int>(span.ty >> 16);
            const int top = std::clamp(texelY, 0, picture.height - 1),
                      bottom = std::clamp(texelY + 1, 0, picture.height - 1);
            const Uint32* upper = mixed(top, bottom, span);
            const Uint32* lower = mixed(bottom, top, span);
            MixDown(upper, lower, static_cast<Uint32>(span.ty >> 8) & 0xFFu, span.n, row_.data());
            over(PixelRow(surface_, y) + span.first, row_.data(), span.n);
        }
        SDL_UnlockSurface(surface_);
        ++stats_.surfaceBlends;
        return true;
    }
    // In tiles of a band of rows by a run of columns: a turned picture is read along slanted
    // lines, and a tile's texels stay in the processor's nearest cache while it is drawn, where
    // whole rows (a new cache line for almost every pixel at 45 degrees) would not.
    constexpr int kBand = 8, kRun = 64;
    row_.resize(kRun);
    Uint32* texels = row_.data();
    Span spans[kBand];
    for (int band = y0; band < y1; band += kBand) {
        const int rows = std::min(kBand, y1 - band);
        int left = bx1, right = bx0;
        for (int k = 0; k < rows; ++k) {
            spans[k] = spanOf(band + k);
            if (spans[k].n <= 0) continue;
            left = std::min(left, spans[k].first);
            right = std::max(right, spans[k].first + spans[k].n);
        }
        for (int run = left; run < right; run += kRun) {
            for (int k = 0; k < rows; ++k) {
                const Span& span = spans[k];
                const int a = std::max(span.first, run), b = std::min(span.first + span.n, run + kRun);
                if (b <= a) continue;
                std::int64_t sx = span.sx + dsx * (a - span.first), ty = span.ty + dty * (a - span.first);
                const int n = b - a;
                auto* dst = PixelRow(surface_, band + k) + a;
                if (smooth && !clear) {
                    GatherBilinear(grid, sx, ty, dsx, dty, n, texels);
                } else if (smooth) {
                    // Stretches of eight pixels that read only fully transparent texels are left
                    // as they are; the others are filtered and blended in runs.
                    constexpr int kStretch = 8;
                    const auto skipped = [&](int i) {
                        return ReadsOnlyClear(grid, clear, Texture::kClearBlockSide, sx + dsx * i,
                                              ty + dty * i, dsx, dty, std::min(kStretch, n - i));
                    };
                    for (int i = 0; i < n;) {
                        if (skipped(i)) {
                            i += kStretch;
                            continue;
                        }
                        int end = std::min(n, i + kStretch);
                        while (end < n && !skipped(end)) end = std::min(n, end + kStretch);
                        GatherBilinear(grid, sx + dsx * i, ty + dty * i, dsx, dty, end - i, texels);
                        over(dst + i, texels, end - i);
                        i = end + kStretch;  // the stretch from `end` on was found clear
                    }
                    continue;
                } else {
                    for (int i = 0; i < n; ++i, sx += dsx, ty += dty) {
                        const int tx = std::clamp(static_cast<int>(sx >> 16), 0, picture.width - 1);
                        const int tyy = std::clamp(static_cast<int>(ty >> 16), 0, picture.height - 1);
                        texels[i] = picture.data[tyy * picture.pitch + tx];
                    }
                }
                over(dst, texels, n);
            }
        }
    }
    SDL_UnlockSurface(surface_);
    ++stats_.surfaceBlends;
    return true;
}

bool Renderer::FillBoxOnSurface(const std::vector<Vertex>& vertices, Blend blend) {
    if (vertices.size() != 6 || blend != Blend::Alpha || !OnSurface()) return false;
    const Color c = vertices[0].color;
    Vec2 p[6];
    for (size_t i = 0; i < 6; ++i) {
        const Color v = vertices[i].color;
        if (v.r != c.r || v.g != c.g || v.b != c.b || v.a != c.a) return false;
        p[i] = view_.Apply(vertices[i].position);
    }
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // Every vertex on a corner of the box, each triangle three different corners, and the corner
    // each leaves out opposite the other's: the two halves of the box on either side of a diagonal.
    constexpr float kNear = 1e-3f;
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const Vec2 q = p[t * 3 + k];
            const bool left = std::fabs(q.x - minX) <= kNear, right = std::fabs(q.x - maxX) <= kNear;
            const bool top = std::fabs(q.y - minY) <= kNear, bottom = std::fabs(q.y - maxY) <= kNear;
            if ((!left && !right) || (!top && !bottom)) return false;
            seen |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
        }
        if (__builtin_popcount(static_cast<unsigned>(seen)) != 3) return false;
        missing[t] = __builtin_ctz(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    // The pixels whose centres the box covers, as triangles fill them.
    const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    const int alpha = c.a * globalAlpha_ / 255;
    if (alpha <= 0) return true;
    return FillOnSurface(first(minX), first(minY), first(maxX), first(maxY), Color{c.r, c.g, c.b, 255},
                         alpha);
}

void Renderer::DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend) {
    if (vertices.size() < 3) return;
    // One colour over an upright box: a fill of our own.
    if (!texture && FillBoxOnSurface(vertices, blend)) {
        ++stats_.copies;
        return;
    }
    SDL_Texture* tex = texture ? texture->GpuTexture(renderer_) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        // Plain colour takes the renderer's own blend mode, whatever drew last left in it.
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    const size_t n = vertices.size() - vertices.size() % 3;
    // Kept from call to call, so that a frame's triangles allocate nothing once it has grown.
    thread_local std::vector<SDL_Vertex> scratch;
    scratch.resize(n);
    SDL_Vertex* out = scratch.data();
    for (size_t i = 0; i < n; ++i) {
        const Vertex& in = vertices[i];
        const Vec2 p = view_.Apply(in.position);
        out[i] = SDL_Vertex{
            {p.x, p.y},
            {in.color.r, in.color.g, in.color.b, static_cast<Uint8>(in.color.a * globalAlpha_ / 255)},
            {in.uv.x, in.uv.y}};
    }
    SDL_RenderGeometry(renderer_, tex, out, static_cast<int>(n), nullptr, 0);
    stats_.triangleQuads += static_cast<int>(n / 6);
}

void Renderer::FillScreen(Color c) {
    if (c.a == 0) return;
    if (FillOnSurface(0, 0, width_, height_, Color{c.r, c.g, c.b, 255}, c.a)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
}

// Pictures with soft edges come out a little darker at their edges on the layer (its colours end
// up multiplied by alpha twice); screens have opaque backgrounds, so only those edges would show.
void Renderer::BeginLayer(int alpha) {
    layerAlpha_ = alpha;
    if (!layer_) {
        layer_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (layer_) SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_BLEND);
    }
    if (layer_ && SDL_SetRenderTarget(renderer_, layer_) == 0) {
        inLayer_ = true;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        return;
    }
    inLayer_ = false;
    SetGlobalAlpha(alpha);
}

void Renderer::EndLayer() {
    if (!inLayer_) {
        SetGlobalAlpha(255);
        return;
    }
    inLayer_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureAlphaMod(layer_, static_cast<Uint8>(layerAlpha_));
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
}

void Renderer::Flush() {
    SDL_RenderFlush(renderer_);
}

void Renderer::Present() {
    if (drawsIntoWindow_) {
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurface(window_);
    } else if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

bool Renderer::SavePng(const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log("engine: cannot save frame %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // The frame is opaque whatever the drawing left in the alpha channel.
    if (ok) {
        for (int y = 0; y < shot->h; ++y) {
            auto* row = PixelRow(shot, y);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log("engine: cannot save frame %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
