/*
 * Builds the editor's two fixed lists, the brushes a designer can paint with and the kinds a goal
 * can ask for, from the obstacle table and the chain and booster constants. Each list is made on
 * first use and then shared by reference, unchanged, for the rest of the run. RowOf searches the
 * brush list to find the name and picture that go with a brush.
 */
#include "src/editor/palette.h"

#include "src/board/kind_table.h"
#include "src/board/kinds.h"
#include "src/play/effect_names.h"

#include <algorithm>

namespace editor {
namespace {

// The picture a cell of the kind shows when built from slot list `list`; a kind the view draws
// under the cells (no look of its own) shows its goal icon.
std::string KindPicture(const board::ObstacleKind& kind, std::size_t list) {
    const play::KindLook* look = play::FindKindLook(kind.code);
    if (!look) return "PA_Goal" + std::to_string(kind.code) + ".png";
    // Without a state the look's picture is used as the whole file name; with one it is a stem, so
    // a start state digit of 2 adds "2.png".
    if (!look->withState) return look->picture;
    return look->picture + std::string(1, kind.StateDigit(kind.StartState(list))) + ".png";
}

std::vector<BrushRow> MakePalette() {
    std::vector<BrushRow> rows;
    // Must stay the first row, because RowOf falls back to the front of the list.
    rows.push_back({ChainBrush(), "chain, any colour", "chain", play::ChainPicture(0)});
    for (int colour = 0; colour < static_cast<int>(board::kPlacedChainColours); ++colour) {
        const std::string c = std::to_string(colour);
        rows.push_back({ChainBrush(colour), "chain, colour " + c, "chain " + c, play::ChainPicture(colour)});
    }
    for (const board::ObstacleKind& kind : board::kObstacleKinds) {
        const std::string one = kind.name;
        for (std::size_t list = 0; list < kind.Lists(); ++list) {
            BrushRow row{PlaceBrush(kind.code, list), one, one, KindPicture(kind, list)};
            // The slot list index doubles as the colour: list 3 of a kind named "box" becomes
            // "box, colour 3" and "box 3", as long as 3 is below the chain colour count.
            if (kind.state == board::KindState::BoxColour) {
                // Colours past the chains' break under any colour.
                const bool any = list >= static_cast<std::size_t>(board::kChainColourCount);
                row.name = one + (any ? ", any colour" : ", colour " + std::to_string(list));
                row.shortName = any ? "any " + one : one + " " + std::to_string(list);
            }
            rows.push_back(std::move(row));
        }
        if (!kind.onCell)
            rows.push_back({ClearBrush(kind.code), "no " + one, "no " + one, KindPicture(kind, 0)});
    }
    for (std::size_t b = 0; b < board::kPlacedBoosters; ++b) {
        const int code = board::kFirstPlacedBooster + static_cast<int>(b);
        const std::string name = board::kPlacedBoosterKeys[b];
        rows.push_back({BoosterBrush(code), name, name, play::BoosterPicture(code)});
    }
    rows.push_back({HoleBrush(), "hole", "hole", "PA_Box.png"});  // an empty place, drawn dark
    return rows;
}

}  // namespace

const std::vector<BrushRow>& Palette() {
    static const std::vector<BrushRow> rows = MakePalette();
    return rows;
}

const BrushRow& RowOf(const Brush& brush) {
    for (const BrushRow& row : Palette())
        if (row.brush == brush) return row;
    return Palette().front();
}

const std::vector<int>& GoalKinds() {
    static const std::vector<int> kinds = [] {
        std::vector<int> obstacles;
        for (const board::ObstacleKind& kind : board::kObstacleKinds) obstacles.push_back(kind.code);
        // The palette keeps the table's order, but goals go by code, so a separate list of codes
        // is sorted here.
        std::sort(obstacles.begin(), obstacles.end());
        std::vector<int> all;
        for (int colour = 0; colour < board::kChainColourCount; ++colour) all.push_back(colour);
        all.push_back(board::kKindAnyCell);
        all.insert(all.end(), obstacles.begin(), obstacles.end());
        return all;
    }();
    return kinds;
}

}  // namespace editor
