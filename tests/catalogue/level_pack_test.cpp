// Level packs: read with the catalogue's own entry reader and one-entry rules, every fault naming
// the level (or the pack's field) and the field, and never a level number taken for a shaped
// catalogue level.

#include "src/board/level_pack.h"
#include "src/board/construction.h"
#include "src/board/level_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One clean level per line; a case below breaks one thing.
constexpr char kLevel1[] =
    R"({"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10], [6, 3]], "balloons": [10, 11, 12]})";
// Goal 12:2 asks for exactly the two eggs at slots 20 and 21. Asking for 3 with two eggs is a
// fault, as a case below shows, so changing one side means changing the other.
constexpr char kLevel2[] =
    R"({"level": 2, "moves": 25, "cols": 8, "rows": 9, "colours": [0, 1, 2, 3, 4], "goals": [[7, 4], [12, 2]], "boxes": {"5": [0, 1, 2, 3]}, "eggs": [20, 21]})";

// A level 1 whose closing brace the case gives, with what it adds.
constexpr char kOwnPlaces[] =
    R"({"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]])";

// "0, 1, ..., n - 1"
std::string Places(int n) {
    std::string text;
    // The separator goes before every number but the first, so the text has no trailing comma,
    // which JSON would reject. n = 0 gives empty text.
    for (int i = 0; i < n; ++i) text += (i ? ", " : "") + std::to_string(i);
    return text;
}

// Both parts are pasted in as they are, with no escaping or checking, so a case can put any fault
// into the head or the levels. The levels begin on a line of their own.
std::string Pack(const std::string& head, const std::string& levels) {
    return "{" + head + ", \"levels\": [\n" + levels + "\n]}";
}

// Only the fields, without braces or a trailing comma, so that a case can append another field to
// it or close the object itself.
std::string GoodHead() {
    return R"("format": 1, "id": "meadow", "name": "Meadow")";
}

TEST(LevelPack, ReadsAGoodPackWithEveryLevelAsTheCatalogueWouldReadIt) {
    const board::PackLoad load =
        board::ReadLevelPack(Pack(GoodHead(), std::string(kLevel1) + ",\n" + kLevel2), "meadow.json");
    // Stops here on any fault, since the checks below index into levels.
    ASSERT_TRUE(load.Ok()) << ::testing::PrintToString(load.faults);
    EXPECT_EQ(load.pack.id, "meadow");
    EXPECT_EQ(load.pack.name, "Meadow");
    ASSERT_EQ(load.pack.levels.size(), 2u);
    // The same entry as a one-level catalogue file reads to the same record.
    const board::CatalogueLoad catalogue = board::ParseCatalogue(std::string("[") + kLevel2 + "]");
    ASSERT_EQ(catalogue.levels.size(), 1u);
    // Whole records are compared, so a field that one reader fills and the other drops would show
    // here.
    EXPECT_EQ(load.pack.levels[1], catalogue.levels[0]);
}

// One row of the table: a pack text with one thing wrong and the message that must name it. what
// also becomes the test's name, so it has to stay unique once its punctuation has been replaced.
struct BrokenPack {
    const char* what;
    std::string text;
    const char* fault;  // one line the reader must give, whole
};

class BrokenPacks : public ::testing::TestWithParam<BrokenPack> {};

TEST_P(BrokenPacks, NameTheLevelAndTheField) {
    const BrokenPack& c = GetParam();
    const board::PackLoad load = board::ReadLevelPack(c.text, "p.json");
    EXPECT_FALSE(load.Ok());
    // The expected line must match one fault completely, but others may stand beside it, because
    // one mistake can upset more than one rule.
    EXPECT_THAT(load.faults, ::testing::Contains(std::string(c.fault)))
        << ::testing::PrintToString(load.faults);
}

