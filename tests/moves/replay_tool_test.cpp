// linkloop-tool replay, run as a designer runs it: exit 0 for a replay that plays the same, 1 for
// one that parts (naming the input), 2 for a file it cannot use; --show prints every board.
#include "src/board/level_data.h"
#include "src/moves/replay.h"
#include "src/moves/simulator.h"

#include "tests/common/tool_process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace moves::test {
namespace {

namespace fs = std::filesystem;

#ifdef LINKLOOP_TOOL
using testing_support::ToolRun;

// Records one game in process with PlayGame, writes it and damaged copies of it to disk as JSON,
// then runs a separate program on those files and checks its exit code and a phrase of its output.
// The first test drives the replay tool with single files, the second the checker with folders and
// lists of files. Both set the catalogue version on the recorded replay before writing it. Each
// test compiles only when the build defines the macro for its program.
ToolRun Tool(const std::string& arguments) {
    return testing_support::RunProgram(LINKLOOP_TOOL, arguments);
}

std::string Write(const std::string& name, const std::string& text) {
    // The process id keeps test runs side by side out of each other's files. Within one run the
    // same name gives the same path, which the cleanup at the end of the test relies on.
    const std::string path =
        std::string(LINKLOOP_BINARY_DIR) + "/replay_tool_test." + std::to_string(getpid()) + "." + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool is started on it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ReplayTool, ExitCodesSayWhetherItPlaysTheSame) {
    GameOptions options;
    options.seed = 8;
    options.record = true;
    options.playOuts = 1;
    Replay replay = PlayGame(board::BuiltInCatalogue()[14], options).replay;
    replay.catalogue = CatalogueVersion(board::BuiltInCatalogue());
    // Four inputs or more, so inputs[2] exists and is not the last one.
    ASSERT_GT(replay.inputs.size(), 3u);

    const std::string good = Write("good.json", ReplayToJson(replay));
    const ToolRun played = Tool("replay '" + good + "'");
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("replay matches"), std::string::npos) << played.output;

    const ToolRun shown = Tool("replay --show '" + good + "'");
    EXPECT_EQ(shown.exitCode, 0);
    std::size_t boards = 0;
    // Restarts one character past each hit until nothing is found, so a game of 4 inputs must give
    // 5 hits.
    for (std::size_t at = shown.output.find("size "); at != std::string::npos;
         at = shown.output.find("size ", at + 1))
        ++boards;
    EXPECT_EQ(boards, replay.inputs.size() + 1) << "the settled start and one board per input";

    Replay changed = replay;
    // Only the recorded board is overwritten; the input itself stays, so the game plays as before
    // and parts from its record here. Inputs count from 0, so the tool names the third one as
    // input 2.
    changed.inputs[2].board = std::string(16, '0');
    const ToolRun parted = Tool("replay '" + Write("parted.json", ReplayToJson(changed)) + "'");
    EXPECT_EQ(parted.exitCode, 1) << parted.output;
    EXPECT_NE(parted.output.find("first differ after input 2 "), std::string::npos) << parted.output;

    const std::string text = ReplayToJson(replay);
    // Losing the last 40 characters leaves JSON that never closes, which must give 2 and not the 1
    // of a replay that parts.
    const ToolRun cut = Tool("replay '" + Write("cut.json", text.substr(0, text.size() - 40)) + "'");
    EXPECT_EQ(cut.exitCode, 2) << cut.output;
    EXPECT_NE(cut.output.find("not a readable replay"), std::string::npos) << cut.output;

    // Write is called here for the path it returns; it empties the file first, and remove then
    // deletes it.
    for (const char* name : {"good.json", "parted.json", "cut.json"}) std::remove(Write(name, "").c_str());
}
#endif

#ifdef LINKLOOP_CHECK_REPLAYS
// The checker of the recorded replays: a folder is checked file by file, one that parts names its
// file and the input, and one it cannot read fails the run apart from those that part.
TEST(ReplayChecker, ExitCodesSayWhetherEveryReplayPlaysTheSame) {
    GameOptions options;
    options.seed = 3;
    options.record = true;
    options.playOuts = 1;
    Replay replay = PlayGame(board::BuiltInCatalogue()[7], options).replay;
    replay.catalogue = CatalogueVersion(board::BuiltInCatalogue());
    ASSERT_GT(replay.inputs.size(), 3u);
    Replay changed = replay;
    changed.inputs[1].board = std::string(16, '0');

    const fs::path folder =
        fs::path(LINKLOOP_BINARY_DIR) / ("replay_checker_test." + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "good");
    std::ofstream(folder / "good/a.json") << ReplayToJson(replay);
    std::ofstream(folder / "good/b.json") << ReplayToJson(replay);
    // With this file in the folder the first case still expects 2 of 2, so it must not be counted.
    std::ofstream(folder / "good/notes.txt") << "not a replay, and not read";
    const std::string parted = (folder / "parted.json").string();
    std::ofstream(parted) << ReplayToJson(changed);
    const std::string cut = (folder / "cut.json").string();
    std::ofstream(cut) << ReplayToJson(replay).substr(0, 30);

    const auto check = [](const std::string& arguments) {
        return testing_support::RunProgram(LINKLOOP_CHECK_REPLAYS, arguments);
    };
    const std::string good = "'" + (folder / "good").string() + "'";
    // The good folder holds 2 replays; adding the parted file makes 2 of 3 and exit 1. With an
    // unreadable file and a parting one together, 2 wins over 1. Level 8 is catalogue index 7, as
    // levels count from 1.
    const struct {
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {good, 0, "2 of 2 replays end as recorded"},
        {good + " '" + parted + "'", 1,
         "PARTS " + parted + ": level 8: the boards first differ after input 1 "},
        {good + " '" + parted + "'", 1, "2 of 3 replays end as recorded"},
        {good + " '" + cut + "' '" + parted + "'", 2, "unreadable " + cut},
        {"'" + (folder / "missing").string() + "'", 2, "no such file or folder"},
        {"'" + (folder / "good/empty").string() + "'", 2, "no such file or folder"},
        {"", 2, "usage"},
    };
    for (const auto& c : cases) {
        const testing_support::ToolRun run = check(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    fs::remove_all(folder);
}
#endif

}  // namespace
}  // namespace moves::test
