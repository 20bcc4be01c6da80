/*
 * Holds the replay folder in one process-wide string, empty until set.
 */
#include "src/app/replay_hooks.h"

namespace linkloop {

namespace {
std::string g_folder;
}  // namespace

const std::string& ReplayFolder() {
    return g_folder;
}

void SetReplayFolder(const std::string& folder) {
    g_folder = folder;
}

}  // namespace linkloop
