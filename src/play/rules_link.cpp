#include "src/play/rules_link.h"

#include "src/moves/move_rules.h"
#include "src/play/board_effects.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play {

struct RulesLink::Impl {
    explicit Impl(PlayArea& a) : area(a) {}

    void Ensure() {
        if (!rules) rules = std::make_unique<moves::MoveRules>(area.model, RulesRandom()(), &area.Effects());
    }

    void Schedule(moves::Next next) {
        if (next.step == moves::Step::None) return;
        const moves::Step step = next.step;
        area.ScheduleOnce("rules step", next.delay, [this, step] { Run(step); });
    }

    void Run(moves::Step step) {
        Ensure();
        ++steps;
        moves::Next next;
        switch (step) {
            case moves::Step::TouchBlast: next = rules->TouchBlast(); break;
            case moves::Step::BoostBlast: next = rules->BoostBlast(); break;
            case moves::Step::DropChain: next = rules->DropChain(); break;
            case moves::Step::GenerateNumber: next = rules->GenerateNumber(); break;
            case moves::Step::CheckLast: next = rules->CheckLast().next; break;
            case moves::Step::None: return;
        }
        area.Effects().MirrorMarks();
        Schedule(next);
    }

    PlayArea& area;
    std::unique_ptr<moves::MoveRules> rules;
    int steps = 0;
};

RulesLink::RulesLink(PlayArea& area) : impl_(std::make_unique<Impl>(area)) {}
RulesLink::~RulesLink() = default;

void RulesLink::ScheduleFirstCheck(float delay) { impl_->Schedule({moves::Step::CheckLast, delay}); }

bool RulesLink::Tap(int cell) {
    impl_->Ensure();
    moves::Next next;
    const moves::TapResult result = impl_->rules->Tap(cell, next);
    impl_->area.Effects().MirrorMarks();
    impl_->Schedule(next);
    if (result == moves::TapResult::WrongChain) {
        // The shaken chain keeps the board busy for 0.2 s; no move is spent.
        PlayArea& area = impl_->area;
        area.Effects().OnBoardReady(false);
        area.ScheduleOnce("wrong tap", 0.2f, [&area] { area.Effects().OnBoardReady(true); });
    }
    return result == moves::TapResult::PathBlast || result == moves::TapResult::Booster;
}

int RulesLink::StepsRun() const { return impl_->steps; }

}  // namespace play
