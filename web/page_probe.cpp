// What the page's tests and measurements read of the running game: the screen shown, the level
// and moves left, the frames drawn, and where a player would press (Play on the home screen, the
// chain the bot would take on a ready board), in the page's CSS pixels.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/director.h"
#include "engine/engine.h"
#include "src/app/mode_scene.h"
#include "src/app/native_bridge.h"
#include "src/app/settings_keys.h"
#include "src/editor/editor_screen.h"
#include "src/editor/pack_document.h"
#include "src/play/bot_link.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace {

EM_JS(double, PageWidthCss, (), { return window.innerWidth; });
EM_JS(double, PageHeightCss, (), { return window.innerHeight; });

// The drawable fills the page whatever its density (a slow GPU or the software renderer draw fewer
// pixels than the screen has).
nlohmann::json CssPoint(engine::Vec2 world) {
    engine::Director& director = engine::Director::Get();
    const engine::Vec2 pixel = director.WorldToScreen().Apply(world);
    return {{"x", pixel.x * PageWidthCss() / director.FrameSize().width},
            {"y", pixel.y * PageHeightCss() / director.FrameSize().height}};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* linkloop_probe() {
    static std::string text;
    engine::Director& director = engine::Director::Get();
    nlohmann::json state = {{"frames", director.FrameCount()},
                            {"time", director.Time()},
                            {"canvas", {director.FrameSize().width, director.FrameSize().height}},
                            {"fading", director.InTransition()},
                            {"savedLevel", NativeBridge::GetUserDefaultInt(keys::LevelNumber)},
                            {"savedCoins", NativeBridge::GetUserDefaultInt(keys::TotalCoins)}};
    if (ModeScene* home = ModeScene::Running()) {
        state["screen"] = "home";
        state["ready"] = home->TouchEnabled();
        state["play"] = CssPoint(home->ToWorld(home->PlayButton->Position()));
        state["notSaving"] = home->NotSavingLabel != nullptr;
    } else if (play::PlayArea* area = play::PlayArea::Running()) {
        state["screen"] = "play";
        state["level"] = area->levelNumber;
        state["moves"] = area->MovesLabel ? area->MovesLabel->Tag() : -1;
        state["ready"] = area->TouchEnabled() && area->BoardReady() && !director.InTransition();
        const int cell = area->BoardReady() ? play::BotChooseTap(area->model) : -1;
        if (cell >= 0) state["chain"] = CssPoint(area->CellWorldCentre(cell));
        // What a player would press first when something covers the board.
        engine::Vec2 world;
        if (play::Tutorial().closeTap && play::Tutorial().closeTap(world))
            state["tutorialClose"] = CssPoint(world);
        if (area->Shell().AutoplayTap(*area, world)) state["popupButton"] = CssPoint(world);
    } else if (editor::EditorRunning()) {
        state["screen"] = "editor";
        const editor::PackDocument& doc = *editor::EditedPack();
        state["unsaved"] = doc.Unsaved();
        state["packId"] = doc.Pack().id;
        state["levels"] = doc.Pack().levels.size();
        state["moves"] = doc.Level().moves;
        nlohmann::json buttons = nlohmann::json::object();
        // The first of buttons of one text (the moves' "+" before the others).
        for (const auto& [label, world] : editor::EditorButtons())
            if (!buttons.contains(label)) buttons[label] = CssPoint(world);
        state["buttons"] = buttons;
    } else {
        state["screen"] = director.RunningScene() ? "splash" : "none";
    }
    text = state.dump();
    return text.c_str();
}
