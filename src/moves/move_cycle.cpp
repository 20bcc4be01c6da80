#include "src/moves/move_cycle.h"

namespace moves {

void MoveCycle::StartLevel(float delay) {
    phase_ = CyclePhase::Starting;
    Schedule({Step::CheckLast, delay});
}

TapResult MoveCycle::Tap(int cell, const board::TapChoice* known) {
    if (phase_ != CyclePhase::Ready) return TapResult::Refused;
    Next next;
    const TapResult result = rules_.Tap(cell, next, known);
    if (result == TapResult::PathBlast || result == TapResult::Booster)
        phase_ = CyclePhase::Resolving;
    else if (result == TapResult::WrongChain)
        phase_ = CyclePhase::Resolving;  // busy for the shake
    Schedule(next);
    return result;
}

void MoveCycle::StartBoostBlast(float delay) {
    phase_ = CyclePhase::Resolving;
    rules_.Board().boardBackOpacity = board::kBoardBusy;
    Schedule({Step::BoostBlast, delay});
}

void MoveCycle::ResumeWithMoves(int moves) {
    if (phase_ != CyclePhase::OutOfMoves) return;
    rules_.ResumeWithMoves(moves);
    // The board ran out of moves before the end-of-move checks that follow the loss test: it may
    // have no possible move, or a run that should blast by itself. Let CheckLast finish the job,
    // so the player never gets three moves on a board that cannot be played.
    phase_ = CyclePhase::Resolving;
    Schedule({Step::CheckLast, 0.f});
}

void MoveCycle::Schedule(Next next) {
    if (next.step == Step::None) return;
    const Step step = next.step;
    scheduler_.ScheduleOnce(next.delay, [this, step] { Run(step); });
}

void MoveCycle::Run(Step step) {
    switch (step) {
        case Step::TouchBlast:
            Schedule(rules_.TouchBlast());
            return;
        case Step::BoostBlast:
            Schedule(rules_.BoostBlast());
            return;
        case Step::DropChain:
            Schedule(rules_.DropChain());
            return;
        case Step::GenerateNumber:
            Schedule(rules_.GenerateNumber());
            return;
        case Step::BoardReady:
            rules_.SetBoardReady();
            phase_ = CyclePhase::Ready;
            return;
        case Step::CheckLast: {
            const CheckLastResult result = rules_.CheckLast();
            ++checkLastRuns_;
            lastOutcome_ = result.outcome;
            switch (result.outcome) {
                case Outcome::Won:
                    phase_ = CyclePhase::Won;
                    break;
                case Outcome::OutOfMoves:
                    phase_ = CyclePhase::OutOfMoves;
                    break;
                case Outcome::Ready:
                    phase_ = CyclePhase::Ready;
                    break;
                default:
                    phase_ = CyclePhase::Resolving;
                    break;
            }
            if (onCheckLast) onCheckLast(result.outcome);
            Schedule(result.next);
            return;
        }
        case Step::None:
            return;
    }
}

}  // namespace moves
