// Boosters and their chain reactions: a booster set off collects its area (setting off every
// booster there in turn), the booster blast takes it all out, and waiting fans fly to targets.
#include "src/moves/move_rules.h"

#include "src/moves/rules_helpers.h"

#include <cmath>

namespace moves {

using board::Cell;
using board::kKindBomb;
using board::kKindFan;
using board::kKindGrass;
using board::kKindRocket;
using namespace detail;

// Sets off one booster and, through AreaCollect, every booster it reaches, each by a nested call.
// The tapped cell should already be in MoveList: its own area contains it, so an unlisted one
// would be found there and go off a second time. A cell that holds no booster is left alone.
void MoveRules::BoostTap(int cell) {
    Cell& c = board_.At(cell);
    const Point p = c.position;
    switch (c.tag) {
        case kKindFan: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            AddFlyingFan(p);
            const int first = board_.MoveList.empty() ? -1 : board_.MoveList.front();
            // A move that began with a fan earns one extra fan when the second joins. The first
            // makes the count 1, the second makes it 2 and adds the bonus for 3, and a third makes
            // 4 with no further bonus.
            if (board_.PendingFans.size() == 2 && first >= 0 && board_.At(first).tag == kKindFan)
                AddFlyingFan(p);
            AreaCollect(p, kKindFan, 0.f);
            return;
        }
        case kKindRocket: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            const float r = c.rotation;
            // The halves are for show; AreaCollect does the collecting. At (100, 200) with
            // rotation 0 they end at (1100, 200) and (-900, 200). Rotation has to be exactly 0 or
            // 90: here anything but 0 flies along the column, while AreaCollect takes anything but
            // 90 as the row.
            for (int half = 1; half <= 2; ++half) {
                Flight f;
                f.kind = FlightKind::RocketHalf;
                f.start = p;
                f.half = half;
                f.rotation = r;
                const Point by = r == 0.f ? Point{half == 1 ? 1000.f : -1000.f, 0.f}
                                          : Point{0.f, half == 1 ? -1000.f : 1000.f};
                f.end = {p.x + by.x, p.y + by.y};
                observer_->OnFlight(f);
            }
            PlaySound(Sound::RocketFlies, 0.3f);
            AreaCollect(p, kKindRocket, r);
            return;
        }
        case kKindBomb: {
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
            Flight f;
            f.kind = FlightKind::BombBlast;
            f.start = p;
            observer_->OnFlight(f);
            observer_->OnBoardJolt(1.0f);
            PlaySound(Sound::BombBlast, 1.0f);
            Particle(Burst::BombSmoke, p, 1.0f);
            AreaCollect(p, kKindBomb, 0.f);
            return;
        }
        default:
            return;
    }
}

void MoveRules::AddFlyingFan(Point at) {
    board_.PendingFans.push_back({at});
    Flight f;
    f.kind = FlightKind::FanCircle;
    f.start = at;
    // The fan's place in PendingFans, taken after the push. FanFlight reports the same number,
    // which ties the circling fan to its later flight.
    f.fan = static_cast<int>(board_.PendingFans.size()) - 1;
    f.duration = CosmeticUnit() * 0.5f + 0.75f;
    observer_->OnFlight(f);
    // Take-off, after the two pulses.
    Particle(Burst::FanTakeOff, at, 1.0f, 0.f);
    Particle(Burst::FanTakeOff, at, 1.0f, 90.f);
}

// Every cell of the booster's area not listed yet joins the move; a booster among them goes off
// at once, before the walk goes on.
void MoveRules::AreaCollect(Point at, int boosterKind, float rotation) {
    for (int i = 0; i < board_.CellCount(); ++i) {
        const Point q = board_.At(i).position;
        bool inArea = false;
        // For rockets, a row is matched by the whole part of y, so 120.25 and 120.75 share one,
        // while a column needs exactly equal x.
        if (boosterKind == kKindFan)
            inArea = DistanceSquared(q, at) <= kTouchSquared;
        else if (boosterKind == kKindBomb)
            inArea = DistanceSquared(q, at) <= kBombSquared;
        else if (rotation == 90.f)
            inArea = q.x == at.x;
        else
            inArea = std::trunc(q.y) == std::trunc(at.y);
        if (!inArea || Contains(board_.MoveList, i)) continue;
        // Listed before it goes off, which is what ends the chain: of two rockets in each other's
        // path, the second finds the first already listed and passes over it.
        board_.MoveList.push_back(i);
        Cell& c = board_.At(i);
        c.marked = true;
        if (c.IsBooster()) BoostTap(i);
    }
}

