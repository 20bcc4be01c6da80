/*
 * Decodes pictures into ARGB8888 surfaces, shares them by name through a cache, and derives from
 * them what drawing needs: resized copies, premultiplied pixels, a map of transparent blocks and a
 * renderer texture. A picture enters through LoadTexture, which checks the size before decoding,
 * or through AdoptPicture when it was decoded elsewhere; either way the constructor normalises the
 * format and scans the pixels. Resized copies belong to their source picture and are thinned out
 * by DropUnusedCopies, which reaches them through the set of live textures. The cache and that set
 * have no lock, so calls that touch them must not overlap.
 */
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/asset_reader.h"
#include "engine/log.h"
#include "engine/pixel_row.h"

namespace engine {
namespace {

// Every live Texture, entered by its constructor and removed by its destructor. The set is never
// deleted, so a texture destroyed during program exit can still take itself out of it.
std::unordered_set<Texture*>& AllTextures() {
    static auto* all = new std::unordered_set<Texture*>();
    return *all;
}

// The cache's shared pointer keeps a picture alive with no sprite showing it. Like the set above
// it is never deleted, so no surface is freed from here after SDL has shut down.
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Texture>>();
    return *cache;
}

// The flag is set before the attempt, so a failure is logged once and not retried for each
// picture.
void EnsureImageLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log("engine: PNG support missing: %s", IMG_GetError());
}

}  // namespace

// A null surface, or one that cannot be converted, gives a texture of size 0 x 0 that is neither
// opaque nor uniform. The surface passed in is freed even when the conversion fails.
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
        uniform_ = width_ > 0 && height_ > 0;
        // The reference pixel for the uniform test, read only when the picture has one.
        const Uint32 first = width_ > 0 && height_ > 0 ? *static_cast<const Uint32*>(surface_->pixels) : 0;
        // The scan ends early once both properties are disproved, which for a typical picture with
        // soft edges happens within a few rows.
        for (int y = 0; y < height_ && (opaque_ || uniform_); ++y) {
            const auto* row = PixelRow(surface_, y);
            // A row at a time with no branch inside (vector code): all alphas and-ed, every
            // difference from the first pixel or-ed.
            Uint32 alphas = 0xFF000000u, differences = 0;
            for (int x = 0; x < width_; ++x) {
                alphas &= row[x];
                differences |= row[x] ^ first;
            }
            // For the two pixels 0xFF102030 and 0xFF102031 the and-ed alpha stays 0xFF and the
            // differences are 1: opaque, but not uniform.
            if (alphas >> 24 != 0xFF) opaque_ = false;
            if (differences != 0) uniform_ = false;
        }
        if (uniform_)
            uniformColor_ =
                Color{static_cast<std::uint8_t>((first >> 16) & 0xFF),
                      static_cast<std::uint8_t>((first >> 8) & 0xFF), static_cast<std::uint8_t>(first & 0xFF),
                      static_cast<std::uint8_t>(first >> 24)};
    }
    AllTextures().insert(this);
}

Texture::~Texture() {
    ReleaseGpu();
    if (surface_) SDL_FreeSurface(surface_);
    AllTextures().erase(this);
}

