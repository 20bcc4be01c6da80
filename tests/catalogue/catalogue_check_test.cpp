// The catalogue's data file and its rule check: the real file passes, and each kind of fault a
// designer can make in a copy of it is caught with a line naming the level (or block) and the field.

#include "src/board/catalogue_entries.h"
#include "src/board/construction.h"
#include "src/board/level_catalogue.h"
#include "src/board/level_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace board {
namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The path is fixed at build time by LINKLOOP_SOURCE_DIR, so the test needs the source tree
// present when it runs. Binary mode keeps the bytes as they are on disk. A file that cannot be
// opened gives an empty text, not an exception here; the parser then rejects it.
std::string SourceCatalogueText() {
    std::ifstream file(std::string(LINKLOOP_SOURCE_DIR) + "/src/board/levels.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Parsed once, on the first call, and shared by the tests in this program. It is handed out const
// because a change would leak into later tests; a test that breaks something copies the document
// first.
const json& SourceCatalogue() {
    static const json document = json::parse(SourceCatalogueText());
    return document;
}

// Finds an entry by its "level" value, not by its position, and returns a reference into the
// document, so an assignment through it edits the caller's copy. Adding or removing entries in the
// document can leave that reference dangling.
json& Level(json& document, int level) {
    for (json& entry : document) {
        if (entry["level"] == level) return entry;
    }
    // Thrown inside a test, this fails that test with the level number, where a silent fallback
    // would edit the wrong entry or none.
    throw std::runtime_error("no level " + std::to_string(level));
}

// The first level (from `from` on) matching a test, so cases need not hard-code the data's layout.
int FirstLevel(const json& document, int from, const std::function<bool(const json&)>& matches) {
    // Walks in document order and returns the level number, not an index, ready to be passed to
    // Level on the copy. The entries are const here, and reading an absent key with [] on const
    // json is undefined, so a predicate must ask contains() about optional fields.
    for (const json& entry : document) {
        if (entry["level"].get<int>() >= from && matches(entry)) return entry["level"].get<int>();
    }
    throw std::runtime_error("no matching level");
}

bool FiveColours(const json& e) {
    return e["colours"].size() == 5;
}

// The numbering checked here, level i + 1 at index i, is what lets other tests reach a level by
// index, such as [134] for level 135.
TEST(CatalogueFile, TheBuiltInCatalogueHasAll225LevelsAndNoFaults) {
    EXPECT_THAT(BuiltInCatalogueFaults(), IsEmpty());
    ASSERT_EQ(BuiltInCatalogue().size(), 225u);
    for (int i = 0; i < 225; ++i) EXPECT_EQ(BuiltInCatalogue()[static_cast<std::size_t>(i)].level, i + 1);
}

TEST(CatalogueFile, TheBuiltInCatalogueIsTheSourceFile) {
    // Catches a stale or truncated embedding: the game must play what the designers wrote.
    const CatalogueLoad load = ParseCatalogue(SourceCatalogueText());
    EXPECT_THAT(load.faults, IsEmpty());
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(load.levels.size(), BuiltInCatalogue().size());
    for (std::size_t i = 0; i < load.levels.size(); ++i) {
        EXPECT_TRUE(load.levels[i] == BuiltInCatalogue()[i])
            << "level " << load.levels[i].level << " differs";
    }
}

// A round trip: records to text and back must lose nothing. The keys are then looked at in the raw
// JSON, because a reader that fills in defaults could hide a field the dump left out.
TEST(CatalogueFile, DumpReadsBackAsTheSameCatalogue) {
    const std::string dumped = DumpCatalogue(BuiltInCatalogue());
    const CatalogueLoad again = ParseCatalogue(dumped, "dump");
    EXPECT_THAT(again.faults, IsEmpty());
    EXPECT_TRUE(again.levels == BuiltInCatalogue());
    const json first = json::parse(dumped).at(0);
    for (const char* key : {"level", "moves", "cols", "rows", "colours", "goals", "boxes", "eggs", "balloons",
                            "grass", "jugs", "letterBoxes"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    // The dump writes boxes as one list per colour, so the size is six however many of the lists
    // are empty. In the form keyed by colour it would be the number of colours used.
    EXPECT_EQ(first["boxes"].size(), 6u);
}

// The count and the slot list are computed separately, so each catalogue level is used to hold
// them together.
TEST(CatalogueFile, SlotCountsAgreeWithTheBoardsOwnSlots) {
    for (const LevelRecord& record : BuiltInCatalogue()) {
        EXPECT_EQ(static_cast<std::size_t>(SlotCount(record.level, record.cols, record.rows)),
                  BuildSlots(record.level, record.cols, record.rows).size())
            << "level " << record.level;
    }
    // Shaped levels have fewer slots than their grid has places: level 4 has 43 where 7 x 9 is 63,
    // and level 11 has 40 where 8 x 8 is 64. Hence the level number is an argument beside the two
    // sizes.
    EXPECT_EQ(SlotCount(4, 7, 9), 43);
    EXPECT_EQ(SlotCount(11, 8, 8), 40);
}

TEST(CatalogueFile, Level135ListsSixSlotsAsBothColour4AndColour5Boxes) {
    const LevelRecord& level = BuiltInCatalogue()[134];
    std::set<int> four(level.boxes[4].begin(), level.boxes[4].end());
    int both = 0;
    // contains() gives a bool, which adds 1 for each slot of the colour-5 list that is also in the
    // colour-4 list.
    for (int slot : level.boxes[5]) both += four.contains(slot);
    EXPECT_EQ(both, 6);
}

// One row of the fault table: an edit to a full copy of the catalogue and the text it must
// provoke. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct BrokenCopy {
    const char* name;
    std::function<void(json&)> breakIt;
    std::vector<std::string> expected;  // substrings of one fault line
};

class CatalogueCheck : public ::testing::TestWithParam<BrokenCopy> {};

// The control for the table below: if the unedited document already had faults, a broken copy
// could match one of those and prove nothing. It takes the same dump-and-check route as the broken
// copies.
TEST(CatalogueCheckBaseline, AnUnchangedCopyHasNoFaults) {
    EXPECT_THAT(CheckCatalogueText(SourceCatalogue().dump()), IsEmpty());
}

TEST_P(CatalogueCheck, NamesTheLevelAndTheField) {
    // A deep copy, so the edit cannot reach the shared document.
    json copy = SourceCatalogue();
    GetParam().breakIt(copy);
    // The edited document is turned back into text, so the fault passes through the reader as well
    // as the rules, as a designer's file would.
    const std::vector<std::string> faults = CheckCatalogueText(copy.dump(), "copy.json");
    ASSERT_THAT(faults, ::testing::Not(IsEmpty()));
    std::vector<::testing::Matcher<std::string>> parts;
    for (const std::string& part : GetParam().expected) parts.push_back(HasSubstr(part));
    // All parts must occur in one and the same line; spread over several lines they do not count.
    // Further faults are allowed, because one edit can break several rules at once.
    EXPECT_THAT(faults, Contains(::testing::AllOfArray(parts))) << ::testing::PrintToString(faults);
}

// Gives the edits the unchanged catalogue to search, so the level they pick does not depend on
// what has been altered in the copy.
const json& Doc() {
    return SourceCatalogue();
}

// Many rows name real levels and rely on their present contents, so a change to the catalogue's
// data can require a change here even when the rules stay the same.
INSTANTIATE_TEST_SUITE_P(
    BrokenFields, CatalogueCheck,
    ::testing::Values(
        BrokenCopy{"FixedEntryMoves",
                   [](json& d) { Level(d, 19)["moves"] = 22; },
                   {"level 19: moves: 22 differs from the fixed entry's 21"}},
        BrokenCopy{"FixedEntrySlots",
                   [](json& d) {
                       Level(d, 225)["letterBoxes"] = {3, 44};
                   },
                   {"level 225: letterBoxes:", "fixed entry's [3, 45]"}},
        BrokenCopy{"MovesOutOfRange",
                   [](json& d) { Level(d, 57)["moves"] = 60; },
                   {"level 57: moves: 60 is outside 14 to 50"}},
        BrokenCopy{"MovesOutsideTheBlock",
                   [](json& d) { Level(d, 57)["moves"] = 45; },
                   {"level 57: moves: 45 is outside this block's 20 to 40"}},
        BrokenCopy{
            "Columns", [](json& d) { Level(d, 30)["cols"] = 9; }, {"level 30: cols: 9 is not 6, 7 or 8"}},
        BrokenCopy{"GoalKind8",
                   [](json& d) { Level(d, 40)["goals"][0][0] = 8; },
                   {"level 40: goals: goal kind 8 is not one of"}},
        BrokenCopy{"GoalCountTooSmall",
                   [](json& d) { Level(d, 40)["goals"][0][1] = 1; },
                   {"level 40: goals:", "count outside 2 to 100"}},
        BrokenCopy{"GoalCountTooLarge",
                   [](json& d) { Level(d, 40)["goals"][0][1] = 101; },
                   {"level 40: goals:", "count outside 2 to 100"}},
        BrokenCopy{"GoalKindTwice",
                   [](json& d) {
                       json& goals = Level(d, 2)["goals"];
                       goals[1][0] = goals[0][0];
                   },
                   {"level 2: goals: goal kind 4 appears twice"}},
        BrokenCopy{"BoxGoalAboveSupply",
                   [](json& d) { Level(d, 19)["goals"][4][1] = 14; },
                   {"level 19: goals: goal 7:14 asks for more boxes than the 13 on the board"}},
        BrokenCopy{"EggGoalAboveSupply",
                   [](json& d) { Level(d, 20)["goals"][4][1] = 3; },
                   {"level 20: goals: goal 12:3 asks for more eggs than the 2 on the board"}},
        BrokenCopy{"GrassGoalAboveTheCollectibleGrass",
                   [](json& d) {
                       // The goal is found by its kind, so its place in the list does not matter.
                       // With two grass slots under letter boxes and 24 collectible, the board
                       // holds 26: a goal of 25 is below the total and only the collectible count
                       // can catch it.
                       for (json& goal : Level(d, 210)["goals"])  // two of its grass slots hold letter boxes
                           if (goal[0] == 9) goal[1] = 25;
                   },
                   {"level 210: goals: goal 9:25 asks for more grass than the 24 a player can collect"}},
        BrokenCopy{"ColourGoalNotDealt",
                   [](json& d) {
                       // The inner braces start with a number, so the JSON library builds an array
                       // holding one pair, [[3, 10]].
                       Level(d, 1)["goals"] = {{3, 10}};
                   },
                   {"level 1: goals: goal kind 3 asks for a colour the level does not deal"}},
        BrokenCopy{"LetterGoalWithoutLetterBoxes",
                   [](json& d) {
                       // The level is looked up when the test runs, so the expected text cannot
                       // name it and holds only the rule's wording.
                       const int level =
                           FirstLevel(Doc(), 26, [](const json& e) { return !e.contains("letterBoxes"); });
                       Level(d, level)["goals"].push_back({11, 4});
                       Level(d, level)["note"] = std::to_string(level);
                   },
                   {"goals: a letter goal needs a letter box"}},
        BrokenCopy{"SlotOutsideTheGrid",
                   [](json& d) {
                       // An 8 x 6 board has slots 0 to 47, so 48 is the first one outside, while 8
                       // is a valid neighbour in the same list.
                       Level(d, 20)["eggs"] = {8, 48};
                   },
                   {"level 20: eggs: slot 48 is outside the 48 slots of this 8 x 6 board"}},
        BrokenCopy{"SlotOutsideAShape",
                   [](json& d) { Level(d, 11)["grass"] = {45}; },
                   {"level 11: grass: slot 45 is outside the 40 slots"}},
        BrokenCopy{"ObstacleOnAShapedLevel",
                   [](json& d) {
                       Level(d, 13)["jugs"] = {0, 1};
                   },
                   {"level 13: obstacles: a shaped level carries no obstacles"}},
        BrokenCopy{"SlotTwiceInAList",
                   [](json& d) { Level(d, 25)["balloons"][1] = 0; },
                   {"level 25: balloons: slot 0 is listed twice"}},
        BrokenCopy{"SlotInTwoCellLists",
                   [](json& d) { Level(d, 100)["eggs"][0] = 35; },
                   {"level 100: eggs: slot 35 is also in boxes[1]"}},
        BrokenCopy{"Level135LosesADoubleListing",
                   [](json& d) {
                       json& level = Level(d, 135);
                       // Copied out as an int before the other list is edited. Level 135 has six
                       // slots in both lists; taking one of them out of the colour-5 list leaves
                       // the five that the fault reports.
                       const int doubled = level["boxes"]["4"][0];
                       json& five = level["boxes"]["5"];
                       for (std::size_t i = 0; i < five.size(); ++i) {
                           if (five[i] == doubled) five.erase(i);
                       }
                   },
                   {"level 135: boxes[5]: 5 slots are also colour-4 boxes"}},
        BrokenCopy{"BoxColourNotDealt",
                   [](json& d) {
                       // Here the inner pair starts with a string, so the library builds an
                       // object, {"1": [0, 1]}, which is the data file's form keyed by box colour.
                       Level(d, 2)["boxes"] = {{"1", {0, 1}}};
                   },
                   {"level 2: boxes[1]: box colour 1 is not dealt"}},
        BrokenCopy{"TooTallAStackOfFixedCells",
                   [](json& d) {
                       json& level = Level(d, 21);  // 8 x 9, boxes only along the top
                       // On a board 8 wide, multiples of 8 share column 0, so these slots are five
                       // boxes one above another.
                       level["boxes"]["0"] = {0, 8, 16, 24, 32};
                   },
                   {"level 21: boxes: column 0 stacks 5 boxes or letter boxes"}},
        BrokenCopy{"LetterBoxesTooEarly",
                   [](json& d) {
                       Level(d, 10)["letterBoxes"] = {0, 5};
                   },
                   {"level 10: letterBoxes: first appears here; it first appears at level 16"}},
        BrokenCopy{"GrassNeverWhereItShouldFirstAppear",
                   [](json& d) { Level(d, 33).erase("grass"); },
                   {"level 33: grass"}},
        BrokenCopy{"ColourFourBoxesTooEarly",
                   [](json& d) { Level(d, 28)["boxes"]["4"] = {62}; },
                   {"level 28: boxes[4]: first appears here; it first appears at level 34"}},
        BrokenCopy{"GridSizeCounts",
                   [](json& d) {
                       // A level without obstacles is chosen because going from 9 rows to 8 cuts
                       // the slots from 72 to 64, and an obstacle in the lost row would add a
                       // fault of its own. What remains is the grid count, which falls from 74 to
                       // 73.
                       const int level = FirstLevel(Doc(), 27, [](const json& e) {
                           return e["cols"] == 8 && e["rows"] == 9 && !e.contains("boxes") &&
                                  !e.contains("grass") && !e.contains("eggs") && !e.contains("balloons") &&
                                  !e.contains("jugs") && !e.contains("letterBoxes");
                       });
                       Level(d, level)["rows"] = 8;
                   },
                   {"catalogue: grid 8 x 9: 73 levels; the catalogue has 74"}},
        BrokenCopy{"BlockFiveColourCount",
                   [](json& d) {
                       // The conditions keep the edit to the colour count: no boxes means none of
                       // colour 4 is left behind, and a first goal of another kind means the goal
                       // list cannot end up empty once colour 4 goes.
                       const int level = FirstLevel(Doc(), 27, [](const json& e) {
                           return FiveColours(e) && !e.contains("boxes") && e["goals"][0][0] != 4;
                       });
                       json& entry = Level(d, level);
                       entry["colours"] = {0, 1, 2, 3};
                       // Goals for kind 4 are dropped together with the colour, since a goal for a
                       // colour that is not dealt is a fault in itself.
                       json goals = json::array();
                       for (const json& goal : entry["goals"]) {
                           if (goal[0] != 4) goals.push_back(goal);
                       }
                       entry["goals"] = goals;
                   },
                   {"levels 26-50: colours: 24 levels deal all five colours; the block has 25"}},
        BrokenCopy{"BlockObstacleCount",
                   [](json& d) {
                       // Grass on one more level of the last block.
                       const int level =
                           FirstLevel(Doc(), 201, [](const json& e) { return !e.contains("grass"); });
                       // The block has 25 levels and 24 with grass, so the search finds the one
                       // without it and the count rises to 25.
                       Level(d, level)["grass"] = {0};
                   },
                   {"levels 201-225: grass: 25 levels have grass; the block has 24"}},
        BrokenCopy{"BlockMovesRangeNotReached",
                   [](json& d) {
                       // Each level of the block that stands at 50 is lowered, because a single
                       // one left there would still reach the top of the range.
                       for (json& e : d) {
                           if (e["level"] >= 201 && e["moves"] == 50) e["moves"] = 49;
                       }
                   },
                   {"levels 201-225: moves: range", "the block's range is 25 to 50"}},
        BrokenCopy{
            "MissingField", [](json& d) { Level(d, 50).erase("moves"); }, {"level 50: moves: missing"}},
        BrokenCopy{"MistypedField",
                   [](json& d) { Level(d, 50)["moves"] = "30"; },
                   {"level 50: moves: not a whole number"}},
        BrokenCopy{"UnknownField",
                   [](json& d) {
                       json& level = Level(d, 25);
                       // The list is copied to the misspelt key before the right one is erased, so
                       // the entry differs from the original in the key's spelling alone.
                       level["ballons"] = level["balloons"];
                       level.erase("balloons");
                   },
                   {"level 25: ballons: unknown field"}},
        BrokenCopy{"BadBoxColourKey",
                   [](json& d) { Level(d, 19)["boxes"]["6"] = {20}; },
                   {"level 19: boxes: box colour \"6\" is not one of"}},
        BrokenCopy{
            "LevelTwice", [](json& d) { d.push_back(Level(d, 5)); }, {"level 5: level: appears twice"}},
        BrokenCopy{"LevelMissing", [](json& d) { d.erase(d.begin() + 6); }, {"level 7: level: missing"}}),
    [](const ::testing::TestParamInfo<BrokenCopy>& param) { return std::string(param.param.name); });

// Grass is collected where a chain or booster is blasted on it; a letter box never leaves its slot,
// so the grass under it never counts towards a grass goal. A box breaks and the cells refill.
struct GrassGoalCase {
    // One row for the grass rule. The faults are the complete list expected, so an empty list
    // means the entry is accepted.
    const char* name;
    int goal;
    std::vector<int> letterBoxes;
    std::vector<int> boxes;  // colour 0
    std::vector<std::string> faults;
};

class GrassGoalCheck : public ::testing::TestWithParam<GrassGoalCase> {};

// Builds one record in code and validates it alone, without a catalogue. Rules that span levels do
// not come in: letter boxes pass here on level 7, although the catalogue check faults them before
// level 16.
TEST_P(GrassGoalCheck, CountsOnlyTheGrassAPlayerCanCollect) {
    LevelRecord r;
    r.level = 7;
    r.moves = 20;
    r.cols = 6;
    r.rows = 6;
    r.colours = {0, 1, 2, 3};
    r.goals = {{9, GetParam().goal}};
    // The board is 6 wide, so these six slots fill one row, and slots 6 and 11 in the table lie in
    // the next row, off the grass.
    r.grass = {0, 1, 2, 3, 4, 5};
    r.letterBoxes = GetParam().letterBoxes;
    r.boxes[0] = GetParam().boxes;
    // An exact comparison, unlike the search for one matching line in CatalogueCheck: an extra or
    // repeated fault fails the test.
    EXPECT_EQ(ValidateLevelEntry(r), GetParam().faults);
}

// With six grass slots and letter boxes on 0 and 1, four can be collected: a goal of 4 passes and
// 5 is a fault. A goal of 7 exceeds even the six on the board and gives that fault alone, not
// both.
INSTANTIATE_TEST_SUITE_P(
    Entries, GrassGoalCheck,
    ::testing::Values(
        GrassGoalCase{"AllGrassFree", 6, {}, {}, {}},
        GrassGoalCase{"GoalEqualToCollectible", 4, {0, 1}, {}, {}},
        GrassGoalCase{"OneAboveCollectible",
                      5,
                      {0, 1},
                      {},
                      {"level 7: goals: goal 9:5 asks for more grass than the 4 a player can collect; the "
                       "grass under a letter box is never collected"}},
        GrassGoalCase{"LetterBoxesBesideTheGrass", 6, {6, 11}, {}, {}},
        GrassGoalCase{"BoxesOverGrassBreak", 6, {}, {0, 1, 2}, {}},
        GrassGoalCase{"AboveAllTheGrassIsOneFault",
                      7,
                      {0, 1},
                      {},
                      {"level 7: goals: goal 9:7 asks for more grass than the 6 on the board"}}),
    [](const ::testing::TestParamInfo<GrassGoalCase>& param) { return std::string(param.param.name); });

TEST(CatalogueCheckText, ASyntaxFaultNamesTheFileLineAndColumn) {
    // The text is written by hand because a dumped document is always valid. The doubled comma
    // stands on the third line, which is the 3 looked for below; the column after it is not
    // pinned.
    const std::vector<std::string> faults =
        CheckCatalogueText("[\n{\"level\": 1,\n \"moves\": 22,,}\n]", "levels.json");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_THAT(faults[0], HasSubstr("levels.json:3:"));
    EXPECT_THAT(faults[0], HasSubstr("not valid JSON"));
}

TEST(CatalogueCheckText, AnUnreadableLevelIsReportedOnceNotAlsoAsMissing) {
    json copy = SourceCatalogue();
    // The entry still has a readable level number, but no usable record comes of it. The check has
    // to remember the number, or it would report the level as missing too and send the designer
    // after a second fault that does not exist.
    Level(copy, 60)["cols"] = "eight";
    const std::vector<std::string> faults = CheckCatalogueText(copy.dump());
    EXPECT_THAT(faults, Contains(HasSubstr("level 60: cols: not a whole number")));
    EXPECT_THAT(faults, ::testing::Not(Contains(HasSubstr("level 60: level: missing"))));
}

TEST(CatalogueCheckText, BoxesReadAsSixListsToo) {
    // The dump's form (six lists) and the data file's form (by box colour) read the same.
    const std::string byColour =
        R"([{"level": 34, "moves": 22, "cols": 8, "rows": 8, "colours": [0, 1, 2, 3, 4], "goals": [[7, 4]],)"
        R"( "boxes": {"1": [28, 30], "4": [32, 34]}}])";
    // The position in the outer list is the box colour, so the empty lists are needed as
    // placeholders to keep [32, 34] at index 4.
    const std::string sixLists =
        R"([{"level": 34, "moves": 22, "cols": 8, "rows": 8, "colours": [0, 1, 2, 3, 4], "goals": [[7, 4]],)"
        R"( "boxes": [[], [28, 30], [], [], [32, 34], []]}])";
    const CatalogueLoad a = ParseCatalogue(byColour);
    const CatalogueLoad b = ParseCatalogue(sixLists);
    // One level by itself reads without faults, so ParseCatalogue does not ask for the full set of
    // levels as CheckCatalogueText does. Stopping here also protects the levels[0] below.
    ASSERT_THAT(a.faults, IsEmpty());
    ASSERT_THAT(b.faults, IsEmpty());
    EXPECT_TRUE(a.levels == b.levels);
    // Equality alone would also hold if both forms lost their boxes, so the contents are checked
    // once directly.
    EXPECT_EQ(a.levels[0].boxes[4], (std::vector<int>{32, 34}));
}

}  // namespace
}  // namespace board