// Faults in the pack's own fields start with the file name, faults inside a level with the level's
// number. The numbers sit right at the limits. A 7 x 8 grid has places 0 to 55, so 56 is the first
// one outside. 29 holes leave 27 places, one fewer than half of 56. Two holes leave 54 slots, 0 to
// 53, so slot 54 fails although the grid has a place 54. The largest seed is 4294967295, and one
// more is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPacks,
    ::testing::Values(
        BrokenPack{"a list, not a pack", "[]",
                   R"(p.json: a level pack is an object with "format", "id", "name" and "levels")"},
        BrokenPack{"newer format", Pack(R"("format": 2, "id": "a", "name": "A")", kLevel1),
                   "p.json: format: 2: this game reads pack formats 1 to 1"},
        BrokenPack{"format as text", Pack(R"("format": "1", "id": "a", "name": "A")", kLevel1),
                   R"(p.json: format: not a whole number: "1")"},
        BrokenPack{"no id", Pack(R"("format": 1, "name": "A")", kLevel1), "p.json: id: missing"},
        BrokenPack{"id with a slash", Pack(R"("format": 1, "id": "../a", "name": "A")", kLevel1),
                   R"(p.json: id: "../a" is not 1 to 40 letters, digits, '-' or '_')"},
        BrokenPack{"empty name", Pack(R"("format": 1, "id": "a", "name": "")", kLevel1),
                   "p.json: name: a pack's name has 1 to 60 characters"},
        BrokenPack{"unknown pack field", Pack(GoodHead() + R"(, "autor": "me")", kLevel1),
                   "p.json: autor: unknown field"},
        BrokenPack{"no levels", "{" + GoodHead() + R"(, "levels": []})",
                   "p.json: levels: the pack has no level"},
        BrokenPack{"levels not a list", "{" + GoodHead() + R"(, "levels": {}})",
                   "p.json: levels: not a list of level objects"},
        BrokenPack{"numbered out of order", Pack(GoodHead(), kLevel2),
                   "level 2: level: entry 1 of the pack must be level 1 (a pack's levels are numbered 1 to N "
                   "in file order)"},
        BrokenPack{"an entry that is no level", Pack(GoodHead(), std::string(kLevel1) + R"(, "oops")"),
                   R"(p.json: entry 2: not a level object with a whole-number "level")"},
        BrokenPack{
            "a misspelt level field",
            Pack(
                GoodHead(),
                R"({"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[6, 2]], "ballons": [1, 2]})"),
            "level 1: ballons: unknown field"},
        BrokenPack{
            "moves out of range",
            Pack(
                GoodHead(),
                R"({"level": 1, "moves": 60, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]]})"),
            "level 1: moves: 60 is outside 14 to 50"},
        BrokenPack{
            "a slot off the board",
            Pack(
                GoodHead(),
                R"({"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]], "jugs": [56]})"),
            "level 1: jugs: slot 56 is outside the 56 slots of this 7 x 8 board"},
        BrokenPack{
            "a goal the board cannot meet",
            Pack(
                GoodHead(),
                std::string(kLevel1) + ",\n" +
                    R"({"level": 2, "moves": 20, "cols": 6, "rows": 6, "colours": [0, 1, 2, 3], "goals": [[12, 3]], "eggs": [4, 5]})"),
            "level 2: goals: goal 12:3 asks for more eggs than the 2 on the board"},
        BrokenPack{
            "a box colour not dealt",
            Pack(
                GoodHead(),
                R"({"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[7, 2]], "boxes": {"4": [0, 1]}})"),
            "level 1: boxes[4]: box colour 4 is not dealt"},
        // A level's own holes, chains, boosters and seed.
        BrokenPack{"a hole off the grid", Pack(GoodHead(), kOwnPlaces + std::string(R"(, "holes": [56]})")),
                   "level 1: holes: place 56 is outside the 56 places of this 7 x 8 grid"},
        BrokenPack{"too many holes",
                   Pack(GoodHead(), kOwnPlaces + std::string(R"(, "holes": [)") + Places(29) + "]}"),
                   "level 1: holes: 29 holes leave 27 of the 56 places; a board keeps at least half"},
        BrokenPack{"a slot past the places the holes leave",
                   Pack(GoodHead(), kOwnPlaces + std::string(R"(, "holes": [0, 1], "jugs": [54]})")),
                   "level 1: jugs: slot 54 is outside the 54 slots of this 7 x 8 board"},
        BrokenPack{"a chain colour not dealt",
                   Pack(GoodHead(), kOwnPlaces + std::string(R"(, "chains": {"4": [3]}})")),
                   "level 1: chains[4]: chain colour 4 is not dealt"},
        BrokenPack{"a chain colour that is none",
                   Pack(GoodHead(), kOwnPlaces + std::string(R"(, "chains": {"5": [3]}})")),
                   R"(level 1: chains: "5" is not one of "0", "1", "2", "3", "4")"},
        BrokenPack{"a booster on an obstacle",
                   Pack(GoodHead(),
                        kOwnPlaces + std::string(R"(, "boosters": {"rocket": [10]}, "balloons": [10]})")),
                   "level 1: balloons: slot 10 is also in boosters[rocket]"},
        BrokenPack{"an unknown booster",
                   Pack(GoodHead(), kOwnPlaces + std::string(R"(, "boosters": {"bombs": [1]}})")),
                   R"(level 1: boosters: "bombs" is not one of "bomb", "rocket", "fan")"},
        BrokenPack{"a negative seed", Pack(GoodHead(), kOwnPlaces + std::string(R"(, "seed": -1})")),
                   "level 1: seed: not a whole number from 0 to 4294967295: -1"},
        BrokenPack{"a seed too large", Pack(GoodHead(), kOwnPlaces + std::string(R"(, "seed": 4294967296})")),
                   "level 1: seed: not a whole number from 0 to 4294967295: 4294967296"}),
    [](const ::testing::TestParamInfo<BrokenPack>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "a
        // list, not a pack" becomes "a_list__not_a_pack". Two rows that end up with the same name
        // would be rejected.
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(LevelPack, SyntaxFaultsStopBeforeAnyField) {
    // The second comma of the second line is its 11th character, which is where the reported 2:11
    // comes from. There must be exactly one fault: with the text unreadable, no missing name or
    // levels may be reported on top.
    const board::PackLoad load = board::ReadLevelPack("{\"format\": 1,\n\"id\": \"a\",,}", "p.json");
    EXPECT_FALSE(load.readable);
    ASSERT_EQ(load.faults.size(), 1u);
    EXPECT_THAT(load.faults[0], HasSubstr("p.json:2:11: not valid JSON"));
}

TEST(LevelPack, AnEntryLeftOutForAReadingFaultShiftsNoNumbering) {
    // Level 1 cannot be read (moves as text); level 2 is still level 2 at place 2.
    const std::string broken =
        R"({"level": 1, "moves": "20", "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10]]})";
    const board::PackLoad load = board::ReadLevelPack(Pack(GoodHead(), broken + ",\n" + kLevel2), "p.json");
    // ElementsAre allows no second fault. If the unreadable entry were dropped before places are
    // counted, level 2 would be at place 1 and a numbering fault would join this one.
    EXPECT_THAT(load.faults, ElementsAre(R"(level 1: moves: not a whole number: "20")"));
}

