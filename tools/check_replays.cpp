// linkloop-check-replays PATH...: plays replays again from the rules alone and says whether each
// ends as it was recorded. A PATH is a replay file or a folder of them (its *.json, in name
// order). One line per replay, then a count. Exit 0 when every replay ends as recorded, 1 when any
// parts from its recording, 2 when a replay cannot be read or no replay was given.
//
// Only the rules and the board go in (no screen, no sound, no command-line library), so the same
// checker is built for every CPU and standard library the game ships on, the browser included,
// and checks the same replays there.

#include "src/board/level_data.h"
#include "src/moves/replay.h"
#include "src/moves/replay_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The replay files a PATH names; false (with a line) when it names neither a file nor a folder.
bool Collect(const std::string& path, std::vector<std::string>& files) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                found.push_back(entry.path().string());
        if (error) {
            std::fprintf(stderr, "check-replays: %s: cannot list the folder: %s\n", path.c_str(),
                         error.message().c_str());
            return false;
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
        return true;
    }
    if (fs::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    std::fprintf(stderr, "check-replays: %s: no such file or folder\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: linkloop-check-replays FILE-OR-FOLDER...\n");
        return 2;
    }
    std::vector<std::string> files;
    bool unreadable = false;
    for (int i = 1; i < argc; ++i) unreadable |= !Collect(argv[i], files);
    if (files.empty() && !unreadable) {
        std::fprintf(stderr, "check-replays: no replay in %s\n", argc == 2 ? argv[1] : "the folders given");
        return 2;
    }
    const std::vector<board::LevelRecord>& catalogue = board::BuiltInCatalogue();
    int matched = 0, parted = 0;
    for (const std::string& file : files) {
        const moves::ReplayRead read = moves::ReadReplayFile(file, catalogue);
        if (!read.replay) {
            std::printf("unreadable %s: %s\n", file.c_str(), read.error.c_str());
            unreadable = true;
            continue;
        }
        const moves::ReplayCheck check = moves::CheckReplay(*read.replay, catalogue);
        const bool same = check.matched && check.faults.empty();
        std::printf("%s %s: level %d: %s\n", same ? "same" : "PARTS", file.c_str(), read.replay->level,
                    check.message.c_str());
        for (const std::string& fault : check.faults) std::printf("  fault: %s\n", fault.c_str());
        ++(same ? matched : parted);
    }
    std::printf("check-replays: %d of %zu replays end as recorded\n", matched, files.size());
    if (unreadable) return 2;
    return parted > 0 ? 1 : 0;
}
