#pragma once
// Filtered reads of a picture for the software renderer: each output texel mixed from the four
// texels around a point, as a GPU's linear filter with clamped edges reads them.

#include <cstdint>

namespace engine {

struct TexelGrid {
    const std::uint32_t* data;  // ARGB8888
    int width, height, pitch;   // pitch in texels
    bool premultiplied;         // else the texels are weighted by their alpha as they are read
};

// `n` premultiplied texels into `out`, the first at the point (sx, ty), each next one a step of
// (dsx, dty) further; texel centres at whole numbers, 16.16 fixed point. Beyond the outer texel
// centres the border texels stand. The fastest version the processor has; every version gives
// the same texels to the bit.
void GatherBilinear(const TexelGrid& picture, std::int64_t sx, std::int64_t ty, std::int64_t dsx,
                    std::int64_t dty, int n, std::uint32_t* out);

// The same reads in two stages, for points along a texel row (dty 0), where neighbouring rows of
// points share texel rows: `MixAcross`, texel row `row` (clamped) mixed across at each of the `n`
// points; then `MixDown`, two such rows (of texel rows y and y + 1, clamped) mixed down with the
// weight `fy` over 256 of the lower one. The texels are those of GatherBilinear to the bit.
void MixAcross(const TexelGrid& picture, int row, std::int64_t sx, std::int64_t dsx, int n,
               std::uint32_t* out);
void MixDown(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy, int n,
             std::uint32_t* out);

// Whether every texel that `GatherBilinear` with these arguments reads lies in a block marked in
// `clear` (blocks of `side` x `side` texels, row after row, 1 where all of a block's texels are
// fully transparent): then all it gives is transparent black, and drawing it would change nothing.
bool ReadsOnlyClear(const TexelGrid& picture, const std::uint8_t* clear, int side, std::int64_t sx,
                    std::int64_t ty, std::int64_t dsx, std::int64_t dty, int n);

// The plain C++ version (what arm64 and the browser run), for comparing against.
void GatherBilinearPortable(const TexelGrid& picture, std::int64_t sx, std::int64_t ty, std::int64_t dsx,
                            std::int64_t dty, int n, std::uint32_t* out);

#if defined(__SSE2__)
// The SSE2 version (x86-64 processors without AVX2 run it), for comparing against.
void GatherBilinearSse2(const TexelGrid& picture, std::int64_t sx, std::int64_t ty, std::int64_t dsx,
                        std::int64_t dty, int n, std::uint32_t* out);
#endif

}  // namespace engine
