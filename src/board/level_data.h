#pragma once
// Looking up the level being played: its own catalogue entry up to level 225, and above that a
// catalogue level borrowed from the reuse pool and remembered in the saved settings, so replaying
// a level number always gives the same layout.

#include "src/board/level_record.h"

#include <random>
#include <string>
#include <vector>

namespace board {

// The saved settings that the lookup reads and writes. The game backs it with its settings store;
// tests and tools back it with a map.
struct LevelSettings {
    virtual ~LevelSettings() = default;
    virtual int GetInt(const std::string& key) const = 0;  // 0 when absent
    virtual void SetInt(const std::string& key, int value) = 0;
};

// The catalogue compiled into the game, read once on first use.
const std::vector<LevelRecord>& BuiltInCatalogue();
// Faults found while reading the compiled-in catalogue (empty unless the build let a bad file
// through); the game logs them.
const std::vector<std::string>& BuiltInCatalogueFaults();

// Catalogue levels that level numbers above 225 borrow: 100 to 225 without the 18 that are left
// out. 108 levels, in increasing order.
std::vector<int> LevelPool();

// "Level_%i_Rand" for a level number.
std::string LevelRandKey(int levelNumber);

struct Origin {
    float x = 0;
    float y = 0;
};

// The centre of the bottom-left grid place for a grid size; a size the game has no origin for
// reads as 8 x 9.
Origin GridOrigin(int cols, int rows);

// What a play screen starts from.
struct LevelData {
    int levelNumber = 0;
    int catalogueLevel = 0;  // the entry used; 0 when none was found
    LevelRecord record;   // moves, grid, colours, goals, obstacle slot lists (record.level = catalogueLevel)
    Origin origin;        // Slots[0]
    std::string warning;  // a fault met on the way (bad saved choice, missing entry); empty when none
};

// Looks up `levelNumber`. Above 225 the remembered choice is used, or a pool level is drawn with
// `random` and saved. An empty `pool` means LevelPool(). With no entry for the catalogue level the
// record keeps the fallbacks: 8 x 9, the five colours, no goals, and moves = `fallbackMoves`.
LevelData GetLevelData(int levelNumber, const std::vector<int>& pool, LevelSettings& settings,
                       std::mt19937& random, const std::vector<LevelRecord>& catalogue = BuiltInCatalogue(),
                       int fallbackMoves = 0);

}  // namespace board
