/*
 * Holds a level pack while it is edited: it changes the levels, keeps the undo history and sorts
 * the pack's faults by level. Edits run inside Change, which snapshots the pack and the selected
 * index, runs the edit and records an undo step only if something differs. Between BeginStroke and
 * EndStroke those steps are held back, so a whole drag undoes at once. Level records store slots,
 * which skip holes, while the painting methods take places, which count them. Edits that touch
 * holes or the grid size therefore convert with ToPlaces, change the lists, and convert back with
 * ToSlots.
 */
#include "src/editor/pack_document.h"

#include "src/board/kind_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace editor {
namespace {

// Each undo step is a copy of the whole pack, so this bounds memory as well as history.
constexpr std::size_t kUndoDepth = 200;
constexpr int kMaxGoals = 5;

// Keeps the list sorted and free of duplicates. The binary search needs a list that is already
// sorted.
void Insert(std::vector<int>& list, int slot) {
    if (std::find(list.begin(), list.end(), slot) != list.end()) return;
    list.insert(std::upper_bound(list.begin(), list.end(), slot), slot);
}

void Erase(std::vector<int>& list, int slot) {
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
}

bool Has(const std::vector<int>& list, int slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

// Every slot list of the level's obstacles, with the kind it places.
struct KindList {
    // The slots pointer leads into the record passed to SlotLists, so writing through it edits the
    // level itself, and it is valid only while that record stays where it is.
    const board::ObstacleKind* kind;
    std::size_t list;
    std::vector<int>* slots;
};
std::vector<KindList> SlotLists(board::LevelRecord& r) {
    std::vector<KindList> lists;
    for (const board::ObstacleKind& kind : board::kObstacleKinds)
        for (std::size_t list = 0; list < kind.Lists(); ++list)
            lists.push_back({&kind, list, &kind.levelSlots(r, list)});
    return lists;
}

// The lists of what stands on a cell: the obstacles on cells, the level's own chains and boosters.
std::vector<std::vector<int>*> OnCellLists(board::LevelRecord& r) {
    std::vector<std::vector<int>*> lists;
    for (const KindList& list : SlotLists(r))
        if (list.kind->onCell) lists.push_back(list.slots);
    for (auto& chains : r.chains) lists.push_back(&chains);
    for (auto& boosters : r.boosters) lists.push_back(&boosters);
    return lists;
}

// Every slot list, under the cells too.
std::vector<std::vector<int>*> AllSlotLists(board::LevelRecord& r) {
    std::vector<std::vector<int>*> lists = OnCellLists(r);
    for (const KindList& list : SlotLists(r))
        if (!list.kind->onCell) lists.push_back(list.slots);
    return lists;
}

// Slots count the places of the grid (column + row x columns) that are not holes. The editor
// changes a level in places, so a hole made or filled leaves every other cell where it stands.
// A slot past the board (a fault in the file) keeps its distance past the last place.
int HolesBefore(const board::LevelRecord& r, int place) {
    // Turns a place into a slot by subtraction: with holes at 3 and 10, place 12 has two holes
    // before it and is slot 10.
    return static_cast<int>(std::count_if(r.holes.begin(), r.holes.end(), [&](int h) { return h < place; }));
}
// The index in the result is the slot and the value is its place. With a hole at 3 the list runs
// 0, 1, 2, 4, so slot 3 stands at place 4.
std::vector<int> PlacesOfSlots(const board::LevelRecord& r) {
    std::vector<int> places;
    for (int place = 0; place < r.cols * r.rows; ++place)
        if (!Has(r.holes, place)) places.push_back(place);
    return places;
}
void ToPlaces(board::LevelRecord& r) {
    // Without holes the two numberings are equal, so there is nothing to convert.
    if (r.holes.empty()) return;
    const std::vector<int> places = PlacesOfSlots(r);
    const int n = static_cast<int>(places.size());
    for (std::vector<int>* list : AllSlotLists(r))
        for (int& slot : *list)
            if (slot >= 0)
                slot = slot < n ? places[static_cast<std::size_t>(slot)] : slot + r.cols * r.rows - n;
}
// Uses the holes as they are now, which may differ from those ToPlaces saw; that difference is
// what renumbers the slots. An entry whose place has become a hole is dropped.
void ToSlots(board::LevelRecord& r) {
    if (r.holes.empty()) return;
    for (std::vector<int>* list : AllSlotLists(r)) {
        std::vector<int> slots;
        for (int place : *list)
            if (place < 0 || !Has(r.holes, place))
                slots.push_back(place < 0 ? place : place - HolesBefore(r, place));
        *list = std::move(slots);
    }
}

// Keeps each column and row while the width changes: from 7 to 8 columns, place 9 is column 2, row
// 1 and becomes 2 + 1 x 8 = 10. Places cut off by a smaller grid are dropped.
std::vector<int> Remap(const std::vector<int>& slots, int fromCols, int toCols, int toRows) {
    std::vector<int> out;
    for (int slot : slots) {
        if (fromCols <= 0) continue;
        const int col = slot % fromCols;
        const int row = slot / fromCols;
        if (col < toCols && row < toRows) out.push_back(col + row * toCols);
    }
    // Insert relies on sorted lists.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Splits a line such as "level 3: goals: slot 12 is taken" into level 3, field "goals" and slot
// 12. Parts that are absent keep the defaults of PlacedFault.
PlacedFault PlaceFault(const std::string& line) {
    PlacedFault fault;
    fault.line = line;
    std::size_t rest = 0;
    if (line.rfind("level ", 0) == 0) {
        fault.level = std::atoi(line.c_str() + 6);
        rest = line.find(": ");
        rest = rest == std::string::npos ? line.size() : rest + 2;
    } else {
        // "<source>: field: message", the pack's own field
        const std::size_t colon = line.find(": ");
        rest = colon == std::string::npos ? line.size() : colon + 2;
    }
    const std::size_t fieldEnd = line.find(": ", rest);
    if (fieldEnd != std::string::npos) fault.field = line.substr(rest, fieldEnd - rest);
    // The search starts after the field, so a field name containing the word is not taken for the
    // slot. Without a field it covers the whole message.
    const std::size_t slot = line.find("slot ", fieldEnd == std::string::npos ? rest : fieldEnd);
    // When the line ends right after "slot ", the index equals its length, where std::string gives
    // a null character, so the digit test fails cleanly.
    if (slot != std::string::npos && std::isdigit(static_cast<unsigned char>(line[slot + 5])))
        fault.slot = std::atoi(line.c_str() + slot + 5);
    return fault;
}

// The starting values lie inside the ranges the setters below clamp to. The goal asks for 10 of
// kind 0.
board::LevelRecord NewLevel(int number) {
    board::LevelRecord r;
    r.level = number;
    r.moves = 20;
    r.cols = 7;
    r.rows = 8;
    r.colours = {0, 1, 2, 3, 4};
    r.goals = {{0, 10}};
    return r;
}

PackDocument::PackDocument(board::LevelPack pack) : pack_(std::move(pack)) {
    // A document holds at least one level from here on; DeleteLevel keeps that rule and Select's
    // clamp depends on it. The saved copy is taken afterwards, so it includes the added level.
    if (pack_.levels.empty()) pack_.levels.push_back(NewLevel(1));
    saved_ = pack_;
}

// The selected level counts too, since a snapshot restores it along with the pack.
bool PackDocument::SameAs(const State& state) const {
    return state.current == current_ && state.pack.levels == pack_.levels && state.pack.id == pack_.id &&
           state.pack.name == pack_.name;
}

template <typename F>
void PackDocument::Change(F&& change) {
    State before{pack_, current_};
    change();
    // An edit that returns early or sets the value already there leaves no undo step and keeps the
    // redo list. Inside a stroke EndStroke does the recording instead.
    if (inStroke_ || SameAs(before)) return;
    undo_.push_back(std::move(before));
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
    // The redo states followed from the state before this edit, so they no longer apply.
    redo_.clear();
}

// Gives -1 for a hole or a place outside the grid; PlaceOf is the reverse and gives -1 for a slot
// the grid lacks.
int PackDocument::SlotAt(int place) const {
    const board::LevelRecord& r = Level();
    if (place < 0 || place >= r.cols * r.rows || Has(r.holes, place)) return -1;
    return place - HolesBefore(r, place);
}

int PackDocument::PlaceOf(int slot) const {
    const std::vector<int> places = PlacesOfSlots(Level());
    return slot >= 0 && slot < static_cast<int>(places.size()) ? places[static_cast<std::size_t>(slot)] : -1;
}

// Answers with the brush that would paint what stands here. If the lists overlap, the first match
// wins: obstacles, then chains, then boosters. What lies under the cell is not reported; HasUnder
// tells that.
Brush PackDocument::CellAt(int place) const {
    const board::LevelRecord& r = Level();
    const int slot = SlotAt(place);
    if (slot < 0) return place >= 0 && place < r.cols * r.rows ? HoleBrush() : ChainBrush();
    for (const board::ObstacleKind& kind : board::kObstacleKinds) {
        if (!kind.onCell) continue;
        for (std::size_t list = 0; list < kind.Lists(); ++list)
            if (Has(board::LevelSlots(kind, r, list), slot)) return PlaceBrush(kind.code, list);
    }
    for (std::size_t c = 0; c < r.chains.size(); ++c)
        if (Has(r.chains[c], slot)) return ChainBrush(static_cast<int>(c));
    for (std::size_t b = 0; b < r.boosters.size(); ++b)
        if (Has(r.boosters[b], slot)) return BoosterBrush(board::kFirstPlacedBooster + static_cast<int>(b));
    return ChainBrush();
}

// Only the first slot list of the kind is looked at, and kinds that stand on the cell give false.
bool PackDocument::HasUnder(int place, int kind) const {
    const board::ObstacleKind* row = board::FindObstacleKind(kind);
    const int slot = SlotAt(place);
    return row && !row->onCell && slot >= 0 && Has(board::LevelSlots(*row, Level(), 0), slot);
}

bool PackDocument::GrassAt(int place) const {
    return HasUnder(place, board::kKindGrass);
}

void PackDocument::BeginStroke() {
    if (inStroke_) return;
    strokeStart_ = {pack_, current_};
    inStroke_ = true;
}

void PackDocument::EndStroke() {
    if (!inStroke_) return;
    inStroke_ = false;
    if (SameAs(strokeStart_)) return;
    undo_.push_back(std::move(strokeStart_));
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
    redo_.clear();
}

// Every refusal comes before ToPlaces, because a return after it would leave the level's lists
// numbered in places.
void PackDocument::PaintSlot(int place, const Brush& brush) {
    board::LevelRecord& r = Mutable();
    if (place < 0 || place >= r.cols * r.rows) return;
    const board::ObstacleKind* painted = board::FindObstacleKind(brush.kind);
    const bool kindBrush = brush.act == Brush::Act::Place || brush.act == Brush::Act::Clear;
    if (kindBrush && (!painted || brush.list >= painted->Lists())) return;
    // Boosters are numbered from kFirstPlacedBooster in a brush but from 0 in the level's lists;
    // CellAt adds the offset back.
    const int booster = brush.kind - board::kFirstPlacedBooster;
    if (brush.act == Brush::Act::Booster &&
        (booster < 0 || booster >= static_cast<int>(board::kPlacedBoosters)))
        return;
    if (brush.act == Brush::Act::Chain && brush.kind >= static_cast<int>(board::kPlacedChainColours)) return;

    // This must use the old holes. With no holes yet and a chain at slot 10, painting a hole at
    // place 3 keeps the chain at place 10, and ToSlots then writes it as slot 9.
    ToPlaces(r);
    if (brush.act == Brush::Act::Hole) {
        for (std::vector<int>* list : AllSlotLists(r)) Erase(*list, place);
        Insert(r.holes, place);
    } else if (brush.act == Brush::Act::Clear) {
        // Clearing takes away only this one list's entry; a hole stays a hole, while the brushes
        // below fill it.
        Erase(painted->levelSlots(r, brush.list), place);
    } else {
        Erase(r.holes, place);
        // A cell holds one thing; what lies under the cells stays unless a brush of its own kind
        // is used.
        if (brush.act != Brush::Act::Place || painted->onCell)
            for (std::vector<int>* list : OnCellLists(r)) Erase(*list, place);
        if (brush.act == Brush::Act::Place) Insert(painted->levelSlots(r, brush.list), place);
        // A chain brush with a negative kind adds nothing, so it leaves the cell empty after the
        // erasing above.
        if (brush.act == Brush::Act::Chain && brush.kind >= 0)
            Insert(r.chains[static_cast<std::size_t>(brush.kind)], place);
        if (brush.act == Brush::Act::Booster) Insert(r.boosters[static_cast<std::size_t>(booster)], place);
    }
    ToSlots(r);
}

// The number is passed on as a place, holes counted, not as a slot of the level.
void PackDocument::Paint(int slot, const Brush& brush) {
    Change([&] { PaintSlot(slot, brush); });
}

void PackDocument::SetMoves(int moves) {
    Change([&] { Mutable().moves = std::clamp(moves, 1, 99); });
}

void PackDocument::StepMoves(int delta) {
    SetMoves(Level().moves + delta);
}

void PackDocument::SetGrid(int cols, int rows) {
    Change([&] {
        board::LevelRecord& r = Mutable();
        cols = std::clamp(cols, 6, 8);
        rows = std::clamp(rows, 6, 9);
        if (cols == r.cols && rows == r.rows) return;
        ToPlaces(r);
        // Remap needs the old column count, so r.cols is set only after the lists and the holes
        // have been moved.
        for (std::vector<int>* list : AllSlotLists(r)) *list = Remap(*list, r.cols, cols, rows);
        r.holes = Remap(r.holes, r.cols, cols, rows);
        r.cols = cols;
        r.rows = rows;
        ToSlots(r);
    });
}

void PackDocument::ToggleColour(int colour) {
    if (colour < 0 || colour >= 5) return;
    Change([&] {
        std::vector<int>& colours = Mutable().colours;
        if (Has(colours, colour)) {
            Erase(colours, colour);
        } else {
            Insert(colours, colour);
        }
    });
}

void PackDocument::SetColourCount(int count) {
    Change([&] {
        std::vector<int>& colours = Mutable().colours;
        colours.clear();
        for (int c = 0; c < std::clamp(count, 1, 5); ++c) colours.push_back(c);
    });
}

void PackDocument::AddGoal() {
    Change([&] {
        std::vector<board::Goal>& goals = Mutable().goals;
        // With the goals full, or every kind already asked for, nothing changes and Change records
        // no step.
        if (static_cast<int>(goals.size()) >= kMaxGoals) return;
        for (int kind : GoalKinds()) {
            const bool asked =
                std::any_of(goals.begin(), goals.end(), [&](const board::Goal& g) { return g.kind == kind; });
            if (!asked) {
                goals.push_back({kind, 10});
                return;
            }
        }
    });
}

void PackDocument::RemoveGoal(int index) {
    Change([&] {
        std::vector<board::Goal>& goals = Mutable().goals;
        if (index >= 0 && index < static_cast<int>(goals.size())) goals.erase(goals.begin() + index);
    });
}

void PackDocument::StepGoalKind(int index, int delta) {
    Change([&] {
        std::vector<board::Goal>& goals = Mutable().goals;
        if (index < 0 || index >= static_cast<int>(goals.size()) || delta == 0) return;
        const std::vector<int>& kinds = GoalKinds();
        const int n = static_cast<int>(kinds.size());
        int at = static_cast<int>(std::find(kinds.begin(), kinds.end(), goals[index].kind) - kinds.begin());
        // A kind missing from GoalKinds is treated as if it were the first one.
        if (at >= n) at = 0;
        for (int step = 1; step < n; ++step) {
            const int kind =
                kinds[static_cast<std::size_t>(((at + step * (delta > 0 ? 1 : -1)) % n + n) % n)];
            const bool asked =
                std::any_of(goals.begin(), goals.end(), [&](const board::Goal& g) { return g.kind == kind; });
            if (!asked) {
                goals[index].kind = kind;
                return;
            }
        }
    });
}

void PackDocument::StepGoalCount(int index, int delta) {
    Change([&] {
        std::vector<board::Goal>& goals = Mutable().goals;
        if (index < 0 || index >= static_cast<int>(goals.size())) return;
        goals[index].count = std::clamp(goals[index].count + delta, 1, 999);
    });
}

void PackDocument::StepSeed(int delta) {
    Change([&] {
        std::optional<std::uint32_t>& seed = Mutable().seed;
        // A missing seed counts as 0, and the wider type keeps the sum from wrapping. Stepping 5
        // by -10 removes the seed; stepping past the 32-bit maximum stops there.
        const long long next = static_cast<long long>(seed.value_or(0)) + delta;
        if (next <= 0) {
            seed.reset();
        } else {
            seed = static_cast<std::uint32_t>(std::min<long long>(next, 0xffffffffll));
        }
    });
}

void PackDocument::SetName(const std::string& name) {
    Change([&] { pack_.name = name; });
}

void PackDocument::SetId(const std::string& id) {
    Change([&] { pack_.id = id; });
}

// Selecting bypasses Change, so it makes no undo step of its own.
void PackDocument::Select(int index) {
    current_ = std::clamp(index, 0, static_cast<int>(pack_.levels.size()) - 1);
}

void PackDocument::Renumber() {
    for (std::size_t i = 0; i < pack_.levels.size(); ++i) pack_.levels[i].level = static_cast<int>(i) + 1;
}

void PackDocument::AddLevel() {
    Change([&] {
        if (static_cast<int>(pack_.levels.size()) >= board::kPackMaxLevels) return;
        // The 0 is replaced at once by Renumber, which numbers levels from 1 in list order.
        pack_.levels.push_back(NewLevel(0));
        current_ = static_cast<int>(pack_.levels.size()) - 1;
        Renumber();
    });
}

void PackDocument::DuplicateLevel() {
    Change([&] {
        if (static_cast<int>(pack_.levels.size()) >= board::kPackMaxLevels) return;
        const board::LevelRecord copy = Level();
        pack_.levels.insert(pack_.levels.begin() + current_ + 1, copy);
        ++current_;
        Renumber();
    });
}

void PackDocument::MoveLevel(int delta) {
    Change([&] {
        const int to = current_ + delta;
        if (to < 0 || to >= static_cast<int>(pack_.levels.size()) || delta == 0) return;
        board::LevelRecord moved = Level();
        pack_.levels.erase(pack_.levels.begin() + current_);
        // The target is the index after removal, so it works in both directions: moving B by 2 in
        // A B C D leaves A C D, and inserting at 3 gives A C D B.
        pack_.levels.insert(pack_.levels.begin() + to, std::move(moved));
        current_ = to;
        Renumber();
    });
}

void PackDocument::DeleteLevel() {
    Change([&] {
        if (pack_.levels.size() <= 1) return;
        pack_.levels.erase(pack_.levels.begin() + current_);
        // The following level takes the deleted one's index; deleting the last one selects the
        // level before it.
        current_ = std::min(current_, static_cast<int>(pack_.levels.size()) - 1);
        Renumber();
    });
}

void PackDocument::Undo() {
    if (undo_.empty()) return;
    redo_.push_back({pack_, current_});
    pack_ = std::move(undo_.back().pack);
    current_ = undo_.back().current;
    undo_.pop_back();
}

void PackDocument::Redo() {
    if (redo_.empty()) return;
    // No depth check is needed: redo entries come from undo steps taken off, so the two lists
    // together stay within the limit.
    undo_.push_back({pack_, current_});
    pack_ = std::move(redo_.back().pack);
    current_ = redo_.back().current;
    redo_.pop_back();
}

std::vector<PlacedFault> PackDocument::Faults() const {
    std::vector<PlacedFault> faults;
    for (const std::string& line : board::CheckLevelPack(pack_)) faults.push_back(PlaceFault(line));
    return faults;
}

// Faults with level 0 belong to the pack as a whole and are returned for every index. The full
// check runs again on each call.
std::vector<PlacedFault> PackDocument::FaultsOfLevel(int index) const {
    std::vector<PlacedFault> mine;
    const int level = index + 1;
    for (PlacedFault& fault : Faults())
        if (fault.level == 0 || fault.level == level) mine.push_back(std::move(fault));
    return mine;
}

}  // namespace editor
