// The level lookup: own entries up to 225, pooled and remembered levels above, origins and fallbacks.

#include "src/board/level_data.h"
#include "src/board/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace board {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MapSettings : public LevelSettings {
  public:
    int GetInt(const std::string& key) const override {
        auto it = values.find(key);
        // A key that was never saved reads as 0. Level numbers start at 1, so 0 can stand for
        // "nothing remembered yet" and is not mistaken for a saved choice.
        return it == values.end() ? 0 : it->second;
    }
    void SetInt(const std::string& key, int value) override {
        values[key] = value;
        // Every call counts, even one that stores the value already there, so a needless save on
        // replay shows up in the count.
        ++writes;
    }

    // Tests that need an earlier choice put it here directly rather than through SetInt, which
    // keeps writes at 0 until the lookup itself saves.
    std::map<std::string, int> values;
    int writes = 0;
};

TEST(LevelPool, Holds108LevelsFrom100To225WithoutTheLeftOutOnes) {
    const std::vector<int> pool = LevelPool();
    EXPECT_EQ(pool.size(), 108u);
    EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
    EXPECT_EQ(pool.front(), 100);
    EXPECT_EQ(pool.back(), 225);
    // 100 to 225 is 126 numbers; these 18 are taken out, which leaves the 108 expected above.
    const std::set<int> leftOut{104, 105, 108, 109, 110, 114, 115, 121, 124,
                                132, 149, 152, 153, 154, 157, 163, 190, 197};
    std::set<int> expected;
    for (int level = 100; level <= 225; ++level) {
        if (!leftOut.contains(level)) expected.insert(level);
    }
    // Turning the pool into a set hides duplicates, but together with the size check of 108 a
    // repeated level would still fail the test.
    EXPECT_EQ(std::set<int>(pool.begin(), pool.end()), expected);
}

TEST(GetLevelData, LevelsUpTo225UseTheirOwnEntryAndTouchNoSettings) {
    MapSettings settings;
    std::mt19937 random(1);
    // Both ends of the own-entry range, one level below the pool's lowest (4) and one that is in
    // the pool (135): being in the pool must not make a level borrow.
    for (int level : {1, 4, 135, 225}) {
        const LevelData data = GetLevelData(level, LevelPool(), settings, random);
        EXPECT_EQ(data.catalogueLevel, level);
        // The catalogue is in level order from 1, so level 135 is at index 134.
        EXPECT_TRUE(data.record == BuiltInCatalogue()[static_cast<std::size_t>(level - 1)]) << level;
        EXPECT_THAT(data.warning, IsEmpty());
    }
    EXPECT_EQ(settings.writes, 0);
    const LevelData last = GetLevelData(225, LevelPool(), settings, random);
    EXPECT_EQ(last.record.moves, 38);
    EXPECT_EQ(last.record.cols, 7);
    EXPECT_EQ(last.record.rows, 7);
}

// The first lookup draws a level and saves it under the level's own key; later lookups must find
// that key and leave both the engine and the settings out of the choice.
TEST(GetLevelData, Level226BorrowsAPoolLevelAndRemembersIt) {
    MapSettings settings;
    std::mt19937 random(7);
    const LevelData first = GetLevelData(226, LevelPool(), settings, random);
    const std::vector<int> pool = LevelPool();
    EXPECT_NE(std::find(pool.begin(), pool.end(), first.catalogueLevel), pool.end());
    EXPECT_EQ(settings.GetInt("Level_226_Rand"), first.catalogueLevel);
    // The number asked for is kept even though the record comes from another level; catalogueLevel
    // tells which one was lent.
    EXPECT_EQ(first.levelNumber, 226);
    EXPECT_TRUE(first.record == BuiltInCatalogue()[static_cast<std::size_t>(first.catalogueLevel - 1)]);

    // Replaying, whatever the random engine does, loads the same level and writes nothing.
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 other(seed);
        const LevelData again = GetLevelData(226, LevelPool(), settings, other);
        EXPECT_EQ(again.catalogueLevel, first.catalogueLevel);
    }
    // Four lookups in all, and only the first one saved.
    EXPECT_EQ(settings.writes, 1);
}

