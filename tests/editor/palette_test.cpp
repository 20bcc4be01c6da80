// The palette is made from the kind table: every obstacle kind can be painted, each brush has a
// picture the game ships and a name of its own, and painting with it lands in the kind's slots.

#include "src/editor/palette.h"

#include "src/board/kind_table.h"
#include "src/board/kinds.h"
#include "src/editor/pack_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

using editor::Brush;
using editor::BrushRow;
using editor::Palette;

// Compares only the brush, so a row's name or picture plays no part. Begin and end come from two
// separate calls, which works only while Palette() hands back the same container each time.
bool InPalette(const Brush& brush) {
    return std::any_of(Palette().begin(), Palette().end(),
                       [&](const BrushRow& r) { return r.brush == brush; });
}

TEST(Palette, EveryKindOfTheTableIsThereWithEachOfItsSlotLists) {
    // The chain of any colour has to be the first row. The colour loop below asks only for
    // numbered colours, so it would not notice this one missing.
    EXPECT_EQ(Palette().front().brush, editor::ChainBrush());
    for (const board::ObstacleKind& kind : board::kObstacleKinds) {
        // A kind needs one brush per slot list: for the box, list 2 is colour 2 and list 5 is any
        // colour.
        for (std::size_t list = 0; list < kind.Lists(); ++list)
            EXPECT_TRUE(InPalette(editor::PlaceBrush(kind.code, list))) << kind.levelField << " " << list;
        // A kind under the cells is taken away by a brush of its own; one on a cell by any other.
        EXPECT_EQ(InPalette(editor::ClearBrush(kind.code)), !kind.onCell) << kind.levelField;
    }
    // And what a level may place of its own: each chain colour, each booster, a hole.
    for (int colour = 0; colour < static_cast<int>(board::kPlacedChainColours); ++colour)
        EXPECT_TRUE(InPalette(editor::ChainBrush(colour))) << colour;
    for (int b = 0; b < static_cast<int>(board::kPlacedBoosters); ++b)
        EXPECT_TRUE(InPalette(editor::BoosterBrush(board::kFirstPlacedBooster + b))) << b;
    EXPECT_TRUE(InPalette(editor::HoleBrush()));
}

TEST(Palette, EachBrushHasItsOwnNameAndAPictureTheGameShips) {
    std::set<std::string> names, shortNames;
    for (const BrushRow& row : Palette()) {
        // insert() gives false in .second when the name is already in the set, so the failure
        // prints the second row that uses it.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE(shortNames.insert(row.shortName).second) << row.shortName;
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(LINKLOOP_BINARY_DIR "/assets") / row.picture))
            << row.name << ": " << row.picture;
    }
    const struct {
        Brush brush;
        const char* name;
        const char* shortName;
    } named[] = {
        {editor::ChainBrush(), "chain, any colour", "chain"},
        {editor::ChainBrush(3), "chain, colour 3", "chain 3"},
        {editor::BoosterBrush(board::kKindRocket), "rocket", "rocket"},
        {editor::PlaceBrush(board::kKindBox, 2), "box, colour 2", "box 2"},
        {editor::PlaceBrush(board::kKindBox, 5), "box, any colour", "any box"},
        {editor::PlaceBrush(board::kKindLetterBox), "letter box", "letter box"},
        {editor::ClearBrush(board::kKindGrass), "no grass", "no grass"},
    };
    for (const auto& n : named) {
        EXPECT_EQ(editor::RowOf(n.brush).name, n.name);
        EXPECT_EQ(editor::RowOf(n.brush).shortName, n.shortName);
    }
}

TEST(Palette, PaintingWithEachBrushPutsTheCellInItsKindsSlots) {
    for (const BrushRow& row : Palette()) {
        // Each brush gets a new pack, so nothing painted by an earlier row can fill or empty the
        // slots checked here.
        board::LevelPack pack;
        pack.id = "p";
        pack.name = "P";
        pack.levels.push_back(editor::NewLevel(1));
        editor::PackDocument doc(pack);
        // Cell 9 first gets a box on it and grass under it. Without them, the checks below that
        // something was removed or kept would prove nothing.
        doc.Paint(9, editor::PlaceBrush(board::kKindBox, 0));
        doc.Paint(9, editor::PlaceBrush(board::kKindGrass));
        doc.Paint(9, row.brush);
        // This is a copy, so it has to be taken after the last Paint.
        board::LevelRecord level = doc.Level();
        // For a chain brush the kind field is compared with colour numbers, so this lookup matters
        // only to Place and Clear, which assert it before using the pointer.
        const board::ObstacleKind* kind = board::FindObstacleKind(row.brush.kind);
        switch (row.brush.act) {
            case Brush::Act::Chain:
                EXPECT_EQ(doc.CellAt(9), row.brush) << row.name;
                EXPECT_TRUE(doc.GrassAt(9)) << "grass stays under a chain";
                // Colour 3 must give {9} in chains[3] and nothing in the others; a chain brush
                // whose kind matches no index must leave every list empty.
                for (std::size_t c = 0; c < board::kPlacedChainColours; ++c)
                    EXPECT_EQ(level.chains[c], static_cast<int>(c) == row.brush.kind ? std::vector<int>{9}
                                                                                     : std::vector<int>{})
                        << row.name;
                break;
            case Brush::Act::Booster:
                EXPECT_EQ(doc.CellAt(9), row.brush) << row.name;
                // The list index is the code's distance from kKindBomb, so booster codes must
                // follow the order of level.boosters.
                EXPECT_EQ(level.boosters[static_cast<std::size_t>(row.brush.kind - board::kKindBomb)],
                          std::vector<int>{9})
                    << row.name;
                EXPECT_TRUE(level.boxes[0].empty()) << row.name;
                break;
            case Brush::Act::Hole:
                EXPECT_EQ(doc.CellAt(9), editor::HoleBrush());
                EXPECT_EQ(level.holes, std::vector<int>{9});
                EXPECT_TRUE(level.boxes[0].empty() && level.grass.empty()) << "a hole holds nothing";
                break;
            case Brush::Act::Place:
                ASSERT_NE(kind, nullptr);
                // Exactly {9}: painting box colour 0 or grass over itself must not enter the cell
                // twice.
                EXPECT_EQ(kind->levelSlots(level, row.brush.list), std::vector<int>{9}) << row.name;
                // A kind under the cell leaves the box on top, so CellAt is compared only for
                // kinds that sit on it.
                if (kind->onCell) {
                    EXPECT_EQ(doc.CellAt(9), row.brush) << row.name;
                }
                break;
            case Brush::Act::Clear:
                ASSERT_NE(kind, nullptr);
                EXPECT_TRUE(kind->levelSlots(level, 0).empty()) << row.name;
                // Clearing takes away only what lies under the cell; the box painted first must
                // stay.
                EXPECT_EQ(doc.CellAt(9), editor::PlaceBrush(board::kKindBox, 0)) << row.name;
                break;
        }
    }
}

TEST(Palette, GoalsMayAskForEveryChainColourAnyCellAndEveryKind) {
    std::set<int> asked(editor::GoalKinds().begin(), editor::GoalKinds().end());
    // The set drops duplicates, so equal sizes mean no goal kind is listed twice.
    EXPECT_EQ(asked.size(), editor::GoalKinds().size());
    for (int colour = 0; colour < board::kChainColourCount; ++colour) EXPECT_TRUE(asked.count(colour));
    EXPECT_TRUE(asked.count(board::kKindAnyCell));
    for (const board::ObstacleKind& kind : board::kObstacleKinds) EXPECT_TRUE(asked.count(kind.code));
}

}  // namespace
