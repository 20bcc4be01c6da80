// Straight edges stay straight when a picture is turned: the edge drawn by the software path,
// read back column by column from how much of each column it covers, follows the ideal line.
// A picture taken one texel a pixel (the pixel's centre in or out) draws the edge as steps, up
// to half a pixel off the line between them; a smooth edge stays well within a quarter.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

constexpr int kSide = 320;  // the target, one pixel a layout unit
constexpr int kW = 120, kH = 24;
constexpr float kPi = 3.14159265358979f;

class TurnedEdgeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer_ = Renderer::CreateHeadless(kSide, kSide);
        ASSERT_NE(renderer_, nullptr);
        Director::Get().SetRenderer(renderer_.get());
        Director::Get().SetDesignResolution({kSide, kSide}, ResolutionPolicy::FixedWidth);
        auto scene = Scene::Create();
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
    }
    void TearDown() override {
        Director::Get().Reset();
        Director::Get().SetRenderer(nullptr);
        renderer_.reset();
        EngineTest::TearDown();
    }
    // The frame's red channel, row after row (0..1).
    std::vector<float> Draw() {
        Director::Get().DrawFrame();
        renderer_->Flush();
        std::vector<Uint32> pixels(static_cast<size_t>(kSide * kSide));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kSide * 4),
                  0);
        std::vector<float> red(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            red[i] = static_cast<float>((pixels[i] >> 16) & 0xFF) / 255.0f;
        return red;
    }

    std::unique_ptr<Renderer> renderer_;
    Scene* scene_ = nullptr;
};

// An opaque white block in a transparent margin of kMargin texels: the block's top is the sharp edge.
constexpr int kMargin = 2;
std::shared_ptr<Texture> WhiteBlock() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x00FFFFFFu);
    const SDL_Rect block{kMargin, kMargin, kW - 2 * kMargin, kH - 2 * kMargin};
    SDL_FillRect(s, &block, 0xFFFFFFFFu);
    return std::make_shared<Texture>(s, "white_block");
}

struct Case {
    float degrees;
    float scale;
};

TEST_F(TurnedEdgeTest, TheTopEdgeOfATurnedPictureFollowsItsLineWithinAQuarterPixel) {
    Sprite* s = scene_->AddChild(Sprite::CreateEmpty());
    s->SetTexture(WhiteBlock());
    s->SetPosition(kSide / 2.0f + 0.3f, kSide / 2.0f - 0.2f);  // off the pixel grid
    const Case cases[] = {{2, 1},    {3, 1},    {7, 1},     {30, 1},   {45, 1},
                          {2, 2.3f}, {7, 2.3f}, {30, 2.3f}, {-3, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees at scale " << c.scale);
        s->SetRotation(c.degrees);
        s->SetScale(c.scale);
        const std::vector<float> red = Draw();
        // In pixels, y down: the picture's centre, its x axis and its upward axis, turned clockwise.
        const float rad = c.degrees * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
        const float cx = kSide / 2.0f + 0.3f, cy = kSide / 2.0f + 0.2f;
        // The block's half sizes, in pixels.
        const float halfW = (kW / 2.0f - kMargin) * c.scale, halfH = (kH / 2.0f - kMargin) * c.scale;
        // The top edge: through (px, py), slope tan.
        const float px = cx + sn * halfH, py = cy - cs * halfH;
        const float slope = sn / cs;
        // Signed distance of a point inside the block from its nearest border (> 0 inside).
        const auto inside = [&](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float along = dx * cs + dy * sn, up = dx * sn - dy * cs;
            return std::min(halfW - std::fabs(along), halfH - std::fabs(up));
        };
        int columns = 0;
        float worst = 0;
        int worstColumn = -1;
        for (int x = 0; x < kSide; ++x) {
            const float centre = static_cast<float>(x) + 0.5f;
            const float ideal = py + slope * (centre - px);
            // Columns where the top edge crosses well away from the block's corners.
            const float along = (centre - px) * cs + (ideal - py) * sn;
            if (std::fabs(along) > halfW - 4) continue;
            const int first = static_cast<int>(std::floor(ideal)) - 4;
            const int last = static_cast<int>(std::floor(ideal)) + 4;
            if (first < 0 || last >= kSide) continue;
            if (inside(centre, static_cast<float>(last) + 0.5f) < 1.5f) continue;
            // Rows above the edge are empty, those below it full: the empty part is where it sits.
            float covered = 0;
            for (int y = first; y <= last; ++y) covered += red[static_cast<size_t>(y * kSide + x)];
            const float measured =
                static_cast<float>(first) + (static_cast<float>(last - first + 1) - covered);
            const float off = std::fabs(measured - ideal);
            if (off > worst) {
                worst = off;
                worstColumn = x;
            }
            ++columns;
        }
        EXPECT_GT(columns, 60);
        EXPECT_LT(worst, 0.25f) << "at column " << worstColumn;
    }
}

}  // namespace
