// The filtered texel reads: known mixes at a few points, and the processor's fast version giving
// the portable version's texels to the bit (the browser and arm64 run the portable one, and the
// frames must not depend on the machine).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/bilinear.h"

using engine::GatherBilinear;
using engine::GatherBilinearPortable;
using engine::TexelGrid;

namespace {

constexpr std::int64_t kOne = 65536;  // one texel in 16.16

// One texel read at (x, y), in texels (texel centres at whole numbers).
std::uint32_t ReadAt(const TexelGrid& grid, double x, double y) {
    std::uint32_t out = 0;
    GatherBilinear(grid, static_cast<std::int64_t>(x * kOne), static_cast<std::int64_t>(y * kOne), 0, 0, 1,
                   &out);
    return out;
}

TEST(Bilinear, MixesTheFourTexelsAroundThePointPremultiplied) {
    // Straight: opaque red, transparent (its colour must not bleed in), half-opaque white, opaque blue.
    const std::vector<std::uint32_t> texels = {0xFFFF0000u, 0x0000FF00u, 0x80FFFFFFu, 0xFF0000FFu};
    const TexelGrid straight{texels.data(), 2, 2, 2, false};
    struct Case {
        double x, y;
        std::uint32_t want;
    };
    const Case cases[] = {
        {0, 0, 0xFFFF0000u},     // on a texel centre: that texel
        {1, 1, 0xFF0000FFu},     //
        {0.5, 0, 0x80800000u},   // red and transparent, half each: half-opaque dark red
        {0, 0.5, 0xC0C04040u},   // red and half-opaque white, premultiplied
        {-3, -7, 0xFFFF0000u},   // beyond the corner: the corner texel
        {5, 0, 0x00000000u},     // beyond the right edge of the top row: the transparent texel
        {0.25, 1, 0xA06060A0u},  // half-opaque white and blue, a quarter of the way
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAt(straight, c.x, c.y), c.want) << "at " << c.x << ", " << c.y;

    // The same picture already premultiplied reads the same.
    const std::vector<std::uint32_t> pre = {0xFFFF0000u, 0x00000000u, 0x80808080u, 0xFF0000FFu};
    const TexelGrid premultiplied{pre.data(), 2, 2, 2, true};
    for (const Case& c : cases)
        EXPECT_EQ(ReadAt(premultiplied, c.x, c.y), c.want) << "premultiplied, at " << c.x << ", " << c.y;
}

TEST(Bilinear, FastVersionMatchesThePortableOneToTheBit) {
    std::mt19937 random(32);
    const auto next = [&random] { return static_cast<std::uint32_t>(random()); };
    constexpr int kW = 37, kH = 23, kPitch = 41;
    std::vector<std::uint32_t> texels(static_cast<size_t>(kPitch * kH));
    // Alpha 0, 255 and everything between, colours above alpha too (straight texels may have them).
    for (auto& t : texels) {
        const std::uint32_t alpha[] = {0u, 1u, 254u, 255u, next() & 0xFFu};
        t = alpha[next() % 5] << 24 | (next() & 0xFFFFFFu);
    }
    for (bool premultiplied : {false, true}) {
        const TexelGrid grid{texels.data(), kW, kH, kPitch, premultiplied};
        std::uniform_int_distribution<std::int64_t> place(-4 * kOne, (kW + 4) * kOne),
            step(-3 * kOne / 2, 3 * kOne / 2);
        for (int run = 0; run < 400; ++run) {
            const std::int64_t sx = place(random), ty = place(random) * kH / kW;
            const std::int64_t dsx = step(random), dty = step(random);
            constexpr int n = 50;
            std::uint32_t fast[n], portable[n];
            GatherBilinear(grid, sx, ty, dsx, dty, n, fast);
            GatherBilinearPortable(grid, sx, ty, dsx, dty, n, portable);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(fast[i], portable[i])
                    << "premultiplied " << premultiplied << ", run " << run << ", texel " << i;
#if defined(__SSE2__)
            std::uint32_t sse2[n];
            engine::GatherBilinearSse2(grid, sx, ty, dsx, dty, n, sse2);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(sse2[i], portable[i])
                    << "SSE2, premultiplied " << premultiplied << ", run " << run << ", texel " << i;
#endif
            // Along a texel row, the two stages give the same texels.
            std::uint32_t along[n], top[n], bottom[n], staged[n];
            GatherBilinearPortable(grid, sx, ty, dsx, 0, n, along);
            engine::MixAcross(grid, static_cast<int>(ty >> 16), sx, dsx, n, top);
            engine::MixAcross(grid, static_cast<int>(ty >> 16) + 1, sx, dsx, n, bottom);
            engine::MixDown(top, bottom, static_cast<std::uint32_t>(ty >> 8) & 0xFFu, n, staged);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(staged[i], along[i])
                    << "in two stages, premultiplied " << premultiplied << ", run " << run << ", texel " << i;
        }
    }
}

// A 24 x 16 picture, transparent but for one texel at (8, 2): in blocks of 8, only block (1, 0)
// is not clear. Each point reads its texel and the next one right and down.
TEST(Bilinear, RunsOverClearBlocksAreFoundByTheTexelsTheyRead) {
    constexpr int kW = 24, kH = 16, kSide = 8;
    std::vector<std::uint32_t> texels(kW * kH, 0x00FFFFFFu);
    texels[2 * kW + 8] = 0xFF102030u;
    const std::uint8_t clear[] = {1, 0, 1, 1, 1, 1};
    const TexelGrid grid{texels.data(), kW, kH, kW, false};
    struct Case {
        const char* what;
        double x, y, dx, dy;
        int n;
        bool clear;
    };
    const Case cases[] = {
        {"left of the texel, the last read at x 7", 0, 2, 1, 0, 7, true},
        {"one step further reads x 8", 0, 2, 1, 0, 8, false},
        {"the block below, read from y 8", 8, 8, 1, 0, 8, true},
        {"right of the texel, from x 16 to the edge", 23, 2, -1, 0, 8, true},
        {"from x 15 it reads the row's texel block", 22, 2, -1, 0, 8, false},
        {"down the column at x 7: reads x 8 in block (1, 0)", 7, 0, 0, 1, 4, false},
        {"far beyond the left: clamped to x 0", -40, 3, 0, 1, 5, true},
        {"far beyond the right: clamped to x 23", 90, 0, 0, 0.5, 8, true},
        {"a slanted run from the right blocks into block (1, 0)", 20, 12, -1.5, -1.5, 8, false},
        {"no points", 8, 2, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ReadsOnlyClear(grid, clear, kSide, static_cast<std::int64_t>(c.x * kOne),
                                         static_cast<std::int64_t>(c.y * kOne),
                                         static_cast<std::int64_t>(c.dx * kOne),
                                         static_cast<std::int64_t>(c.dy * kOne), c.n),
                  c.clear)
            << c.what;
    EXPECT_FALSE(engine::ReadsOnlyClear(grid, nullptr, kSide, 0, 0, kOne, 0, 4)) << "no blocks known";
}

// Wherever a run is found clear, the texels read there are all transparent black: skipping it
// draws what drawing it would.
TEST(Bilinear, ARunFoundClearReadsNothingButTransparentBlack) {
    std::mt19937 random(5);
    const auto next = [&random] { return static_cast<std::uint32_t>(random()); };
    constexpr int kW = 45, kH = 30, kSide = 8, kColumns = (kW + kSide - 1) / kSide;
    std::vector<std::uint32_t> texels(kW * kH);
    std::vector<std::uint8_t> clear((kH + kSide - 1) / kSide * kColumns, 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A few scattered texels with some alpha; colour everywhere.
            const std::uint32_t alpha = next() % 40 == 0 ? 1 + next() % 255 : 0;
            texels[y * kW + x] = alpha << 24 | (next() & 0xFFFFFFu);
            if (alpha) clear[y / kSide * kColumns + x / kSide] = 0;
        }
    // The premultiplied copy of the same picture: black wherever it is transparent.
    std::vector<std::uint32_t> multiplied = texels;
    for (auto& t : multiplied)
        if (t < 0x01000000u) t = 0;
    int found = 0;
    for (bool premultiplied : {false, true}) {
        const TexelGrid grid{premultiplied ? multiplied.data() : texels.data(), kW, kH, kW, premultiplied};
        std::uniform_int_distribution<std::int64_t> place(-3 * kOne, (kW + 3) * kOne), step(-kOne, kOne);
        for (int run = 0; run < 4000; ++run) {
            const std::int64_t sx = place(random), ty = place(random) * kH / kW, dsx = step(random),
                               dty = step(random);
            const int n = 1 + static_cast<int>(next() % 8);
            if (!engine::ReadsOnlyClear(grid, clear.data(), kSide, sx, ty, dsx, dty, n)) continue;
            ++found;
            std::uint32_t out[8];
            GatherBilinearPortable(grid, sx, ty, dsx, dty, n, out);
            for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], 0u) << "run " << run << ", point " << i;
        }
    }
    EXPECT_GT(found, 100) << "the picture should leave many runs clear";
}

}  // namespace
