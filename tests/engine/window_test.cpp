#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

// A real window on SDL's display-less driver: checks how desktop input reaches the game.
class WindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to be set before the window is created, because SDL picks its video driver when
        // video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        renderer_ = Renderer::CreateWindowed(320, 568, "test");
        if (!renderer_) GTEST_SKIP() << "no window possible here";
        Director::Get().SetRenderer(renderer_.get());
        // The design size is exactly twice the window in both directions, so a window pixel is
        // worth two design units and nothing is cropped.
        Director::Get().SetDesignResolution({640, 1136}, ResolutionPolicy::FixedWidth);
        auto scene = Scene::Create();
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
        // Creating the window can queue events of its own; dropping them leaves just what the test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The director holds a plain pointer to the renderer, so it is reset and the pointer cleared
    // before the renderer is destroyed. This also runs after a skipped SetUp, with renderer_ still
    // null.
    void TearDown() override {
        Director::Get().Reset();
        Director::Get().SetRenderer(nullptr);
        renderer_.reset();
        EngineTest::TearDown();
    }
    // Motion and button events use different members of the SDL_Event union, so the type decides
    // which one is filled. Coordinates are window pixels with y growing downwards.
    static void PushMouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // A node whose touches, and the application's background and foreground, are written to
    // `seen` ("began X,Y", "moved", "ended", "background", "foreground").
    Node* RecordTouchesAndLifecycle(std::vector<std::string>& seen) {
        // The callbacks keep a reference to the caller's vector, so it has to outlive the Run
        // call.
        Node* n = scene_->AddChild(Node::Create());
        TouchOneByOne touch;
        touch.began = [&seen](const Touch& t) {
            seen.push_back("began " + std::to_string(static_cast<int>(t.location.x)) + "," +
                           std::to_string(static_cast<int>(t.location.y)));
            return true;
        };
        touch.moved = [&seen](const Touch&) { seen.push_back("moved"); };
        touch.ended = [&seen](const Touch&) { seen.push_back("ended"); };
        n->AddTouchListener(touch);
        Director::Get().SetLifecycleHandlers([&seen] { seen.push_back("background"); },
                                             [&seen] { seen.push_back("foreground"); });
        return n;
    }
    static void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Renderer> renderer_;
    // Not owned: the scene was handed to the director, and the pointer was taken before the move.
    Scene* scene_ = nullptr;
};

// The window's icon comes from the asset folder; a file that is missing or not a picture is one
// line naming it, and the window goes on without.
TEST_F(WindowTest, TheIconIsReadFromTheAssetsAndABadFileIsSaid) {
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/window_icon_test.bmp";
    const std::string broken = dir + "/window_icon_test_broken.png";
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, 0xffff9a1f);
    ASSERT_EQ(SDL_SaveBMP(picture, good.c_str()), 0);
    SDL_FreeSurface(picture);
    if (FILE* f = std::fopen(broken.c_str(), "wb")) {
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    engine_test::CapturedLog().clear();
    EXPECT_TRUE(renderer_->SetWindowIcon(good));
    EXPECT_TRUE(engine_test::CapturedLog().empty());
    for (const std::string& bad : {broken, dir + "/no_such_icon.png"}) {
        engine_test::CapturedLog().clear();
        EXPECT_FALSE(renderer_->SetWindowIcon(bad)) << bad;
        ASSERT_EQ(engine_test::CapturedLog().size(), 1u) << bad;
        EXPECT_NE(engine_test::CapturedLog()[0].find(bad), std::string::npos)
            << engine_test::CapturedLog()[0];
        EXPECT_NE(engine_test::CapturedLog()[0].find("window icon"), std::string::npos);
    }
    std::remove(good.c_str());
    std::remove(broken.c_str());
}

// The desktop window can be resized: the engine takes the new size (and the window's new pixels,
// the old ones being gone), tells the game once, and draws into the whole of the new window.
TEST_F(WindowTest, AResizedWindowIsFollowedAndDrawnWhole) {
    ASSERT_TRUE(SDL_GetWindowFlags(renderer_->Window()) & SDL_WINDOW_RESIZABLE);
    int resized = 0;
    Director::Get().SetResizeHandler([&] { ++resized; });
    for (const auto& [w, h] : {std::pair{480, 360}, std::pair{720, 1600}}) {
        SDL_SetWindowSize(renderer_->Window(), w, h);
        LoopOptions options;
        options.quitAtSeconds = 0.01;
        EXPECT_GE(engine::Run(*renderer_, options), 1u);
        EXPECT_EQ(renderer_->Width(), w);
        EXPECT_EQ(renderer_->Height(), h);
        EXPECT_EQ(Director::Get().FrameSize().width, static_cast<float>(w));
        EXPECT_EQ(Director::Get().FrameSize().height, static_cast<float>(h));
        renderer_->FillScreen(Color{10, 200, 30, 255});
        renderer_->Present();
        SDL_Surface* shown = SDL_GetWindowSurface(renderer_->Window());
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, w);
        ASSERT_EQ(shown->h, h);
        Uint8 r = 0, g = 0, b = 0;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}}) {
            const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) +
                                                                  y * shown->pitch + x * 4);
            SDL_GetRGB(pixel, shown->format, &r, &g, &b);
            EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 200, 30}))
                << w << "x" << h << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(resized, 2);
    Director::Get().SetResizeHandler(nullptr);
}

