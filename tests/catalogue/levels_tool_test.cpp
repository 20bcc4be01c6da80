// linkloop-tool levels check | dump, run as a designer runs them.

#include "tests/common/tool_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

using testing_support::RunProgram;
using testing_support::ToolRun;

#ifdef LINKLOOP_TOOL
// Arguments are passed as one string, so callers put single quotes around paths themselves to keep
// one with spaces in one piece.
ToolRun Tool(const std::string& arguments) {
    return RunProgram(LINKLOOP_TOOL, arguments);
}
#endif

// Copies go into the build tree, which leaves the source catalogue untouched. An existing file of
// the same name is overwritten, so each test uses a name of its own.
std::filesystem::path WriteCopy(const std::string& name, const std::string& text) {
    const std::filesystem::path dir = std::filesystem::path(LINKLOOP_BINARY_DIR) / "tests" / "catalogue_tool";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // in the file before a program is started on it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file that cannot be opened gives empty text, which then makes the JSON parser throw in the
// calling test.
std::string SourceCatalogue() {
    std::ifstream file(std::string(LINKLOOP_SOURCE_DIR) + "/src/board/levels.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LevelsBuildCheck, PassesTheDataFileAndFailsABrokenCopyWithItsFaults) {
    const ToolRun good = RunProgram(LINKLOOP_LEVELS_VALIDATOR,
                                    "'" + std::string(LINKLOOP_SOURCE_DIR) + "/src/board/levels.json'");
    EXPECT_EQ(good.exitCode, 0) << good.output;
    // A passing check must also be silent, so a build that runs it prints nothing for good data.
    EXPECT_EQ(good.output, "");

    nlohmann::json copy = nlohmann::json::parse(SourceCatalogue());
    // Entry 0 is level 1. The inner pairs start with numbers, not strings, so the JSON library
    // builds a list of lists here and not an object.
    copy[0]["goals"] = {{5, 35}, {5, 10}};
    const std::filesystem::path broken = WriteCopy("build-broken.json", copy.dump(1));
    const ToolRun bad = RunProgram(LINKLOOP_LEVELS_VALIDATOR, "'" + broken.string() + "'");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(bad.output, HasSubstr(broken.string() + ": level 1: goals: goal kind 5 appears twice"));
}

class LevelsTool : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef LINKLOOP_TOOL
        GTEST_SKIP() << "linkloop-tool is not part of this build";
#endif
    }
};

#ifdef LINKLOOP_TOOL
TEST_F(LevelsTool, CheckPassesOnTheBuiltInCatalogue) {
    const ToolRun run = Tool("levels check");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The exit code alone would also be 0 for a catalogue read as empty; the count shows that all
    // levels were looked at.
    EXPECT_THAT(run.output, HasSubstr("225 levels, no faults"));
}

TEST_F(LevelsTool, CheckFailsOnABrokenCopyNamingTheLevelAndField) {
    nlohmann::json copy = nlohmann::json::parse(SourceCatalogue());
    for (auto& level : copy) {
        // Found by its number, not its position. Slots 28 to 33 are on the 56-slot board, whose
        // last slot is 55, so 99 is the one that is out of range.
        if (level["level"] == 26) level["jugs"] = {28, 29, 30, 31, 32, 33, 99};
    }
    const ToolRun run = Tool("levels check --file '" + WriteCopy("broken.json", copy.dump(1)).string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, HasSubstr("level 26: jugs: slot 99 is outside the 56 slots"));
}

TEST_F(LevelsTool, CheckOnAMissingFileIsBadInput) {
    const ToolRun run = Tool("levels check --file /nonexistent/levels.json");
    // Exit code 2 means the input could not be read, as opposed to 1 for a file that was read and
    // found faulty.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("/nonexistent/levels.json: cannot be read"));
}

TEST_F(LevelsTool, DumpPrintsEveryLevelWithEveryField) {
    const ToolRun run = Tool("levels dump");
    // Stops before parsing, because the parser would throw on an error message and hide what the
    // tool said.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json dump = nlohmann::json::parse(run.output);
    ASSERT_EQ(dump.size(), 225u);
    // The dump is in level order from 1, so level 34 is at index 33.
    const nlohmann::json& level34 = dump[33];
    EXPECT_EQ(level34["level"], 34);
    EXPECT_EQ(level34["moves"], 22);
    EXPECT_EQ(level34["goals"], nlohmann::json::parse("[[4, 8], [2, 8], [1, 8], [7, 10]]"));
    EXPECT_EQ(level34["boxes"],
              nlohmann::json::parse("[[29, 31], [28, 30], [36, 27], [33, 35], [32, 34], []]"));
    // A field with nothing in it is still printed, as an empty list, so readers of the dump need
    // not test whether the key exists.
    EXPECT_EQ(level34["letterBoxes"], nlohmann::json::array());
}

// Output that cannot be written (a full disk) is an error the tool says and exits 1 for; quietly
// exiting 0 would pass an empty dump off as a good one.
TEST_F(LevelsTool, OutputThatCannotBeWrittenFailsTheCommand) {
    // In the command below, 2>&1 has to come before >/dev/full: standard error takes over the pipe
    // first, and only then is standard output moved away. The other way round, the message would
    // go to the full device too.
    for (const char* command : {"levels dump", "levels show 3"}) {
        // Standard error to the pipe read here, standard output to the full disk.
        FILE* pipe = popen(("'" LINKLOOP_TOOL "' " + std::string(command) + " 2>&1 >/dev/full").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        ToolRun run;
        run.output = testing_support::ReadAll(pipe);
        // Closed only after everything has been read, so the tool cannot be stuck on a full pipe
        // or cut off while it writes. pclose waits for the end and returns a wait status, not the
        // exit code itself.
        const int status = pclose(pipe);
        // A run ended by a signal has no exit code; -1 makes it fail the check for 1 below.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr("the output could not be written: No space left on device"));
    }
}

TEST_F(LevelsTool, DumpRefusesAFileItCannotRead) {
    const ToolRun run =
        Tool("levels dump --file '" + WriteCopy("truncated.json", "[{\"level\": 1,").string() + "'");
    // Text that breaks off is treated like a missing file, with 2 and not 1, because no level
    // could be checked.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("not valid JSON"));
}
#endif

}  // namespace
