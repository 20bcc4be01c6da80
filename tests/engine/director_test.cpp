/*
 * Steps the Director by hand and checks scene replacement, transitions, pausing, the mapping from
 * layout to window, resizing and background notices. Time moves only through the frames a test
 * runs, so durations become frame counts: 0.5 s is 30 frames of 1/60 s. TracedScene writes its
 * enter, exit and destruction to the shared g_events, so the order across two scenes can be
 * compared as one list. A replacement is only requested by ReplaceScene and happens at the end of
 * a frame, which is why the tests run a frame before they look for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/main_thread_queue.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

// Global rather than local to a test, because the Director owns the scenes and one may outlive the
// test body. Its destructor still needs somewhere to write.
std::vector<std::string> g_events;

class TracedScene : public Scene {
  public:
    explicit TracedScene(std::string name) : name_(std::move(name)) {}
    ~TracedScene() override { g_events.push_back(name_ + " destroyed"); }
    void OnEnter() override { g_events.push_back(name_ + " enter"); }
    void OnExit() override { g_events.push_back(name_ + " exit"); }

  private:
    std::string name_;
};

class DirectorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, whose Director reset may destroy a scene left by an
        // earlier test and so add an event.
        g_events.clear();
    }
};

TEST_F(DirectorTest, FadeLastsItsDurationThenTheOldSceneGoes) {
    Director& d = Director::Get();
    d.RunScene(std::make_unique<TracedScene>("A"));
    auto b = std::make_unique<TracedScene>("B");
    // Taken before the move, since b is null once the Director owns the scene.
    Scene* bRaw = b.get();
    d.ReplaceScene(std::move(b), {TransitionKind::FadeThroughBlack, 0.5f});
    EXPECT_FALSE(d.InTransition());  // starts at the end of the next frame
    // This frame only starts the fade, and its 0.25 s does not count towards it. If it did, the
    // fade would be over after 15 more frames instead of 30.
    Frame(0.25f);
    EXPECT_TRUE(d.InTransition());
    // The new scene already counts as running during the fade, although its OnEnter comes only
    // when the fade is over and the old scene has been destroyed.
    EXPECT_EQ(d.RunningScene(), bRaw);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(d.InTransition());
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter"}));
    Frames(1);  // 0.5 s
    EXPECT_FALSE(d.InTransition());
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter", "A exit", "A destroyed", "B enter"}));
}

TEST_F(DirectorTest, ReplaceFromACallbackTakesEffectAtFrameEnd) {
    Director& d = Director::Get();
    d.RunScene(std::make_unique<TracedScene>("A"));
    Scene* a = d.RunningScene();
    bool sawOldSceneStillRunning = false;
    // Five frames make 0.083 s and six make 0.1 s, so a 0.09 s timer fires in the sixth. The swap
    // follows at the end of that same frame, as no transition was asked for.
    a->ScheduleOnce("go", 0.09f, [&] {
        d.ReplaceScene(std::make_unique<TracedScene>("B"));
        // The timer belongs to scene A, so A has to stay in place until its callback has returned.
        sawOldSceneStillRunning = d.RunningScene() == a;
    });
    Frames(5);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter"}));
    Frames(1);
    EXPECT_TRUE(sawOldSceneStillRunning);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter", "A exit", "A destroyed", "B enter"}));
}

TEST_F(DirectorTest, ReplaceFromATouchHandlerLeavesTheOldSceneAliveUntilFrameEnd) {
    Director& d = Director::Get();
    d.RunScene(std::make_unique<TracedScene>("A"));
    Node* button = d.RunningScene()->AddChild(Node::Create());
    button->SetName("play");
    std::string afterReplace;
    TouchOneByOne h;
    h.began = [&](const Touch&) {
        d.ReplaceScene(std::make_unique<TracedScene>("B"), {TransitionKind::FadeThroughBlack, 0.25f});
        afterReplace = button->Name();  // the handler goes on using its own scene
        return true;
    };
    button->AddTouchListener(h);
    d.TouchBeganAt(0, {5, 5});
    EXPECT_EQ(afterReplace, "play");
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter"}));
    // The touch came in outside a frame, so the request waits for this one to end. The 15 frames
    // that follow make up the 0.25 s of the fade.
    Frame(0.01f);
    EXPECT_TRUE(d.InTransition());
    Frames(15);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A enter", "A exit", "A destroyed", "B enter"}));
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringATransitionAndActionsKeepRunning) {
    Director& d = Director::Get();
    d.RunScene(Scene::Create());
    auto next = Scene::Create();
    int touches = 0;
    Node* n = next->AddChild(Node::Create());
    TouchAllAtOnce h;
    h.began = [&](const std::vector<Touch>&) { ++touches; };
    n->AddTouchListener(h);
    // Set on the incoming scene before it is shown, so any movement seen halfway through the fade
    // proves that its actions run during the transition.
    n->RunAction(MoveBy(1.0f, {60, 0}));
    d.ReplaceScene(std::move(next), {TransitionKind::CrossFade, 1.0f});
    // Starts the transition without moving time on, so the next 30 frames are exactly half of the
    // fade and half of the move: 60 * 0.5 = 30.
    Frame(0);
    Frames(30);
    d.TouchBeganAt(0, {1, 1});
    d.TouchEndedAt(0, {1, 1});
    EXPECT_EQ(touches, 0);
    EXPECT_NEAR(n->X(), 30, 0.01f);
    // One frame more than the 30 that remain, so rounding in the summed frame times cannot leave
    // the fade unfinished.
    Frames(31);
    d.TouchBeganAt(0, {1, 1});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, PauseFreezesTimersAndActionsButNotTheMainQueue) {
    Director& d = Director::Get();
    d.RunScene(Scene::Create());
    Node* n = d.RunningScene()->AddChild(Node::Create());
    int fired = 0, queued = 0;
    n->RunAction(MoveBy(1.0f, {100, 0}));
    n->ScheduleOnce("t", 0.1f, [&] { ++fired; });
    d.Pause();
    MainQueue().Post([&] { ++queued; });
    // A full second is enough for both the move and the timer to finish if time were running. The
    // posted call runs all the same.
    Frames(60);
    EXPECT_EQ(n->X(), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(queued, 1);
    d.Resume();
    Frames(30);
    // Half a second after Resume gives 50. The paused second is not made up, or the move would
    // already stand at 100.
    EXPECT_NEAR(n->X(), 50, 0.01f);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, DesignResolutionPolicies) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Size visible;
    };
    // The fixed side keeps its design length and the other follows the window's shape. For 1080 x
    // 2160 at fixed width the scale is 1080 / 640 = 1.6875, so the height is 2160 / 1.6875 = 1280.
    // For 1536 x 2048 at fixed height the width is 1536 * 1136 / 2048 = 852.
    const Case cases[] = {
        {{640, 1136}, ResolutionPolicy::FixedWidth, {640, 1136}},
        {{1080, 2160}, ResolutionPolicy::FixedWidth, {640, 1280}},
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {640, 1137.7778f}},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {852, 1136}},
    };
    Director& d = Director::Get();
    for (const auto& c : cases) {
        d.SetFrameSize(c.frame);
        d.SetDesignResolution({640, 1136}, c.policy);
        EXPECT_NEAR(d.VisibleSize().width, c.visible.width, 0.01f);
        EXPECT_NEAR(d.VisibleSize().height, c.visible.height, 0.01f);
        // The visible area's top-right corner is the window's top-right pixel.
        const Vec2 corner = d.WorldToScreen().Apply({d.VisibleSize().width, d.VisibleSize().height});
        EXPECT_NEAR(corner.x, c.frame.width, 0.01f);
        // Layout y grows upwards and window y downwards, so the top of the visible area lands on
        // pixel row 0.
        EXPECT_NEAR(corner.y, 0, 0.01f);
    }
}

TEST_F(DirectorTest, AResizedWindowShowsTheRunningSceneWholeAndLaysOutNewOnesForItsShape) {
    Director& d = Director::Get();
    d.SetFrameSize({540, 960});
    d.SetDesignResolution({640, 1136}, ResolutionPolicy::FixedWidth);
    d.RunScene(Scene::Create());
    int resized = 0;
    d.SetResizeHandler([&] {
        ++resized;
        // Changes the layout for scenes still to come; the running one keeps the size it was laid
        // out for, as the checks below show.
        d.SetDesignResolution({640, 1136}, ResolutionPolicy::FixedHeight);
    });
    const Size before = d.VisibleSize();  // 640 x 1137.8

    d.ResizeFrame({540, 960});  // the same size: nothing to do
    EXPECT_EQ(resized, 0);
    d.ResizeFrame({1920, 1080});  // turned to landscape
    EXPECT_EQ(resized, 1);
    // The running scene: its whole visible area, as large as fits, centred left to right.
    const float scale = 1080 / before.height;
    const Vec2 bottomLeft = d.WorldToScreen().Apply({0, 0});
    const Vec2 topRight = d.WorldToScreen().Apply({before.width, before.height});
    // With numbers: the scale is 1080 / 1137.78 = 0.949, the scene is drawn 607.5 pixels wide, and
    // so it spans 656.25 to 1263.75 in the 1920 wide window.
    EXPECT_NEAR(bottomLeft.x, (1920 - before.width * scale) / 2, 0.01f);
    EXPECT_NEAR(bottomLeft.y, 1080, 0.01f);
    EXPECT_NEAR(topRight.x, 1920 - bottomLeft.x, 0.01f);
    EXPECT_NEAR(topRight.y, 0, 0.01f);
    // Taps land where that scene is drawn.
    const Vec2 middle = d.ScreenToWorld({960, 540});
    EXPECT_NEAR(middle.x, before.width / 2, 0.01f);
    EXPECT_NEAR(middle.y, before.height / 2, 0.01f);

    // A scene built after the change fills the window with the new layout.
    d.ReplaceScene(Scene::Create());
    // The new layout comes into force with the swap at the end of this frame: 1136 units high and
    // 1920 * 1136 / 1080 = 2019.6 wide.
    d.RunFrame(0.016f);
    EXPECT_NEAR(d.VisibleSize().width, 1920 * 1136 / 1080.0f, 0.1f);
    const Vec2 corner = d.WorldToScreen().Apply({d.VisibleSize().width, d.VisibleSize().height});
    EXPECT_NEAR(corner.x, 1920, 0.01f);
    EXPECT_NEAR(corner.y, 0, 0.01f);
    // The handler holds references to this test's locals while the Director lives on, so it must
    // be dropped before they go out of scope.
    d.SetResizeHandler(nullptr);
}

TEST_F(DirectorTest, BackgroundAndForegroundAreReportedOncePerChange) {
    std::vector<std::string> seen;
    Director& d = Director::Get();
    d.SetLifecycleHandlers([&] { seen.push_back("background"); }, [&] { seen.push_back("foreground"); });
    d.EnterBackground();
    d.EnterBackground();  // minimised and unfocused together: one notice
    d.EnterForeground();
    d.EnterForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground"}));
    // Both handlers refer to the local list seen, so they must not stay registered after the test.
    d.SetLifecycleHandlers(nullptr, nullptr);
}

}  // namespace
