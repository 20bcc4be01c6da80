#pragma once
// What the editor paints on a cell. The brushes are made from the obstacle kind table
// (src/board/kind_table.h) and the view's looks (src/play/effect_names.h): one brush per slot list
// of each kind that lies on a cell (a box per colour), and for a kind that lies under the cells
// (grass) one to lay it and one to take it away. A kind added to the table is in the palette.

#include <cstddef>
#include <string>
#include <vector>

namespace editor {

struct Brush {
    enum class Act {
        Chain,  // no obstacle: the cell is dealt a chain
        Place,  // `kind` from slot list `list`
        Clear,  // takes a kind that lies under the cells away
    };
    Act act = Act::Chain;
    int kind = -1;         // the obstacle's kind code, for Place and Clear
    std::size_t list = 0;  // the kind's slot list: the box colour for boxes, else 0

    bool operator==(const Brush&) const = default;
};

inline Brush ChainBrush() {
    return {};
}
inline Brush PlaceBrush(int kind, std::size_t list = 0) {
    return {Brush::Act::Place, kind, list};
}
inline Brush ClearBrush(int kind) {
    return {Brush::Act::Clear, kind, 0};
}

struct BrushRow {
    Brush brush;
    std::string name;       // for the designer ("box, colour 3")
    std::string shortName;  // under its picture in the palette ("box 3")
    std::string picture;    // the cell's own picture
};

// Every brush, in palette order: the chain, then the kinds in the table's order.
const std::vector<BrushRow>& Palette();
// The row of `brush`; the chain's for a brush not in the palette.
const BrushRow& RowOf(const Brush& brush);

// The kinds a goal may ask for, in the order the goal stepper walks through them: the chain
// colours, any cell, then the obstacle kinds by code.
const std::vector<int>& GoalKinds();

}  // namespace editor
