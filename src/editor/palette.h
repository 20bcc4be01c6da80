#pragma once
// What the editor paints on a cell. The brushes are made from the obstacle kind table
// (src/board/kind_table.h), the level format's own chains and boosters (level_record.h) and the
// view's looks (src/play/effect_names.h): a chain of any colour or of each colour, one brush per
// slot list of each kind that lies on a cell (a box per colour), for a kind that lies under the
// cells (grass) one to lay it and one to take it away, each booster, and a hole. A kind added to
// the table is in the palette.

#include <cstddef>
#include <string>
#include <vector>

namespace editor {

struct Brush {
    enum class Act {
        Chain,    // no obstacle: the cell is dealt a chain, of colour `kind` (-1: any colour)
        Place,    // `kind` from slot list `list`
        Clear,    // takes a kind that lies under the cells away
        Booster,  // the booster of kind code `kind`
        Hole,     // the place is left out of the board
    };
    Act act = Act::Chain;
    int kind = -1;         // the chain's colour; the obstacle's or booster's kind code
    std::size_t list = 0;  // the kind's slot list: the box colour for boxes, else 0

    bool operator==(const Brush&) const = default;
};

inline Brush ChainBrush(int colour = -1) {
    return {Brush::Act::Chain, colour, 0};
}
inline Brush BoosterBrush(int kind) {
    return {Brush::Act::Booster, kind, 0};
}
inline Brush HoleBrush() {
    return {Brush::Act::Hole, -1, 0};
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

// Every brush, in palette order: the chains, the kinds in the table's order, the boosters, the hole.
const std::vector<BrushRow>& Palette();
// The row of `brush`; the chain's for a brush not in the palette.
const BrushRow& RowOf(const Brush& brush);

// The kinds a goal may ask for, in the order the goal stepper walks through them: the chain
// colours, any cell, then the obstacle kinds by code.
const std::vector<int>& GoalKinds();

}  // namespace editor
