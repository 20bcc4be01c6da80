#pragma once
// Level packs: levels a designer adds to the game without touching the catalogue. A pack is one
// JSON object:
//
//   {"format": 1, "id": "spring", "name": "Spring Meadow", "levels": [ {catalogue entry}, ... ]}
//
// Each level is written exactly as a catalogue entry and meets the same one-entry rules; its
// "level" is its place in the pack, 1 to N in file order. The catalogue's whole-file rules (225
// levels, fixed entries, block profiles) are the catalogue's own and do not apply. A pack's level
// number names no shape: its board is the full grid.

#include "src/board/level_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace board {

inline constexpr int kPackFormat = 1;  // the newest format this game reads
inline constexpr int kPackMaxLevels = 1000;

struct LevelPack {
    int format = kPackFormat;
    std::string id;    // names the pack's saved progress; letters, digits, '-' and '_', 1 to 40
    std::string name;  // shown to the player
    std::vector<LevelRecord> levels;  // levels[i].level == i + 1
};

struct PackLoad {
    LevelPack pack;                   // what could be read; levels that failed to read are left out
    std::vector<std::string> faults;  // every fault, each naming the level and field (or the pack's field)
    int unreadEntries = 0;            // entries left out of `pack.levels` for a reading fault
    bool readable = false;            // the text is a JSON object; false means nothing could be read
    bool Ok() const { return readable && faults.empty(); }
};

// Reads and checks a pack's text. `sourceName` starts the faults that concern the file itself.
PackLoad ReadLevelPack(std::string_view text, std::string_view sourceName = "pack.json");

// Every fault of a pack already in memory (the editor's live check): the pack's fields and each
// level's rules. Empty when all hold.
std::vector<std::string> CheckLevelPack(const LevelPack& pack);

// The pack as a file: one level per line, the catalogue's key order, empty lists left out.
std::string WriteLevelPack(const LevelPack& pack);

// True when the text's first non-blank character opens a JSON object: a pack, not a catalogue.
bool LooksLikePack(std::string_view text);

// A valid id: 1 to 40 of letters, digits, '-' and '_'.
bool IsPackId(std::string_view id);

}  // namespace board
