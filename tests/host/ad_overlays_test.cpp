// The desktop host's overlays on the engine, headless: what the player sees and what reaches the
// mediation when they watch, close, answer or leave.

#include "src/host/desktop/ad_overlays.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "src/host/native_ad_network.h"

namespace {

using host::OverlayAdPresenter;

// Drops each log line, so nothing is printed while these tests run.
void Quiet(const std::string&) {}

// Each test gets a fresh scene and a newly installed desktop host whose networks all fill. Time
// passes only through Run, so five seconds of video take 300 simulated frames and no waiting.
class AdOverlaysTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::SetLogSink(&Quiet);
        engine::Director::Get().Reset();
        // A scene has to be running first, because Overlay looks for the overlays among the
        // running scene's children.
        engine::Director::Get().RunScene(engine::Scene::Create());
        host::DesktopHostOptions options;
        options.fill = host::AdFill::All;
        options.dataDir = testing::TempDir();
        options.exitGame = [] {};
        options.copyToClipboard = [](const std::string&) {};
        host::InstallHost(host::MakeDesktopHost(options));
    }
    void TearDown() override {
        host::InstallHost(nullptr);
        engine::Director::Get().Reset();
        // Results still queued are run here, while the log is still silenced, instead of leaking
        // into the next test.
        engine::MainQueue().Drain();
        engine::SetLogSink(nullptr);
    }

    static void Run(float seconds) {
        // The half rounds to the nearest frame: 3.4 s gives 204 frames and 0.05 s gives 3. Plain
        // truncation could lose a frame when the float product falls just under a whole number.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine::Director::Get().RunFrame(1.0f / 60.0f);
    }

    // Null means the overlay is absent or already on its way out, so a closed overlay counts as
    // gone even while its node is still attached. The running scene is looked up on each call, so
    // after a scene change the new scene is searched.
    static engine::Node* Overlay(const char* name) {
        engine::Node* node = engine::Director::Get().RunningScene()->ChildByName(name);
        return node && !node->IsBeingRemoved() ? node : nullptr;
    }

    // A tap at the centre of a named button of an overlay.
    static void Tap(const char* overlay, const char* button) {
        // The overlay must be open when Tap is called. A missing button fails the assertion, which
        // leaves this helper but not the calling test.
        engine::Node* target = Overlay(overlay)->ChildByName(button);
        ASSERT_NE(target, nullptr) << button;
        const engine::Rect box = target->WorldBoundingBox();
        const engine::Vec2 world{(box.MinX() + box.MaxX()) / 2, (box.MinY() + box.MaxY()) / 2};
        // Boxes are in world units while touches arrive in screen pixels, so the centre is
        // converted before it is pressed.
        const engine::Vec2 pixel = engine::Director::Get().WorldToScreen().Apply(world);
        engine::Director::Get().TouchBeganAt(0, pixel);
        engine::Director::Get().TouchEndedAt(0, pixel);
    }

    // The mediation's verdict on the last rewarded video: 0 while it is pending, 1 when it was
    // watched to the end, 2 when it was not completed.
    static int RewardResult() { return NativeAdNetwork::getInstance()->RewardAdResult; }
};

TEST_F(AdOverlaysTest, RewardedVideoWatchedToTheEndCountsDownAndGrants) {
    NativeAdNetwork::RewardAdShow();
    ASSERT_NE(Overlay(OverlayAdPresenter::kRewardedName), nullptr);
    Run(1.5f);
    auto* countdown = dynamic_cast<engine::Label*>(
        Overlay(OverlayAdPresenter::kRewardedName)->ChildByName(OverlayAdPresenter::kCountdownName));
    ASSERT_NE(countdown, nullptr);
    // After 1.5 s there are 3.5 s left of the five, and the label shows 4: a started second still
    // counts as a whole one.
    EXPECT_EQ(countdown->Text(), "4");
    Run(3.4f);
    EXPECT_NE(Overlay(OverlayAdPresenter::kRewardedName), nullptr) << "still showing at 4.9 s";
    EXPECT_EQ(RewardResult(), 0);
    // The runs add up to 90 + 204 + 12 = 306 frames, just past the 300 that make five seconds. The
    // check before this one stood at frame 294, so together they pin the end to within a fifth of
    // a second.
    Run(0.2f);
    EXPECT_EQ(Overlay(OverlayAdPresenter::kRewardedName), nullptr) << "gone after 5 s";
    EXPECT_EQ(RewardResult(), 1);
}

TEST_F(AdOverlaysTest, RewardedVideoClosedEarlyIsNotCompleted) {
    NativeAdNetwork::RewardAdShow();
    Run(2.0f);
    Tap(OverlayAdPresenter::kRewardedName, OverlayAdPresenter::kCloseName);
    // Three frames give the close time to take the overlay away and to carry its result through to
    // the mediation.
    Run(0.05f);
    EXPECT_EQ(Overlay(OverlayAdPresenter::kRewardedName), nullptr);
    EXPECT_EQ(RewardResult(), 2);
    // This runs well past the moment the video would have ended. A countdown that outlived its
    // overlay would turn the 2 into a 1 here.
    Run(5.0f);
    EXPECT_EQ(RewardResult(), 2) << "the countdown died with the overlay";
}

TEST_F(AdOverlaysTest, BackKeyOrALeavingSceneEndsTheVideoEarly) {
    NativeAdNetwork::RewardAdShow();
    Run(1.0f);
    engine::Director::Get().KeyPressed(engine::Key::Back);
    Run(0.05f);
    EXPECT_EQ(RewardResult(), 2);

    // Showing again puts the result back to 0, so the 2 expected below is not left over from the
    // back key.
    NativeAdNetwork::RewardAdShow();
    Run(1.0f);
    // Nobody taps or presses anything here: the overlay goes with its scene and still has to
    // report an early end, or whoever waits for the result would wait for good.
    engine::Director::Get().ReplaceScene(engine::Scene::Create());
    Run(0.1f);
    EXPECT_EQ(RewardResult(), 2);
}

