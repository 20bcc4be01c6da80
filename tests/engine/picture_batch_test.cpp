// Particles are drawn as batches of turned, scaled, tinted copies of one picture. These tests check
// that a copy drawn that way lands where its texels belong (place, turn, mirror), covers as many
// pixels as the plain triangles it replaces, and shows the same colours.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/pixel_row.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr Color kBackground{100, 100, 100, 255};

// 40 x 16: red on the left, blue on the right, a green top-right corner (so a wrong turn or mirror
// shows), and a transparent margin on the right (cropped away from turned copies).
std::shared_ptr<Texture> MarkerPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 16; ++y) {
        auto* row = engine::PixelRow(s, y);
        for (int x = 0; x < 40; ++x) {
            Color c = x < 16 ? Color{255, 40, 40, 255} : Color{40, 40, 255, 255};
            if (x >= 24 && y < 8) c = {40, 255, 40, 255};
            if (x >= 32) c = {0, 0, 0, 0};
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    }
    return std::make_shared<Texture>(s, "marker");
}

struct Shot {
    std::vector<Uint32> pixels;
    Color At(int x, int y) const {
        const Uint32 p = pixels[static_cast<size_t>(y * kWidth + x)];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), 255};
    }
};

Shot Read(Renderer& r) {
    r.Present();
    Shot f;
    f.pixels.resize(kWidth * kHeight);
    SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), kWidth * 4);
    return f;
}

// Where the pixels of one marker colour (the channel that clearly dominates) lie in a frame.
struct Region {
    int count = 0;
    double weight = 0, x = 0, y = 0;
};

Region RegionOf(const Shot& f, int channel) {
    Region r;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = f.At(x, y);
            const int v[3] = {c.r, c.g, c.b};
            const int other = std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]);
            if (v[channel] - other < 40) continue;
            // Weighted by how clearly the colour shows, so soft edges count for what they show.
            const double weight = v[channel] - other;
            ++r.count;
            r.weight += weight;
            r.x += weight * x;
            r.y += weight * y;
        }
    if (r.weight > 0) {
        r.x /= r.weight;
        r.y /= r.weight;
    }
    return r;
}

struct Case {
    float degrees;
    float scale;  // layout units per texel
    Vec2 centre;  // layout units, y up
    Color tint;
    Blend blend;
    float viewScale;  // pixels per layout unit
};

// The centre of the marker colour `channel` (0 red, 1 green, 2 blue) where `toTarget` puts the
// picture's box (0, 0)-(40, 16), y up, from points spread evenly over its texels.
Vec2 ExpectedCentre(const Transform& toTarget, int channel) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int i = 0; i < 32 * 8; ++i)
        for (int j = 0; j < 16 * 8; ++j) {
            const float tx = (static_cast<float>(i) + 0.5f) / 8,
                        ty = (static_cast<float>(j) + 0.5f) / 8;  // from top-left
            const int colour = tx < 16 ? 0 : (tx >= 24 && ty < 8 ? 1 : 2);
            if (colour != channel) continue;
            const Vec2 p = toTarget.Apply({tx, 16 - ty});
            if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
            sx += p.x;
            sy += p.y;
            ++n;
        }
    return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

class PictureBatchTest : public engine_test::EngineTest {};