// Without memory for the checker the result is an empty texture, not null, so LoadTexture can
// cache and return it unchecked.
std::shared_ptr<Texture> Texture::MakePlaceholder(int width, int height, const std::string& name) {
    width = width > 0 ? width : 64;
    height = height > 0 ? height : 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return std::make_shared<Texture>(nullptr, name);
    const int cell = 8;
    for (int y = 0; y < height; ++y) {
        auto* row = PixelRow(s, y);
        // Cells alternate by the parity of column plus row: pixel (0, 0) is magenta, (8, 0) has
        // sum 1 and is black, (8, 8) has sum 2 and is magenta again.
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

std::shared_ptr<Texture> Texture::ScaledCopy(float scale) {
    // Written as !(scale > 0) so that a NaN scale is refused along with zero and negative ones.
    if (!surface_ || uniform_ || !(scale > 0) || std::fabs(scale - 1.0f) < 1e-3f) return nullptr;
    auto copy = SizedCopy(std::max(1, static_cast<int>(std::lround(width_ * scale))),
                          std::max(1, static_cast<int>(std::lround(height_ * scale))));
    // AddCopy derives the scale from the rounded width, so the requested one is put in its place:
    // 101 pixels at 0.5 become 51, a ratio of about 0.505, but CopyScale must answer 0.5. A copy
    // that was already kept has its scale rewritten too.
    if (copy) copy->copyScale_ = scale;
    return copy;
}

std::shared_ptr<Texture> Texture::SizedCopy(int width, int height) {
    if (!surface_ || uniform_ || width <= 0 || height <= 0 || (width == width_ && height == height_))
        return nullptr;
    // Looked up before resizing, which is the expensive step. AddCopy looks again because it also
    // takes surfaces resized by others.
    if (auto kept = FindCopy(width, height)) return kept;
    SDL_Surface* resized = ResizeSurface(surface_, width, height);
    return resized ? AddCopy(resized) : nullptr;
}

std::shared_ptr<Texture> Texture::AddCopy(SDL_Surface* resized) {
    if (!resized) return nullptr;
    const int width = resized->w, height = resized->h;
    if (auto copy = FindCopy(width, height)) {
        SDL_FreeSurface(resized);
        return copy;
    }
    auto copy = std::make_shared<Texture>(resized, name_);
    copy->copyScale_ = static_cast<float>(width) / static_cast<float>(width_);
    copy->placeholder_ = placeholder_;
    // Neither pinned nor settled: from here the caller's pointer is what carries the copy through
    // the next DropUnusedCopies.
    copies_.push_back({width, height, copy, false});
    return copy;
}

// A hit counts as the first use of a copy made ahead, so its pin is removed. The caller must then
// hold the returned pointer, or settle on the copy, for it to be kept.
std::shared_ptr<Texture> Texture::FindCopy(int width, int height) {
    for (Copy& c : copies_) {
        if (c.width != width || c.height != height) continue;
        c.pinned = false;
        return c.texture;
    }
    return nullptr;
}

// Rewrites the flag on every copy, so at most one stays settled. Null, or a texture that is not
// among the copies, clears them all.
void Texture::SettleOn(const std::shared_ptr<Texture>& copy) {
    for (Copy& c : copies_) c.settled = copy && c.texture == copy;
}

std::shared_ptr<Texture> Texture::SettledCopy() {
    for (Copy& c : copies_)
        if (c.settled) return c.texture;
    return nullptr;
}

// An empty vector means not made yet. The result is kept for the texture's life, so later changes
// to the surface's pixels would not show in it.
const std::vector<std::uint32_t>& Texture::Premultiplied() {
    if (!premultiplied_.empty() || !surface_) return premultiplied_;
    premultiplied_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    const int width = width_;  // a local: the stores below cannot change it
    for (int y = 0; y < height_; ++y) {
        const auto* row = PixelRow(surface_, y);
        Uint32* out = premultiplied_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            // c * a / 255, rounded, without a division (exact for every c and a), so that the
            // loop becomes vector code.
            const auto times = [a](Uint32 c) {
                // Adding 127, half of 255, makes the division round. With c = 200 and a = 128, n
                // is 25727 and the result (25728 + 100) >> 8 = 100, matching 100.39 rounded.
                const Uint32 n = c * a + 127;
                return (n + 1 + (n >> 8)) >> 8;
            };
            out[x] = a << 24 | times((p >> 16) & 0xFF) << 16 | times((p >> 8) & 0xFF) << 8 | times(p & 0xFF);
        }
    }
    return premultiplied_;
}

const std::vector<std::uint8_t>& Texture::ClearBlocks() {
    if (!clearBlocks_.empty() || !surface_ || opaque_) return clearBlocks_;
    // Rounded up so that a partial block at the edge gets an entry: a width of 20 gives 3 columns,
    // the last covering 4 texels.
    const int columns = (width_ + kClearBlockSide - 1) / kClearBlockSide;
    const int rows = (height_ + kClearBlockSide - 1) / kClearBlockSide;
    // Blocks start as clear, and one texel with an alpha of 1 or more is enough to unmark its
    // block.
    clearBlocks_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 1);
    for (int y = 0; y < height_; ++y) {
        const auto* row = PixelRow(surface_, y);
        std::uint8_t* blocks = clearBlocks_.data() + static_cast<size_t>(y / kClearBlockSide) * columns;
        for (int x = 0; x < width_; ++x)
            if (row[x] >= 0x01000000u) blocks[x / kClearBlockSide] = 0;
    }
    return clearBlocks_;
}

// Holds one upload at a time: a different renderer replaces the previous one. A failed upload
// leaves gpu_ null, so the next call tries again.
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

// The surface stays in memory, so the next GpuTexture call can upload it again. Clearing both
// fields makes a repeated call harmless.
void Texture::ReleaseGpu() {
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuRenderer_ = nullptr;
}

void Texture::DropUnusedCopies() {
    // Freed after the walk: a copy going away takes itself out of the set being walked.
    std::vector<std::shared_ptr<Texture>> doomed;
    for (Texture* t : AllTextures()) {
        // A use count of 1 means the list holds the last reference. A partition is used, not a
        // remove, because the entries moved to the end must stay intact for their textures to be
        // handed to doomed.
        auto unused = std::stable_partition(t->copies_.begin(), t->copies_.end(), [](const Copy& c) {
            return c.pinned || c.settled || c.texture.use_count() > 1;
        });
        for (auto it = unused; it != t->copies_.end(); ++it) doomed.push_back(std::move(it->texture));
        t->copies_.erase(unused, t->copies_.end());
    }
    doomed.clear();
}

