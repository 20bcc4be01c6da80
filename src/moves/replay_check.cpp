/*
 * Replays a recorded game on the rules with no screen: the start board is rebuilt, each input is
 * handed to a MoveCycle, and a virtual clock runs until nothing is left to happen before the next
 * input is made. The board, the rules, the clock and the cycle are shared by the whole run, so an
 * input acts on whatever the earlier ones left behind. Hashes are compared after each input that
 * carries one, and the first mismatch is the one reported. The end of the run is compared only
 * when no input has differed.
 */
#include "src/moves/replay_check.h"

#include "src/moves/hint_tool.h"
#include "src/moves/invariants.h"
#include "src/moves/move_cycle.h"

namespace moves {

namespace {

// As in the simulator: a board that keeps re-colouring or blasting by itself this long is stuck.
constexpr int kStepLimit = 20000;
// Caps the list for the whole run, not per move, so a board that breaks a rule after every move
// cannot flood the report.
constexpr std::size_t kFaultLimit = 20;

// A run that uses up its inputs with the board still waiting for a tap ends in the Ready phase and
// so counts as Abandoned.
ReplayResult ResultOf(CyclePhase phase) {
    switch (phase) {
        case CyclePhase::Won:
            return ReplayResult::Won;
        case CyclePhase::OutOfMoves:
            return ReplayResult::Lost;
        default:
            return ReplayResult::Abandoned;
    }
}

// Makes one input on the rules; an empty answer when the rules took it, else why not.
std::string MakeInput(const ReplayInput& in, board::Board& b, MoveCycle& cycle) {
    switch (in.kind) {
        case InputKind::Tap: {
            if (cycle.Phase() != CyclePhase::Ready) return "the board does not take taps here";
            const TapResult result = cycle.Tap(in.cell);
            if (result == TapResult::Refused)
                return "the rules refused the tap (an obstacle or a marked cell)";
            return {};
        }
        case InputKind::Hint:
            if (cycle.Phase() != CyclePhase::Ready || !b.IsReady())
                return "the board is not ready for a hint tool";
            if (in.tool == kHammer) {
                if (!HammerCanTake(b, in.cell)) return "the hammer cannot take that cell";
                UseHammer(b, in.cell);
                cycle.StartBoostBlast(kHammerBlastDelay);
            } else {
                if (!BombCanGoOn(b, in.cell)) return "the bomb must be placed on a chain";
                UseBomb(b, in.cell);
                cycle.StartBoostBlast(kBombBlastDelay);
            }
            return {};
        case InputKind::Choice:
            // The video button only asks for the video. Its moves come with the later Reward
            // input, so adding them here as well would give 6 instead of 3.
            if (in.choice != Choice::MoreMovesCoins) return {};
            if (cycle.Phase() != CyclePhase::OutOfMoves) return "the add-moves offer is not open";
            cycle.ResumeWithMoves(3);
            return {};
        case InputKind::Reward:
            if (in.purpose != kRewardThreeMoves || !in.watched) return {};
            // Given up meanwhile, the video pays nothing: the game does the same.
            cycle.ResumeWithMoves(3);
            return {};
        default:
            return {};
    }
}

}  // namespace

ReplayCheck CheckReplay(const Replay& replay, const std::vector<board::LevelRecord>& catalogue,
                        const std::function<void(int, const board::Board&)>& show) {
    ReplayCheck check;
    board::Board b = ReplayStartBoard(replay, catalogue);
    const int cells = b.CellCount();
    MoveRules rules(b, replay.rulesSeed);
    VirtualClock clock;
    MoveCycle cycle(rules, clock);
    int current = -1;  // the input being played, for the faults
    // Set before StartLevel so that faults from the level's own opening are caught too; `current`
    // is still -1 then, and they are labelled "level start".
    cycle.onCheckLast = [&](Outcome outcome) {
        // The other outcomes come while a move is still going on, when the end-of-move rules need
        // not hold yet.
        if (outcome != Outcome::Ready && outcome != Outcome::Won && outcome != Outcome::OutOfMoves) return;
        for (std::string& f : CheckEndOfMove(rules, cells)) {
            if (check.faults.size() >= kFaultLimit) break;
            check.faults.push_back(
                (current < 0 ? std::string("level start") : DescribeInput(replay, current)) + ": " + f);
        }
    };
    // False means the step limit was reached with work still pending, which the callers take as a
    // stall.
    auto settle = [&] { return clock.RunUntilIdle(kStepLimit); };
    auto finish = [&](ReplayResult result) {
        check.end.result = result;
        check.end.movesLeft = b.movesLeft;
        check.end.goalsLeft = GoalsLeft(b);
        check.end.board = BoardHash(b);
    };

    cycle.StartLevel(0.f);
    bool stalled = !settle();
    if (show && !stalled) show(-1, b);
    for (std::size_t i = 0; i < replay.inputs.size() && !stalled; ++i) {
        const ReplayInput& in = replay.inputs[i];
        if (in.LeavesTheLevel()) break;  // the level ends on its popup
        if (in.unfinished) continue;     // the level was left while it played out
        current = static_cast<int>(i);
        // A refusal ends the run, since later inputs were made on a board this run never reached.
        // An earlier difference is kept: if the hash parted at input 4 and tap 7 is refused, the
        // report still names input 4, while the end describes the board at input 7.
        if (std::string refused = MakeInput(in, b, cycle); !refused.empty()) {
            finish(ResultOf(cycle.Phase()));
            if (check.firstDifference < 0) {
                check.firstDifference = current;
                check.message = DescribeInput(replay, i) + ": " + refused + "; the game took it";
            }
            return check;
        }
        // Skipped unfinished inputs and a refused one are not counted, so this can be lower than
        // the number of inputs in the replay.
        ++check.inputsPlayed;
        // A board that never settles ends the run here; the end says whether the game stalled too.
        stalled = !settle();
        if (show) show(current, b);
        // Play goes on after a mismatch, so faults and the final state are still gathered, but
        // only the first mismatch is written down. An input without a hash is passed over.
        if (!in.board.empty() && in.board != BoardHash(b) && check.firstDifference < 0) {
            check.firstDifference = current;
            check.message = "the boards first differ after " + DescribeInput(replay, i) + ": recorded " +
                            in.board + ", replayed " + BoardHash(b);
        }
    }
    finish(stalled ? ReplayResult::Stalled : ResultOf(cycle.Phase()));
    if (check.firstDifference >= 0) return check;
    const ReplayEnd& want = replay.end;
    const ReplayEnd& got = check.end;
    // A stalled game (the simulator's) ends where the stall was seen: its board is what counts.
    const bool sameResult = got.result == want.result || want.result == ReplayResult::Stalled;
    // A recorded stall excuses only the result's name. When the simulator's bot finds no tap, it
    // records Stalled, while this run ends there in Ready and reports Abandoned; that still
    // matches if moves, goals and board agree.
    if (!sameResult || got.movesLeft != want.movesLeft || got.goalsLeft != want.goalsLeft ||
        got.board != want.board) {
        check.message = std::string("the end differs: recorded ") + ResultName(want.result) + ", " +
                        std::to_string(want.movesLeft) + " moves left, " + std::to_string(want.goalsLeft) +
                        " goals left, board " + want.board + "; replayed " + ResultName(got.result) + ", " +
                        std::to_string(got.movesLeft) + " moves left, " + std::to_string(got.goalsLeft) +
                        " goals left, board " + got.board;
        // firstDifference stays -1 here: the end can differ with no input to blame, for instance
        // when the inputs carry no hashes.
        return check;
    }
    check.matched = true;
    check.message = std::string("replay matches: ") + std::to_string(check.inputsPlayed) + " inputs, " +
                    ResultName(got.result) + " with " + std::to_string(got.movesLeft) +
                    " moves left, board " + got.board;
    return check;
}

}  // namespace moves
