// The popup's pages, buttons, back key and close, on the virtual clock.

#include <functional>

#include "src/tutorial/tutorial_state.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

using tutorial::TutorialPopup;

// Drives the real popup through taps, the back key and direct `closeFun` calls, advancing the
// virtual clock between steps and then reading the popup's public nodes, the shared tutorial flags
// and the recorded sound effects. `Open` sets up the scene and popup that most tests act on, and
// `PopupGone` looks in that same scene. Each wait is chosen to land either inside an animation or
// after it, so changing a duration in the popup can break a test whose logic is still right.
class PopupTest : public TutorialTest {
  protected:
    TutorialPopup* Open(int demoNum) {
        // Made once per test, so a loop that opens popup after popup puts them all in the same
        // scene.
        if (!scene_) scene_ = RunPlainScene();
        // Must be set before the popup is opened, since this flag is the only way the choice
        // reaches it: -1 asks for the index, 0 to 6 for a topic.
        TutorialFlags().DemoNum = demoNum;
        popup_ = tutorial::OpenTutorialPopup(*scene_);
        return popup_;
    }
    // Needs an earlier `Open`, because `scene_` is null until then.
    bool PopupGone() const { return tutorial::FindTutorialPopup(*scene_) == nullptr; }

    engine::Scene* scene_ = nullptr;
    TutorialPopup* popup_ = nullptr;
};

TEST_F(PopupTest, IndexToTopicBackToIndexAndClose) {
    TutorialPopup* p = Open(-1);
    EXPECT_TRUE(TutorialFlags().isTutorialPop);
    EXPECT_EQ(p->ZOrder(), 6);
    Run(0.6);  // the index grows in over 0.5 s
    ASSERT_TRUE(p->IndexShown());
    EXPECT_FLOAT_EQ(p->IndexPage->Scale(), 1.0f);

    Tap(p->TopicButtons[2]);  // box
    Run(0.4);
    ASSERT_TRUE(p->TopicShown());
    EXPECT_FLOAT_EQ(p->TopicPage->Scale(), 1.0f);
    EXPECT_EQ(p->TitleLabel->Text(), "Box");
    EXPECT_EQ(p->TopicIcon->PictureFile(), "TutPop2Btn3.png");
    EXPECT_EQ(p->Background->ZOrder(), 2);  // covers the index, under the topic page
    EXPECT_EQ(EffectCount("PopOpenSnd.mp3"), 1);
    // ASSERT rather than EXPECT, so a missing demonstration ends the test before the next line
    // dereferences it.
    ASSERT_NE(p->Demo, nullptr);
    EXPECT_EQ(p->Demo->Topic(), 2);

    Tap(p->TopicClose);
    Run(0.4);
    EXPECT_FALSE(p->TopicShown());
    EXPECT_TRUE(p->IndexShown());
    EXPECT_EQ(p->Background->ZOrder(), 1);
    EXPECT_EQ(EffectCount("PopCloseSnd.mp3"), 1);
    EXPECT_TRUE(TutorialFlags().isTutorialPop);
    EXPECT_FALSE(p->Demo->IsRunningAction());  // the script stopped with the page

    Tap(p->IndexClose);
    Run(0.2);
    EXPECT_TRUE(TutorialFlags().isTutorialPop);  // still closing
    Run(0.3);
    EXPECT_FALSE(TutorialFlags().isTutorialPop);
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(EffectCount("PopCloseSnd.mp3"), 2);
    // One click for each accepted tap: the topic button, the topic's close and the index's close.
    EXPECT_EQ(EffectCount("button_common.mp3"), 3);
}

TEST_F(PopupTest, OpenedOnATopicItsCloseButtonClosesTheWholePopup) {
    TutorialPopup* p = Open(1);
    Run(0.6);
    ASSERT_TRUE(p->TopicShown());
    EXPECT_EQ(p->TitleLabel->Text(), "Bird");
    EXPECT_EQ(p->TextLabel->Text(), "Link close to the Egg 3 times\nto free the Chicken!");
    EXPECT_EQ(p->Background->Opacity(), 255);  // faded in
    EXPECT_EQ(p->Background->ZOrder(), 2);
    Tap(p->TopicClose);
    Run(0.6);
    EXPECT_TRUE(PopupGone());
    EXPECT_FALSE(TutorialFlags().isTutorialPop);
}

// Long texts (box, bulb) stay at 1.0 when chosen on the index; the others grow to 1.2; a topic
// opened by itself always shows its text at 1.0.
TEST_F(PopupTest, TextScaleByTopicAndWayOfOpening) {
    // Indexed by topic: topic 4, for example, must show 1.2 when tapped on the index and 1.0 when
    // opened directly below.
    const float fromIndex[7] = {1.2f, 1.2f, 1.0f, 1.0f, 1.2f, 1.2f, 1.2f};
    for (int topic = 0; topic < 7; ++topic) {
        TutorialPopup* p = Open(-1);
        Run(0.6);
        Tap(p->TopicButtons[static_cast<std::size_t>(topic)]);
        Run(0.4);
        EXPECT_FLOAT_EQ(p->TextLabel->Scale(), fromIndex[topic]) << "topic " << topic;
        EXPECT_EQ(p->TextLabel->Text(), tutorial::TopicText(topic));

        p->closeFun();
        // Lets the first popup finish closing before the same scene gets the next one.
        Run(0.4);

        p = Open(topic);
        Run(0.6);
        EXPECT_FLOAT_EQ(p->TextLabel->Scale(), 1.0f) << "topic " << topic;
        p->closeFun();
        Run(0.4);
        ASSERT_TRUE(PopupGone());
    }
}

