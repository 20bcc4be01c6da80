// linkloop-tool levels show, path and tap, run as a developer runs them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "tests/common/tool_process.h"

namespace {

// An exit code of -1 means that the tool could not be started or did not end by a normal exit.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

#ifdef LINKLOOP_TOOL
// Runs the tool through the shell and waits for it. The arguments are shell text, so a case must
// quote empty values and spaces itself. Standard output comes through the pipe and standard error
// through a file, which leaves a single stream to drain while the tool runs.
ToolRun Tool(const std::string& arguments) {
    ToolRun run;
    // One file per test process: ctest runs the cases of this suite side by side.
    const std::string errFile =
        std::string(LINKLOOP_BINARY_DIR) + "/board_tool_test." + std::to_string(getpid()) + ".err";
    const std::string command =
        testing_support::ProgramCommand(LINKLOOP_TOOL) + " " + arguments + " 2>'" + errFile + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    run.out = testing_support::ReadAll(pipe);
    // pclose waits for the command to end, so the error file is complete by the time it is read
    // below.
    const int status = pclose(pipe);
    // The value from pclose is a wait status, not an exit code. It holds an exit code only if the
    // process exited normally, and not if a signal ended it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
        run.err = testing_support::ReadAll(err);
        std::fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}

std::string Fixture(const std::string& name) {
    return std::string(LINKLOOP_TEST_FIXTURES) + "/board/" + name;
}
#endif

class BoardTool : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef LINKLOOP_TOOL
        GTEST_SKIP() << "linkloop-tool is not part of this build";
#endif
    }
};

