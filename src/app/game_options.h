#pragma once
// The game's command line, read by CLI11. Each option is one row of the table in game_options.cpp (name,
// value placeholder, help text, how it is applied), so a new option is one field here and one row there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace linkloop {

struct ScreenshotRequest {
    std::string path;
    double atSeconds = -1;  // game time; set by the --at that follows --screenshot
};

struct GameOptions {
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string dataDir;                // empty: the user's data folder
    std::string assetDir;               // empty: found at run time (see engine/asset_reader.h)
    double speed = 1.0;                 // game seconds per real second
    bool fixedSteps = false;            // with a window: one frame interval of game time a frame
    std::optional<std::uint32_t> seed;  // board randomness
    std::vector<ScreenshotRequest> screenshots;
    double quitAfter = -1;         // game seconds; < 0 runs until the window closes
    std::string ads = "fill";      // desktop ad networks: fill, nofill or admob-nofill
    bool offline = false;          // the desktop host reports no internet connection
    bool autoplay = false;         // the greedy bot plays through the touch dispatch
    bool autoplayHelpers = false;  // with autoplay: the hammer once a level, 3 more moves by video
    int level = 0;                 // > 0: "LevelNumber" (or the pack's) written before the first home screen
    std::string levels;            // a level pack to play in place of the catalogue; empty: none
    std::string edit;              // a level pack to open in the level editor; empty: the game
    std::string replay;            // a replay file to play back (headless: check) instead of a game
    std::string frameReport;       // JSON file of frame times per screen and popup; empty: none
    std::string renderer;          // auto, software or gpu; empty: LINKLOOP_RENDERER, else auto
    std::string open;              // a screen opened at launch in place of the splash ("list": list them)
    bool help = false;
    bool version = false;
    bool manualPage = false;  // write the manual page and stop (the build makes the installed page so)
};

struct ParseResult {
    GameOptions options;
    bool ok = true;
    std::string error;  // one line, for the player, when !ok
};

// `args` without the program name.
ParseResult ParseGameOptions(const std::vector<std::string>& args);
// The --help text.
std::string GameOptionsHelp();
// The game's manual page (roff), from the same table as --help.
std::string GameOptionsManualPage();
// "0.1": the project's version.
std::string GameVersion();

// The options of the running game (set once by the run function).
const GameOptions& CurrentOptions();
void SetCurrentOptions(const GameOptions& options);

}  // namespace linkloop