TEST(GetLevelData, ThePoolDrawIsOneUniformDrawOverThePool) {
    // Reproducible for a seed, and the draw is the engine's uniform index into the pool.
    const std::vector<int> pool = LevelPool();
    for (unsigned seed : {3u, 11u, 2024u}) {
        // Fresh settings for each seed: a choice remembered from the previous round would be
        // returned for level 300 without a draw.
        MapSettings settings;
        std::mt19937 random(seed);
        const int chosen = GetLevelData(300, pool, settings, random).catalogueLevel;
        std::mt19937 replay(seed);
        // 108 pool levels give the bounds 0 and 107. The replay engine has the same seed, so it
        // must land on the index that the lookup used.
        const int index = board::DrawUniform(replay, 0, static_cast<int>(pool.size()) - 1);
        EXPECT_EQ(chosen, pool[static_cast<std::size_t>(index)]);
        // Comparing the next number from each engine compares their positions: a second draw
        // inside the lookup would put random one step ahead of replay.
        EXPECT_EQ(random(), replay());  // exactly one draw was taken
    }
}

// One engine and one settings object serve all 40 levels, 226 to 265, so each level must draw for
// itself and save under its own key instead of sharing the first choice.
TEST(GetLevelData, LevelNumbersAbove225DrawIndependently) {
    MapSettings settings;
    std::mt19937 random(5);
    std::set<int> borrowed;
    for (int level = 226; level < 266; ++level) {
        const LevelData data = GetLevelData(level, LevelPool(), settings, random);
        EXPECT_EQ(settings.GetInt(LevelRandKey(level)), data.catalogueLevel);
        borrowed.insert(data.catalogueLevel);
    }
    EXPECT_EQ(settings.values.size(), 40u);
    EXPECT_GT(borrowed.size(), 1u);  // 40 draws over 108 levels are not all one level
}

TEST(GetLevelData, AnEmptyPoolStillBorrowsAPoolLevel) {
    MapSettings settings;
    std::mt19937 random(4);
    // The caller's pool is empty, so there is no index to draw from it; the lookup must fall back
    // on the levels of LevelPool() and still save what it chose.
    const LevelData data = GetLevelData(500, {}, settings, random);
    const std::vector<int> pool = LevelPool();
    EXPECT_NE(std::find(pool.begin(), pool.end(), data.catalogueLevel), pool.end());
    EXPECT_EQ(settings.GetInt("Level_500_Rand"), data.catalogueLevel);
}

TEST(GetLevelData, ARememberedChoiceIsUsedAsSaved) {
    MapSettings settings;
    // 150 is a valid catalogue level, so it has to come back unchanged and without being saved
    // again, whatever the engine would have drawn.
    settings.values["Level_400_Rand"] = 150;
    std::mt19937 random(1);
    const LevelData data = GetLevelData(400, LevelPool(), settings, random);
    EXPECT_EQ(data.catalogueLevel, 150);
    EXPECT_EQ(data.levelNumber, 400);
    EXPECT_EQ(settings.writes, 0);
}

TEST(GetLevelData, ADamagedChoiceIsDrawnAgainAndSaved) {
    // One value below level 1, one just past the last entry at 225, and one far past it. 0 is not
    // among them because it reads the same as a key that was never saved.
    for (int damaged : {-3, 226, 99999}) {
        MapSettings settings;
        settings.values["Level_230_Rand"] = damaged;
        std::mt19937 random(9);
        const LevelData data = GetLevelData(230, LevelPool(), settings, random);
        const std::vector<int> pool = LevelPool();
        EXPECT_NE(std::find(pool.begin(), pool.end(), data.catalogueLevel), pool.end()) << damaged;
        EXPECT_EQ(settings.GetInt("Level_230_Rand"), data.catalogueLevel);
        // The warning has to give the key and the value it held, for example "Level_230_Rand held
        // -3", since the new draw overwrites that value in the settings.
        EXPECT_THAT(data.warning, ::testing::HasSubstr("Level_230_Rand held " + std::to_string(damaged)));
        EXPECT_FALSE(data.record.goals.empty());
    }
}

