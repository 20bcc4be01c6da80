#include "src/play/rules_link.h"

#include "src/moves/move_cycle.h"
#include "src/moves/move_rules.h"
#include "src/play/board_effects.h"
#include "src/play/numbered.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/replay_recorder.h"

namespace play {

namespace {

// The move cycle waits on the play screen's own timers, so a replaced screen takes its pending
// steps with it. After every step the sprites take the model's marks.
class ScreenScheduler : public moves::StepScheduler {
  public:
    explicit ScreenScheduler(PlayArea& area) : area_(area) {}
    void ScheduleOnce(float delay, std::function<void()> work) override {
        area_.ScheduleOnce(Numbered("rules step ", next_++), delay, [this, work = std::move(work)] {
            ++steps_;
            work();
            area_.Effects().MirrorMarks();
        });
    }
    int Steps() const { return steps_; }

  private:
    PlayArea& area_;
    int next_ = 0;
    int steps_ = 0;
};

}  // namespace

struct RulesLink::Impl {
    explicit Impl(PlayArea& a) : area(a), scheduler(a) {}

    moves::MoveCycle& Cycle() {
        if (!cycle) {
            rules = std::make_unique<moves::MoveRules>(area.model, area.rulesSeed, &area.Effects());
            cycle = std::make_unique<moves::MoveCycle>(*rules, scheduler);
        }
        return *cycle;
    }

    PlayArea& area;
    ScreenScheduler scheduler;
    std::unique_ptr<moves::MoveRules> rules;
    std::unique_ptr<moves::MoveCycle> cycle;
};

RulesLink::RulesLink(PlayArea& area) : impl_(std::make_unique<Impl>(area)) {}
RulesLink::~RulesLink() = default;

void RulesLink::ScheduleFirstCheck(float delay) {
    impl_->Cycle().StartLevel(delay);
}

bool RulesLink::Tap(int cell) {
    // Recorded before it takes effect (the board it is made on ends the input before it); a tap the
    // rules do not take (an obstacle, a busy board) is no part of the game.
    ReplayRecorder& recording = impl_->area.Recording();
    recording.RecordTap(cell);
    const moves::TapResult result = impl_->Cycle().Tap(cell);
    if (result == moves::TapResult::Refused) recording.Retract();
    impl_->area.Effects().MirrorMarks();
    return result == moves::TapResult::PathBlast || result == moves::TapResult::Booster;
}

int RulesLink::StepsRun() const {
    return impl_->scheduler.Steps();
}

moves::MoveCycle& RulesLink::Cycle() {
    return impl_->Cycle();
}

}  // namespace play
