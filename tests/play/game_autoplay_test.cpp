// The desktop game with --autoplay on a fresh data folder: it leaves the splash, presses play and
// makes moves on the level --level names, and exits cleanly at --quit-after.

#include <gtest/gtest.h>

#include "tests/common/game_process.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::RunGame;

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
