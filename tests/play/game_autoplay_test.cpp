// The desktop game with --autoplay on a fresh data folder: it leaves the splash, presses play and
// makes moves on the level --level names, and exits cleanly at --quit-after.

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

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(GameAutoplay, FreshDataFolderPlaysLevelOne) {
    const fs::path dir = fs::temp_directory_path() / ("linkloop-autoplay-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--data-dir", dir.string(), "--quit-after", "90"}), 0);
    const std::string log = ReadAll(dir / "linkloop.log");
    EXPECT_GE(Count(log, "autoplay: level 1, tap "), 3) << log;
    fs::remove_all(dir);
}

TEST(GameAutoplay, LevelOptionChoosesTheLevel) {
    const fs::path dir = fs::temp_directory_path() / ("linkloop-level-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--level", "29", "--seed", "5", "--data-dir", dir.string(),
                       "--quit-after", "20"}),
              0);
    const std::string log = ReadAll(dir / "linkloop.log");
    EXPECT_GE(Count(log, "autoplay: level 29, tap 1 "), 1) << log;
    EXPECT_EQ(Count(log, "autoplay: level 1,"), 0);
    fs::remove_all(dir);
}

}  // namespace
