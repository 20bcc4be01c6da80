#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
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

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(int width, int height, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log("engine: cannot start the display: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_SHOWN);
    if (!r->window_) {
        Log("engine: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log("engine: cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log("engine: cannot make an offscreen surface of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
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
    if (layer_) SDL_DestroyTexture(layer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void Renderer::Clear(Color c) {
    stats_ = {};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer::DrawTexture(Texture* texture, const Transform& world, Size size, Color tint, Blend blend,
                           bool flipX, bool flipY) {
    if (!texture) return;
    const int alpha = tint.a * globalAlpha_ / 255;
    if (alpha <= 0 || size.width <= 0 || size.height <= 0) return;
    SDL_Texture* tex = texture->GpuTexture(renderer_);
    if (!tex) return;
    const Transform m = view_ * world;
    // In pixels: the picture's x axis, its downward axis and its top-left corner.
    const Vec2 u = m.ApplyVector({size.width, 0});
    const Vec2 v = m.ApplyVector({0, -size.height});
    const Vec2 topLeft = m.Apply({0, size.height});
    const float lu = u.Length(), lv = v.Length();
    if (lu < 1e-4f || lv < 1e-4f) return;
    // Off the target entirely (parked pictures, flights that left the screen): nothing to do.
    {
        const Vec2 c[4] = {topLeft, topLeft + u, topLeft + u + v, topLeft + v};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Vec2& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (maxX < 0 || maxY < 0 || minX > static_cast<float>(width_) || minY > static_cast<float>(height_)) return;
    }
    // A fully opaque picture at full opacity covers what is under it: a plain copy, no blending.
    const bool copyOnly = blend == Blend::Alpha && alpha == 255 && texture->IsOpaque();
    SDL_SetTextureBlendMode(tex, copyOnly ? SDL_BLENDMODE_NONE : ToSdl(blend));

    const float dot = (u.x * v.x + u.y * v.y) / (lu * lv);
    float angle = 0;
    if (std::fabs(dot) < 1e-3f && IsRightAngle(std::atan2(u.y, u.x) * 180.0f / 3.14159265f, &angle)) {
        const float rad = angle * 3.14159265f / 180.0f;
        const Vec2 down{-std::sin(rad), std::cos(rad)};
        int flip = SDL_FLIP_NONE;
        if (v.x * down.x + v.y * down.y < 0) flip ^= SDL_FLIP_VERTICAL;
        if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
        if (flipY) flip ^= SDL_FLIP_VERTICAL;
        const Vec2 centre = topLeft + (u + v) * 0.5f;
        SDL_FRect dst{centre.x - lu * 0.5f, centre.y - lv * 0.5f, lu, lv};
        // At one texel per pixel, whole-pixel places keep the software renderer on its unscaled blit.
        if (std::fabs(lu - static_cast<float>(texture->Width())) < 0.01f &&
            std::fabs(lv - static_cast<float>(texture->Height())) < 0.01f) {
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(texture->Width()),
                   static_cast<float>(texture->Height())};
        }
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(alpha));
        if (angle == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        ++stats_.copies;
        return;
    }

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

void Renderer::DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend) {
    if (vertices.size() < 3) return;
    SDL_Texture* tex = texture ? texture->GpuTexture(renderer_) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    const size_t n = vertices.size() - vertices.size() % 3;
    scratch_.resize(n * sizeof(SDL_Vertex));
    auto* out = reinterpret_cast<SDL_Vertex*>(scratch_.data());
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

void Renderer::Present() {
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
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
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log("engine: cannot save frame %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
