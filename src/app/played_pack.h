#pragma once
// The level pack being played (linkloop --levels PACK.json). Without one the game plays the
// built-in catalogue. A pack keeps its progress under keys of its own, named by its id, so playing
// it never moves the main game's "LevelNumber".

#include "src/board/level_pack.h"

#include <string>

namespace linkloop {

// Reads and checks a pack file and makes it the pack played. False, with every fault (one per
// line, naming the level and the field), when it cannot be played; the pack played stays as it was.
bool LoadPlayedPack(const std::string& path, std::string& faults);
void SetPlayedPack(const board::LevelPack& pack);
void ClearPlayedPack();
// The pack played, or nullptr for the built-in catalogue.
const board::LevelPack* PlayedPack();

// The settings key of the level number to play: "LevelNumber", or the pack's own.
std::string LevelNumberKey();
// A pack's entry for a level number; past the pack's last level the pack starts over.
const board::LevelRecord& PackLevel(const board::LevelPack& pack, int levelNumber);
// The level that follows a won level: the next number, or back to 1 after a pack's last level.
int LevelAfter(int levelNumber);

// How --edit opens the level editor; the editor, a layer above, installs it (ConnectScreens).
using EditorStart = void (*)(const std::string& packPath);
void SetEditorStarter(EditorStart start);
EditorStart EditorStarter();  // nullptr when no editor is connected

}  // namespace linkloop
