#pragma once
// The level editor's screen: a level pack's levels shown and changed by tap and drag, tried on the
// real play screen, balanced by the bot, saved. `linkloop --edit PACK.json` opens it.

#include <string>

namespace editor {

class PackDocument;

// Connects --edit to the editor (called by the game's start with the other screens).
void InstallEditor();

// Opens the editor on a pack file, a new pack when there is none; replaces the running scene.
void OpenEditor(const std::string& packPath);

// The editor's screen is the running one.
bool EditorRunning();
// The pack being edited since the last OpenEditor (null before).
const PackDocument* EditedPack();

}  // namespace editor
