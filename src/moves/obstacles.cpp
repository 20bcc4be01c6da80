// Obstacles: how a path beside them and a booster over them hit the obstacle cells, as the kind
// table says; grass under the cells; the letters, grass and birds that fly to their goals.
#include "src/moves/move_rules.h"

#include "src/moves/hits.h"
#include "src/moves/rules_helpers.h"

namespace moves {

using board::Cell;
using board::kKindGrass;
using namespace detail;

// `bouncing` must be one set for the whole blast and start empty, as kinds that stay are let
// through only once per set. A kind that breaks is marked and put in the move list here, which
// BoosterHit does not do.
void MoveRules::PathHit(int cell, int chainColour, board::CellSet& bouncing) {
    Cell& c = board_.At(cell);
    switch (HitOn(c, HitFrom::Path, chainColour)) {
        case HitResult::None:
            return;  // chains and boosters next to a path are never affected
        case HitResult::Breaks:
            // An obstacle beside two path cells is hit twice; without this return it would enter
            // the move list twice.
            if (c.HasRemovalMark()) return;
            board_.MoveList.push_back(cell);
            c.marked = true;
            Break(cell);
            HideAndPark(cell, 0.5f);
            return;
        case HitResult::Bounces:
            if (FirstBounce(cell, bouncing)) Bounce(cell);
            return;
        case HitResult::NextState:
        case HitResult::LastState:
            if (FirstBounce(cell, bouncing)) StateHit(cell, 0.5f, true);
            return;
    }
}

void MoveRules::BoosterHit(int cell, board::CellSet& bouncing) {
    Cell& c = board_.At(cell);
    switch (HitOn(c, HitFrom::Booster, -1)) {
        case HitResult::None:
            // A chain or booster takes no hit here, but the grass lying at its position is still
            // collected.
            if (c.IsChain() || c.IsBooster()) CollectGrassAt(c.position);
            return;
        case HitResult::Breaks:
            Break(cell);
            HideAndPark(cell, 0.7f);
            return;
        case HitResult::Bounces:
            if (FirstBounce(cell, bouncing)) Bounce(cell);
            return;
        case HitResult::NextState:
        case HitResult::LastState:
            if (FirstBounce(cell, bouncing)) StateHit(cell, 0.7f, false);
            return;
    }
}

// An egg beside two path cells steps on once in that blast, not twice, since the second call finds
// it in the set.
bool MoveRules::FirstBounce(int cell, board::CellSet& bouncing) {
    if (bouncing.Contains(cell)) return false;
    bouncing.Insert(cell);
    return true;
}

void MoveRules::Bounce(int cell) {
    Play_Particle(board_.At(cell).tag, board_.At(cell).position);
    AnimateSimple(cell, CellAnim::LetterBounce);
}

void MoveRules::StateHit(int cell, float hideDelay, bool takenWithPath) {
    Cell& c = board_.At(cell);
    const board::ObstacleKind& kind = *board::FindObstacleKind(c.tag);
    const int state = c.state;
    // With 3 hits, states 0 and 1 step on to 1 and 2; at state 2 the test 3 < 3 fails and the cell
    // is taken out. The tag must have a row in the kind table, since the lookup above is
    // dereferenced directly.
    if (state + 1 < kind.hits) {
        NextState(cell, state + 1);
        return;
    }
    if (takenWithPath) {
        board_.MoveList.push_back(cell);
        c.marked = true;
    }
    PlaySound(Sound::BirdFlies);
    // Copied before HideAndPark, so that the bird starts where the cell stood even if parking
    // moves it.
    const Point from = c.position;
    HideAndPark(cell, hideDelay);
    BirdFlight(c.tag, from);
}

void MoveRules::NextState(int cell, int state) {
    PlayOnce(Sound::EggCrack);
    Cell& c = board_.At(cell);
    const board::ObstacleKind& kind = *board::FindObstacleKind(c.tag);
    c.state = state;
    CellAnimation crack;
    crack.cell = cell;
    crack.anim = CellAnim::EggCrack;
    // firstState is a digit character, so subtracting '0' gives its number: a firstState of '1'
    // with state 1 shows stage 2.
    crack.stage = kind.firstState - '0' + state;
    observer_->OnCell(crack);
}

void MoveRules::Break(int cell) {
    const Cell& c = board_.At(cell);
    const BreakEffect* effect = FindBreakEffect(c.tag);
    if (!effect) return;
    PlayOnce(effect->sound);
    PiecesOf(effect->pieces, c.position, effect->coloured ? c.state : 0);
}

void MoveRules::CollectGrassAt(Point at) {
    for (board::GrassPatch& grass : board_.Grass) {
        LINKLOOP_ASSERT(grass.tag == kKindGrass);
        if (grass.tag != kKindGrass || !grass.visible || DistanceSquared(grass.position, at) >= kSameSquared)
            continue;
        // Hidden before it is counted, so a later hit at the same place skips this patch and takes
        // no second goal unit for it.
        grass.visible = false;
        Play_Particle(kKindGrass, grass.position);
    }
}

void MoveRules::Play_Particle(int kind, Point position) {
    const int goals = board_.NumGoals();
    if (board::IsChainKind(kind)) {
        Particle(Burst::Chain, position);
        return;
    }
    const board::ObstacleKind* row = board::FindObstacleKind(kind);
    if (!row) return;
    if (row->hits == 0) {
        // A kind that bounces sends one unit to each of its goals that still needs some.
        for (int g = 0; g < goals; ++g) {
            if (board_.GoalKind(g) != kind || board_.GoalCountOf(g) < 1) continue;
            --board_.GoalCountOf(g);
            LetterFlight(g, position);
        }
        return;
    }
    if (!row->onCell) {
        for (int g = 0; g < goals; ++g) {
            // The sound and burst sit inside the goal loop, so a patch that no goal needs any more
            // disappears without either.
            if (board_.GoalKind(g) != kind || board_.GoalCountOf(g) < 1) continue;
            PlayOnce(Sound::GrassCollected);
            Particle(Burst::Grass, position);
            --board_.GoalCountOf(g);
            GrassFlight(g, position);
        }
        return;
    }
    // The pieces of a kind that breaks, where they do not carry the cell's colour.
    if (const BreakEffect* effect = FindBreakEffect(kind); effect && !effect->coloured) {
        PlayOnce(effect->sound);
        PiecesOf(effect->pieces, position, 0);
    }
}

void MoveRules::LetterFlight(int goal, Point from) {
    // The caller has already taken the unit off, so 0 is valid here: it is the flight for the last
    // unit needed.
    LINKLOOP_ASSERT(board_.GoalCountOf(goal) >= 0);
    PlayOnce(Sound::LetterFlies);
    Flight f;
    f.kind = FlightKind::Letter;
    f.start = from;
    f.goal = goal;
    f.curve = CosmeticDraw(0, 1);
    observer_->OnFlight(f);
    pendingArrivals_.push_back(goal);
}

void MoveRules::GrassFlight(int goal, Point from) {
    LINKLOOP_ASSERT(board_.GoalCountOf(goal) >= 0);
    Flight f;
    f.kind = FlightKind::Grass;
    f.start = from;
    f.goal = goal;
    observer_->OnFlight(f);
    pendingArrivals_.push_back(goal);
}

// Unlike the letter and grass flights, this leaves GoalCountOf and pendingArrivals_ alone; it only
// starts a flight to each goal of its kind that still needs some.
void MoveRules::BirdFlight(int kind, Point from) {
    for (int g = 0; g < board_.NumGoals(); ++g) {
        if (board_.GoalKind(g) != kind || board_.GoalCountOf(g) < 1) continue;
        Flight f;
        f.kind = FlightKind::Bird;
        f.start = from;
        f.goal = g;
        f.curve = CosmeticDraw(0, 1);
        observer_->OnFlight(f);
    }
}

}  // namespace moves