TEST(LevelPack, ALevelNumberNamesNoCatalogueShape) {
    // Level 4 of the catalogue is a shaped 7 x 9 board without obstacles; level 4 of a pack may be an
    // 8 x 9 board with balloons, and it is played on the full grid.
    board::LevelPack pack;
    pack.id = "shapes";
    pack.name = "Shapes";
    // Levels 1 to 3 are there because a pack must be numbered from 1 without gaps; only level 4 is
    // built below.
    for (int level = 1; level <= 4; ++level) {
        board::LevelRecord r;
        r.level = level;
        r.moves = 20;
        r.cols = level == 4 ? 7 : 8;
        r.rows = 9;
        r.colours = {0, 1, 2, 3};
        r.goals = {{6, 2}};
        // The two balloons meet goal 6:2. Slot 62 is the last of the 63 on a full 7 x 9 grid, so
        // checking level 4 against a shape with fewer places would report it.
        r.balloons = {0, 62};
        pack.levels.push_back(r);
    }
    EXPECT_THAT(board::CheckLevelPack(pack), IsEmpty());
    std::mt19937 random(3);
    // The last argument, false, keeps the level number from selecting a catalogue shape: all 7 * 9
    // = 63 cells are there.
    const board::Board full = board::ConstructBoard(pack.levels[3], 4, random, false);
    EXPECT_EQ(full.CellCount(), 63);
    // The same seed again, so that the two boards differ only by the argument left out, which lets
    // number 4 bring in its shape.
    std::mt19937 again(3);
    EXPECT_LT(board::ConstructBoard(pack.levels[3], 4, again).CellCount(), 63);  // the catalogue's level 4
}

