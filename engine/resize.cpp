// Bilinear resizing of pictures, colours weighted by alpha, in two passes: each source row that a
// target row needs is first filtered across into premultiplied sums (kept for the next target row
// when scaling up), then two such rows are joined down into the target row. Both passes are plain
// loops of the same few float operations per pixel, which the compiler turns into vector code.

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/pixel_row.h"
#include "engine/texture.h"

namespace engine {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
// Also built for AVX2 (gathers, eight lanes), picked at start-up.
#define LINKLOOP_RESIZE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define LINKLOOP_RESIZE_LOOP
#endif

// For each target column (or row): the source texel left of (above) its centre, the one after it
// and the weight of that one, 0..1.
struct Taps {
    std::vector<int> at, next;
    std::vector<float> weight;
};

Taps MakeTaps(int from, int to) {
    Taps t;
    t.at.resize(static_cast<size_t>(to));
    t.next.resize(static_cast<size_t>(to));
    t.weight.resize(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double c = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
        const int at = static_cast<int>(c);
        t.at[static_cast<size_t>(i)] = at;
        t.next[static_cast<size_t>(i)] = std::min(at + 1, from - 1);
        t.weight[static_cast<size_t>(i)] = static_cast<float>(c - at);
    }
    return t;
}

// One source row filtered across: per target column the weighted alpha, the weighted colours
// times alpha, and whether both texels were the same (then `same` is all ones and `texel` that
// texel, so that flat areas are copied exactly, transparent colour bits included).
struct Spread {
    int sourceRow = -1;
    std::vector<float> a, r, g, b;
    std::vector<Uint32> same, texel;
    void Resize(size_t n) {
        for (auto* v : {&a, &r, &g, &b}) v->resize(n);
        same.resize(n);
        texel.resize(n);
    }
};

LINKLOOP_RESIZE_LOOP void SpreadRow(const Uint32* __restrict src, const int* __restrict at,
                                    const int* __restrict next, const float* __restrict weight, int n,
                                    float* __restrict outA, float* __restrict outR, float* __restrict outG,
                                    float* __restrict outB, Uint32* __restrict same,
                                    Uint32* __restrict texel) {
    for (int i = 0; i < n; ++i) {
        const Uint32 p0 = src[at[i]], p1 = src[next[i]];
        const float w1 = weight[i], w0 = 1.0f - w1;
        const float a0 = static_cast<float>(static_cast<int>(p0 >> 24)) * w0;
        const float a1 = static_cast<float>(static_cast<int>(p1 >> 24)) * w1;
        outA[i] = a0 + a1;
        outR[i] = static_cast<float>(static_cast<int>((p0 >> 16) & 0xFF)) * a0 +
                  static_cast<float>(static_cast<int>((p1 >> 16) & 0xFF)) * a1;
        outG[i] = static_cast<float>(static_cast<int>((p0 >> 8) & 0xFF)) * a0 +
                  static_cast<float>(static_cast<int>((p1 >> 8) & 0xFF)) * a1;
        outB[i] = static_cast<float>(static_cast<int>(p0 & 0xFF)) * a0 +
                  static_cast<float>(static_cast<int>(p1 & 0xFF)) * a1;
        same[i] = 0u - static_cast<Uint32>(p0 == p1);
        texel[i] = p0;
    }
}

// A colour sum over its alpha sum, rounded, at most 255.
inline Uint32 Channel(float sum, float inverse) {
    const int c = static_cast<int>(sum * inverse + 0.5f);
    return static_cast<Uint32>(c < 255 ? c : 255);
}

LINKLOOP_RESIZE_LOOP void JoinRows(const float* __restrict a0, const float* __restrict r0,
                                   const float* __restrict g0, const float* __restrict b0,
                                   const Uint32* __restrict same0, const Uint32* __restrict texel0,
                                   const float* __restrict a1, const float* __restrict r1,
                                   const float* __restrict g1, const float* __restrict b1,
                                   const Uint32* __restrict same1, const Uint32* __restrict texel1, float w1,
                                   int n, Uint32* __restrict dst) {
    const float w0 = 1.0f - w1;
    for (int i = 0; i < n; ++i) {
        const float a = a0[i] * w0 + a1[i] * w1;
        const float inverse = 1.0f / (a + 1e-6f);
        const Uint32 alpha = static_cast<Uint32>(static_cast<int>(a + 0.5f));
        const Uint32 mixed = alpha << 24 | Channel(r0[i] * w0 + r1[i] * w1, inverse) << 16 |
                             Channel(g0[i] * w0 + g1[i] * w1, inverse) << 8 |
                             Channel(b0[i] * w0 + b1[i] * w1, inverse);
        // Under half a unit of alpha: nothing (not a colour no one can see).
        const Uint32 visible = 0u - static_cast<Uint32>(alpha != 0);
        const Uint32 flat = same0[i] & same1[i] & (0u - static_cast<Uint32>(texel0[i] == texel1[i]));
        dst[i] = (texel0[i] & flat) | (mixed & visible & ~flat);
    }
}

}  // namespace

SDL_Surface* ResizeSurface(SDL_Surface* source, int width, int height) {
    if (!source || width <= 0 || height <= 0 || source->format->format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const Taps cols = MakeTaps(source->w, width), rows = MakeTaps(source->h, height);
    // Two filtered source rows; scaling up, consecutive target rows share them.
    Spread spreads[2];
    for (Spread& s : spreads) s.Resize(static_cast<size_t>(width));
    // The filtered `sourceRow`, made in the slot not holding `keep` when not there yet.
    const auto spreadOf = [&](int sourceRow, int keep) -> const Spread& {
        for (Spread& s : spreads)
            if (s.sourceRow == sourceRow) return s;
        Spread& s = spreads[0].sourceRow == keep ? spreads[1] : spreads[0];
        s.sourceRow = sourceRow;
        SpreadRow(PixelRow(source, sourceRow), cols.at.data(), cols.next.data(), cols.weight.data(), width,
                  s.a.data(), s.r.data(), s.g.data(), s.b.data(), s.same.data(), s.texel.data());
        return s;
    };
    for (int y = 0; y < height; ++y) {
        const size_t i = static_cast<size_t>(y);
        const Spread& top = spreadOf(rows.at[i], rows.next[i]);
        const Spread& bottom = spreadOf(rows.next[i], rows.at[i]);
        JoinRows(top.a.data(), top.r.data(), top.g.data(), top.b.data(), top.same.data(), top.texel.data(),
                 bottom.a.data(), bottom.r.data(), bottom.g.data(), bottom.b.data(), bottom.same.data(),
                 bottom.texel.data(), rows.weight[i], width, PixelRow(out, y));
    }
    return out;
}

}  // namespace engine
