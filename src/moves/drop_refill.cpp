// Drop and refill: the cells left standing fall into the move's gaps, jumping over fixed
// obstacles; then, after the goal count, the taken-out cells come back as new chains from above.
#include "src/moves/move_rules.h"

#include "src/board/kind_table.h"
#include "src/moves/rules_helpers.h"

namespace moves {

using board::Cell;
using board::kParkingPoint;
using namespace detail;

namespace {

// Fixed kinds (boxes, letter boxes) never move; falling cells jump over them.
bool IsFixed(const Cell& c) {
    const board::ObstacleKind* k = board::FindObstacleKind(c.tag);
    return k && k->fixed;
}

// A cell that took a hit and stays in play: a kind that only bounces, or one of several states
// that its last hit has not yet taken out (hidden).
bool SurvivesHit(const Cell& c) {
    const board::ObstacleKind* k = board::FindObstacleKind(c.tag);
    return k && (k->hits == 0 || (k->hits > 1 && c.visible));
}

bool WaitsForFalls(const Cell& c) {
    const board::ObstacleKind* k = board::FindObstacleKind(c.tag);
    return !k || k->waitsForFalls;
}

}  // namespace

Next MoveRules::DropChain() {
    ReleaseSurvivors();
    const bool hasFalls = HasFalls();
    Fall();
    return {Step::GenerateNumber, hasFalls ? 0.7f : 0.4f};
}

// Letter boxes and unhatched eggs took a hit but stay in play.
void MoveRules::ReleaseSurvivors() {
    std::vector<int>& list = board_.MoveList;
    for (auto it = list.begin(); it != list.end();) {
        Cell& c = board_.At(*it);
        if (SurvivesHit(c)) {
            c.marked = false;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// Whether anything stands above a gap: that decides the wait before the count.
bool MoveRules::HasFalls() const {
    for (int p : board_.MoveList) {
        const Point pp = board_.At(p).position;
        for (const Cell& k : board_.Cells)
            if (!k.HasRemovalMark() && WaitsForFalls(k) && k.position.x == pp.x && k.position.y > pp.y)
                return true;
    }
    return false;
}

void MoveRules::Fall() {
    // Places a falling cell must jump over: unmarked boxes and letter boxes.
    std::vector<char>& fixedAt = fixedScratch_;
    fixedAt.assign(slotAt_.size(), 0);
    for (const Cell& c : board_.Cells) {
        if (IsFixed(c) && !c.HasRemovalMark()) {
            const int place = PlaceIndex(c.position);
            if (place >= 0) Item(fixedAt, place) = 1;
        }
    }

    std::vector<char>& fell = fellScratch_;
    fell.assign(board_.Cells.size(), 0);
    // The cells that can fall (unmarked, not fixed), in cell order, with their places: the pass
    // over them for every gap reads these alone.
    std::vector<int>& movable = emptyScratch_;
    std::vector<Point>& at = pointScratch_;
    movable.clear();
    at.clear();
    for (int k = 0; k < board_.CellCount(); ++k) {
        const Cell& cell = board_.At(k);
        if (cell.HasRemovalMark() || IsFixed(cell)) continue;
        movable.push_back(k);
        at.push_back(cell.position);
    }
    for (int p : board_.MoveList) {
        const Point home = board_.Home(p);
        if (!board_.At(p).HasRemovalMark()) continue;
        for (std::size_t m = 0; m < movable.size(); ++m) {
            if (at[m].x != home.x || at[m].y <= home.y) continue;
            const int k = movable[m];
            // One step down, over fixed obstacles. Holes are jumped too, and a cell never lands
            // below the board: it always ends on a slot.
            Point& kHome = board_.Home(k);
            for (int d = 1;; ++d) {
                const Point target{kHome.x, kHome.y - static_cast<float>(d) * board_.CellPitch};
                const int place = PlaceIndex(target);
                if (place < 0) break;
                if (!IsSlotPlace(place) || Item(fixedAt, place)) continue;
                kHome = board_.Slot(SlotAtPlace(place));
                Item(fell, k) = 1;
                break;
            }
        }
    }
    for (int k = 0; k < board_.CellCount(); ++k) {
        if (!Item(fell, k)) continue;
        Cell& cell = board_.At(k);
        cell.position = board_.Home(k);
        CellAnimation a;
        a.cell = k;
        a.anim = CellAnim::DropTo;
        a.to = cell.position;
        observer_->OnCell(a);
    }
}

Next MoveRules::GenerateNumber() {
    soundPlayed_.fill(false);
    CountGoals();
    Refill();
    return {Step::CheckLast, 0.35f};
}

void MoveRules::Refill() {
    std::vector<int>& list = board_.MoveList;
    // The cell that became the booster stays.
    if (board_.BoosterType > board::kBoosterNone && !list.empty()) list.erase(list.begin());
    for (int cell : list) {
        board_.At(cell).position = kParkingPoint;
        AnimateSimple(cell, CellAnim::Park);
    }
    // Cells that could not be placed by an earlier refill wait at the parking point; they go first
    // in line after this move's own.
    std::vector<int>& toPlace = placeScratch_;
    toPlace = list;
    for (int i = 0; i < board_.CellCount(); ++i)
        if (board_.At(i).position == kParkingPoint && !Contains(list, i)) toPlace.push_back(i);

    std::vector<char>& occupied = occupiedScratch_;
    occupied.assign(board_.Slots.size(), 0);
    const PlaceGrid grid = grid_;
    for (const Cell& c : board_.Cells) {
        int col = 0, row = 0;
        const int place = grid.Index(c.position, col, row);
        if (IsSlotPlace(place)) {
            const int s = SlotAtPlace(place);
            if (DistanceSquared(c.position, board_.Slot(s)) < kSameSquared) Item(occupied, s) = 1;
        }
    }
    std::vector<int>& empty = emptyScratch_;
    empty.clear();
    for (int s = 0; s < static_cast<int>(board_.Slots.size()); ++s)
        if (!Item(occupied, s)) empty.push_back(s);

    const float topY = board_.Slots.empty() ? 0.f : board_.Slots.back().y;
    const int colours = static_cast<int>(board_.LevelColours.size());
    for (std::size_t i = 0; i < toPlace.size(); ++i) {
        const int index = toPlace[i];
        Cell& c = board_.At(index);
        if (i >= empty.size()) {
            // No slot left for it: it stays hidden at the parking point, out of play.
            ++refillShortfalls_;
            c.visible = false;
            c.marked = false;
            continue;
        }
        const Point slot = board_.Slot(empty[i]);
        const int colour = colours > 0 ? Item(board_.LevelColours, Draw(random_, 0, colours - 1)) : 0;
        c.tag = colour;
        LINKLOOP_ASSERT(board::IsChainKind(c.tag));
        c.rotation = Draw(random_, 0, 1) == 0 ? 0.f : 90.f;
        c.state = 0;
        c.joined = false;
        c.visible = true;
        // Marked while it flies in; it has landed and lost the mark before CheckLast reads it.
        c.marked = false;
        c.position = slot;
        board_.Home(index) = slot;
        CellAnimation a;
        a.cell = index;
        a.anim = CellAnim::RefillFromAbove;
        a.kind = colour;
        a.rotation = c.rotation;
        a.from = {slot.x, topY + board_.CellPitch};
        a.to = slot;
        observer_->OnCell(a);
    }
    list.clear();
    for (Cell& c : board_.Cells)
        if (c.IsChain()) c.joined = false;
}

}  // namespace moves
