// The pack being edited: painting, the grid, goals, the list of levels, undo and redo, and the
// check's faults placed where they belong.

#include "src/editor/pack_document.h"

#include "src/board/kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::Brush;
using editor::PackDocument;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Changes a one-level pack through the document's own calls and reads the result back from its
// level, its pack and its faults. The tests lean on what a new level holds: 20 moves, a 7 x 8
// grid, one goal and chains in the cells. Cells count along each row from the top left, so on 7
// columns number 15 is column 1, row 2. Holes split that count in two: places number the whole
// grid, slots skip the holes. Within a test the order of calls matters, as each change builds on
// the last.
Brush Box(std::size_t colour) {
    return editor::PlaceBrush(board::kKindBox, colour);
}
const Brush kChain = editor::ChainBrush();
const Brush kEgg = editor::PlaceBrush(board::kKindEgg);
const Brush kBalloon = editor::PlaceBrush(board::kKindBalloon);
const Brush kJug = editor::PlaceBrush(board::kKindJug);
const Brush kLetterBox = editor::PlaceBrush(board::kKindLetterBox);
const Brush kGrass = editor::PlaceBrush(board::kKindGrass);
const Brush kNoGrass = editor::ClearBrush(board::kKindGrass);

// The numbers expected throughout this file come from NewLevel, so a change to its defaults shows
// up in many of these tests at once.
board::LevelPack OneLevelPack() {
    board::LevelPack pack;
    pack.id = "doc";
    pack.name = "Doc";
    pack.levels.push_back(editor::NewLevel(1));
    return pack;
}

TEST(PackDocument, APaintedCellHoldsOneObstacleAndGrassLiesUnderAnything) {
    PackDocument doc(OneLevelPack());
    struct Step {
        Brush brush;
        Brush holds;
        bool grass;
    };
    // All steps paint the same cell, one after another. Grass laid in the third step stays under
    // the box and the letter box that follow, until the clearing brush takes it away and leaves
    // the letter box.
    const Step steps[] = {
        {Box(3), Box(3), false},        {kEgg, kEgg, false},
        {kGrass, kEgg, true},           {Box(5), Box(5), true},
        {kLetterBox, kLetterBox, true}, {kNoGrass, kLetterBox, false},
        {kChain, kChain, false},
    };
    for (const Step& step : steps) {
        doc.Paint(9, step.brush);
        EXPECT_EQ(doc.CellAt(9), step.holds) << editor::RowOf(step.brush).name;
        EXPECT_EQ(doc.GrassAt(9), step.grass) << editor::RowOf(step.brush).name;
    }
    const board::LevelRecord& r = doc.Level();
    // The last brush was a chain, so every obstacle painted earlier must have left its own list;
    // one left behind would put two things in a cell.
    for (const auto& boxes : r.boxes) EXPECT_THAT(boxes, IsEmpty());
    EXPECT_THAT(r.eggs, IsEmpty());
    EXPECT_THAT(r.letterBoxes, IsEmpty());
}

TEST(PackDocument, ADragUndoesAsOneStepAndRedoComesBackUntilTheNextChange) {
    PackDocument doc(OneLevelPack());
    const board::LevelRecord start = doc.Level();
    doc.BeginStroke();
    // Slot 4 is crossed twice, as a hand does in a drag, and must still be listed once.
    for (int slot : {3, 4, 5, 4}) doc.Paint(slot, kBalloon);
    doc.EndStroke();
    doc.StepMoves(+1);
    EXPECT_THAT(doc.Level().balloons, ElementsAre(3, 4, 5));
    EXPECT_EQ(doc.Level().moves, 21);

    // Takes back only the moves; the three balloons are one step of their own and go with the
    // second undo.
    doc.Undo();
    EXPECT_EQ(doc.Level().moves, 20);
    EXPECT_THAT(doc.Level().balloons, ElementsAre(3, 4, 5));
    doc.Undo();
    EXPECT_EQ(doc.Level(), start);
    EXPECT_FALSE(doc.CanUndo());
    // Unsaved goes by what the pack holds: undone to the start, there is nothing to save, and the
    // redo below makes it unsaved again.
    EXPECT_FALSE(doc.Unsaved());

    doc.Redo();
    EXPECT_THAT(doc.Level().balloons, ElementsAre(3, 4, 5));
    EXPECT_TRUE(doc.Unsaved());
    // Only one of the two undone steps was redone, so the change of moves is still waiting. This
    // new change must drop it.
    doc.Paint(6, kJug);
    EXPECT_FALSE(doc.CanRedo());
}

