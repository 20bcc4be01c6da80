// Obstacles: how a path beside them and a booster over them hit boxes, balloons, jugs, letter
// boxes and eggs; grass under the cells; the letters, grass and birds that fly to their goals.
#include "src/moves/move_rules.h"

#include "src/moves/rules_helpers.h"

namespace moves {

using board::Cell;
using board::kKindBalloon;
using board::kKindBox;
using board::kKindEgg;
using board::kKindGrass;
using board::kKindJug;
using board::kKindLetterBox;
using board::kOpacityRemovalMark;
using namespace detail;

// The answer of one neighbour of a path. Boxes, balloons and jugs are taken out: they go into
// MoveList with the removal mark, and the mark keeps a second touching path cell from listing them
// twice. Letter boxes and eggs rely on `bouncing` instead, as they may stay on the board.
void MoveRules::PathHit(int cell, int chainColour, board::CellSet& bouncing) {
    Cell& c = board_.At(cell);
    const bool marked = c.HasRemovalMark();
    switch (c.tag) {
        case kKindBox: {
            // The colour is the first digit of the name: "3" breaks beside a path of colour 3 but
            // not of colour 2, and "5" breaks beside every colour. An unnamed box gets -1, which
            // equals no colour from 0 up.
            const int boxColour = c.name.empty() ? -1 : c.name[0] - '0';
            if (marked || (boxColour != chainColour && boxColour != 5)) return;
            board_.MoveList.push_back(cell);
            c.opacity = kOpacityRemovalMark;
            // The pieces fly from the cell's position, so this must run before HideAndPark moves
            // the cell away.
            BoxBreak(cell);
            HideAndPark(cell, 0.5f);
            return;
        }
        case kKindBalloon:
        case kKindJug:
            if (marked) return;
            board_.MoveList.push_back(cell);
            c.opacity = kOpacityRemovalMark;
            Play_Particle(c.tag, c.position);
            HideAndPark(cell, 0.5f);
            return;
        case kKindLetterBox:
            if (FirstBounce(cell, bouncing)) LetterBounce(cell);
            return;
        case kKindEgg:
            if (FirstBounce(cell, bouncing)) HitEgg(cell, 0.5f, true);
            return;
        default:
            return;  // chains and boosters next to a path are never affected
    }
}

// Unlike PathHit, this ignores a box's colour and neither lists nor marks the cell. It only shows
// the hit and parks what breaks, 0.7 s later instead of 0.5 s.
void MoveRules::BoosterHit(int cell, board::CellSet& bouncing) {
    Cell& c = board_.At(cell);
    switch (c.tag) {
        case kKindBox:
            BoxBreak(cell);
            HideAndPark(cell, 0.7f);
            return;
        case kKindBalloon:
        case kKindJug:
            Play_Particle(c.tag, c.position);
            HideAndPark(cell, 0.7f);
            return;
        case kKindLetterBox:
            if (FirstBounce(cell, bouncing)) LetterBounce(cell);
            return;
        case kKindEgg:
            if (FirstBounce(cell, bouncing)) HitEgg(cell, 0.7f, false);
            return;
        default:
            // Only cells that are not obstacles of the kinds above give up the grass beneath them
            // here.
            CollectGrassAt(c.position);
            return;
    }
}

// The caller must pass the same set for the whole blast. An egg touched by two cells of one path
// then cracks from stage 1 to 2, not on to 3.
bool MoveRules::FirstBounce(int cell, board::CellSet& bouncing) {
    if (bouncing.Contains(cell)) return false;
    bouncing.Insert(cell);
    return true;
}

void MoveRules::LetterBounce(int cell) {
    Play_Particle(kKindLetterBox, board_.At(cell).position);
    AnimateSimple(cell, CellAnim::LetterBounce);
}

// The stage is the first digit of the name, and no name means stage 1. A fresh egg thus goes to 2,
// then to 3, and hatches on the third hit that gets through FirstBounce.
void MoveRules::HitEgg(int cell, float hideDelay, bool takenWithPath) {
    Cell& c = board_.At(cell);
    const int stage = c.name.empty() ? 1 : c.name[0] - '0';
    if (stage < 3) {
        CrackEgg(cell, stage + 1);
        return;
    }
    if (takenWithPath) {
        board_.MoveList.push_back(cell);
        c.opacity = kOpacityRemovalMark;
    }
    PlaySound(Sound::BirdFlies);
    // A copy is needed: `c` refers to the cell itself, whose position HideAndPark overwrites
    // before the bird sets off.
    const Point from = c.position;
    HideAndPark(cell, hideDelay);
    BirdFlight(from);
}

void MoveRules::CrackEgg(int cell, int stage) {
    PlayOnce(Sound::EggCrack);
    // The name is the only store of the stage on the board, and HitEgg reads it back at the next
    // hit.
    board_.At(cell).name = std::to_string(stage);
    CellAnimation crack;
    crack.cell = cell;
    crack.anim = CellAnim::EggCrack;
    crack.stage = stage;
    observer_->OnCell(crack);
}

void MoveRules::BoxBreak(int cell) {
    const Cell& c = board_.At(cell);
    PlayOnce(Sound::BoxBreak);
    PiecesOf(Burst::BoxPieces, c.position, c.name.empty() ? 5 : c.name[0] - '0');
}

// Hiding the patch is what marks it as collected, so a second hit on the same place skips it and
// cannot count it again. It is hidden even when no grass goal is open.
void MoveRules::CollectGrassAt(Point at) {
    for (board::GrassPatch& grass : board_.Grass) {
        LINKLOOP_ASSERT(grass.tag == kKindGrass);
        if (grass.tag != kKindGrass || !grass.visible || DistanceSquared(grass.position, at) >= kSameSquared)
            continue;
        grass.visible = false;
        Play_Particle(kKindGrass, grass.position);
    }
}

// More than an effect: letter and grass hits also lower the goal counts. There is no break in
// those loops, so two open goals of the same kind both drop by one for a single hit. Jugs and
// balloons leave the counts alone here.
void MoveRules::Play_Particle(int kind, Point position) {
    const int goals = board_.NumGoals();
    switch (kind) {
        case kKindLetterBox:
            for (int g = 0; g < goals; ++g) {
                if (board_.GoalKind(g) != kKindLetterBox || board_.GoalCountOf(g) < 1) continue;
                --board_.GoalCountOf(g);
                LetterFlight(g, position);
            }
            return;
        case kKindGrass:
            for (int g = 0; g < goals; ++g) {
                if (board_.GoalKind(g) != kKindGrass || board_.GoalCountOf(g) < 1) continue;
                // Inside the loop on purpose of the count check: once the grass goals stand at 0,
                // the patch goes without sound, burst or flight.
                PlayOnce(Sound::GrassCollected);
                Particle(Burst::Grass, position);
                --board_.GoalCountOf(g);
                GrassFlight(g, position);
            }
            return;
        case kKindJug:
            PlayOnce(Sound::JugBreak);
            PiecesOf(Burst::JugPieces, position, 0);
            return;
        case kKindBalloon:
            PlayOnce(Sound::BalloonPop);
            PiecesOf(Burst::BalloonPieces, position, 0);
            return;
        default:
            if (board::IsChainKind(kind)) Particle(Burst::Chain, position);
            return;
    }
}

// Runs after the count was lowered, so the last letter arrives here with a count of 0. The goal is
// listed once per flight and may therefore stand in `pendingArrivals_` several times.
void MoveRules::LetterFlight(int goal, Point from) {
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

// Only reads the count and lists no arrival. With one egg left to collect, two eggs hatching in
// the same blast each send a bird.
void MoveRules::BirdFlight(Point from) {
    for (int g = 0; g < board_.NumGoals(); ++g) {
        if (board_.GoalKind(g) != kKindEgg || board_.GoalCountOf(g) < 1) continue;
        Flight f;
        f.kind = FlightKind::Bird;
        f.start = from;
        f.goal = g;
        f.curve = CosmeticDraw(0, 1);
        observer_->OnFlight(f);
    }
}

}  // namespace moves
