/*
 * Mixes texels bilinearly in whole-number arithmetic. The upper bits of a 16.16 coordinate pick a
 * texel and the next eight weigh it against its neighbour. Texels are clamped to the grid,
 * premultiplied if need be, mixed across and then down, with rounding after each mix. The plain
 * loop, the SSE2 loop and the two-stage path keep the same order and rounding, so a change to the
 * arithmetic of one has to be made in the others. ReadsOnlyClear repeats the clamping to tell
 * beforehand what a run of reads would touch.
 */
#include "engine/bilinear.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using Uint32 = std::uint32_t;

// Two channels of texels a and b (0x00XX00YY) mixed with b's weight `f` over 256, rounded.
inline Uint32 Mix2(Uint32 a, Uint32 b, Uint32 f) {
    // Both channels' sums stay apart in one 32-bit word: the largest, 255 * 256 + 128 = 65408,
    // does not carry into the upper channel. The 0x80 added to each rounds: 10 and 20 with f = 64
    // give 1920 + 1280 + 128 = 3328, and over 256 that is 13.
    return ((a * (256 - f) + b * f + 0x00800080u) >> 8) & 0x00FF00FFu;
}

// Every channel's sums stay below 65536, so the same arithmetic runs two channels a multiply here
// and eight 16-bit lanes at once in the SSE2 version, with the same results to the bit.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define LINKLOOP_HAS_AVX2_CLONE 1
#define LINKLOOP_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define LINKLOOP_AVX2_CLONE
#endif
// The alpha handling is a template argument, so its branch is settled when compiling. `out` must
// not overlap `data`: __restrict promises that to the compiler.
template <bool Premultiplied>
LINKLOOP_AVX2_CLONE void Portable(const Uint32* __restrict data, int width, int height, int pitch,
                                  std::int64_t sx, std::int64_t ty, std::int64_t dsx, std::int64_t dty, int n,
                                  Uint32* __restrict out) {
    for (int i = 0; i < n; ++i) {
        // Each point is worked out from its index, not from the point before, so the turns of the
        // loop are independent and can run side by side.
        const std::int64_t fxx = sx + dsx * i, fyy = ty + dty * i;
        // The shift rounds down for negative points too: -0.25 is -16384, which gives x = -1 and
        // fx = 192. Both x and x + 1 then clamp to texel 0, so the weight no longer matters.
        const int x = static_cast<int>(fxx >> 16), y = static_cast<int>(fyy >> 16);
        const Uint32 fx = static_cast<Uint32>(fxx >> 8) & 0xFFu, fy = static_cast<Uint32>(fyy >> 8) & 0xFFu;
        const int xl = std::clamp(x, 0, width - 1), xr = std::clamp(x + 1, 0, width - 1);
        const int yt = std::clamp(y, 0, height - 1), yb = std::clamp(y + 1, 0, height - 1);
        const Uint32 t[4] = {data[yt * pitch + xl], data[yt * pitch + xr], data[yb * pitch + xl],
                             data[yb * pitch + xr]};
        Uint32 rb[4], ag[4];
        for (int k = 0; k < 4; ++k) {
            const Uint32 p = t[k];
            if (Premultiplied) {
                rb[k] = p & 0x00FF00FFu;
                ag[k] = (p >> 8) & 0x00FF00FFu;
            } else {
                const Uint32 a = p >> 24;
                // Weights red and blue by alpha in one multiply and divides by 255 with rounding:
                // adding the sum's own high byte before the shift makes up for dividing by 256.
                // Colour 200 at alpha 128: 25600 + 128 = 25728, plus 100 is 25828, over 256 gives
                // 100.
                Uint32 c = (p & 0x00FF00FFu) * a + 0x00800080u;
                rb[k] = ((c + ((c >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
                Uint32 g = ((p >> 8) & 0xFFu) * a + 0x80u;
                g = (g + (g >> 8)) >> 8;
                ag[k] = a << 16 | g;
            }
        }
        const Uint32 outRB = Mix2(Mix2(rb[0], rb[1], fx), Mix2(rb[2], rb[3], fx), fy);
        const Uint32 outAG = Mix2(Mix2(ag[0], ag[1], fx), Mix2(ag[2], ag[3], fx), fy);
        out[i] = outRB | outAG << 8;
    }
}

// One texel's two channel pairs (0x00RR00BB, 0x00AA00GG), premultiplied.
template <bool Premultiplied>
inline void Split(Uint32 p, Uint32& rb, Uint32& ag) {
    if (Premultiplied) {
        rb = p & 0x00FF00FFu;
        ag = (p >> 8) & 0x00FF00FFu;
    } else {
        const Uint32 a = p >> 24;
        Uint32 c = (p & 0x00FF00FFu) * a + 0x00800080u;
        rb = ((c + ((c >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        Uint32 g = ((p >> 8) & 0xFFu) * a + 0x80u;
        g = (g + (g >> 8)) >> 8;
        ag = a << 16 | g;
    }
}

// One row's half of the mix. It writes premultiplied texels whatever the input, which is why Down
// needs no such switch.
template <bool Premultiplied>
LINKLOOP_AVX2_CLONE void Across(const Uint32* __restrict row, int width, std::int64_t sx, std::int64_t dsx,
                                int n, Uint32* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const std::int64_t fxx = sx + dsx * i;
        const int x = static_cast<int>(fxx >> 16);
        const Uint32 fx = static_cast<Uint32>(fxx >> 8) & 0xFFu;
        Uint32 rb0, ag0, rb1, ag1;
        Split<Premultiplied>(row[std::clamp(x, 0, width - 1)], rb0, ag0);
        Split<Premultiplied>(row[std::clamp(x + 1, 0, width - 1)], rb1, ag1);
        out[i] = Mix2(rb0, rb1, fx) | Mix2(ag0, ag1, fx) << 8;
    }
}

LINKLOOP_AVX2_CLONE void Down(const Uint32* __restrict top, const Uint32* __restrict bottom, Uint32 fy, int n,
                              Uint32* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const Uint32 t = top[i], b = bottom[i];
        out[i] = Mix2(t & 0x00FF00FFu, b & 0x00FF00FFu, fy) |
                 Mix2(t >> 8 & 0x00FF00FFu, b >> 8 & 0x00FF00FFu, fy) << 8;
    }
}

#if defined(__SSE2__)
// Texels in 16-bit lanes, their colour channels weighted by their alpha as in `Portable`; the
// alpha lanes keep the alpha.
inline __m128i Premultiply16(__m128i x) {
    const __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i c = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
    c = _mm_srli_epi16(_mm_add_epi16(c, _mm_srli_epi16(c, 8)), 8);
    // The arguments run from the highest lane down, so the mask covers lanes 7 and 3, the alphas.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, c), _mm_and_si128(alphaLanes, x));
}

// a * (256 - f) + b * f, rounded, over 256, in 16-bit lanes.
inline __m128i Mix16(__m128i a, __m128i b, __m128i f) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), f);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, f));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(0x80)), 8);
}