TEST(PackDocument, AChangeThatChangesNothingIsNoUndoStep) {
    PackDocument doc(OneLevelPack());
    doc.Paint(2, kChain);  // already a chain
    doc.SetGrid(7, 8);     // already 7 x 8
    doc.SetMoves(20);      // already 20
    // A press and release that paints nothing must not leave an empty step to undo.
    doc.BeginStroke();
    doc.EndStroke();
    EXPECT_FALSE(doc.CanUndo());
}

TEST(PackDocument, AResizedGridKeepsObstaclesByColumnAndRow) {
    PackDocument doc(OneLevelPack());
    doc.Paint(6, Box(0));  // column 6, row 0: off a 6-column grid
    doc.Paint(15, kEgg);   // column 1, row 2
    doc.Paint(15, kGrass);
    doc.Paint(55, kJug);  // column 6, row 7
    doc.SetGrid(6, 9);
    const board::LevelRecord& r = doc.Level();
    EXPECT_EQ(r.cols, 6);
    EXPECT_EQ(r.rows, 9);
    EXPECT_THAT(r.boxes[0], IsEmpty());
    // Column 1, row 2 is 2 x 7 + 1 = 15 on the old grid and 2 x 6 + 1 = 13 on the new one.
    EXPECT_THAT(r.eggs, ElementsAre(13));
    EXPECT_THAT(r.grass, ElementsAre(13));
    EXPECT_THAT(r.jugs, IsEmpty());
    // Asks for 9 x 12 and gets 8 x 9, so the egg moves to 2 x 8 + 1 = 17.
    doc.SetGrid(9, 12);  // clamped to the largest grid
    EXPECT_EQ(doc.Level().cols, 8);
    EXPECT_EQ(doc.Level().rows, 9);
    EXPECT_THAT(doc.Level().eggs, ElementsAre(17));
}

TEST(PackDocument, GoalsStayOnePerKindAndAtMostFive) {
    PackDocument doc(OneLevelPack());  // one goal: colour 0
    // One goal and seven more would be eight; the calls past the fifth goal do nothing. The new
    // goals take kinds not yet in use, so the second is kind 1.
    for (int i = 0; i < 7; ++i) doc.AddGoal();
    ASSERT_EQ(doc.Level().goals.size(), 5u);
    EXPECT_EQ(doc.Level().goals[1].kind, 1);
    doc.StepGoalKind(0, -1);  // back from colour 0 past the kinds in use to birds
    EXPECT_EQ(doc.Level().goals[0].kind, 12);
    doc.StepGoalKind(0, +1);  // forward: 0 is free again
    EXPECT_EQ(doc.Level().goals[0].kind, 0);
    // A step far below zero stops at 1, so a goal never asks for none or fewer.
    doc.StepGoalCount(1, -20);
    EXPECT_EQ(doc.Level().goals[1].count, 1);  // the check says what is wrong with it
    doc.RemoveGoal(1);
    EXPECT_EQ(doc.Level().goals.size(), 4u);
}

