#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/main_thread_queue.h"
#include "engine/picture_preload.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

class PicturePreloadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClearTextureCache();
    }
    void TearDown() override {
        StopPreloading();
        MainQueue().Drain();
        ClearTextureCache();
        EngineTest::TearDown();
    }
    // Runs the main-thread queue, one frame at a time, until `count` pictures were taken.
    static int FramesUntilTaken(int before, int count) {
        for (int frame = 0; frame < 2000; ++frame) {
            if (PreloadedPictureCount() - before >= count) return frame;
            MainQueue().Drain();
            SDL_Delay(1);
        }
        return -1;
    }
};

// The worker reads the pictures and hands them over one a frame; a screen then finds them in the
// cache. A picture that cannot be read is left for the screen that asks for it to report.
TEST_F(PicturePreloadTest, PicturesArriveOneAFrame) {
    AddPicturesToPreload({"red_40x20.png", "blue_8.png", "no_such_picture.png"});
    AddPicturesToPreload({"red_40x20.png"});  // named twice, read once
    int named = 0;
    for (const std::string& n : PicturesToPreload())
        if (n == "red_40x20.png") ++named;
    EXPECT_EQ(named, 1);

    const int before = PreloadedPictureCount();
    StartPreloading(2.0f);
    // Let the worker finish both before the first drain: still one a frame.
    SDL_Delay(200);
    MainQueue().Drain();
    EXPECT_LE(PreloadedPictureCount() - before, 1);
    EXPECT_GE(FramesUntilTaken(before, 2), 0);
    StopPreloading();

    // Both one-colour pictures: in the cache as read, no copy to make.
    auto red = LoadTexture("red_40x20.png");
    EXPECT_EQ(red->Width(), 40);
    EXPECT_FALSE(red->IsPlaceholder());
    EXPECT_EQ(engine_test::LogLinesContaining("no_such_picture.png"), 0);  // said only when a screen asks
}

TEST_F(PicturePreloadTest, ACopyMadeAheadWaitsForItsFirstUse) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < 4 * 2; ++i) px[i] = i % 2 ? 0xFFFF0000u : 0xFF0000FFu;
    SDL_Surface* resized = ResizeSurface(s, 8, 4);
    ASSERT_TRUE(AdoptPicture("two_colours.png", s, resized));
    auto picture = LoadTexture("two_colours.png");
    Texture::DropUnusedCopies();  // a scene change before any screen used it
    auto copy = picture->ScaledCopy(2.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 8);
    std::weak_ptr<Texture> watch = copy;
    copy.reset();
    Texture::DropUnusedCopies();  // used once, then left: freed like any other copy
    EXPECT_TRUE(watch.expired());

    // A picture the cache has already: the surfaces handed over are dropped.
    SDL_Surface* again = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(AdoptPicture("two_colours.png", again, nullptr));
    EXPECT_EQ(LoadTexture("two_colours.png"), picture);
}

// A picture screens always draw stretched is read ahead but not resized to the window's scale,
// and its sprites make no such copy either: it would never be drawn.
TEST_F(PicturePreloadTest, PicturesDrawnStretchedGetNoCopyForTheWindowsScale) {
    AddPicturesToPreload({"two_tone_8x4.png"}, PreloadAs::Stretched);
    const int before = PreloadedPictureCount();
    StartPreloading(2.0f);
    ASSERT_GE(FramesUntilTaken(before, 1), 0);
    StopPreloading();
    auto picture = LoadTexture("two_tone_8x4.png");
    ASSERT_FALSE(picture->IsPlaceholder());
    EXPECT_FALSE(picture->IsUniform());
    EXPECT_EQ(picture->FindCopy(16, 8), nullptr);

    auto renderer = Renderer::CreateHeadless(1280, 2272);  // two pixels a unit
    Director::Get().SetRenderer(renderer.get());
    Director::Get().SetDesignResolution({640, 1136}, ResolutionPolicy::FixedWidth);
    auto stretched = Sprite::Create("two_tone_8x4.png");
    EXPECT_EQ(picture->FindCopy(16, 8), nullptr);
    auto other = Texture::MakePlaceholder(16, 8, "checker");  // any other picture gets its copy
    auto plain = Sprite::CreateEmpty();
    plain->SetTexture(other);
    EXPECT_NE(other->FindCopy(32, 16), nullptr);
    Director::Get().SetRenderer(nullptr);
}

}  // namespace