// Must run before a renderer is destroyed: SDL frees a renderer's textures with it, which would
// leave gpu_ dangling.
void Texture::ReleaseAllGpu() {
    for (Texture* t : AllTextures()) t->ReleaseGpu();
}

// The 24 bytes read cover the signature (8), the chunk length (4), the IHDR tag (4), then width at
// 16 and height at 20. The file must not be null.
bool PictureSizeAllowed(SDL_RWops* file, std::string& fault) {
    const Sint64 start = SDL_RWtell(file);
    unsigned char head[24] = {};
    const size_t got = SDL_RWread(file, head, 1, sizeof head);
    SDL_RWseek(file, start, RW_SEEK_SET);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return true;
    // PNG numbers are big-endian: bytes 00 00 10 00 give 4096, which passes, and 00 00 10 01 give
    // 4097, which does not. Unsigned values keep a set top bit from reading as negative.
    auto word = [&](int at) {
        return (static_cast<std::uint32_t>(head[at]) << 24) |
               (static_cast<std::uint32_t>(head[at + 1]) << 16) |
               (static_cast<std::uint32_t>(head[at + 2]) << 8) | static_cast<std::uint32_t>(head[at + 3]);
    };
    const std::uint32_t width = word(16), height = word(20);
    if (width <= kLargestPictureSide && height <= kLargestPictureSide) return true;
    fault = "its header says " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than the " + std::to_string(kLargestPictureSide) + " x " +
            std::to_string(kLargestPictureSide) + " a picture may have";
    return false;
}

// Placeholders are cached too, so a bad file is not read again until its entry is dropped. A hit
// ignores the expected size, so the first caller's size decides the placeholder's.
std::shared_ptr<Texture> LoadTexture(const std::string& name, int expectedWidth, int expectedHeight) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    EnsureImageLoader();
    SDL_RWops* file = OpenAsset(name, "picture");
    std::string tooLarge;
    if (file && !PictureSizeAllowed(file, tooLarge)) {
        SDL_RWclose(file);
        file = nullptr;
        Log("engine: cannot read picture %s: %s", AssetPath(name).c_str(), tooLarge.c_str());
    }
    // IMG_Load_RW closes the file itself, even on failure; below, the pointer serves just as a
    // sign that the decoder was reached, since a size refusal has nulled it and logged already.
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

bool AdoptPicture(const std::string& name, SDL_Surface* surface, SDL_Surface* resized) {
    auto& cache = Cache();
    if (!surface || cache.count(name) != 0) {
        if (surface) SDL_FreeSurface(surface);
        if (resized) SDL_FreeSurface(resized);
        return false;
    }
    auto texture = std::make_shared<Texture>(surface, name);
    // A uniform picture or one already at the right size gains nothing from a copy, so the resized
    // surface is freed instead.
    if (resized && !texture->IsUniform() &&
        (resized->w != texture->Width() || resized->h != texture->Height())) {
        auto copy = std::make_shared<Texture>(resized, name);
        copy->copyScale_ = static_cast<float>(resized->w) / static_cast<float>(texture->Width());
        // Pinned, because no sprite holds it yet and DropUnusedCopies would otherwise free it
        // before its first use.
        texture->copies_.push_back({copy->Width(), copy->Height(), copy, true});
    } else if (resized) {
        SDL_FreeSurface(resized);
    }
    cache[name] = texture;
    return true;
}

namespace {
// Marks go by name, so a picture can be marked before it is loaded, and dropping it from the cache
// leaves its mark.
std::unordered_set<std::string>& DrawnStretched() {
    static auto* names = new std::unordered_set<std::string>();
    return *names;
}
}  // namespace

void MarkDrawnStretched(const std::string& name) {
    DrawnStretched().insert(name);
}

bool IsDrawnStretched(const std::string& name) {
    return DrawnStretched().count(name) != 0;
}

// While a sprite still holds the old texture, a new LoadTexture of this name makes a second,
// separate one.
void ReleasePicture(const std::string& name) {
    Cache().erase(name);
}

void ReturnPictureMemoryWhenFreed() {
#if defined(__GLIBC__)
    // Blocks from 256 KB up (a 256 x 256 picture) are mapped apart; a fixed threshold also stops
    // the allocator from raising it after each large block it frees.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void ClearTextureCache() {
    Cache().clear();
}

}  // namespace engine
