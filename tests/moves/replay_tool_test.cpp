// linkloop-tool replay, run as a designer runs it: exit 0 for a replay that plays the same, 1 for
// one that parts (naming the input), 2 for a file it cannot use; --show prints every board.
#include "src/board/level_data.h"
#include "src/moves/replay.h"
#include "src/moves/simulator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace moves::test {
namespace {

#ifdef LINKLOOP_TOOL
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

ToolRun Tool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string("'") + LINKLOOP_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Write(const std::string& name, const std::string& text) {
    const std::string path =
        std::string(LINKLOOP_BINARY_DIR) + "/replay_tool_test." + std::to_string(getpid()) + "." + name;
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
    ASSERT_GT(replay.inputs.size(), 3u);

    const std::string good = Write("good.json", ReplayToJson(replay));
    const ToolRun played = Tool("replay '" + good + "'");
    EXPECT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("replay matches"), std::string::npos) << played.out;

    const ToolRun shown = Tool("replay --show '" + good + "'");
    EXPECT_EQ(shown.exitCode, 0);
    std::size_t boards = 0;
    for (std::size_t at = shown.out.find("size "); at != std::string::npos;
         at = shown.out.find("size ", at + 1))
        ++boards;
    EXPECT_EQ(boards, replay.inputs.size() + 1) << "the settled start and one board per input";

    Replay changed = replay;
    changed.inputs[2].board = std::string(16, '0');
    const ToolRun parted = Tool("replay '" + Write("parted.json", ReplayToJson(changed)) + "'");
    EXPECT_EQ(parted.exitCode, 1) << parted.out;
    EXPECT_NE(parted.out.find("first differ after input 2 "), std::string::npos) << parted.out;

    const std::string text = ReplayToJson(replay);
    const ToolRun cut = Tool("replay '" + Write("cut.json", text.substr(0, text.size() - 40)) + "'");
    EXPECT_EQ(cut.exitCode, 2) << cut.out;
    EXPECT_NE(cut.out.find("not a readable replay"), std::string::npos) << cut.out;

    for (const char* name : {"good.json", "parted.json", "cut.json"}) std::remove(Write(name, "").c_str());
}
#endif

}  // namespace
}  // namespace moves::test
