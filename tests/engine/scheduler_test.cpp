/*
 * Drives a bare scheduler, and then the whole director, with hand-picked time steps and checks
 * what has run after each one. The first tests own a local Scheduler and call Update themselves,
 * so they cover ordering, keys and time scaling without a scene. The NodeTimers tests go through
 * engine frames instead, where node removal and the main-thread queue also take part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/main_thread_queue.h"
#include "engine/scheduler.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;

namespace {

// The timers are added out of order on purpose. Due times 0.05, 0.10, 0.10 and 0.30 decide the
// sequence, the tie at 0.10 falls back to insertion order, and the per-frame callback comes after
// the one-shots.
TEST(Scheduler, OneShotsRunInDueOrderThenSchedulingOrder) {
    Scheduler s;
    std::vector<std::string> order;
    int owner = 0;
    s.ScheduleOnce(&owner, "late", 0.30f, [&] { order.push_back("late"); });
    s.ScheduleOnce(&owner, "tie-a", 0.10f, [&] { order.push_back("tie-a"); });
    s.ScheduleOnce(nullptr, "early", 0.05f, [&] { order.push_back("early"); });
    s.ScheduleOnce(&owner, "tie-b", 0.10f, [&] { order.push_back("tie-b"); });
    s.ScheduleEvery(&owner, "frame", 0, [&](float) { order.push_back("frame"); });
    s.Update(0.5f);  // all due in one update
    EXPECT_EQ(order, (std::vector<std::string>{"early", "tie-a", "tie-b", "late", "frame"}));
}

// Adding 1/60 as a float 54 times need not give exactly 0.9f, yet the timer has to fire on that
// step and not one later.
TEST(Scheduler, TimerFiresOnTheUpdateThatReachesItsTime) {
    Scheduler s;
    int fired = 0;
    s.ScheduleOnce(nullptr, "t", 0.9f, [&] { ++fired; });
    for (int i = 0; i < 53; ++i) s.Update(1.0f / 60);  // 0.883 s
    EXPECT_EQ(fired, 0);
    s.Update(1.0f / 60);  // 0.9 s
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; ++i) s.Update(1.0f / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(s.IsScheduled(nullptr, "t"));
}

TEST(Scheduler, UnscheduleAndReplaceByKey) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    int owner1 = 0, owner2 = 0;
    s.ScheduleOnce(&owner1, "k", 0.1f, [&] { ++a; });
    s.ScheduleOnce(&owner1, "k", 0.2f, [&] { ++b; });  // replaces the first
    s.ScheduleOnce(&owner2, "k", 0.1f, [&] { ++c; });  // same key, other owner: separate
    s.Unschedule(&owner2, "k");
    s.Update(0.15f);
    EXPECT_EQ(a + b + c, 0);
    s.Update(0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
}

// Both timers are due in the same update, so the first has to be able to cancel the second after
// the scheduler has found it due.
TEST(Scheduler, CallbacksMayUnscheduleOthersAndScheduleForLater) {
    Scheduler s;
    std::vector<std::string> order;
    s.ScheduleOnce(nullptr, "first", 0.1f, [&] {
        order.push_back("first");
        s.Unschedule(nullptr, "second");
        // Even with no delay, a timer made during an update waits for the next one.
        s.ScheduleOnce(nullptr, "again", 0, [&] { order.push_back("again"); });
    });
    s.ScheduleOnce(nullptr, "second", 0.1f, [&] { order.push_back("second"); });
    s.Update(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    s.Update(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "again"}));
}

// Two seconds would hold eight ticks of 0.25 s. The third one cancels its own timer from inside
// the callback, so the count stops there.
TEST(Scheduler, RepeatingTimersAndSelfUnschedule) {
    Scheduler s;
    std::vector<float> dts;
    int ticks = 0;
    s.ScheduleEvery(nullptr, "frame", 0, [&](float dt) { dts.push_back(dt); });
    s.ScheduleEvery(nullptr, "tick", 0.25f, [&](float) {
        if (++ticks == 3) s.Unschedule(nullptr, "tick");
    });
    for (int i = 0; i < 120; ++i) s.Update(1.0f / 60);
    EXPECT_EQ(dts.size(), 120u);
    EXPECT_NEAR(dts.front(), 1.0f / 60, 1e-6f);
    EXPECT_EQ(ticks, 3);
}

// At scale 2 the steps 0.4 and 0.1 count as 0.8 and 0.2, which reaches 1.0. At scale 0 even a 10 s
// step adds nothing.
TEST(Scheduler, TimeScaleStretchesTime) {
    Scheduler s;
    int fired = 0;
    s.ScheduleOnce(nullptr, "t", 1.0f, [&] { ++fired; });
    s.SetTimeScale(2);
    EXPECT_FLOAT_EQ(s.Update(0.4f), 0.8f);
    EXPECT_EQ(fired, 0);
    s.Update(0.1f);
    EXPECT_EQ(fired, 1);
    s.SetTimeScale(0);
    s.ScheduleOnce(nullptr, "frozen", 0.1f, [&] { ++fired; });
    s.Update(10);
    EXPECT_EQ(fired, 1);
}

class NodeTimers : public EngineTest {};

// The node goes before any frame has run, so neither the delayed nor the per-frame timer may fire
// once.
TEST_F(NodeTimers, TimersDieWithTheirNode) {
    auto scene = Scene::Create();
    Scene* root = scene.get();
    Director::Get().RunScene(std::move(scene));
    int fired = 0;
    Node* doomed = root->AddChild(Node::Create());
    doomed->ScheduleOnce("later", 0.5f, [&] { ++fired; });
    doomed->ScheduleEvery("each", 0, [&](float) { ++fired; });
    doomed->RemoveFromParent();
    Frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(root->Children().empty());
}

TEST_F(NodeTimers, NodeRemovingItselfFromItsOwnTimerStaysUsableUntilFrameEnd) {
    auto scene = Scene::Create();
    Scene* root = scene.get();
    Director::Get().RunScene(std::move(scene));
    Node* self = root->AddChild(Node::Create());
    self->SetName("popup");
    std::string seen;
    self->ScheduleOnce("close", 0.1f, [&] {
        self->RemoveFromParent();
        // Still alive during the callback: reading it is safe, and it says it is going.
        seen = self->Name();
        EXPECT_TRUE(self->IsBeingRemoved());
        EXPECT_EQ(root->ChildByName("popup"), nullptr);
    });
    Frames(10);
    EXPECT_EQ(seen, "popup");
    EXPECT_TRUE(root->Children().empty());
}

// The timer is scheduled before the post, so the expected order comes from the frame's own
// sequence. A post made while draining waits for the next frame.
TEST_F(NodeTimers, MainQueueIsDrainedOncePerFrameBeforeTimers) {
    std::vector<std::string> order;
    Director::Get().GetScheduler().ScheduleOnce(nullptr, "t", 0, [&] { order.push_back("timer"); });
    MainQueue().Post([&] {
        order.push_back("queued");
        MainQueue().Post([&] { order.push_back("next frame"); });
    });
    Frame(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer"}));
    Frame(0.01f);
    EXPECT_EQ(order.back(), "next frame");
}

}  // namespace