TEST_F(PictureBatchTest, TurnedCopiesLandWhereTheirTexelsBelongAndMatchTriangles) {
    const Case cases[] = {
        {0, 2, {80, 60}, {255, 255, 255, 255}, Blend::Alpha, 1},
        {31, 2, {80, 60}, {255, 230, 200, 160}, Blend::Alpha, 1},
        {90, 1.5f, {80, 60}, {255, 255, 255, 200}, Blend::Additive, 1},
        {135, 2.5f, {80, 60}, {200, 255, 255, 255}, Blend::Alpha, 1},
        {-109, 1.25f, {6, 60}, {255, 255, 255, 255}, Blend::Alpha, 1},  // partly off the left edge
        {0, 1.65f, {80.3f, 60.7f}, {255, 255, 255, 255}, Blend::Alpha, 1},
        {47, 0.8f, {90, 70}, {255, 255, 255, 230}, Blend::Additive, 0.85f},
    };
    const auto picture = MarkerPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.degrees << ", scale " << c.scale);
        const Transform view{c.viewScale, 0, 0, -c.viewScale, 0, static_cast<float>(kHeight)};
        // The picture's box, centred on its place, turned and scaled as a particle is.
        const Transform world = Transform::Translation(c.centre) * Transform::Rotation(c.degrees) *
                                Transform::Scaling(c.scale, c.scale) * Transform::Translation({-20, -8});

        auto batch = Renderer::CreateHeadless(kWidth, kHeight);
        ASSERT_NE(batch, nullptr);
        batch->SetView(view);
        batch->Clear(kBackground);
        batch->DrawPictures(picture, {40, 16}, {{world, c.tint}}, c.blend);
        // The batch path was taken, not a fallback to triangles.
        EXPECT_EQ(batch->FrameStats().triangleQuads, 0);
        EXPECT_EQ(batch->FrameStats().copies, 1);
        const Shot got = Read(*batch);

        auto triangles = Renderer::CreateHeadless(kWidth, kHeight);
        ASSERT_NE(triangles, nullptr);
        triangles->SetView(view);
        triangles->Clear(kBackground);
        const auto corner = [&](float x, float y, float u, float v) {
            return Vertex{world.Apply({x, y}), {u, v}, c.tint};
        };
        const Vertex tl = corner(0, 16, 0, 0), tr = corner(40, 16, 1, 0), br = corner(40, 0, 1, 1),
                     bl = corner(0, 0, 0, 1);
        triangles->DrawTriangles(picture.get(), {tl, tr, br, tl, br, bl}, c.blend);
        const Shot want = Read(*triangles);

        for (int channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE(testing::Message() << "channel " << channel);
            const Region a = RegionOf(got, channel), b = RegionOf(want, channel);
            ASSERT_GT(b.count, 10);
            // Same size as the triangles fill, within an edge's worth of pixels.
            EXPECT_NEAR(a.count, b.count, 0.12 * b.count + 8);
            // Where the colour's texels land on the target, the parts off it left out.
            const Vec2 at = ExpectedCentre(view * world, channel);
            EXPECT_NEAR(a.x + 0.5, at.x, 1.0);  // pixel (x, y) has its centre at (x + 0.5, y + 0.5)
            EXPECT_NEAR(a.y + 0.5, at.y, 1.0);
        }
        // Same colours: inside the picture they agree closely, whatever the edges do.
        int far = 0, covered = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color p = got.At(x, y), q = want.At(x, y);
                if (q.r == kBackground.r && q.g == kBackground.g && q.b == kBackground.b) continue;
                ++covered;
                if (std::abs(p.r - q.r) > 12 || std::abs(p.g - q.g) > 12 || std::abs(p.b - q.b) > 12) ++far;
            }
        EXPECT_LT(far, covered / 4);
    }
}

// A new picture at the address of one that was freed must be drawn as itself, not from the turned
// copies made for the old one.
TEST_F(PictureBatchTest, TurnedCopiesFollowTheirPicture) {
    auto r = Renderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(r, nullptr);
    r->SetView({1, 0, 0, -1, 0, static_cast<float>(kHeight)});
    const Transform world = Transform::Translation({80, 60}) * Transform::Rotation(40) *
                            Transform::Scaling(4, 4) * Transform::Translation({-2, -2});
    const Color colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}};
    for (const Color& colour : colours) {
        auto picture = Texture::MakeSolid(4, 4, colour);
        r->Clear(kBackground);
        r->DrawPictures(picture, {4, 4}, {{world, Color::White()}});
        const Color centre = Read(*r).At(80, 60);
        EXPECT_EQ(centre.r, colour.r);
        EXPECT_EQ(centre.g, colour.g);
        EXPECT_EQ(centre.b, colour.b);
    }
}

}  // namespace