// Space and the right button must leave no trace. The X1 mouse button acts as the back key and is
// not released here, hence a second "back down" without its "back up". Minimizing and then losing
// focus yields a single "background".
TEST_F(WindowTest, MouseKeysAndFocusBecomeTouchesBackKeyAndLifecycle) {
    std::vector<std::string> seen;
    Node* n = RecordTouchesAndLifecycle(seen);
    n->AddKeyListener(KeyHandlers{[&](Key k) { seen.push_back(k == Key::Back ? "back down" : "key down"); },
                                  [&](Key k) { seen.push_back(k == Key::Back ? "back up" : "key up"); }});

    // x 160 doubles to 320; y 568 doubles to 1136, and flipping it to count from the bottom gives
    // 0.
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 568);  // bottom middle of a half-size window
    PushMouse(SDL_MOUSEMOTION, 0, 170, 500);
    PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 170, 500);
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);  // not a touch
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);  // not the back key
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_RESTORED);

    LoopOptions options;
    options.speed = 10;
    options.quitAtSeconds = 0.01;
    EXPECT_GE(engine::Run(*renderer_, options), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 320,0", "moved", "ended", "back down", "back up",
                                              "back down", "background", "foreground"}));
}

// What a phone's SDL delivers: fingers (as fractions of the screen) and the application's own
// background and foreground events.
TEST_F(WindowTest, FingersAndTheApplicationsLifecycleReachTheGame) {
    // Finger positions run from 0 to 1, so x 0.5 of 640 is 320 and y 1.0 is the bottom edge, 0,
    // the same point as in the mouse test.
    std::vector<std::string> seen;
    RecordTouchesAndLifecycle(seen);
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 0;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 0.5f, 1.0f);  // bottom middle
    finger(SDL_FINGERMOTION, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 0.5f, 0.5f);
    SDL_Event app{};
    // SDL_PushEvent copies the event, so one variable can be retyped and pushed again.
    app.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&app);
    app.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&app);

    LoopOptions options;
    options.quitAtSeconds = 0.01;
    EXPECT_GE(engine::Run(*renderer_, options), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 320,0", "moved", "ended", "background", "foreground"}));
}

TEST_F(WindowTest, WindowedRunFollowsRealTimeTimesSpeed) {
    int fired = 0;
    scene_->ScheduleOnce("t", 0.5f, [&] { ++fired; });
    LoopOptions options;
    options.speed = 5;  // half a game second in about 0.1 s of real time
    // The limit counts game seconds: 0.6 at speed 5 is 0.12 s of real time, and the 80 ms lower
    // bound below leaves room for timer jitter.
    options.quitAtSeconds = 0.6;
    const Uint64 start = SDL_GetTicks64();
    const auto frames = engine::Run(*renderer_, options);
    const Uint64 took = SDL_GetTicks64() - start;
    EXPECT_EQ(fired, 1);
    // About 60 frames a real second: 0.12 s of real time is some 7 frames, certainly not 36.
    EXPECT_LT(frames, 20u);
    EXPECT_GE(took, 80u);
}

// A screen's build asked for between two frames (a tap's handler) is done at the start of the
// frame after the next one is shown, and the loop is told not to wait for the beat before it;
// a build asked for meanwhile waits for the frame after. Headless, a build is done at once.
TEST_F(WindowTest, AScreenBuildWaitsForAFrameOfItsOwn) {
    std::vector<int> built;
    Director::Get().BuildAtNextFrame([&] {
        built.push_back(1);
        Director::Get().BuildAtNextFrame([&] { built.push_back(2); });
    });
    EXPECT_FALSE(Director::Get().NextFrameBuilds());
    Frame(1.0f / 60);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(Director::Get().NextFrameBuilds());
    Frame(1.0f / 60);
    EXPECT_EQ(built, std::vector<int>{1});
    Frame(1.0f / 60);
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Director::Get().NextFrameBuilds());

    auto offscreen = Renderer::CreateHeadless(64, 64);
    Director::Get().SetRenderer(offscreen.get());
    bool now = false;
    Director::Get().BuildAtNextFrame([&] { now = true; });
    EXPECT_TRUE(now);
    Director::Get().SetRenderer(renderer_.get());
}

// In fixed steps a window moves the game on by one frame interval a frame, as headless runs do.
TEST_F(WindowTest, FixedStepsGiveEveryFrameOneInterval) {
    std::vector<float> steps;
    scene_->ScheduleEvery("t", 0, [&](float dt) { steps.push_back(dt); });
    LoopOptions options;
    options.fixedSteps = true;
    options.quitAtSeconds = 0.5;
    EXPECT_EQ(engine::Run(*renderer_, options), 30u);
    ASSERT_FALSE(steps.empty());
    for (float dt : steps) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    EXPECT_NEAR(Director::Get().Time(), 0.5, 1e-4);
}

}  // namespace
