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
#include <fstream>
#include <string>

namespace moves::test {
namespace {

#ifdef LINKLOOP_TOOL
using testing_support::ToolRun;

ToolRun Tool(const std::string& arguments) {
    return testing_support::RunProgram(LINKLOOP_TOOL, arguments);
}

// The process id keeps test runs that share the directory apart. Within one run the same name
// gives the same path and overwrites the file.
std::string Write(const std::string& name, const std::string& text) {
    const std::string path =
        std::string(LINKLOOP_BINARY_DIR) + "/replay_tool_test." + std::to_string(getpid()) + "." + name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the tool opens it.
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
    // Input 2 is altered below, so it has to exist.
    ASSERT_GT(replay.inputs.size(), 3u);

    const std::string good = Write("good.json", ReplayToJson(replay));
    const ToolRun played = Tool("replay '" + good + "'");
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("replay matches"), std::string::npos) << played.output;

    const ToolRun shown = Tool("replay --show '" + good + "'");
    EXPECT_EQ(shown.exitCode, 0);
    // Board text opens with a size line, so counting those counts the boards: 9 inputs should
    // print 10.
    std::size_t boards = 0;
    for (std::size_t at = shown.output.find("size "); at != std::string::npos;
         at = shown.output.find("size ", at + 1))
        ++boards;
    EXPECT_EQ(boards, replay.inputs.size() + 1) << "the settled start and one board per input";

    Replay changed = replay;
    // Still shaped like a hash, so the file is read and the difference only shows during play:
    // exit 1, not the 2 of an unusable file.
    changed.inputs[2].board = std::string(16, '0');
    const ToolRun parted = Tool("replay '" + Write("parted.json", ReplayToJson(changed)) + "'");
    EXPECT_EQ(parted.exitCode, 1) << parted.output;
    EXPECT_NE(parted.output.find("first differ after input 2 "), std::string::npos) << parted.output;

    const std::string text = ReplayToJson(replay);
    // Losing the last 40 characters leaves the JSON unclosed, which is refused before any move is
    // played.
    const ToolRun cut = Tool("replay '" + Write("cut.json", text.substr(0, text.size() - 40)) + "'");
    EXPECT_EQ(cut.exitCode, 2) << cut.output;
    EXPECT_NE(cut.output.find("not a readable replay"), std::string::npos) << cut.output;

    // Write is called again only for the path it returns; it empties the file, which is then
    // removed.
    for (const char* name : {"good.json", "parted.json", "cut.json"}) std::remove(Write(name, "").c_str());
}
#endif

}  // namespace
}  // namespace moves::test
