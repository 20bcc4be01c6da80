#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/asset_reader.h"
#include "engine/log.h"

namespace engine {
namespace {

std::unordered_set<Texture*>& AllTextures() {
    static auto* all = new std::unordered_set<Texture*>();
    return *all;
}

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Texture>>();
    return *cache;
}

void EnsureImageLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log("engine: PNG support missing: %s", IMG_GetError());
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    surface_ = surface;
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
        opaque_ = true;
        for (int y = 0; y < height_ && opaque_; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                              y * surface_->pitch);
            for (int x = 0; x < width_; ++x) {
                if ((row[x] >> 24) != 0xFF) {
                    opaque_ = false;
                    break;
                }
            }
        }
    }
    AllTextures().insert(this);
}

Texture::~Texture() {
    ReleaseGpu();
    if (surface_) SDL_FreeSurface(surface_);
    AllTextures().erase(this);
}

std::shared_ptr<Texture> Texture::MakePlaceholder(int width, int height, const std::string& name) {
    width = width > 0 ? width : 64;
    height = height > 0 ? height : 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return std::make_shared<Texture>(nullptr, name);
    const int cell = 8;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) row[x] = ((x / cell + y / cell) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    }
    auto t = std::make_shared<Texture>(s, name);
    t->placeholder_ = true;
    return t;
}

std::shared_ptr<Texture> Texture::MakeSolid(int width, int height, Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return std::make_shared<Texture>(s, "");
}

SDL_Texture* Texture::GpuTexture(void* renderer) {
    if (!surface_ || !renderer) return nullptr;
    if (gpu_ && gpuRenderer_ == renderer) return gpu_;
    ReleaseGpu();
    gpu_ = SDL_CreateTextureFromSurface(static_cast<SDL_Renderer*>(renderer), surface_);
    if (gpu_) {
        SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
        gpuRenderer_ = renderer;
    }
    return gpu_;
}

void Texture::ReleaseGpu() {
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuRenderer_ = nullptr;
}

void Texture::ReleaseAllGpu() {
    for (Texture* t : AllTextures()) t->ReleaseGpu();
}

std::shared_ptr<Texture> LoadTexture(const std::string& name, int expectedWidth, int expectedHeight) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    EnsureImageLoader();
    SDL_RWops* file = OpenAsset(name, "picture");
    SDL_Surface* surface = file ? IMG_Load_RW(file, 1) : nullptr;
    std::shared_ptr<Texture> texture;
    if (surface) {
        texture = std::make_shared<Texture>(surface, name);
    } else {
        if (file) Log("engine: cannot read picture %s: %s", AssetPath(name).c_str(), IMG_GetError());
        texture = Texture::MakePlaceholder(expectedWidth, expectedHeight, name);
    }
    cache[name] = texture;
    return texture;
}

void ClearTextureCache() {
    Cache().clear();
}

}  // namespace engine