Next MoveRules::BoostBlast() {
    board_.BoosterType = board::kBoosterNone;
    ParkJoints();
    if (board_.MoveList.size() >= 2) {
        PlaySound(Sound::BoosterBlast);
        observer_->OnVibrate(0.f);
    }
    board::CellSet bouncing;
    // The loop walks a copy, so a change to MoveList during the hits cannot disturb it.
    const std::vector<int> list = board_.MoveList;
    for (int cell : list) {
        BoosterHit(cell, bouncing);
        Cell& c = board_.At(cell);
        if (c.IsBooster()) {
            HideAndPark(cell, 0.7f);
        } else if (c.IsChain()) {
            // Place, rotation and colour are handed to the observer in a copy, so the flying piece
            // does not depend on the cell, which is hidden straight after.
            BoostedChainCopy copy;
            copy.cell = cell;
            copy.position = c.position;
            copy.rotation = c.rotation;
            copy.colour = c.tag;
            // Size and direction are drawn separately, so the spin is clearly one way or the
            // other: a 17 becomes 17 or -17, and nothing near 0 comes up.
            const int e = CosmeticDraw(15, 20);
            copy.spinStep = CosmeticDraw(0, 1) == 0 ? e : -e;
            copy.jumpX = CosmeticDraw(-300, 300);
            observer_->OnBoostedChain(copy);
            c.visible = false;
            AnimateSimple(cell, CellAnim::Hide);
        }
    }
    FlushArrivals();
    return {Step::DropChain, 0.9f};
}

// The waiting fans pick their targets by goal priority and fly; a second booster blast follows.
Next MoveRules::FanFlight() {
    const board::Board& b = board_;
    // Filled in three tiers, best first: goal kinds above kKindAnyCell and cells on visible grass,
    // then chains of a goal colour, then the remaining chains. A cell entered twice in a tier, say
    // as a goal and on grass, has twice the chance there.
    std::vector<int> candidates;
    const int goals = b.NumGoals();
    for (int g = 0; g < goals; ++g) {
        const int kind = b.GoalKind(g);
        if (kind > board::kKindAnyCell && b.GoalCountOf(g) > 0)
            for (int i = 0; i < b.CellCount(); ++i)
                if (b.At(i).tag == kind) candidates.push_back(i);
    }
    for (int i = 0; i < b.CellCount(); ++i) {
        const Point at = b.At(i).position;
        for (const board::GrassPatch& grass : b.Grass) {
            if (grass.tag == kKindGrass && grass.visible &&
                DistanceSquared(grass.position, at) < kSameSquared) {
                candidates.push_back(i);
                break;
            }
        }
    }
    // The tier ends are positions in the one list. With 3, 2 and 4 entries they are 3, 5 and 9, so
    // the middle tier is entries 3 and 4.
    const std::size_t a = candidates.size();
    for (int g = 0; g < goals; ++g) {
        const int kind = b.GoalKind(g);
        if (board::IsChainKind(kind) && b.GoalCountOf(g) > 0)
            for (int i = 0; i < b.CellCount(); ++i)
                if (b.At(i).tag == kind) candidates.push_back(i);
    }
    const std::size_t bEnd = candidates.size();
    for (int i = 0; i < b.CellCount(); ++i)
        if (b.At(i).IsChain() && !Contains(candidates, i)) candidates.push_back(i);
    const std::size_t t = candidates.size();

    // One target per fan, tier by tier. A tier whose cells are all taken already hands over to
    // the next; with every candidate taken the fan lands on nothing.
    std::vector<int> chosen;
    const std::size_t fans = board_.PendingFans.size();
    for (std::size_t j = 0; j < fans; ++j) {
        const std::size_t c = chosen.size();
        const std::size_t bounds[4] = {0, a, bEnd, t};
        int target = -1;
        // The number of targets taken so far gives the starting tier. If the first tier holds one
        // cell entered twice, the second fan still starts there, since 1 < 2, finds nothing open
        // and moves on.
        for (int tier = c < a ? 0 : c < bEnd ? 1 : 2; tier < 3 && target < 0; ++tier) {
            std::vector<std::size_t> open;
            for (std::size_t e = bounds[tier]; e < bounds[tier + 1]; ++e)
                if (!Contains(chosen, candidates[e])) open.push_back(e);
            if (open.empty()) continue;
            // Uniform over the tier's entries that are still free, as redrawing until a free one
            // comes up would give.
            const int pick = Draw(random_, 0, static_cast<int>(open.size()) - 1);
            target = candidates[Item(open, pick)];
        }
        if (target >= 0) chosen.push_back(target);

        Flight f;
        f.kind = FlightKind::FanToTarget;
        f.fan = static_cast<int>(j);
        f.cell = target;
        f.start = board_.PendingFans[j].takeOff;
        if (target >= 0) {
            Cell& x = board_.At(target);
            x.marked = true;
            // Joins the move so that the booster blast that follows hits it.
            board_.MoveList.push_back(target);
            f.end = x.position;
            PlaySound(Sound::FanLands, 1.0f);
            Particle(Burst::FanLanded, x.position, 1.0f);
        } else {
            // A fan without a target is still reported, with cell -1 and no distance to fly.
            f.end = f.start;
        }
        observer_->OnFlight(f);
    }
    // Emptied after the flights are reported, so the next fans are numbered from 0 again.
    board_.PendingFans.clear();
    return {Step::BoostBlast, 1.15f};
}

}  // namespace moves
