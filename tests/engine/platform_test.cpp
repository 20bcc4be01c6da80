/*
 * Checks vibration through the log or an installed handler, and link opening through a small
 * xdg-open script placed first on PATH, which records its arguments in a file the test polls for.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;
using engine_test::LogLinesContaining;

namespace {

class PlatformTest : public EngineTest {};

TEST_F(PlatformTest, VibrationIsLoggedOnTheDesktopAndCanBeRedirected) {
    Vibrate(0.02f);
    EXPECT_EQ(LogLinesContaining("vibrate 0.02 s"), 1);
    float got = 0;
    SetVibrateHandler([&](float s) { got = s; });
    Vibrate(0.5f);
    // The handler holds a reference to a local, so it is cleared before the test returns.
    SetVibrateHandler(nullptr);
    EXPECT_FLOAT_EQ(got, 0.5f);
    // Still 1, since the 0.5 s call went to the handler instead of the log.
    EXPECT_EQ(LogLinesContaining("vibrate"), 1);
}

TEST_F(PlatformTest, LinkGoesToTheOpenerAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("engine_open_link_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    const fs::path trap = dir / "trap";
    {
        std::ofstream opener(dir / "xdg-open");
        // The script writes args.tmp and then renames it, so the polling loop never sees a
        // half-written record.
        opener << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > \"" << (dir / "args.tmp").string()
               << "\"\nmv \"" << (dir / "args.tmp").string() << "\" \"" << record.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // A shell would split this at the semicolon and run touch, creating the trap file.
    const std::string url = "https://example.test/rate?a=1&b=2; touch " + trap.string() + " $(id)";
    OpenLink(url);
    setenv("PATH", oldPath.c_str(), 1);

    // Waits about 5 s at most (500 x 10 ms), as the script may outlast OpenLink.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(trap));
    EXPECT_EQ(LogLinesContaining("open link: https://example.test/rate"), 1);
    fs::remove_all(dir);
}

}  // namespace
