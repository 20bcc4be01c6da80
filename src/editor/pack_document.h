#pragma once
// The level pack being edited: every change a designer makes (paint, goals, moves, grid, colours,
// the pack's list of levels), undo and redo, the check's faults placed on the level, field and
// cell they concern, and whether there is anything unsaved. No drawing here: the editor screen
// shows this and turns taps into these calls.

#include "src/board/level_pack.h"
#include "src/editor/palette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// One line of the check, taken apart so it can be shown beside what it concerns.
struct PlacedFault {
    int level = 0;      // 0: the pack's own field
    std::string field;  // "moves", "goals", "boxes[3]", "id", ...
    int slot = -1;      // the cell it names, when it names one
    std::string line;   // the whole line, as the tool prints it
};
PlacedFault PlaceFault(const std::string& line);

// A fresh level: 7 x 8, five colours, 20 moves, one colour goal.
board::LevelRecord NewLevel(int number);

class PackDocument {
  public:
    explicit PackDocument(board::LevelPack pack);

    const board::LevelPack& Pack() const { return pack_; }
    int Current() const { return current_; }  // index into Pack().levels
    const board::LevelRecord& Level() const { return pack_.levels[static_cast<std::size_t>(current_)]; }

    // The current level's grid by place (column + row x columns, bottom row first). A level
    // with holes counts its slots over the other places only.
    int SlotAt(int place) const;  // -1 for a hole or a place off the grid
    int PlaceOf(int slot) const;  // -1 for a slot past the board
    // What a place holds: a hole, an obstacle on a cell, the level's own chain or booster, or
    // (the chain brush of any colour) a chain dealt at random.
    Brush CellAt(int place) const;
    bool HasUnder(int place, int kind) const;  // a kind that lies under the cells (grass) is there
    bool GrassAt(int place) const;

    // A drag paints many cells and undoes as one: Begin, Paint..., End. A Paint outside a stroke is
    // a stroke of its own.
    void BeginStroke();
    void Paint(int place, const Brush& brush);
    void EndStroke();

    void SetMoves(int moves);
    void StepMoves(int delta);
    void SetGrid(int cols, int rows);  // obstacles keep their column and row; those off the grid go
    void ToggleColour(int colour);
    void SetColourCount(int count);  // the first `count` colours, 0 up
    // The level's own board seed, saved with it: up from none (a new board each game) to 1, 2, ...
    void StepSeed(int delta);
    void AddGoal();  // the first kind not yet asked for, count 10; at most five
    void RemoveGoal(int index);
    void StepGoalKind(int index, int delta);  // through GoalKinds(), skipping kinds already asked for
    void StepGoalCount(int index, int delta);
    void SetName(const std::string& name);
    void SetId(const std::string& id);

    void Select(int index);
    void AddLevel();        // after the last, selected
    void DuplicateLevel();  // after the current one, selected
    void MoveLevel(int delta);
    void DeleteLevel();  // never the only one

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // The seed Play and Balance start from: the level's own, or 1.
    std::uint32_t RunSeed() const { return Level().seed.value_or(1); }

    std::vector<PlacedFault> Faults() const;                  // the whole pack's
    std::vector<PlacedFault> FaultsOfLevel(int index) const;  // one level's (and the pack's own)

    bool Unsaved() const {
        return !(pack_.levels == saved_.levels && pack_.id == saved_.id && pack_.name == saved_.name &&
                 pack_.format == saved_.format);
    }
    void MarkSaved() { saved_ = pack_; }

  private:
    struct State {
        board::LevelPack pack;
        int current = 0;
    };
    // Applies a change; it goes on the undo list only when it changed something.
    template <typename F>
    void Change(F&& change);
    board::LevelRecord& Mutable() { return pack_.levels[static_cast<std::size_t>(current_)]; }
    bool SameAs(const State& state) const;
    void PaintSlot(int place, const Brush& brush);
    void Renumber();

    board::LevelPack pack_;
    board::LevelPack saved_;
    int current_ = 0;
    bool inStroke_ = false;
    State strokeStart_;
    std::vector<State> undo_;
    std::vector<State> redo_;
};

}  // namespace editor
