#pragma once
// The whole game: options, data folder, log, save file, asset folder, window or offscreen surface,
// audio, launch and the main loop. Returns the process exit code (2 for a bad command line).
//
// Two starts call it: the `linkloop` executable (the desktop host, a window of --window's size)
// and the library's SDL_main (the host that JNI_OnLoad installed, the device's full screen).
// The run itself never chooses a host.

#include <functional>
#include <memory>
#include <string>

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
    // Reads a replay for --replay (see ReplayLoader). Empty: this start plays no replays.
    ReplayLoader loadReplay;
};

int RunGame(int argc, char** argv, const GameStart& start);

// The folder of the save file and the log: `override` when given, else $XDG_DATA_HOME/linkloop,
// else ~/.local/share/linkloop (on a phone: the application's internal storage). Empty when
// none can be found.
std::string DataFolder(const std::string& override);

}  // namespace linkloop
