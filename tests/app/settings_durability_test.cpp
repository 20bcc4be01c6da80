// A child writes and flushes a stream of values and is killed with SIGKILL at random moments;
// after every kill the store must open cleanly and hold every round that was flushed before it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/settings_store.h"
#include "tests/app/app_fixture.h"

namespace {

class SettingsDurabilityTest : public apptest::TempDirTest {};

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Start(const std::string& store, int firstRound) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string first = std::to_string(firstRound);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(SETTINGS_WRITER_CHILD, SETTINGS_WRITER_CHILD, store.c_str(), first.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads until the pipe is closed (the child is dead); returns the last round reported, or -1.
int LastReported(int fd, std::string& buffer) {
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<size_t>(n));
    int last = -1;
    size_t end = buffer.rfind('\n');
    if (end == std::string::npos) return -1;
    size_t start = buffer.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    last = std::stoi(buffer.substr(start, end - start));
    return last;
}

// Waits until the child has reported at least one flushed round.
bool WaitForFirstLine(int fd, std::string& buffer) {
    char c;
    while (read(fd, &c, 1) == 1) {
        buffer.push_back(c);
        if (c == '\n') return true;
    }
    return false;
}

TEST_F(SettingsDurabilityTest, EveryFlushedRoundSurvivesAKill) {
    const std::string store = Path("settings.db");
    std::mt19937 rng(20261223);
    int nextRound = 0;
    constexpr int kRounds = 30;
    for (int kill = 0; kill < kRounds; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child = Start(store, nextRound);
        ASSERT_GT(child.pid, 0);
        std::string buffer;
        // The child writes without pause, so once it has reported a round every kill lands
        // somewhere inside a round: in its sets or in its flush.
        ASSERT_TRUE(WaitForFirstLine(child.out, buffer));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: " << status;
        const int reported = LastReported(child.out, buffer);
        close(child.out);
        ASSERT_GE(reported, nextRound);

        apptest::CapturedLog().clear();
        auto s = engine::OpenSettingsFile(store);
        EXPECT_FALSE(apptest::LogHas({"damaged"})) << "the store did not open cleanly";
        const int round = s->GetInt("round");
        // The round in flight at the kill may or may not have landed; nothing before it may be lost.
        ASSERT_GE(round, reported);
        ASSERT_LE(round, reported + 1);
        // A round is one transaction: all of its values or none.
        EXPECT_EQ(s->GetString("text"), "r" + std::to_string(round));
        EXPECT_EQ(s->GetFloat("half"), static_cast<float>(round) * 0.5f);
        for (int slot = 0; slot < 20 && slot <= round; ++slot) {
            const int expected = round - ((round - slot) % 20);
            EXPECT_EQ(s->GetInt("slot_" + std::to_string(slot)), expected) << "slot " << slot;
        }
        nextRound = round + 1;
    }
    for (const std::string& n : Names()) EXPECT_EQ(n.find("damaged"), std::string::npos) << n;
}

}  // namespace