TEST_F(AdOverlaysTest, TouchesUnderAnOverlayDoNotReachTheScreen) {
    int screenTouches = 0;
    // The listener sits on the scene beneath the overlay and accepts whatever reaches it, as the
    // count is above zero once raised. It does not swallow, so a count of 0 means the overlay kept
    // the touch to itself.
    engine::Director::Get().RunningScene()->AddTouchListener(
        engine::TouchOneByOne{.began = [&screenTouches](const engine::Touch&) { return ++screenTouches > 0; },
                              .moved = nullptr,
                              .ended = nullptr,
                              .cancelled = nullptr,
                              .swallow = false});
    NativeAdNetwork::RewardAdShow();
    Run(0.1f);
    // A point on the overlay but away from its close button, so the one tap checks both that it is
    // blocked and that it closes nothing.
    const engine::Vec2 pixel = engine::Director::Get().WorldToScreen().Apply({320, 300});
    engine::Director::Get().TouchBeganAt(0, pixel);
    engine::Director::Get().TouchEndedAt(0, pixel);
    EXPECT_EQ(screenTouches, 0);
    EXPECT_NE(Overlay(OverlayAdPresenter::kRewardedName), nullptr)
        << "a tap beside the button does not close it";
}

TEST_F(AdOverlaysTest, InterstitialCloseReportsTheClose) {
    // With the clock fixed at 90000 and the stored time cleared to 0, the exact value checked at
    // the end can only have been written by the close.
    NativeAdNetwork::SetClock([] { return std::int64_t{90000}; });
    NativeAdNetwork::getInstance()->FullAdCloseTime = 0;
    NativeAdNetwork::FullAdShow();
    ASSERT_NE(Overlay(OverlayAdPresenter::kInterstitialName), nullptr);
    // Unlike the rewarded video, nothing here counts down; three seconds later the overlay is
    // still up.
    Run(3.0f);
    EXPECT_NE(Overlay(OverlayAdPresenter::kInterstitialName), nullptr) << "waits for its close button";
    Tap(OverlayAdPresenter::kInterstitialName, OverlayAdPresenter::kCloseName);
    Run(0.05f);
    EXPECT_EQ(Overlay(OverlayAdPresenter::kInterstitialName), nullptr);
    EXPECT_EQ(NativeAdNetwork::getInstance()->FullAdCloseTime, 90000);
    // Takes the fixed clock away again, since it was set through a static call and would outlast
    // this test.
    NativeAdNetwork::SetClock({});
}

TEST_F(AdOverlaysTest, ReviewDialogAnswerReachesIsReviewDone) {
    NativeAdNetwork::Rate_Us_Native();
    Tap(OverlayAdPresenter::kReviewName, OverlayAdPresenter::kYesName);
    Run(0.05f);
    EXPECT_TRUE(engine::Settings().GetBool("Is_Review_Done"));

    // Asking a second time and answering no must overwrite the stored yes. A false read on its own
    // could just be the value of a setting that was not written.
    NativeAdNetwork::Rate_Us_Native();
    Tap(OverlayAdPresenter::kReviewName, OverlayAdPresenter::kNoName);
    Run(0.05f);
    EXPECT_FALSE(engine::Settings().GetBool("Is_Review_Done"));
    EXPECT_EQ(Overlay(OverlayAdPresenter::kReviewName), nullptr);
}

TEST_F(AdOverlaysTest, BannerStripFollowsOntoEveryScreenUntilHidden) {
    // The host is called directly, without the mediation in between.
    host::Host().Call(host::method::ShowBannerAdShow);
    Run(0.05f);
    engine::Node* banner = Overlay(OverlayAdPresenter::kBannerName);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->WorldBoundingBox().MinY(), 0.0f) << "along the bottom edge";
    EXPECT_EQ(banner->ContentSize().width, engine::Director::Get().VisibleSize().width);

    // The strip belonged to the old scene, so finding it after the change means it was put up
    // again on the new one.
    engine::Director::Get().ReplaceScene(engine::Scene::Create());
    Run(0.1f);
    EXPECT_NE(Overlay(OverlayAdPresenter::kBannerName), nullptr) << "on the new screen too";
    EXPECT_TRUE(host::Host().Call(host::method::Is_Banner_Visible));

    host::Host().Call(host::method::HideBannerAdShow);
    Run(0.05f);
    EXPECT_EQ(Overlay(OverlayAdPresenter::kBannerName), nullptr);
    EXPECT_FALSE(host::Host().Call(host::method::Is_Banner_Visible));
}

// Without an installed scaler the running scene itself is scaled back when the banner's space goes.
TEST_F(AdOverlaysTest, BannerScaleFailureScalesTheRunningSceneBack) {
    engine::Scene* scene = engine::Director::Get().RunningScene();
    scene->SetScale(1.0f, 0.875f);
    // The stored scale and the scene's own scale are set to the same 0.875, the state a banner's
    // space leaves behind. Both have to return to 1.
    engine::Settings().SetFloat("AdScale", 0.875f);
    NativeAdNetwork::bannerAdScaleFaild();
    EXPECT_EQ(engine::Settings().GetFloat("AdScale"), 1.0f);
    // The setting is back at once, but the scene gets six frames before its scale is checked.
    Run(0.1f);
    EXPECT_FLOAT_EQ(scene->ScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->ScaleY(), 1.0f);
}

}  // namespace