TEST(PackDocument, TheListOfLevelsStaysNumberedOneToN) {
    PackDocument doc(OneLevelPack());
    doc.StepMoves(5);  // level 1 has 25 moves
    doc.AddLevel();    // level 2, fresh
    // The copy is made of the selected level and then becomes the selected one, so the next
    // StepMoves changes the copy and leaves level 1 at 25.
    doc.Select(0);
    doc.DuplicateLevel();  // a copy of level 1 as level 2
    EXPECT_EQ(doc.Current(), 1);
    doc.StepMoves(5);  // the copy: 30
    // Before this the moves run 25, 30, 20. The copy trades places with the level after it, giving
    // 25, 20, 30, and the selection goes with it to index 2.
    doc.MoveLevel(+1);
    std::vector<int> moves, numbers;
    for (const board::LevelRecord& r : doc.Pack().levels) {
        moves.push_back(r.moves);
        numbers.push_back(r.level);
    }
    EXPECT_THAT(moves, ElementsAre(25, 20, 30));
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
    EXPECT_EQ(doc.Current(), 2);
    doc.Select(0);
    // Removes 25 and then 20. The third call is refused, leaving the level with 30 moves,
    // renumbered from 3 to 1.
    doc.DeleteLevel();
    doc.DeleteLevel();
    doc.DeleteLevel();  // the last one stays
    ASSERT_EQ(doc.Pack().levels.size(), 1u);
    EXPECT_EQ(doc.Level().moves, 30);
    EXPECT_EQ(doc.Level().level, 1);
    EXPECT_THAT(doc.Faults(), IsEmpty());
    // Brings back the second deletion. Had the refused one been recorded as a step, this undo
    // would still show one level.
    doc.Undo();
    EXPECT_EQ(doc.Pack().levels.size(), 2u);
}

TEST(PackDocument, FaultsArePlacedOnTheirLevelFieldAndCell) {
    struct Case {
        std::string line;
        int level;
        std::string field;
        int slot;
    };
    // A level of 0 means the fault is the whole pack's, and a slot of -1 means no cell is named.
    // Numbers that are not slots, such as colour 4 or goal 6:5, must not be taken for one.
    const Case cases[] = {
        {"level 3: jugs: slot 56 is outside the 56 slots of this 7 x 8 board", 3, "jugs", 56},
        {"level 1: eggs: slot 5 is also in boxes[0]", 1, "eggs", 5},
        {"level 2: boxes[4]: box colour 4 is not dealt", 2, "boxes[4]", -1},
        {"level 12: goals: goal 6:5 asks for more balloons than the 2 on the board", 12, "goals", -1},
        {"pack: id: \"a b\" is not 1 to 40 letters, digits, '-' or '_'", 0, "id", -1},
        {"spring.json: format: 2: this game reads pack formats 1 to 1", 0, "format", -1},
    };
    for (const Case& c : cases) {
        const editor::PlacedFault fault = editor::PlaceFault(c.line);
        EXPECT_EQ(fault.level, c.level) << c.line;
        EXPECT_EQ(fault.field, c.field) << c.line;
        EXPECT_EQ(fault.slot, c.slot) << c.line;
        EXPECT_EQ(fault.line, c.line);
    }
}

TEST(PackDocument, TheLiveCheckFollowsEveryChange) {
    PackDocument doc(OneLevelPack());
    EXPECT_THAT(doc.Faults(), IsEmpty());
    doc.AddGoal();
    doc.StepGoalKind(1, +100);  // some kind; walk to balloons
    while (doc.Level().goals[1].kind != 6) doc.StepGoalKind(1, +1);
    doc.Paint(10, kBalloon);
    // Takes the level's index from 0, while the fault's own text counts levels from 1.
    std::vector<editor::PlacedFault> faults = doc.FaultsOfLevel(0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].field, "goals");
    EXPECT_EQ(faults[0].line, "level 1: goals: goal 6:10 asks for more balloons than the 1 on the board");
    // The goal asked for 10, so 8 fewer leaves 2, which the balloon painted next makes up.
    doc.StepGoalCount(1, -8);  // 2 balloons asked, 1 on the board
    doc.Paint(11, kBalloon);
    EXPECT_THAT(doc.Faults(), IsEmpty());
    doc.ToggleColour(0);  // colour 0 no longer dealt, yet level 1 asks for it
    faults = doc.FaultsOfLevel(0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, "level 1: goals: goal kind 0 asks for a colour the level does not deal");
}

TEST(PackDocument, TheLiveCheckCountsOnlyTheGrassAPlayerCanCollect) {
    PackDocument doc(OneLevelPack());
    doc.AddGoal();
    while (doc.Level().goals[1].kind != 9) doc.StepGoalKind(1, +1);  // 10 grass
    // Ten patches for a goal of ten: exactly enough, so losing a single one must raise the fault.
    for (int slot = 0; slot < 10; ++slot) doc.Paint(slot, kGrass);
    EXPECT_THAT(doc.Faults(), IsEmpty());
    doc.Paint(3, kLetterBox);  // on the grass: that patch can never be collected
    const std::vector<editor::PlacedFault> faults = doc.FaultsOfLevel(0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].field, "goals");
    EXPECT_EQ(
        faults[0].line,
        "level 1: goals: goal 9:10 asks for more grass than the 9 a player can collect; the grass under "
        "a letter box is never collected");
    // Asking for 9 matches the nine patches still open to the player, and the fault goes without
    // touching the letter box.
    doc.StepGoalCount(1, -1);
    EXPECT_THAT(doc.Faults(), IsEmpty());
}

}  // namespace

