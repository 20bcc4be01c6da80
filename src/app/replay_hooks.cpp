#include "src/app/replay_hooks.h"

namespace linkloop {

namespace {
std::string g_folder;
ReplayLoader g_loader = nullptr;
}  // namespace

const std::string& ReplayFolder() {
    return g_folder;
}

void SetReplayFolder(const std::string& folder) {
    g_folder = folder;
}

void SetReplayLoader(ReplayLoader loader) {
    g_loader = loader;
}

std::unique_ptr<ReplayPlayback> LoadReplayPlayback(const std::string& file, bool headless,
                                                   std::string& error) {
    if (!g_loader) {
        error = "replays need the play screen, which is not part of this build";
        return nullptr;
    }
    return g_loader(file, headless, error);
}

}  // namespace linkloop