#ifdef LINKLOOP_TOOL
TEST_F(BoardTool, AnswersOnStdout) {
    struct Case {
        std::string arguments;
        std::string out;
    };
    // In ring.txt both commands go round the eight outer cells in opposite directions: the path
    // from 0 3 turns to 3 first, the tap on 0 goes to 1. Tapping cell 4 is a wrong move, but that
    // is an answer and not an error, so the exit code is still 0.
    const Case cases[] = {
        {"path idle --board " + Fixture("t_fork.txt") + " 2 8", "2 8 14 15 16 17\n"},
        {"path idle --board " + Fixture("ring.txt") + " 0 3", "0 3 6 7 8 5 2 1\n"},
        {"path default --board " + Fixture("t_fork.txt") + " 13 14", "13 14 15 16 17\n"},
        {"tap --board " + Fixture("ring.txt") + " 0", "{\"wrong\":false,\"moveList\":[0,1,2,5,8,7,6,3]}\n"},
        {"tap --board " + Fixture("ring.txt") + " 4", "{\"wrong\":true,\"moveList\":[]}\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
}

TEST_F(BoardTool, ShowsALevelThatReadsBackAsItsBoard) {
    const ToolRun first = Tool("levels show 4 --seed 9");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The same seed must give the same text and another seed a different one. Either check alone
    // could be met by a tool that ignores the seed or one that ignores repeatability.
    EXPECT_EQ(first.out, Tool("levels show 4 --seed 9").out);
    EXPECT_NE(first.out, Tool("levels show 4 --seed 10").out);
    // Level 4's triangle: the bottom row holds only its last three places.
    EXPECT_NE(first.out.find("\n.. .. .. .. "), std::string::npos) << first.out;
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the output begins with the heading.
    EXPECT_EQ(first.out.rfind("# level 4 (catalogue level 4), seed 9", 0), 0u) << first.out;
}

TEST_F(BoardTool, BadInputExitsWithTwoAndSaysWhere) {
    struct Case {
        std::string arguments;
        std::string err;
    };
    // Covers mistakes in the arguments as well as in the board file. Cells count from 0, so on a
    // board of 9 cells the number 9 is the first one out of range.
    const Case cases[] = {
        {"path idle --board " + Fixture("t_fork.txt") + " 2 3", "start 2 3 is not a pair of touching chains"},
        {"path default --board " + Fixture("ring.txt") + " 0 1",
         "start 0 1 is not a pair of connected chains"},
        {"path idle --board " + Fixture("ring.txt") + " 0 9",
         "cell 9 is out of range (the board has 9 cells)"},
        {"tap --board " + Fixture("ring.txt") + " -1", "CELL: \"-1\" is out of range"},
        {"tap --board " + Fixture("shaped_mix.txt") + " 0", "cell 0 is not a chain"},
        {"tap --board " + Fixture("no_such_board.txt") + " 0", "no_such_board.txt: cannot be read"},
        {"tap --board " + Fixture("bad_token.txt") + " 0", "bad_token.txt:4:4: unknown token \"b9\""},
        {"path idle --board " + Fixture("short_row.txt") + " 0 1",
         "short_row.txt:3:3: expected 2 cells, found 1"},
        {"levels show 0", "N: \"0\" is out of range: it must be 1 to 1000000"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // Looks for the message anywhere in the error text, so the folder in front of a file name
        // does not matter.
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
        // A refused call must print nothing on standard output, so a script reading it never takes
        // part of an answer for a result.
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

// Every number is read strictly, and a refusal names the option. The last cases show the same
// options still taking good values.
TEST_F(BoardTool, NumbersAreReadStrictlyAndARefusalNamesTheOption) {
    const std::string ring = " --board " + Fixture("ring.txt") + " ";
    // One more than four jobs for each hardware thread: with 8 threads this is 33.
    const std::string tooManyJobs = std::to_string(4 * std::thread::hardware_concurrency() + 1);
    struct Case {
        std::string arguments;
        std::string err;  // "" for a good call
    };
    // The shell removes the outer quotes, so '' reaches the tool as an empty argument and ' 0' as
    // a zero after a space. Text that is no number and a number beyond the limits get different
    // messages. Limits are tried from both sides: seed 4294967295 is taken, 4294967296 is refused.
    // Leading zeros are allowed, as in 007. In the escaped case, the odd byte counts as one of the
    // 40 characters quoted, which leaves room for 39 of the 60 sevens.
    const Case cases[] = {
        {"tap" + ring + "''", "CELL: expects a whole number from 0 to 1000000, not \"\""},
        {"tap" + ring + "0x", "CELL: expects a whole number from 0 to 1000000, not \"0x\""},
        {"tap" + ring + "' 0'", "CELL: expects a whole number"},
        {"tap" + ring + "+0", "CELL: expects a whole number"},
        {"tap" + ring + "1e0", "CELL: expects a whole number"},
        {"tap" + ring + "99999999999999999999", "CELL: \"99999999999999999999\" is out of range"},
        {"path idle" + ring + "0 3.0", "B: expects a whole number"},
        {"levels show ''", "N: expects a whole number"},
        {"levels show 4 --seed 4294967296",
         "--seed: \"4294967296\" is out of range: it must be 0 to 4294967295"},
        {"fuzz --seconds NaN", "--seconds: expects a number from 0 to 604800, not \"NaN\""},
        {"fuzz --seconds inf", "--seconds: expects a number"},
        {"fuzz --seconds ''", "--seconds: expects a number"},
        {"fuzz --seconds 1s", "--seconds: expects a number"},
        // Only plain decimals: what a C library's reader would also take is refused.
        {"fuzz --seconds ' 1'", "--seconds: expects a number"},
        {"fuzz --seconds +1", "--seconds: expects a number"},
        {"fuzz --seconds 0x1p-4", "--seconds: expects a number"},
        {"fuzz --seconds 1e", "--seconds: expects a number"},
        {"fuzz --seconds .", "--seconds: expects a number"},
        {"fuzz --seconds 1e999", "--seconds: expects a number"},
        {"fuzz --seconds -1", "--seconds: \"-1\" is out of range"},
        {"fuzz --seconds 1 --jobs " + tooManyJobs,
         "--jobs: \"" + tooManyJobs + "\" is too many threads: at most"},
        {"simulate --level 1 --jobs 40000", "--jobs: \"40000\" is too many threads"},
        {"simulate --level 1 --jobs -1", "--jobs: \"-1\" is out of range"},
        {"simulate --level 1 --games 0", "--games: \"0\" is out of range: it must be 1 to 10000000"},
        {"simulate --level ' ' --games 1", "--level: expects a whole number"},
        {"settings dump --data-dir ''", "--data-dir: expects a folder, not an empty name"},
        // An argument quoted back is cut short and shows odd bytes as escapes.
        {"tap" + ring + "\"$(printf '\\001')\"" + std::string(60, '7'),
         "not \"\\x01" + std::string(39, '7') + "...\""},
        {"tap" + ring + "007", ""},
        {"levels show 4 --seed 4294967295", ""},
        {"simulate --level 1 --games 1 --jobs 0", ""},
        {"fuzz --seconds 0.01 --jobs 1", ""},
        {"fuzz --seconds .01 --jobs 1", ""},
        {"fuzz --seconds 1E-2 --jobs 1", ""},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.arguments);
        // A good call is judged by its exit code alone, since its output depends on the command.
        // The checks below are for refusals, so the loop moves on.
        if (c.err.empty()) {
            EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}
#endif

}  // namespace
