#pragma once
// The level catalogue: reading the designers' data file (levels.json) into level records and
// checking it against every rule the game relies on. A fault is one line naming the level (or the
// block of levels) and the field, so a designer can find it at once.

#include "src/board/level_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace board {

inline constexpr int kCatalogueSize = 225;

struct CatalogueLoad {
    std::vector<LevelRecord> levels;  // in file order; only entries that read cleanly
    std::vector<std::string> faults;  // reading faults (syntax, missing or mistyped fields)
    std::vector<int> unreadLevels;    // level numbers of entries left out for a reading fault
    bool readable = false;            // the text is a JSON list; false means nothing could be read
};

// Reads the data file's text. `sourceName` starts syntax faults ("levels.json:3:17: ...").
CatalogueLoad ParseCatalogue(std::string_view text, std::string_view sourceName = "levels.json");

// Every structural rule of the catalogue: ranges, slot indices, goals against the supply, the fixed
// entries, first appearances, grid-size counts and the per-block profile. Empty when all hold.
std::vector<std::string> ValidateCatalogue(const std::vector<LevelRecord>& levels);

// Both of the above: all faults of a data file's text.
std::vector<std::string> CheckCatalogueText(std::string_view text,
                                            std::string_view sourceName = "levels.json");

// The catalogue as JSON, one object per level with every list spelled out (six box lists).
std::string DumpCatalogue(const std::vector<LevelRecord>& levels);

// One level entry as one line of JSON: every list spelled out (Full, as the catalogue dump), or
// only the lists that hold anything, boxes keyed by colour (Compact, as packs are written).
enum class EntryForm { Full, Compact };
std::string DumpLevelEntry(const LevelRecord& record, EntryForm form);

// Playable places of a level: cols x rows, less the holes of the five shaped levels.
int SlotCount(int level, int cols, int rows);
bool IsShapedLevel(int level);

}  // namespace board
