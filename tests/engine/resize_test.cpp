#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/pixel_row.h"
#include "engine/texture.h"

using namespace engine;

namespace {

Uint32 At(const SDL_Surface* s, int x, int y) {
    return engine::PixelRow(s, y)[x];
}

// The filter as written down: each target pixel's centre mapped into the source, the four texels
// around it weighted bilinearly, colours weighted by alpha as well.
struct Expected {
    double a, r, g, b;
    bool flat;  // the four texels are one and the same
    Uint32 texel;
};

Expected Reference(const SDL_Surface* s, int width, int height, int x, int y) {
    const auto tap = [](int from, int to, int i, int& at, int& next, double& w) {
        const double c = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1.0);
        at = static_cast<int>(std::floor(c));
        next = std::min(at + 1, from - 1);
        w = c - at;
    };
    int x0, x1, y0, y1;
    double wx, wy;
    tap(s->w, width, x, x0, x1, wx);
    tap(s->h, height, y, y0, y1, wy);
    const Uint32 p[4] = {At(s, x0, y0), At(s, x1, y0), At(s, x0, y1), At(s, x1, y1)};
    const double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
    Expected e{0, 0, 0, 0, p[0] == p[1] && p[0] == p[2] && p[0] == p[3], p[0]};
    for (int i = 0; i < 4; ++i) {
        const double aw = (p[i] >> 24) * w[i];
        e.a += aw;
        e.r += ((p[i] >> 16) & 0xFF) * aw;
        e.g += ((p[i] >> 8) & 0xFF) * aw;
        e.b += (p[i] & 0xFF) * aw;
    }
    if (e.a > 0) {
        e.r /= e.a;
        e.g /= e.a;
        e.b /= e.a;
    }
    return e;
}

// A 9 x 7 picture of random texels (alpha 0, 255 or anything between; transparent ones with
// colour bits too) with a flat half-transparent 4 x 3 patch in one corner and a flat transparent
// (but coloured) 3 x 3 one in the other.
SDL_Surface* Fixture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 rng(3);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = rng();
            if (rng() % 4 == 0) p |= 0xFF000000u;
            if (rng() % 4 == 0) p &= 0x00FFFFFFu;
            if (x < 4 && y < 3) p = 0x80C04020u;
            if (x >= 6 && y >= 4) p = 0x0030A0F0u;
            engine::PixelRow(s, y)[x] = p;
        }
    return s;
}

TEST(ResizeSurface, MatchesTheBilinearFormulaWithinOneLevel) {
    SDL_Surface* source = Fixture();
    struct Case {
        int width, height;
    };
    // Up, down, up one way and down the other, a single pixel, the same size.
    for (const Case c : {Case{31, 20}, Case{4, 3}, Case{5, 19}, Case{1, 1}, Case{9, 7}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SDL_Surface* out = ResizeSurface(source, c.width, c.height);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->w, c.width);
        ASSERT_EQ(out->h, c.height);
        int flat = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Expected e = Reference(source, c.width, c.height, x, y);
                const Uint32 p = At(out, x, y);
                if (e.flat) {
                    ++flat;
                    EXPECT_EQ(p, e.texel) << "flat pixel " << x << ", " << y;
                    continue;
                }
                const int alpha = static_cast<int>(p >> 24);
                EXPECT_LE(std::fabs(alpha - e.a), 1.0) << "alpha at " << x << ", " << y;
                if (e.a < 0.5) {
                    EXPECT_EQ(p, 0u) << "invisible pixel at " << x << ", " << y;
                    continue;
                }
                EXPECT_LE(std::fabs(static_cast<double>((p >> 16) & 0xFF) - e.r), 1.0)
                    << "red at " << x << ", " << y;
                EXPECT_LE(std::fabs(static_cast<double>((p >> 8) & 0xFF) - e.g), 1.0)
                    << "green at " << x << ", " << y;
                EXPECT_LE(std::fabs(static_cast<double>(p & 0xFF) - e.b), 1.0)
                    << "blue at " << x << ", " << y;
            }
        if (c.width > 4) {
            EXPECT_GT(flat, 0);  // the patch was there to be copied
        }
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(source);
}

TEST(ResizeSurface, RefusesWhatItCannotMake) {
    SDL_Surface* source = Fixture();
    EXPECT_EQ(ResizeSurface(nullptr, 4, 4), nullptr);
    EXPECT_EQ(ResizeSurface(source, 0, 4), nullptr);
    EXPECT_EQ(ResizeSurface(source, 4, -1), nullptr);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_EQ(ResizeSurface(other, 8, 8), nullptr);
    SDL_FreeSurface(other);
    SDL_FreeSurface(source);
}

}  // namespace