template <bool Premultiplied>
void Sse2(const Uint32* __restrict data, int width, int height, int pitch, std::int64_t sx, std::int64_t ty,
          std::int64_t dsx, std::int64_t dty, int n, Uint32* __restrict out) {
    const __m128i zero = _mm_setzero_si128();
    const auto load = [data](int at) { return _mm_cvtsi32_si128(static_cast<int>(data[at])); };
    for (int i = 0; i < n; ++i) {
        const std::int64_t fxx = sx + dsx * i, fyy = ty + dty * i;
        const int x = static_cast<int>(fxx >> 16), y = static_cast<int>(fyy >> 16);
        const int fx = static_cast<int>(fxx >> 8) & 0xFF, fy = static_cast<int>(fyy >> 8) & 0xFF;
        const int xl = std::clamp(x, 0, width - 1), xr = std::clamp(x + 1, 0, width - 1);
        // The rows are already multiplied by the pitch here: yt and yb are offsets of row starts,
        // not row numbers as in Portable.
        const int yt = std::clamp(y, 0, height - 1) * pitch, yb = std::clamp(y + 1, 0, height - 1) * pitch;
        // The left texels of both rows in one register, the right ones in another: [top, bottom].
        __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(load(yt + xl), load(yb + xl)), zero);
        __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(load(yt + xr), load(yb + xr)), zero);
        if (!Premultiplied) {
            left = Premultiply16(left);
            right = Premultiply16(right);
        }
        const __m128i across = Mix16(left, right, _mm_set1_epi16(static_cast<short>(fx)));
        // Shifting by eight bytes brings the bottom row's texel down to the lanes of the top one;
        // only the low four lanes matter from here on.
        const __m128i mixed =
            Mix16(across, _mm_srli_si128(across, 8), _mm_set1_epi16(static_cast<short>(fy)));
        out[i] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
    }
}
#endif

}  // namespace

