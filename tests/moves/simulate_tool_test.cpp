// linkloop-tool simulate --shard and simulate merge, run as a balance run on a cluster runs them:
// the shards of a run merge into exactly the bytes of the run played in one go, and merge refuses
// a set of shards that is not one whole run.
#include "tests/common/tool_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace moves::test {
namespace {

#ifdef LINKLOOP_TOOL
using testing_support::ToolRun;

ToolRun Tool(const std::string& arguments) {
    return testing_support::RunProgram(LINKLOOP_TOOL, arguments);
}

std::string Scratch(const std::string& name) {
    return std::string(LINKLOOP_BINARY_DIR) + "/simulate_tool_test." + std::to_string(getpid()) + "." + name;
}

// Plays shard k of n into a file of its own; returns the file.
std::string Shard(const std::string& run, int k, int n) {
    const std::string path = Scratch(std::to_string(k) + "of" + std::to_string(n));
    const ToolRun r =
        Tool(run + " --shard " + std::to_string(k) + "/" + std::to_string(n) + " > '" + path + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return path;
}

TEST(SimulateTool, ShardsMergeIntoTheBytesOfOneRun) {
    // Three levels of five games split three and four ways: shards cut through levels, and with
    // four of them some hold no game of a level at all.
    struct Case {
        std::string run;
        int shards;
    };
    const std::vector<Case> cases = {
        {"simulate --level 12 --games 5 --seed 4 --jobs 2", 3},
        {"simulate --level 30 --games 3 --seed 9 --policy random", 4},
        {"simulate --level 7 --games 4 --seed 2 --policy lookahead --budget 4 --jobs 2", 2},
    };
    for (const Case& c : cases) {
        const ToolRun whole = Tool(c.run);
        ASSERT_EQ(whole.exitCode, 0) << whole.output;
        std::string files;
        std::vector<std::string> paths;
        // Given in any order.
        for (int k = c.shards; k >= 1; --k) {
            paths.push_back(Shard(c.run, k, c.shards));
            files += " '" + paths.back() + "'";
        }
        const ToolRun merged = Tool("simulate merge" + files);
        EXPECT_EQ(merged.exitCode, 0) << merged.output;
        EXPECT_EQ(merged.output, whole.output) << c.run;
        for (const std::string& p : paths) std::remove(p.c_str());
    }
}

TEST(SimulateTool, MergeRefusesWhatIsNotOneWholeRun) {
    const std::string run = "simulate --level 12 --games 4 --seed 4";
    const std::string a = Shard(run, 1, 2);
    const std::string b = Shard(run, 2, 2);
    const std::string other = Shard("simulate --level 12 --games 4 --seed 5", 2, 2);
    const std::string notShard = Scratch("plain");
    ASSERT_EQ(Tool(run + " > '" + notShard + "'").exitCode, 0);
    struct Case {
        std::string files;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"'" + a + "'", "shards missing: 2 of 2"},
        {"'" + a + "' '" + a + "'", "given twice"},
        {"'" + a + "' '" + other + "'", "a shard of another run"},
        {"'" + a + "' '" + notShard + "'", "not the output of simulate --shard"},
        {"'" + a + "' '" + Scratch("missing") + "'", "cannot be read"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Tool("simulate merge " + c.files);
        EXPECT_EQ(r.exitCode, 2) << c.files << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    for (const char* bad : {"0/2", "3/2", "1/0", "2", "a/b", "1/2/3"}) {
        const ToolRun r = Tool(run + " --shard " + bad);
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
    }
    for (const std::string& p : {a, b, other, notShard}) std::remove(p.c_str());
}
#endif

}  // namespace
}  // namespace moves::test