// Goes from text to pack, to text and back to pack. Comparing the two packs rather than the two
// texts leaves the writer free to choose its own spacing.
TEST(LevelPack, WritesWhatItReadsBack) {
    const board::PackLoad load =
        board::ReadLevelPack(Pack(GoodHead(), std::string(kLevel1) + ",\n" + kLevel2), "meadow.json");
    ASSERT_TRUE(load.Ok());
    const std::string written = board::WriteLevelPack(load.pack);
    // The file name is only a label for faults here; the text is passed in directly and no file is
    // opened.
    const board::PackLoad again = board::ReadLevelPack(written, "written.json");
    ASSERT_TRUE(again.Ok()) << written;
    EXPECT_EQ(again.pack.levels, load.pack.levels);
    EXPECT_EQ(again.pack.id, load.pack.id);
    EXPECT_EQ(again.pack.name, load.pack.name);
    // One level per line, so a pack diffs well.
    EXPECT_THAT(written, HasSubstr("\n{\"level\":2,"));
}

TEST(LevelPack, ALevelsOwnHolesChainsBoostersAndSeedAreReadCheckedAndWrittenBack) {
    // The entry has to satisfy the one-entry rules as well: the chain colour 2 is dealt, and the
    // boosters at 1 and 20 share no slot with the balloon at 9. The line break inside the text is
    // plain JSON white space.
    const std::string level = kOwnPlaces + std::string(R"(, "holes": [0, 6], "chains": {"2": [5, 7]},
        "boosters": {"bomb": [1], "fan": [20]}, "seed": 4000000000, "balloons": [9]})");
    const board::PackLoad load = board::ReadLevelPack(Pack(GoodHead(), level), "own.json");
    ASSERT_TRUE(load.Ok()) << ::testing::PrintToString(load.faults);
    const board::LevelRecord& r = load.pack.levels[0];
    EXPECT_THAT(r.holes, ElementsAre(0, 6));
    // Chains are indexed by colour, so the key "2" fills chains[2].
    EXPECT_THAT(r.chains[2], ElementsAre(5, 7));
    EXPECT_THAT(r.boosters[0], ElementsAre(1));
    // Boosters are stored in the order bomb, rocket, fan. The rocket key was not given, so its
    // list stays empty without moving fan from index 2.
    EXPECT_THAT(r.boosters[1], IsEmpty());
    EXPECT_THAT(r.boosters[2], ElementsAre(20));
    // 4000000000 is more than a signed 32-bit number can hold (2147483647), so a signed step on
    // the way in or out would change it.
    EXPECT_EQ(r.seed, 4000000000u);

    const std::string written = board::WriteLevelPack(load.pack);
    // One unbroken piece of text fixes the order of the keys and the compact spacing, and shows
    // that the empty rocket list is left out.
    EXPECT_THAT(
        written,
        HasSubstr(
            R"("holes":[0,6],"chains":{"2":[5,7]},"boosters":{"bomb":[1],"fan":[20]},"seed":4000000000)"));
    const board::PackLoad again = board::ReadLevelPack(written, "written.json");
    ASSERT_TRUE(again.Ok()) << written;
    EXPECT_EQ(again.pack.levels, load.pack.levels);

    // Without them an entry is written as before: none of the keys.
    const board::PackLoad plain = board::ReadLevelPack(Pack(GoodHead(), kLevel1), "p.json");
    // Neither the pack's id and name nor the level's other keys contain these words, so a match
    // could only come from a key written without need.
    for (const char* key : {"holes", "chains", "boosters", "seed"})
        EXPECT_THAT(board::WriteLevelPack(plain.pack), ::testing::Not(HasSubstr(key))) << key;
}

// Packs built or changed in memory never pass through the reader, so CheckLevelPack has to apply
// the numbering and range rules by itself.
TEST(LevelPack, CheckInMemoryFindsWhatTheFileReaderFinds) {
    board::PackLoad load = board::ReadLevelPack(Pack(GoodHead(), kLevel1), "p.json");
    ASSERT_TRUE(load.Ok());
    board::LevelPack pack = load.pack;
    pack.levels[0].moves = 9;
    // The copy is taken after moves was changed, so both entries carry the value 9 and both must
    // be reported.
    pack.levels.push_back(pack.levels[0]);  // numbered 1 again at place 2
    // The order counts: the numbering fault comes before the moves faults. All three start with
    // "level 1" because a fault names the number the entry holds, while the numbering fault adds
    // its place, 2.
    EXPECT_THAT(
        board::CheckLevelPack(pack),
        ElementsAre("level 1: level: entry 2 of the pack must be level 2 (a pack's levels are numbered "
                    "1 to N in file order)",
                    "level 1: moves: 9 is outside 14 to 50", "level 1: moves: 9 is outside 14 to 50"));
}

}  // namespace
