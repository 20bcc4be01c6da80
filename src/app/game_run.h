#pragma once
// The whole desktop game: options, data folder, log, save file, window or offscreen surface,
// audio, launch and the main loop. Returns the process exit code (2 for a bad command line).

#include <string>

namespace linkloop {

int RunGame(int argc, char** argv);

// The folder of the save file and the log: `override` when given, else $XDG_DATA_HOME/linkloop,
// else ~/.local/share/linkloop. Empty when none can be found.
std::string DataFolder(const std::string& override);

}  // namespace linkloop
