#pragma once
// The whole game: options, data folder, log, save file, asset folder, window or offscreen surface,
// audio, launch and the main loop. Returns the process exit code (2 for a bad command line).
//
// Three starts call it: the `linkloop` executable (the desktop host, a window of --window's size),
// the library's SDL_main (the host that JNI_OnLoad installed, the device's full screen) and the
// browser page's (the web host, the page's canvas, saves kept in the browser).
// The run itself never chooses a host.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "src/app/game_options.h"
#include "src/app/replay_hooks.h"
#include "src/host/host_activity.h"

namespace linkloop {

struct GameStart {
    // Makes the host the game talks to for this run. Empty: the installed host stays (the phone's
    // JNI host), and the desktop host's options (--ads, --offline) do not apply.
    std::function<std::unique_ptr<host::HostActivity>(const GameOptions&)> makeHost;
    // The phone's frame: the display's whole size (on a phone every window is full screen).
    // Otherwise a window of --window's size. Headless runs use --window either way.
    bool fullScreen = false;
    // Connects the screens above the application shell (see Application).
    std::function<void()> connectScreens;
    // Adds the --open entries of the screens above the shell; RunGame calls it before it reads
    // the options, after the shell's own (InstallNamedAppScreens).
    std::function<void()> installNamedScreens;
    // Reads a replay for --replay (see ReplayLoader). Empty: this start plays no replays.
    ReplayLoader loadReplay;
    // Opens the settings store. Empty: the save file in the data folder (DataFolder), with the
    // log beside it.
    std::function<void(const GameOptions&)> openSaves;
    // A window the host owns and sizes (a browser page's canvas), of this size in the host's
    // units at first and following the host when it changes. Zero: the window the other fields say.
    int hostWindowWidth = 0;
    int hostWindowHeight = 0;
    // Opens the sound of a window's run (a browser page's waits for the first touch). Empty: the
    // audio device. Headless runs are silent either way.
    std::function<std::unique_ptr<engine::AudioBackend>(const std::string& assetFolder)> openAudio;
};

int RunGame(int argc, char** argv, const GameStart& start);

// The folder of the save file and the log: `override` when given, else $XDG_DATA_HOME/linkloop,
// else ~/.local/share/linkloop (on a phone: the application's internal storage). Empty when
// none can be found.
std::string DataFolder(const std::string& override);

}  // namespace linkloop
