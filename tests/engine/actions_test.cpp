/*
 * Runs the engine's actions on a node in a live scene and compares the node's state with values
 * worked out by hand. A test hands an action to a node with RunAction and then advances time
 * through Frame or Frames, since nothing changes before a frame is processed. The first tests
 * sample single actions and easing curves; the later ones combine actions and follow how time
 * passes from part to part. The rest stop actions, or remove the node from inside its own
 * callback, and check that no later part runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

// The director owns the scene and the scene owns the node, so both members only observe. A test
// may destroy children of node_, but must not keep using a child's pointer afterwards.
class ActionsTest : public EngineTest {
  protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called by hand, before the
        // director is used.
        EngineTest::SetUp();
        auto scene = Scene::Create();
        // Taken before the move below, which leaves the local pointer empty.
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
        node_ = scene_->AddChild(Node::Create());
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

struct TimedValue {
    const char* name;
    // Builds the action only when its case runs, so every case gets a fresh one that the node can
    // take over.
    std::function<ActionPtr()> make;
    float at;       // seconds after start
    Vec2 position;  // expected
    float rotation;
    float scale;
    int opacity;
};

// In the rotation cases the short way from 10 to 350 is a turn of -20 degrees, so halfway reads 0,
// yet the end must read 350 and not -10. A fifth into the fade out, opacity is 255 * 0.8 = 204.
TEST_F(ActionsTest, IntervalActionsHitKnownValuesAtKnownTimes) {
    // Node starts at (100, 200), rotation 10, scale 1, opacity 255.
    const TimedValue cases[] = {
        {"move to, halfway",
         [] {
             return MoveTo(1.0f, {300, 0});
         },
         0.5f,
         {200, 100},
         10,
         1,
         255},
        {"move by, a quarter",
         [] {
             // 0.5 s of 2 s is a quarter of the way: -10 in x and 20 in y.
             return MoveBy(2.0f, {-40, 80});
         },
         0.5f,
         {90, 220},
         10,
         1,
         255},
        {"move by, past the end",
         [] {
             // 0.8 s is past the 0.5 s duration, so the offset must stop at its full size and not
             // grow to 16.
             return MoveBy(0.5f, {10, 10});
         },
         0.8f,
         {110, 210},
         10,
         1,
         255},
        {"jump by, apex of one jump",
         [] {
             // Halfway through a single jump the full height of 50 is added to y, while x has
             // covered half of its 100.
             return JumpBy(1.0f, {100, 0}, 50, 1);
         },
         0.5f,
         {150, 250},
         10,
         1,
         255},
        {"jump by, between two jumps",
         [] {
             // Two jumps in 1 s meet at 0.5 s, where the node is back on the ground.
             return JumpBy(1.0f, {0, 0}, 50, 2);
         },
         0.5f,
         {100, 200},
         10,
         1,
         255},
        {"jump to, landed",
         [] {
             return JumpTo(0.4f, {0, 0}, 50, 1);
         },
         0.4f,
         {0, 0},
         10,
         1,
         255},
        // B(0.5) = 3/8 c1 + 3/8 c2 + 1/8 end
        {"bezier by, halfway",
         [] {
             // By the formula above, x moves 3/8 * 0 + 3/8 * 80 + 1/8 * 80 = 40 and y moves 3/8 *
             // 80 + 3/8 * 80 + 0 = 60. The control points are offsets from the start, as the end
             // is.
             return BezierBy(1.0f, {0, 80}, {80, 80}, {80, 0});
         },
         0.5f,
         {140, 260},
         10,
         1,
         255},
        {"bezier to, end",
         [] {
             return BezierTo(1.0f, {0, 0}, {5, 5}, {7, 9});
         },
         1.0f,
         {7, 9},
         10,
         1,
         255},
        {"rotate by, halfway", [] { return RotateBy(1.0f, 90); }, 0.5f, {100, 200}, 55, 1, 255},
        {"rotate to, the short way", [] { return RotateTo(1.0f, 350); }, 0.5f, {100, 200}, 0, 1, 255},
        {"rotate to, ends on the angle", [] { return RotateTo(1.0f, 350); }, 1.0f, {100, 200}, 350, 1, 255},
        {"scale to, halfway", [] { return ScaleTo(0.2f, 1.5f); }, 0.1f, {100, 200}, 10, 1.25f, 255},
        {"scale by, end", [] { return ScaleBy(0.2f, 3.0f); }, 0.2f, {100, 200}, 10, 3, 255},
        {"fade out, a fifth", [] { return FadeOut(0.5f); }, 0.1f, {100, 200}, 10, 1, 204},
        {"fade to, end", [] { return FadeTo(0.5f, 254); }, 0.6f, {100, 200}, 10, 1, 254},
        {"delay, nothing moves", [] { return Delay(1.0f); }, 0.5f, {100, 200}, 10, 1, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, and those sampled partway leave their action running, which
        // would go on changing the node during the next case.
        node_->StopAllActions();
        node_->SetPosition(100, 200);
        node_->SetRotation(10);
        node_->SetScale(1);
        node_->SetOpacity(255);
        node_->RunAction(c.make());
        // Uneven steps that add up to the sample time.
        const int steps = 10;
        for (int i = 0; i < steps; ++i) Frame(c.at / steps);
        // The tolerances absorb the rounding of ten added float steps; opacity is a whole number
        // and is compared exactly.
        EXPECT_NEAR(node_->X(), c.position.x, 0.01f);
        EXPECT_NEAR(node_->Y(), c.position.y, 0.01f);
        EXPECT_NEAR(node_->Rotation(), c.rotation, 0.01f);
        EXPECT_NEAR(node_->ScaleX(), c.scale, 0.001f);
        EXPECT_NEAR(node_->ScaleY(), c.scale, 0.001f);
        EXPECT_EQ(node_->Opacity(), c.opacity);
    }
}

TEST_F(ActionsTest, BackEasingCurves) {
    // The two curves mirror each other, out(t) = 1 - in(1 - t): at 0.25 that is 1 - 0.1826 =
    // 0.8174, and at 0.5 it is 1 + 0.0877 = 1.0877.
    struct Case {
        float t, in, out;
    };
    // Back-in dips below 0 early on; back-out overshoots 1 late; both hit the ends exactly.
    const Case cases[] = {{0, 0, 0},
                          {0.25f, -0.0641f, 0.8174f},
                          {0.5f, -0.0877f, 1.0877f},
                          {0.75f, 0.1826f, 1.0641f},
                          {1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(BackInCurve(c.t), c.in, 1e-3f) << c.t;
        EXPECT_NEAR(BackOutCurve(c.t), c.out, 1e-3f) << c.t;
    }
    // Wrapped around a scale: overshoot visible mid-way, exact end value.
    node_->SetScale(0);
    // Scaling from 0 to 1 makes the node's scale equal to the curve's value, so it can be compared
    // with the table directly.
    node_->RunAction(EaseBackOut(ScaleTo(1.0f, 1.0f)));
    Frame(0.5f);
    EXPECT_NEAR(node_->Scale(), 1.0877f, 1e-3f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(node_->Scale(), 1.0f);
    EXPECT_FALSE(node_->IsRunningAction());
}

TEST_F(ActionsTest, StartedActionChangesNothingBeforeTheNextUpdate) {
    node_->SetPosition(0, 0);
    // Both parts take no time, so a single frame runs the two of them and finishes the sequence.
    node_->RunAction(Sequence(Place({50, 50}), Hide()));
    EXPECT_TRUE(node_->IsRunningAction());
    EXPECT_EQ(node_->Position(), Vec2(0, 0));
    EXPECT_TRUE(node_->Visible());
    Frame(1.0f / 60);
    EXPECT_EQ(node_->Position(), Vec2(50, 50));
    EXPECT_FALSE(node_->Visible());
    EXPECT_FALSE(node_->IsRunningAction());

    // A move takes its starting point at its first update, not when it was handed over.
    node_->RunAction(MoveTo(1.0f, {100, 0}));
    // Moves the node from (50, 50) after the action was handed over. With the start taken now,
    // halfway is 50; a start remembered from RunAction would give 75.
    node_->SetPosition(0, 0);
    Frame(0.5f);
    EXPECT_NEAR(node_->X(), 50, 0.01f);
}

TEST_F(ActionsTest, SequenceOfInstantAndIntervalActionsKeepsItsTimeline) {
    int calls = 0;
    node_->SetPosition(0, 0);
    // The delay fills 0 to 0.5 s and the move 0.5 to 1.0 s; the call and Show fall at 1.0 s, and
    // the fade ends at 1.25 s. At 0.6 s the move is a fifth done, so x is 20. At 1.1 s the fade is
    // 0.1 / 0.25 = 40 % done, leaving 255 * 0.6 = 153.
    node_->RunAction(Sequence(Delay(0.5f), Hide(), MoveBy(0.5f, {100, 0}), Call([&] { ++calls; }), Show(),
                              FadeOut(0.25f)));
    struct Sample {
        float time;
        bool visible;
        float x;
        int calls;
        int opacity;
    };
    const Sample samples[] = {{0.4f, true, 0, 0, 255},
                              {0.6f, false, 20, 0, 255},
                              {0.9f, false, 80, 0, 255},
                              {1.1f, true, 100, 1, 153},
                              {1.4f, true, 100, 1, 0}};
    float now = 0;
    for (const auto& s : samples) {
        // The small margin keeps rounding in the summed time from causing one frame too many,
        // which during the move would shift x by 10.
        while (now < s.time - 1e-4f) {
            Frame(0.05f);
            now += 0.05f;
        }
        SCOPED_TRACE(s.time);
        EXPECT_EQ(node_->Visible(), s.visible);
        EXPECT_NEAR(node_->X(), s.x, 0.05f);
        EXPECT_EQ(calls, s.calls);
        EXPECT_NEAR(node_->Opacity(), s.opacity, 1);
    }
    EXPECT_FALSE(node_->IsRunningAction());
}

TEST_F(ActionsTest, LeftoverTimeCarriesIntoTheNextPartAndPass) {
    // 0.25 s passes counted over many 1/60 s frames: no frame is lost at each boundary.
    int passes = 0;
    node_->RunAction(RepeatForever(Sequence(Delay(0.25f), Call([&] { ++passes; }))));
    // A pass lasts 15 frames. If the time left over at a boundary were dropped, rounding could
    // cost each pass a 16th frame, and 600 frames would then give only 37 passes.
    Frames(600);  // 10 s
    EXPECT_EQ(passes, 40);

    // One big step runs through several parts of a sequence.
    node_->StopAllActions();
    node_->SetPosition(0, 0);
    node_->RunAction(Sequence(MoveBy(0.1f, {10, 0}), MoveBy(0.1f, {0, 10}), MoveBy(0.2f, {10, 0})));
    // The step uses up both 0.1 s moves and leaves 0.1 s for the last one, half of its 0.2 s: x is
    // 10 + 5 and y is 10.
    Frame(0.3f);
    EXPECT_NEAR(node_->X(), 15, 0.01f);
    EXPECT_NEAR(node_->Y(), 10, 0.01f);
}

TEST_F(ActionsTest, RepeatRunsExactlyItsCountAndSpawnAddsMoves) {
    int calls = 0;
    node_->SetPosition(0, 0);
    node_->RunAction(Repeat(Sequence(MoveBy(0.1f, {1, 0}), Call([&] { ++calls; })), 3));
    // One second is far more than the 0.3 s that three passes need, so a fourth pass would be
    // noticed.
    Frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node_->X(), 3, 1e-3f);

    // Two moves at once add up; the spawn ends with its longest part.
    node_->SetPosition(0, 0);
    // Each move has to add its own change to the position. If each wrote an absolute position from
    // its own start, the later one would undo the other's progress.
    node_->RunAction(Spawn(MoveBy(1.0f, {100, 0}), MoveBy(0.5f, {0, -50}), RotateBy(1.0f, 90)));
    Frame(0.5f);
    EXPECT_NEAR(node_->X(), 50, 0.01f);
    EXPECT_NEAR(node_->Y(), -50, 0.01f);
    // The shorter move is finished by now, but the spawn lasts until its 1 s parts are done.
    EXPECT_TRUE(node_->IsRunningAction());
    Frame(0.5f);
    EXPECT_NEAR(node_->X(), 100, 0.01f);
    EXPECT_NEAR(node_->Rotation(), 90, 0.01f);
    EXPECT_FALSE(node_->IsRunningAction());
}

TEST_F(ActionsTest, RotateToAfterAFullTurnLandsOnTheExactAngle) {
    // A rocket turns a full circle, then snaps back to the angle it had; the rules read it exactly.
    node_->SetRotation(90);
    // The full turn ends at 90 + 360 = 450, which looks the same but is a different number. The
    // RotateTo of zero length has to set 90 itself, hence the exact comparison below.
    node_->RunAction(Sequence(RotateBy(0.4f, 360), RotateTo(0, 90)));
    Frames(30);
    EXPECT_EQ(node_->Rotation(), 90.0f);
}

TEST_F(ActionsTest, StopAllStopsEveryActionEvenFromInsideOne) {
    int after = 0;
    node_->SetPosition(0, 0);
    node_->RunAction(MoveBy(1.0f, {100, 0}));
    // The callback stops the very sequence it is part of, so the sequence must notice this on
    // return and not go on to its third part, even with time left in the frame.
    node_->RunAction(Sequence(Delay(0.2f), Call([&] { node_->StopAllActions(); }), Call([&] { ++after; })));
    // A sequence counts as one action, however many parts it has.
    EXPECT_EQ(node_->NumberOfRunningActions(), 2);
    Frames(12);  // 0.2 s
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(node_->IsRunningAction());
    // Read from the node instead of computed, because the distance covered depends on whether the
    // move was updated before the stop within that last frame.
    const float x = node_->X();
    Frames(30);
    EXPECT_EQ(node_->X(), x);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, StopByTagLeavesTheOthers) {
    node_->SetPosition(0, 0);
    node_->RunAction(MoveBy(1.0f, {100, 0}), 7);
    node_->RunAction(MoveBy(1.0f, {0, 100}), 8);
    Frame(0.5f);
    // Halfway through, only the x move is stopped: x stays at 50 while y goes on to 100.
    node_->StopActionsByTag(7);
    Frame(0.5f);
    EXPECT_NEAR(node_->X(), 50, 0.01f);
    EXPECT_NEAR(node_->Y(), 100, 0.01f);
}

TEST_F(ActionsTest, RemoveSelfDuringASequenceStopsItAndFreesTheNodeAtFrameEnd) {
    int after = 0;
    auto* child = node_->AddChild(Node::Create());
    child->RunAction(Sequence(Delay(0.1f), RemoveSelf(), Call([&] { ++after; })));
    // Five frames are about 0.083 s, just short of the delay, so the child must still be there.
    // Two more reach about 0.117 s.
    Frames(5);
    ASSERT_EQ(node_->Children().size(), 1u);
    Frames(2);  // crosses 0.1 s: removed within this frame, destroyed at its end
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(node_->Children().empty());
    // The child is gone, so the director's count is what shows that no action of it was left
    // behind.
    EXPECT_EQ(Director::Get().Actions().Count(), 0);
}

TEST_F(ActionsTest, NodeDestroyedByItsOwnCallbackEndsTheSequenceSafely) {
    int after = 0;
    Node* child = node_->AddChild(Node::Create());
    // The local pointer owns the detached child and destroys it when the callback returns, in the
    // middle of the sequence's own update. Neither the move nor the last call may then touch the
    // node.
    child->RunAction(Sequence(Call([&] { std::unique_ptr<Node> gone = child->DetachFromParent(); }),
                              MoveBy(0.1f, {5, 5}), Call([&] { ++after; })));
    Frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(node_->Children().empty());
    EXPECT_EQ(Director::Get().Actions().Count(), 0);
}

TEST_F(ActionsTest, ActionsOfAnActionAddedCallbackStartNextFrame) {
    node_->SetPosition(0, 0);
    // The inner move is added while the actions are being updated. Had it joined the same update,
    // x would already be 5 after the first frame.
    node_->RunAction(Call([&] { node_->RunAction(MoveBy(0.1f, {10, 0})); }));
    Frame(0.05f);
    EXPECT_EQ(node_->X(), 0);  // handed over during this update: starts with the next one
    Frame(0.05f);
    EXPECT_NEAR(node_->X(), 5, 0.01f);
}

TEST_F(ActionsTest, AnimateShowsEachPictureForItsShareOfTime) {
    auto* sprite = scene_->AddChild(Sprite::Create("blue_8.png"));
    // Three pictures of 0.1 s each. The sprite starts out on the blue picture, so finding the red
    // one at the first sample shows that the first picture is set at once and not after its share.
    sprite->RunAction(Animate({"red_40x20.png", "green_16.png", "blue_8.png"}, 0.1f));
    struct Sample {
        float after;
        const char* picture;
        float width;
    };
    // The times are steps since the previous sample, so the samples fall at 0.05, 0.15, 0.25 and
    // 0.45 s. The last one is past the 0.3 s total and shows that the final picture stays.
    const Sample samples[] = {{0.05f, "red_40x20.png", 40},
                              {0.1f, "green_16.png", 16},
                              {0.1f, "blue_8.png", 8},
                              {0.2f, "blue_8.png", 8}};
    for (const auto& s : samples) {
        Frame(s.after);
        EXPECT_EQ(sprite->PictureFile(), s.picture);
        EXPECT_EQ(sprite->ContentSize().width, s.width);
    }
    EXPECT_FALSE(sprite->IsRunningAction());
}

TEST_F(ActionsTest, ClonedActionRunsIndependently) {
    auto* other = scene_->AddChild(Node::Create());
    ActionPtr original = Sequence(MoveBy(0.5f, {10, 0}), MoveBy(0.5f, {0, 10}));
    // Cloned before the original is handed over, because RunAction takes ownership of it.
    ActionPtr copy = original->Clone();
    node_->SetPosition(0, 0);
    other->SetPosition(100, 100);
    node_->RunAction(std::move(original));
    Frame(0.5f);
    // The copy starts when the original is already halfway. It must begin with its own first part
    // and take its start from the other node at (100, 100), so any progress shared between the two
    // would put it elsewhere.
    other->RunAction(std::move(copy));
    Frame(1.0f);
    EXPECT_EQ(node_->Position(), Vec2(10, 10));
    EXPECT_NEAR(other->X(), 110, 0.01f);
    EXPECT_NEAR(other->Y(), 110, 0.01f);
}

}  // namespace
