#pragma once
// The level editor's screen: a level pack's levels shown and changed by tap and drag, tried on the
// real play screen, balanced by the bot, saved. `linkloop --edit PACK.json` opens it.

#include "engine/geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace editor {

class PackDocument;

// Connects --edit to the editor (called by the game's start with the other screens).
void InstallEditor();

// Opens the editor on a pack file, a new pack when there is none; replaces the running scene.
void OpenEditor(const std::string& packPath);

// What the browser page does for the editor, where a pack lives in the browser's storage. With
// `download` set the editor shows "Open a file" and "Download" in place of Balance (the page has
// no worker threads).
struct EditorPageHooks {
    // Hands the pack's text to the page, which offers it as a file named `fileName`.
    void (*download)(const std::string& fileName, const std::string& text) = nullptr;
    // Opens the page's file picker; the page writes the chosen file beside the others and opens
    // it with OpenEditor.
    void (*pickFile)() = nullptr;
    // A save has landed in the file: the page writes its storage out now.
    void (*saved)() = nullptr;
};
void SetPageHooks(const EditorPageHooks& hooks);

// The pack being edited has changes not saved (the page asks before it is left).
bool EditorUnsaved();

// The editor's screen is the running one.
bool EditorRunning();
// The buttons a tap would press now, by their text, at their centres in world space (the question
// before closing, while it is up, has only its own).
std::vector<std::pair<std::string, engine::Vec2>> EditorButtons();
// The pack being edited since the last OpenEditor (null before).
const PackDocument* EditedPack();

}  // namespace editor