namespace {

TEST(PackDocument, AHoleLeavesEveryOtherCellWhereItStandsAndTheSlotsCountOn) {
    PackDocument doc(OneLevelPack());  // 7 x 8
    doc.Paint(9, kBalloon);
    doc.Paint(9, kGrass);
    doc.Paint(20, Box(2));
    doc.Paint(3, editor::HoleBrush());
    doc.Paint(9, editor::HoleBrush());  // takes the balloon and the grass with it
    const board::LevelRecord& r = doc.Level();
    // Holes are listed by place, while boxes, balloons and the other obstacles are listed by slot.
    EXPECT_THAT(r.holes, ElementsAre(3, 9));
    EXPECT_THAT(r.boxes[2], ElementsAre(18));  // place 20, two holes before it
    EXPECT_THAT(r.balloons, IsEmpty());
    EXPECT_THAT(r.grass, IsEmpty());
    EXPECT_EQ(doc.CellAt(20), Box(2));
    EXPECT_EQ(doc.CellAt(9), editor::HoleBrush());
    // SlotAt and PlaceOf undo each other: place 20 has holes 3 and 9 before it, so it is slot 18,
    // and slot 18 leads back to place 20.
    EXPECT_EQ(doc.SlotAt(20), 18);
    EXPECT_EQ(doc.PlaceOf(18), 20);
    EXPECT_THAT(board::CheckLevelPack(doc.Pack()), IsEmpty());

    // Filled again, the place is a cell of its own and the box is still at place 20.
    doc.Paint(3, editor::ChainBrush(1));
    EXPECT_THAT(doc.Level().holes, ElementsAre(9));
    EXPECT_THAT(doc.Level().chains[1], ElementsAre(3));
    // With one hole left before it, the box is now slot 20 - 1 = 19, though it has not moved on
    // the grid.
    EXPECT_THAT(doc.Level().boxes[2], ElementsAre(19));
    EXPECT_EQ(doc.CellAt(20), Box(2));

    // A narrower grid keeps holes and cells by column and row.
    doc.SetGrid(6, 8);  // place 9 (column 2, row 1) is place 8; place 20 (column 6) goes
    // Place 9 is 1 x 7 + 2, so on 6 columns it becomes 1 x 6 + 2 = 8.
    EXPECT_THAT(doc.Level().holes, ElementsAre(8));
    EXPECT_THAT(doc.Level().boxes[2], IsEmpty());
    EXPECT_THAT(doc.Level().chains[1], ElementsAre(3));
    // The first undo brings back the wider grid, the second the hole that was filled at place 3.
    doc.Undo();
    doc.Undo();
    EXPECT_THAT(doc.Level().holes, ElementsAre(3, 9));
}

TEST(PackDocument, TheLevelsOwnSeedStepsFromNoneAndIsSavedWithIt) {
    PackDocument doc(OneLevelPack());
    EXPECT_FALSE(doc.Level().seed);
    // A level without a seed of its own still runs with a fixed one, 1.
    EXPECT_EQ(doc.RunSeed(), 1u);
    doc.StepSeed(+1);
    doc.StepSeed(+1);
    EXPECT_EQ(doc.Level().seed, 2u);
    EXPECT_EQ(doc.RunSeed(), 2u);
    EXPECT_TRUE(doc.Unsaved());
    // Steps down from 2 to 1 and then to no seed, not to a seed of 0.
    doc.StepSeed(-1);
    doc.StepSeed(-1);
    EXPECT_FALSE(doc.Level().seed);
    // The seed is back where it began, but each step was a change and can still be undone.
    EXPECT_TRUE(doc.CanUndo());
}

}  // namespace