TEST(GetLevelData, WithoutAnEntryOnlyTheFallbacksAreFilled) {
    MapSettings settings;
    std::mt19937 random(1);
    const std::vector<LevelRecord> noLevels;
    // The last two arguments replace the built-in catalogue with an empty one and give 17 as the
    // moves to use when no entry is found.
    const LevelData data = GetLevelData(12, LevelPool(), settings, random, noLevels, 17);
    // 0 marks that no entry was used; real levels start at 1.
    EXPECT_EQ(data.catalogueLevel, 0);
    EXPECT_EQ(data.record.cols, 8);
    EXPECT_EQ(data.record.rows, 9);
    EXPECT_THAT(data.record.colours, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(data.record.goals, IsEmpty());
    EXPECT_EQ(data.record.moves, 17);
    EXPECT_EQ(data.origin.x, 60);
    EXPECT_EQ(data.origin.y, 375);
    EXPECT_THAT(data.warning, ::testing::HasSubstr("level 12 has no catalogue entry"));
}

TEST(GetLevelData, AnEntryWithoutColoursDealsAllFiveAndAnOddGridBecomes8x9) {
    // 5 columns and 10 rows are both outside the supported sizes and colours is left empty, so two
    // fallbacks apply to one entry while its own moves must survive.
    LevelRecord odd;
    odd.level = 3;
    odd.moves = 20;
    odd.cols = 5;
    odd.rows = 10;
    odd.goals = {{5, 30}};
    MapSettings settings;
    std::mt19937 random(1);
    // The list has one entry, numbered 3 but at index 0; looking for it at position 3 - 1 = 2
    // would find nothing.
    const LevelData data = GetLevelData(3, LevelPool(), settings, random, {odd});
    EXPECT_THAT(data.record.colours, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(data.record.cols, 8);
    EXPECT_EQ(data.record.rows, 9);
    EXPECT_EQ(data.origin.x, 60);
    EXPECT_EQ(data.origin.y, 375);
    EXPECT_EQ(data.record.moves, 20);
}

TEST(GridOrigin, EachGridSizeIsCentredOnTheBoard) {
    struct Case {
        int cols, rows;
        float x, y;
    };
    // Columns from 6 to 8 and rows from 6 to 9 have origins of their own. The last two cases, 9 x
    // 9 and 6 x 5, lie outside and get the origin of the 8 x 9 grid, 60 and 375.
    for (const Case& c :
         {Case{6, 6, 134, 485}, Case{6, 9, 134, 375}, Case{7, 7, 99, 448}, Case{7, 8, 99, 411},
          Case{8, 6, 60, 485}, Case{8, 9, 60, 375}, Case{9, 9, 60, 375}, Case{6, 5, 60, 375}}) {
        const Origin origin = GridOrigin(c.cols, c.rows);
        // Exact comparison works here because whole numbers this small are held exactly in a
        // float.
        EXPECT_EQ(origin.x, c.x) << c.cols << " x " << c.rows;
        EXPECT_EQ(origin.y, c.y) << c.cols << " x " << c.rows;
        // The fallback sizes are left out because they are not centred: 9 columns from 60 would
        // have their middle at 60 + 37 * 8 = 356.
        if (c.cols >= 6 && c.cols <= 8 && c.rows >= 6 && c.rows <= 9) {
            // The grid's middle lies within a unit of (320, 670).
            EXPECT_NEAR(origin.x + 37.f * static_cast<float>(c.cols - 1), 320.f, 1.f);
            // Half of the 74-unit step times the number of steps leads from the first place to the
            // middle: 7 rows give 448 + 37 * 6 = 670, and 9 rows give 375 + 37 * 8 = 671, which is
            // why a unit of rounding is allowed.
            EXPECT_NEAR(origin.y + 37.f * static_cast<float>(c.rows - 1), 670.f, 1.f);
        }
    }
}

}  // namespace
}  // namespace board