void GatherBilinearPortable(const TexelGrid& p, std::int64_t sx, std::int64_t ty, std::int64_t dsx,
                            std::int64_t dty, int n, std::uint32_t* out) {
    if (p.premultiplied)
        Portable<true>(p.data, p.width, p.height, p.pitch, sx, ty, dsx, dty, n, out);
    else
        Portable<false>(p.data, p.width, p.height, p.pitch, sx, ty, dsx, dty, n, out);
}

#if defined(__SSE2__)
void GatherBilinearSse2(const TexelGrid& p, std::int64_t sx, std::int64_t ty, std::int64_t dsx,
                        std::int64_t dty, int n, std::uint32_t* out) {
    if (p.premultiplied)
        Sse2<true>(p.data, p.width, p.height, p.pitch, sx, ty, dsx, dty, n, out);
    else
        Sse2<false>(p.data, p.width, p.height, p.pitch, sx, ty, dsx, dty, n, out);
}
#endif

// With AVX2 the compiler's own vector code of the plain version reads eight points at once and is
// as fast as the SSE2 version or faster; without it, the SSE2 version is over twice as fast.
void GatherBilinear(const TexelGrid& p, std::int64_t sx, std::int64_t ty, std::int64_t dsx, std::int64_t dty,
                    int n, std::uint32_t* out) {
#if defined(LINKLOOP_HAS_AVX2_CLONE)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return GatherBilinearPortable(p, sx, ty, dsx, dty, n, out);
#endif
#if defined(__SSE2__)
    GatherBilinearSse2(p, sx, ty, dsx, dty, n, out);
#else
    GatherBilinearPortable(p, sx, ty, dsx, dty, n, out);
#endif
}

void MixAcross(const TexelGrid& p, int row, std::int64_t sx, std::int64_t dsx, int n, std::uint32_t* out) {
    // Clamping here lets a caller pass y and y + 1 at the picture's edges as they are. The offset
    // is multiplied as ptrdiff_t, so a large picture does not overflow an int.
    const Uint32* texels = p.data + static_cast<std::ptrdiff_t>(std::clamp(row, 0, p.height - 1)) * p.pitch;
    if (p.premultiplied)
        Across<true>(texels, p.width, sx, dsx, n, out);
    else
        Across<false>(texels, p.width, sx, dsx, n, out);
}

// Both rows must come from MixAcross with the same sx, dsx and n, and `out` must not overlap them.
// With `fy` 0 the top row comes out unchanged.
void MixDown(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy, int n,
             std::uint32_t* out) {
    Down(top, bottom, fy, n, out);
}

// Tests the blocks under the rectangle around the line of reads, so for a slanted line it can say
// false because of a block that no point touches. Without a map or without points it says false.
bool ReadsOnlyClear(const TexelGrid& p, const std::uint8_t* clear, int side, std::int64_t sx, std::int64_t ty,
                    std::int64_t dsx, std::int64_t dty, int n) {
    if (!clear || n <= 0) return false;
    // The reads move along a line: its ends bound them, each point reading its texel and the next.
    const std::int64_t ex = sx + dsx * (n - 1), ey = ty + dty * (n - 1);
    // Takes min and max because a step can be negative, and adds 1 for the right or lower
    // neighbour. Reads from 2.5 to 7.25 in a picture 100 wide span texels 2 to 8.
    const auto span = [](std::int64_t a, std::int64_t b, int size, int& lo, int& hi) {
        lo = std::clamp(static_cast<int>(std::min(a, b) >> 16), 0, size - 1);
        hi = std::clamp(static_cast<int>(std::max(a, b) >> 16) + 1, 0, size - 1);
    };
    int x0, x1, y0, y1;
    span(sx, ex, p.width, x0, x1);
    span(ty, ey, p.height, y0, y1);
    // Rounded up, as the last block of a row can be partly filled: 100 texels with side 16 make
    // 115 / 16 = 7 columns.
    const int columns = (p.width + side - 1) / side;
    for (int by = y0 / side; by <= y1 / side; ++by)
        for (int bx = x0 / side; bx <= x1 / side; ++bx)
            if (!clear[by * columns + bx]) return false;
    return true;
}

}  // namespace engine
