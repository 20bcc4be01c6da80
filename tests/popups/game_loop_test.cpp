// The desktop game plays on by itself: on a fresh data folder --autoplay wins levels, presses
// continue, gets past the rate-us popup and the interstitials, and the saved level grows.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const std::string program = LINKLOOP_BINARY_DIR "/linkloop";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GameLoop, AutoplayPlaysLevelAfterLevel) {
    const fs::path dir = fs::temp_directory_path() / ("linkloop-loop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seed", "3", "--data-dir", dir.string(), "--quit-after", "1200"}), 0);
    const std::string log = ReadAll(dir / "linkloop.log");
    int level = 0;
    bool rated = false;
    {
        std::unique_ptr<engine::SettingsStore> store = engine::OpenSettingsFile((dir / "settings.db").string());
        level = store->GetInt("LevelNumber");
        rated = store->GetBool("RATE_ONCE");
    }
    EXPECT_GE(level, 6) << log;
    EXPECT_TRUE(rated) << "level 5 was won, and its rate-us popup closed";
    EXPECT_NE(log.find("autoplay: level 5, pressing a popup button"), std::string::npos);
    EXPECT_NE(log.find("autoplay: level 6, tap "), std::string::npos) << "play went on after the rate-us popup";
    fs::remove_all(dir);
}

}  // namespace
