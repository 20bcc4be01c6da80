#include "src/editor/palette.h"

#include "src/board/kinds.h"

namespace editor {

const std::vector<BrushRow>& Palette() {
    static const std::vector<BrushRow> rows = {
        {Brush::Chain, "chain", "chain", -1, -1},
        {Brush::Box0, "box, colour 0", "box 0", board::kKindBox, 0},
        {Brush::Box1, "box, colour 1", "box 1", board::kKindBox, 1},
        {Brush::Box2, "box, colour 2", "box 2", board::kKindBox, 2},
        {Brush::Box3, "box, colour 3", "box 3", board::kKindBox, 3},
        {Brush::Box4, "box, colour 4", "box 4", board::kKindBox, 4},
        {Brush::Box5, "box, any colour", "any box", board::kKindBox, 5},
        {Brush::Egg, "egg", "egg", board::kKindEgg, -1},
        {Brush::Balloon, "balloon", "balloon", board::kKindBalloon, -1},
        {Brush::Jug, "jug", "jug", board::kKindJug, -1},
        {Brush::LetterBox, "letter box", "letters", board::kKindLetterBox, -1},
        {Brush::Grass, "grass", "grass", -1, -1},
        {Brush::NoGrass, "no grass", "no grass", -1, -1},
    };
    return rows;
}

const BrushRow& RowOf(Brush brush) {
    for (const BrushRow& row : Palette())
        if (row.brush == brush) return row;
    return Palette().front();
}

const std::vector<int>& GoalKinds() {
    static const std::vector<int> kinds = {0,
                                           1,
                                           2,
                                           3,
                                           4,
                                           board::kKindAnyCell,
                                           board::kKindBalloon,
                                           board::kKindBox,
                                           board::kKindGrass,
                                           board::kKindJug,
                                           board::kKindLetterBox,
                                           board::kKindEgg};
    return kinds;
}

std::string_view GoalKindName(int kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return "chains of a colour";
        case board::kKindAnyCell:
            return "any cell";
        case board::kKindBalloon:
            return "balloons";
        case board::kKindBox:
            return "boxes";
        case board::kKindGrass:
            return "grass";
        case board::kKindJug:
            return "jugs";
        case board::kKindLetterBox:
            return "letters";
        case board::kKindEgg:
            return "birds";
        default:
            return "unknown";
    }
}

}  // namespace editor
