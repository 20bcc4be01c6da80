// The log file stays small over a long run: it starts over at about 1 MB keeping one old file, and
// a line repeated many times a second (a vibration per tap) is written once with a count.
#include "engine/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "linkloop-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/linkloop.log";
        // stderr gets every line too; keep the test's output readable.
        std::fflush(stderr);
        savedStderr_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
        engine::SetLogFile(file_);
    }
    void TearDown() override {
        engine::SetLogFile("");
        std::fflush(stderr);
        dup2(savedStderr_, STDERR_FILENO);
        close(savedStderr_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
    std::string file_;
    int savedStderr_ = -1;
};

// A log file that cannot be written (a folder at its path, a full disk) is said once on the
// terminal, and every line still reaches the terminal.
TEST_F(LogFileTest, AnUnwritableLogFileIsSaidOnceOnTheTerminal) {
    fs::create_directory(dir_ + "/folder.log");
    const std::vector<std::string> targets = {dir_ + "/folder.log", "/dev/full"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const std::string terminal = dir_ + "/terminal.txt";
        std::fflush(stderr);
        const int out = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDERR_FILENO);
        close(out);
        engine::SetLogFile(target);
        engine::Log("first line");
        engine::Log("second line");
        std::fflush(stderr);
        const auto lines = Lines(terminal);
        int said = 0;
        for (const std::string& line : lines)
            said += line.rfind("linkloop: cannot write the log file " + target, 0) == 0;
        EXPECT_EQ(said, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "second line"), lines.end());
    }
}

TEST_F(LogFileTest, TheFileStartsOverAtAboutAMegabyteKeepingOneOldFile) {
    const std::string filler(99, 'x');
    for (int i = 0; i < 30000; ++i) engine::Log("line %d %s", i, filler.c_str());  // about 3.3 MB
    engine::SetLogFile("");
    ASSERT_TRUE(fs::exists(file_ + ".1"));
    EXPECT_FALSE(fs::exists(file_ + ".2"));
    EXPECT_LE(fs::file_size(file_), 1024u * 1024u + 200u);
    EXPECT_GE(fs::file_size(file_ + ".1"), 1024u * 1024u);
    EXPECT_LE(fs::file_size(file_ + ".1"), 1024u * 1024u + 200u);
    // Nothing of the newest lines is lost, and the old file ends where the new one begins.
    const auto current = Lines(file_);
    const auto old = Lines(file_ + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(current.back(), "line 29999 " + filler);
    const int lastOld = std::stoi(old.back().substr(5));
    EXPECT_EQ(current.front(), "line " + std::to_string(lastOld + 1) + " " + filler);
}

TEST_F(LogFileTest, ALineRepeatedWithinASecondIsWrittenOnceWithItsCount) {
    engine::Log("start");
    for (int i = 0; i < 500; ++i) {
        engine::Log("tap %d", i);  // other lines between the repeats do not break the count
        engine::Log("vibrate %s", "0.02");
    }
    engine::Log("stop");
    engine::SetLogFile("");
    const std::vector<std::string> lines = Lines(file_);
    ASSERT_EQ(lines.size(), 504u);
    EXPECT_EQ(lines[0], "start");
    EXPECT_EQ(lines[1], "tap 0");
    EXPECT_EQ(lines[2], "vibrate 0.02");
    EXPECT_EQ(lines[3], "tap 1");
    EXPECT_EQ(lines[501], "tap 499");
    EXPECT_EQ(lines[502], "stop");
    EXPECT_EQ(lines[503], "vibrate 0.02 (came 499 more times since it was last written)");
}

TEST_F(LogFileTest, ManyDifferentLinesAreAllWritten) {
    for (int i = 0; i < 1000; ++i) engine::Log("line %d", i % 600);
    engine::SetLogFile("");
    const std::vector<std::string> lines = Lines(file_);
    ASSERT_EQ(lines.size(), 600u + 400u);  // 600 distinct, then the 400 repeats counted
    EXPECT_EQ(lines[599], "line 599");
    int counted = 0;
    for (const std::string& l : lines)
        counted += l.find("(came 1 more time since it was last written)") != std::string::npos;
    EXPECT_EQ(counted, 400);
}

}  // namespace
