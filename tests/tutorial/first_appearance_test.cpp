// Which tutorial opens by itself at a level start, and the flags it leaves behind.

#include <algorithm>

#include "src/board/board.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

const char* const kFlags[] = {"Demo_First", "Box_First",   "Egg_First",   "Balon_First",
                              "Jug_First",  "Grass_First", "Letter_First"};

struct Contents {
    bool box5 = false, colouredBox = false, egg = false, balloon = false, jug = false, grass = false,
         letter = false;
};

board::Board LevelWith(const Contents& c) {
    board::Board b;
    if (c.box5) b.BoxSlots[5] = {3};
    if (c.colouredBox) b.BoxSlots[2] = {4, 5};
    if (c.egg) b.EggSlots = {6};
    if (c.balloon) b.BalloonSlots = {7};
    if (c.jug) b.JugSlots = {8};
    if (c.grass) b.GrassSlots = {9};
    if (c.letter) b.LetterBoxSlots = {10};
    return b;
}

struct Case {
    const char* name;
    std::vector<std::string> seen;  // flags already set
    Contents level;
    int topic;            // expected
    const char* flagSet;  // the one flag this start sets (null: none)
};

class FirstAppearance : public TutorialTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FirstAppearance, OpensTheFirstUnseenKindInOrderAndSetsOnlyItsFlag) {
    const Case& c = GetParam();
    for (const std::string& flag : c.seen) engine::Settings().SetBool(flag, true);
    EXPECT_EQ(tutorial::ClaimFirstAppearanceTopic(LevelWith(c.level)), c.topic);
    for (const char* flag : kFlags) {
        const bool before = std::find(c.seen.begin(), c.seen.end(), flag) != c.seen.end();
        const bool expected = before || (c.flagSet && std::string(c.flagSet) == flag);
        EXPECT_EQ(engine::Settings().GetBool(flag), expected) << flag;
    }
}

const std::vector<std::string> kDemoSeen{"Demo_First"};

INSTANTIATE_TEST_SUITE_P(
    Table, FirstAppearance,
    ::testing::Values(
        // The very first level start teaches the game itself, obstacles or not.
        Case{"first_start_plain", {}, {}, 10, "Demo_First"},
        Case{"first_start_with_obstacles", {}, {.box5 = true, .egg = true}, 10, "Demo_First"},
        // Order: colour-5 boxes, eggs, balloons, jugs, grass, letter boxes.
        Case{"all_kinds_box_first", kDemoSeen, {true, false, true, true, true, true, true}, 2, "Box_First"},
        Case{"egg_before_balloon", kDemoSeen, {.egg = true, .balloon = true}, 1, "Egg_First"},
        Case{"balloon_after_egg_seen",
             {"Demo_First", "Egg_First"},
             {.egg = true, .balloon = true},
             0,
             "Balon_First"},
        Case{"jug_before_grass", kDemoSeen, {.jug = true, .grass = true, .letter = true}, 5, "Jug_First"},
        Case{"grass_before_letter",
             {"Demo_First", "Jug_First"},
             {.jug = true, .grass = true, .letter = true},
             4,
             "Grass_First"},
        Case{"letter_last", kDemoSeen, {.letter = true}, 6, "Letter_First"},
        // Coloured boxes need no lesson; a level whose only new thing is one opens nothing.
        Case{"coloured_boxes_only", kDemoSeen, {.colouredBox = true}, -1, nullptr},
        Case{"all_seen",
             {"Demo_First", "Box_First", "Egg_First", "Balon_First", "Jug_First", "Grass_First",
              "Letter_First"},
             {true, true, true, true, true, true, true},
             -1,
             nullptr},
        Case{"plain_level_after_first", kDemoSeen, {}, -1, nullptr}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Level starts one after another: one tutorial per start, each kind once.
TEST_F(TutorialTest, SuccessiveStartsOfTheSameLevelWalkThroughItsNewKindsOnce) {
    const board::Board level = LevelWith({.egg = true, .balloon = true, .grass = true});
    std::vector<int> opened;
    for (int start = 0; start < 5; ++start) opened.push_back(tutorial::ClaimFirstAppearanceTopic(level));
    EXPECT_EQ(opened, (std::vector<int>{10, 1, 0, 4, -1}));
}

}  // namespace
}  // namespace tutorial_test
