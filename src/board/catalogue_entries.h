#pragma once
// The catalogue's entry reader and its one-entry rules, shared with the level packs, whose levels
// are written exactly as catalogue entries.

#include "src/board/level_catalogue.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace board {

// Reads a list of level objects (already parsed JSON) into `load`, as ParseCatalogue does with the
// list of a data file; sets `readable`.
void ReadCatalogueEntries(const nlohmann::json& list, std::string_view sourceName, CatalogueLoad& load);

// The rules one entry meets on its own (ranges, slots, goals against the board), for a level that
// is not a catalogue level: its number names no shape and no exception. Empty when all hold.
std::vector<std::string> ValidateLevelEntry(const LevelRecord& record);

}  // namespace board