TEST_F(PopupTest, BackKeyOnATopicOverTheIndexClosesEverything) {
    TutorialPopup* p = Open(-1);
    Run(0.6);
    Tap(p->TopicButtons[0]);
    Run(0.4);
    ASSERT_TRUE(p->TopicShown());
    BackKey();
    BackKey();  // a second press changes nothing
    // 27 frames in, the popup must still be up; 24 more and it must be gone.
    Run(0.45);
    EXPECT_TRUE(TutorialFlags().isTutorialPop);
    Run(0.4);
    EXPECT_TRUE(PopupGone());
    EXPECT_FALSE(TutorialFlags().isTutorialPop);
    // One sound for the whole close, where leaving through the two close buttons plays it twice.
    EXPECT_EQ(EffectCount("PopCloseSnd.mp3"), 1);
}

TEST_F(PopupTest, TouchesWhileAnimatingAreIgnored) {
    TutorialPopup* p = Open(-1);
    Run(0.2);  // the index is still growing in
    Tap(p->TopicButtons[3]);
    Tap(p->IndexClose);
    // Runs well past the end of the growth, so a tap that was merely delayed would show up here
    // too.
    Run(0.5);
    EXPECT_FALSE(p->TopicShown());
    EXPECT_FALSE(p->Closing());
    // The click sound counts accepted taps, so an ignored tap must leave it unchanged.
    EXPECT_EQ(EffectCount("button_common.mp3"), 0);

    Tap(p->TopicButtons[3]);
    Run(0.2);  // the topic page is still growing in
    Tap(p->TopicClose);
    Run(0.4);
    EXPECT_TRUE(p->TopicShown());
    EXPECT_EQ(EffectCount("button_common.mp3"), 1);

    Tap(p->TopicClose);
    Run(0.2);  // going back to the index
    Tap(p->TopicClose);
    Tap(p->TopicButtons[3]);
    Run(0.4);
    EXPECT_TRUE(p->IndexShown());
    EXPECT_EQ(EffectCount("button_common.mp3"), 2);

    Tap(p->IndexClose);
    Run(0.1);  // the close is pending
    Tap(p->TopicButtons[0]);
    Run(0.2);  // closing
    Tap(p->TopicButtons[0]);
    Run(0.4);
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(EffectCount("button_common.mp3"), 3);
    // Topic 3 was opened once; neither tap on topic 0 during the close may open a page.
    EXPECT_EQ(EffectCount("PopOpenSnd.mp3"), 1);
}

TEST_F(PopupTest, ChoosingAnotherTopicLeavesNothingOfTheOldDemonstration) {
    TutorialPopup* p = Open(-1);
    Run(0.6);
    Tap(p->TopicButtons[0]);  // balloons
    Run(3.0);                 // mid-script: particles, copies and the hand are out
    Tap(p->TopicClose);
    Run(0.4);
    Tap(p->TopicButtons[5]);  // jugs
    Run(0.05);
    int frames = 0;
    int balloons = 0;
    // A `std::function` because the lambda calls itself by name, which an `auto` variable could
    // not do in its own initialiser.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
        for (const auto& child : n.Children()) {
            if (dynamic_cast<const tutorial::DemoFrame*>(child.get())) ++frames;
            if (auto* s = dynamic_cast<const engine::Sprite*>(child.get());
                s && s->PictureFile() == "PA_Ballon.png")
                ++balloons;
            walk(*child);
        }
    };
    walk(*p->TopicPage);
    // Two frames would mean the balloon demonstration is still attached beside the new one.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(balloons, 0);
    EXPECT_EQ(p->Demo->Topic(), 5);
    EXPECT_EQ(p->TitleLabel->Text(), "Jug");
}

TEST_F(PopupTest, ATopicWithoutADemonstrationOpensTheIndex) {
    // 7 is the first number past the last topic, 6, and -2 lies just below the index's own -1.
    for (int demoNum : {7, 9, 11, -2}) {
        TutorialPopup* p = Open(demoNum);
        Run(0.6);
        EXPECT_TRUE(p->IndexShown()) << demoNum;
        EXPECT_EQ(p->Demo, nullptr) << demoNum;
        EXPECT_EQ(TutorialFlags().DemoNum, -1);
        p->closeFun();
        Run(0.4);
    }
}

// While the popup is up it takes every touch, so nothing under it hears one.
TEST_F(PopupTest, SwallowsTouchesFromTheScreenBelow) {
    engine::Scene* scene = RunPlainScene();
    int heard = 0;
    scene->AddTouchListener(
        engine::TouchAllAtOnce{[&](const std::vector<engine::Touch>&) { ++heard; }, {}, {}, {}});
    TapWorld({100, 100});
    // Proves the listener works before the popup opens; without this, the final count could hold
    // for a listener that never fires.
    EXPECT_EQ(heard, 1);
    TutorialFlags().DemoNum = 4;
    tutorial::OpenTutorialPopup(*scene);
    Run(0.6);
    // The same point that was heard before, then the middle of the 640 x 1136 frame; the count
    // must stay at 1 for both.
    TapWorld({100, 100});
    TapWorld({320, 568});
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace tutorial_test
