// The tap on the board and the path blast: a chain's path taken out, the obstacles beside it hit,
// the tapped chain turned into a booster when the path is long.
#include "src/moves/move_rules.h"

#include "src/board/path_choice.h"
#include "src/moves/rules_helpers.h"

namespace moves {

using board::Cell;
using board::kKindBomb;
using board::kKindFan;
using board::kKindRocket;
using namespace detail;

TapResult MoveRules::Tap(int cell, Next& next, const board::TapChoice* known) {
    next = {};
    if (!board_.IsReady() || cell < 0 || cell >= board_.CellCount()) return TapResult::Refused;
    Cell& c = board_.At(cell);
    if (c.marked || !c.visible) return TapResult::Refused;

    if (c.IsBooster()) {
        board_.MoveList.clear();
        --board_.movesLeft;
        LINKLOOP_ASSERT(board_.movesLeft >= 0);
        observer_->OnMovesChanged(board_.movesLeft);
        c.visible = false;
        AnimateSimple(cell, CellAnim::Hide);
        board_.boardBackOpacity = board::kBoardBusy;
        observer_->OnBoardReady(false);
        board_.MoveList = {cell};
        c.marked = true;
        BoostTap(cell);
        // Each fan's take-off callback comes after its two pulses; the fly sound plays only when a
        // single fan is waiting then.
        if (board_.PendingFans.size() == 1) PlaySound(Sound::FanTakeOff, 1.0f);
        next = {Step::BoostBlast, 1.0f};
        return TapResult::Booster;
    }
    if (!c.IsChain()) return TapResult::Refused;

    board_.boardBackOpacity = board::kBoardBusy;
    observer_->OnBoardReady(false);
    board::TapChoice choice = known ? *known : board::ChooseTapPath(board_, cell);
    if (choice.wrong) {
        PlaySound(Sound::WrongChain);
        AnimateSimple(cell, CellAnim::Shake);
        next = {Step::BoardReady, 0.2f};  // the board takes taps again after the shake
        return TapResult::WrongChain;
    }
    board_.MoveList.clear();
    --board_.movesLeft;
    LINKLOOP_ASSERT(board_.movesLeft >= 0);
    observer_->OnMovesChanged(board_.movesLeft);
    board_.MoveList = std::move(choice.moveList);
    for (int m : board_.MoveList) board_.At(m).marked = true;
    next = {Step::TouchBlast, 0.1f};
    return TapResult::PathBlast;
}

Next MoveRules::TouchBlast() {
    ParkJoints();
    // A copy: the hits below add the obstacles they take out to MoveList.
    std::vector<int>& path = pathScratch_;
    path = board_.MoveList;
    const int n = static_cast<int>(path.size());
    board_.BoosterType = n == 4   ? board::kBoosterFan
                         : n == 5 ? board::kBoosterRocket
                         : n >= 6 ? board::kBoosterBomb
                                  : board::kBoosterNone;

    PlaySound(Sound::PathBlast);
    observer_->OnVibrate(0.f);
    ReportFlyOff(path);

    board::CellSet bouncing;
    for (int j = 0; j < n; ++j) {
        const int chain = Item(path, j);
        const Point at = board_.At(chain).position;
        const int colour = board_.At(chain).tag;
        for (int c = 0; c < board_.CellCount(); ++c)
            if (DistanceSquared(board_.At(c).position, at) <= kTouchSquared) PathHit(c, colour, bouncing);
        CollectGrassAt(at);
        Play_Particle(colour, at);

        if (j > 0 || board_.BoosterType == board::kBoosterNone) {
            board_.At(chain).visible = false;
            AnimateSimple(chain, CellAnim::Hide);
        } else {
            BecomeBooster(chain);
        }
    }
    FlushArrivals();
    return {Step::DropChain, 0.9f};
}

// The path's glowing copies falling off the board, with a joint between each two consecutive ones.
void MoveRules::ReportFlyOff(const std::vector<int>& path) {
    // Nobody watching: the copies would go nowhere, and unwatched cosmetic draws draw nothing.
    if (path.empty() || !watched_) return;
    PathFlyOff& fly = flyOffScratch_;
    fly.copies.clear();
    fly.joints.clear();
    const Cell& first = board_.At(path.front());
    fly.groupPosition = first.position;
    fly.groupRotation = CosmeticDraw(0, 1) == 0 ? 90.f : -90.f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Cell& cur = board_.At(path[i]);
        FlyOffCopy copy;
        copy.cell = path[i];
        copy.position = cur.position;
        copy.rotation = cur.rotation;
        copy.colour = cur.tag;
        if (i >= 1) {
            const Cell& prev = board_.At(path[i - 1]);
            const Point p = prev.position;
            const Point q = cur.position;
            FlyOffJoint joint;
            joint.colour = cur.tag;
            joint.shape = JointShapeBetween(p, prev.rotation, q, cur.rotation);
            if (DistanceSquared(p, q) < kTouchSquared) {
                joint.position = Midpoint(p, q);
                joint.rotation = p.x == q.x ? 90.f : 0.f;
            } else {
                // The path went on from its first chain: join that one instead.
                joint.position = Midpoint(first.position, q);
                joint.rotation = first.position.x == q.x ? 90.f : 0.f;
            }
            if (joint.shape == JointShape::Corner) {
                joint.customAnchor = true;
                const bool prevGreater = joint.rotation == 0.f ? p.x > q.x : p.y > q.y;
                const bool currentFlat = cur.rotation == 0.f;
                joint.anchorX = currentFlat ? (prevGreater ? 0.42f : 0.58f) : (prevGreater ? 0.58f : 0.42f);
            }
            fly.joints.push_back(joint);
        }
        if (CosmeticDraw(0, 1) == 1) copy.spin = CosmeticDraw(0, 1) == 0 ? 180.f : -180.f;
        fly.copies.push_back(copy);
    }
    observer_->OnPathFlyOff(fly);
}

// The tapped chain stays on the board as the booster the path's length made.
void MoveRules::BecomeBooster(int cell) {
    Cell& c = board_.At(cell);
    if (board_.BoosterType == board::kBoosterFan) {
        c.tag = kKindFan;
        c.rotation = 0.f;
    } else if (board_.BoosterType == board::kBoosterRocket) {
        c.tag = kKindRocket;  // keeps its rotation: that is the rocket's direction
    } else {
        c.tag = kKindBomb;
        c.rotation = 0.f;
    }
    c.marked = false;
    AnimateAsItIs(cell, CellAnim::BoosterBirth);
}

}  // namespace moves
