/*
 * Checks which listeners hear a touch or a key, in what order, and what claiming, swallowing,
 * disabling or removing a node changes. EventsTest starts an empty scene owned by the Director,
 * and its helpers add nodes whose listeners write to log_, so a whole delivery can be compared as
 * one list. Tap hands layout positions straight to the dispatcher for that scene, while the tests
 * of window pixels and of the back key go through the Director. Removal of a node is completed by
 * running a frame, so the moment a test calls Frame matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

class EventsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto scene = Scene::Create();
        // Kept before ownership moves to the Director; it is valid only while the Director holds
        // the scene.
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
    }
    EventDispatcher& Events() { return Director::Get().Events(); }
    // A one-at-a-time listener on a new node at z, logging into `log` under `name`.
    EventListener* OneByOne(const std::string& name, int z, bool claim, bool swallow) {
        Node* n = scene_->AddChild(Node::Create(), z);
        nodes_.push_back(n);
        TouchOneByOne h;
        // The name is captured by value because the parameter is a reference that may be gone when
        // the touch arrives. The returned claim decides whether this listener hears the rest of
        // the touch.
        h.began = [this, name, claim](const Touch&) {
            log_.push_back(name + " began");
            return claim;
        };
        h.moved = [this, name](const Touch&) { log_.push_back(name + " moved"); };
        h.ended = [this, name](const Touch&) { log_.push_back(name + " ended"); };
        h.swallow = swallow;
        return n->AddTouchListener(h);
    }
    // Handlers of this kind take the touches as a list and return nothing, so began has no way to
    // claim a touch.
    EventListener* AllAtOnce(const std::string& name, int z) {
        Node* n = scene_->AddChild(Node::Create(), z);
        nodes_.push_back(n);
        TouchAllAtOnce h;
        h.began = [this, name](const std::vector<Touch>&) { log_.push_back(name + " began"); };
        h.ended = [this, name](const std::vector<Touch>&) { log_.push_back(name + " ended"); };
        return n->AddTouchListener(h);
    }
    // One complete touch without movement. Ending it closes id 0, so the next tap starts a fresh
    // touch.
    void Tap(Vec2 at = {10, 10}) {
        Events().TouchBegan(scene_, 0, at);
        Events().TouchEnded(scene_, 0, at);
    }
    Scene* scene_ = nullptr;
    std::vector<Node*> nodes_;
    std::vector<std::string> log_;
};

TEST_F(EventsTest, TopmostFirstAndOnlyClaimersHearTheRest) {
    OneByOne("bottom", 0, true, false);
    OneByOne("top", 5, false, false);
    AllAtOnce("all", 1);
    Tap();
    // "all" sits at z 1, above "bottom" at 0, yet hears the touch after it: one-at-a-time
    // listeners go first whatever their z. "top" declined the touch, so it gets no end.
    EXPECT_EQ(log_, (std::vector<std::string>{"top began", "bottom began", "all began", "bottom ended",
                                              "all ended"}));
}

TEST_F(EventsTest, SwallowingHidesTheTouchFromLaterListeners) {
    OneByOne("bottom", 0, true, false);
    OneByOne("top", 5, true, true);
    // Even at z 9, above the swallowing node, this listener hears nothing, because the touch is
    // swallowed before its kind has a turn.
    AllAtOnce("all", 9);
    Tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"top began", "top ended"}));
}

TEST_F(EventsTest, ClaimWithoutSwallowPassesItOn) {
    OneByOne("bottom", 0, true, false);
    OneByOne("top", 5, true, false);
    Tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"top began", "bottom began", "top ended", "bottom ended"}));
}

TEST_F(EventsTest, DisabledListenersHearNothingAndDoNotSwallow) {
    OneByOne("bottom", 0, true, false);
    EventListener* top = OneByOne("top", 5, true, true);
    EventListener* all = AllAtOnce("all", 1);
    // Enabled, this one would claim and swallow the touch, so hearing from "bottom" shows that it
    // was passed over entirely.
    top->SetEnabled(false);
    all->SetEnabled(false);
    Tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"bottom began", "bottom ended"}));

    // Disabled between began and ended (a touch gate closing): the end is not delivered.
    log_.clear();
    all->SetEnabled(true);
    Events().TouchBegan(scene_, 0, {1, 1});
    all->SetEnabled(false);
    Events().TouchEnded(scene_, 0, {1, 1});
    // "bottom" still gets its end, so closing one listener halfway through a touch does not cut
    // off the others.
    EXPECT_EQ(log_, (std::vector<std::string>{"bottom began", "all began", "bottom ended"}));
}

TEST_F(EventsTest, ListenersOutsideTheRunningSceneOrOnTheirWayOutHearNothing) {
    // Never added to a scene; the listener exists, but its node is outside the tree that the touch
    // is sent to.
    auto loose = Node::Create();
    TouchAllAtOnce h;
    h.began = [this](const std::vector<Touch>&) { log_.push_back("loose"); };
    loose->AddTouchListener(h);
    EventListener* doomed = AllAtOnce("doomed", 0);
    // No frame runs between this and the tap, so being marked for removal has to silence the
    // listener at once.
    doomed->Owner()->RemoveFromParent();
    Tap();
    EXPECT_TRUE(log_.empty());
}

TEST_F(EventsTest, ListenerRemovingItsNodeDuringDispatchIsSafe) {
    Node* n = scene_->AddChild(Node::Create());
    TouchAllAtOnce h;
    h.began = [&](const std::vector<Touch>& touches) {
        log_.push_back("began at " + std::to_string(static_cast<int>(touches[0].location.x)));
        // Removes the node whose own listener is running. The node stays alive until a frame has
        // run, so the handler can return, but the end of this same tap is no longer delivered.
        n->RemoveFromParent();
    };
    h.ended = [&](const std::vector<Touch>&) { log_.push_back("ended"); };
    n->AddTouchListener(h);
    Tap({42, 0});
    Frame(0.01f);  // the node goes, its listener with it
    Tap({43, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"began at 42"}));
    // Zero shows that destroying the node also took its listener out of the dispatcher, which
    // would otherwise keep an entry for a node that is gone.
    EXPECT_EQ(Events().ListenerCount(), 0);
}

TEST_F(EventsTest, TouchRecordsStartAndPreviousPositions) {
    Node* n = scene_->AddChild(Node::Create());
    std::vector<Touch> seen;
    TouchOneByOne h;
    h.began = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    h.moved = [&](const Touch& t) { seen.push_back(t); };
    h.ended = [&](const Touch& t) { seen.push_back(t); };
    n->AddTouchListener(h);
    Events().TouchBegan(scene_, 3, {1, 1});
    Events().TouchMoved(scene_, 3, {5, 6});
    Events().TouchEnded(scene_, 3, {7, 8});
    Events().TouchEnded(scene_, 3, {9, 9});  // an end without a touch is dropped
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].id, 3);
    EXPECT_EQ(seen[2].location, Vec2(7, 8));
    EXPECT_EQ(seen[2].previousLocation, Vec2(5, 6));
    // The three positions come from different events: the start from began at (1, 1), the previous
    // one from moved at (5, 6), and the current one from ended at (7, 8).
    EXPECT_EQ(seen[2].startLocation, Vec2(1, 1));
}

TEST_F(EventsTest, WindowPixelsMapIntoTheLayoutFrame) {
    Director::Get().SetFrameSize({320, 640});  // half scale, visible height 1280
    std::vector<Vec2> at;
    Node* n = scene_->AddChild(Node::Create());
    TouchAllAtOnce h;
    h.began = [&](const std::vector<Touch>& t) { at.push_back(t[0].location); };
    n->AddTouchListener(h);
    Director::Get().TouchBeganAt(0, {0, 640});  // bottom-left pixel corner
    Director::Get().TouchEndedAt(0, {0, 640});
    Director::Get().TouchBeganAt(0, {160, 0});  // top middle
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], Vec2(0, 0));
    // The scale is 320 / 640 = 0.5 pixels per unit and y is flipped, so pixel (160, 0) becomes
    // (160 / 0.5, 640 / 0.5) = (320, 1280).
    EXPECT_EQ(at[1], Vec2(320, 1280));
}

TEST_F(EventsTest, BackKeyReachesEnabledKeyListeners) {
    std::vector<std::string> keys;
    Node* n = scene_->AddChild(Node::Create());
    EventListener* l = n->AddKeyListener(
        KeyHandlers{[&](Key k) { keys.push_back(k == Key::Back ? "press back" : "press other"); },
                    [&](Key k) { keys.push_back(k == Key::Back ? "release back" : "release other"); }});
    // The first press comes while the listener is off and must leave no trace, so the list below
    // holds one press and not two.
    l->SetEnabled(false);
    Director::Get().KeyPressed(Key::Back);
    l->SetEnabled(true);
    Director::Get().KeyPressed(Key::Back);
    Director::Get().KeyReleased(Key::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"press back", "release back"}));
}

}  // namespace
