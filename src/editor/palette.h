#pragma once
// What the editor paints on a cell, one row per brush. The obstacle rows follow the kind codes of
// src/board/kinds.h and the slot lists a level entry has; a kind added there gets a row here.

#include <string_view>
#include <vector>

namespace editor {

enum class Brush {
    Chain,  // no obstacle: the cell is dealt a chain
    Box0,
    Box1,
    Box2,
    Box3,
    Box4,
    Box5,  // breaks under any colour
    Egg,
    Balloon,
    Jug,
    LetterBox,
    Grass,    // lays grass under the cell, whatever it holds
    NoGrass,  // takes the grass away
};

struct BrushRow {
    Brush brush;
    std::string_view name;       // for the designer
    std::string_view shortName;  // under its picture in the palette
    int kind;                    // the cell's kind code; -1 for the chain and the grass brushes
    int boxColour;               // 0..5 for boxes, else -1
};

// Every brush, in palette order.
const std::vector<BrushRow>& Palette();
const BrushRow& RowOf(Brush brush);

// The kinds a goal may ask for, in the order the goal stepper walks through them.
const std::vector<int>& GoalKinds();
std::string_view GoalKindName(int kind);

}  // namespace editor
