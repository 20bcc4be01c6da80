// The desktop game plays on by itself: on a fresh data folder --autoplay wins levels, presses
// continue, gets past the rate-us popup and the interstitials, and the saved level grows.

#include <gtest/gtest.h>

#include "tests/common/game_process.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings_store.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::RunGame;

TEST(GameLoop, AutoplayPlaysLevelAfterLevel) {
    const fs::path dir = fs::temp_directory_path() / ("linkloop-loop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seed", "3", "--data-dir", dir.string(), "--quit-after",
                       "1200"}),
              0);
    const std::string log = ReadAll(dir / "linkloop.log");
    int level = 0;
    bool rated = false;
    {
        std::unique_ptr<engine::SettingsStore> store =
            engine::OpenSettingsFile((dir / "settings.db").string());
        level = store->GetInt("LevelNumber");
        rated = store->GetBool("RATE_ONCE");
    }
    EXPECT_GE(level, 6) << log;
    EXPECT_TRUE(rated) << "level 5 was won, and its rate-us popup closed";
    EXPECT_NE(log.find("autoplay: level 5, pressing a popup button"), std::string::npos);
    EXPECT_NE(log.find("autoplay: level 6, tap "), std::string::npos)
        << "play went on after the rate-us popup";
    // Levels 2 and 4 end with an interstitial. Their spacing counts game time, which a headless run
    // steps far faster than a clock on the wall: none is held back for being too soon.
    EXPECT_EQ(log.find("interstitial held back"), std::string::npos) << log;
    int shown = 0;
    for (auto at = log.find("FullAdDisplayTime____"); at != std::string::npos;
         at = log.find("FullAdDisplayTime____", at + 1))
        ++shown;
    EXPECT_GE(shown, 2);
    fs::remove_all(dir);
}

}  // namespace
