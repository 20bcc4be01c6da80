#include "src/board/level_data.h"

#include "src/board/level_catalogue.h"
#include "src/board/random.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace board {

// The bytes of levels.json, generated at build time by catalogue.cmake.
extern const unsigned char kLevelsJson[];
extern const std::size_t kLevelsJsonSize;

namespace {

struct BuiltIn {
    std::vector<LevelRecord> levels;
    std::vector<std::string> faults;
};

const BuiltIn& Loaded() {
    static const BuiltIn builtIn = [] {
        const std::string_view text(reinterpret_cast<const char*>(kLevelsJson), kLevelsJsonSize);
        CatalogueLoad load = ParseCatalogue(text, "levels.json (built in)");
        BuiltIn result{std::move(load.levels), std::move(load.faults)};
        for (std::string& fault : ValidateCatalogue(result.levels)) result.faults.push_back(std::move(fault));
        return result;
    }();
    return builtIn;
}

const LevelRecord* FindLevel(const std::vector<LevelRecord>& catalogue, int level) {
    // The catalogue is normally in level order, so look there first.
    if (level >= 1 && static_cast<std::size_t>(level) <= catalogue.size() &&
        catalogue[static_cast<std::size_t>(level - 1)].level == level) {
        return &catalogue[static_cast<std::size_t>(level - 1)];
    }
    auto it = std::find_if(catalogue.begin(), catalogue.end(),
                           [&](const LevelRecord& r) { return r.level == level; });
    return it == catalogue.end() ? nullptr : &*it;
}

bool HasOrigin(int cols, int rows) {
    return cols >= 6 && cols <= 8 && rows >= 6 && rows <= 9;
}

}  // namespace

const std::vector<LevelRecord>& BuiltInCatalogue() {
    return Loaded().levels;
}
const std::vector<std::string>& BuiltInCatalogueFaults() {
    return Loaded().faults;
}

std::vector<int> LevelPool() {
    static constexpr int kLeftOut[] = {104, 105, 108, 109, 110, 114, 115, 121, 124,
                                       132, 149, 152, 153, 154, 157, 163, 190, 197};
    std::vector<int> pool;
    for (int level = 100; level <= kCatalogueSize; ++level) {
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), level) == std::end(kLeftOut))
            pool.push_back(level);
    }
    return pool;
}

std::string LevelRandKey(int levelNumber) {
    return "Level_" + std::to_string(levelNumber) + "_Rand";
}

Origin GridOrigin(int cols, int rows) {
    if (!HasOrigin(cols, rows)) {
        cols = 8;
        rows = 9;
    }
    static constexpr float kX[] = {134, 99, 60};         // 6, 7, 8 columns
    static constexpr float kY[] = {485, 448, 411, 375};  // 6, 7, 8, 9 rows
    return {kX[cols - 6], kY[rows - 6]};
}

LevelData GetLevelData(int levelNumber, const std::vector<int>& pool, LevelSettings& settings,
                       std::mt19937& random, const std::vector<LevelRecord>& catalogue, int fallbackMoves) {
    LevelData data;
    data.levelNumber = levelNumber;

    int level = levelNumber;
    if (levelNumber > kCatalogueSize) {
        const std::string key = LevelRandKey(levelNumber);
        level = settings.GetInt(key);
        if (level != 0 && (level < 1 || level > kCatalogueSize)) {
            // A damaged save names no catalogue level, so the level would get the fallback record:
            // no goals, and a level without goals is never won (the win needs at least one goal),
            // so it could only be played until the moves run out and lost. Choose again and keep
            // the new choice.
            data.warning =
                key + " held " + std::to_string(level) + ", which is no catalogue level; chose again";
            level = 0;
        }
        if (level == 0) {
            // The pool is never empty in play; an empty one from a caller still draws from the real pool.
            const std::vector<int> from = pool.empty() ? LevelPool() : pool;
            level = from[static_cast<std::size_t>(
                board::DrawUniform(random, 0, static_cast<int>(from.size()) - 1))];
            settings.SetInt(key, level);
        }
    }

    LevelRecord& record = data.record;
    record.moves = fallbackMoves;
    if (const LevelRecord* entry = FindLevel(catalogue, level)) {
        record = *entry;
        data.catalogueLevel = level;
    } else {
        if (!data.warning.empty()) data.warning += "; ";
        data.warning += "level " + std::to_string(level) + " has no catalogue entry";
        record.level = 0;
    }
    if (!HasOrigin(record.cols, record.rows)) {
        record.cols = 8;
        record.rows = 9;
    }
    data.origin = GridOrigin(record.cols, record.rows);
    if (record.colours.empty()) record.colours = {0, 1, 2, 3, 4};
    return data;
}

}  // namespace board
