// Replays end to end: the desktop game records one per level played, plays each back headless to
// the same end, refuses files it cannot trust without touching anything, and keeps the last 20.

#include <gtest/gtest.h>

#include "tests/common/game_process.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/board/level_data.h"
#include "src/moves/replay.h"
#include "src/moves/replay_check.h"
#include "src/moves/simulator.h"
#include "src/play/replay_recorder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::RunGame;

// Makes replays in two ways, by letting the desktop game play itself and by simulating a game in
// process, then starts the game on the resulting files and checks its exit code, its printed lines
// and what it left on disk. Exit 0 means the same end, 1 a replay that parts and 2 a file it
// refuses. The last two tests start no game: they call the folder upkeep directly on small files
// made for the purpose. Each test works in a scratch folder of its own and removes it at the end.
struct GameRun {
    int exitCode = -1;
    std::string out;  // stdout and stderr
};

// The game with its output kept, for the lines a replay prints.
GameRun RunGameKeepingOutput(const std::vector<std::string>& args, const fs::path& scratch) {
    GameRun run;
    // The command goes through a shell, so each argument is quoted; a file name with spaces, such
    // as "another catalogue.json", stays one argument.
    std::string command = std::string("'") + LINKLOOP_BINARY_DIR + "/linkloop'";
    for (const std::string& a : args) command += " '" + a + "'";
    const fs::path out = scratch / "game.out";
    // The order matters: stdout is sent to the file first, and stderr then follows it there.
    command += " >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. If the shell did not exit
    // normally the result is -1, which equals none of the codes the tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    return run;
}

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("linkloop-" + name + "-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, so every caller starts with
    // an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(GameReplay, EveryLevelPlayedReplaysToTheSameEnd) {
    const fs::path dir = Scratch("replay-autoplay");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--autoplay-helpers", "--level", "10", "--seed", "5",
                       "--data-dir", data.string(), "--quit-after", "200"}),
              0);
    const std::vector<std::string> names = play::RecordedReplays((data / "replays").string());
    // One replay is kept per level played, so two of them show that the run went on past its first
    // level.
    ASSERT_GE(names.size(), 2u) << ReadAll(data / "linkloop.log");
    int hints = 0, rewards = 0;
    for (const std::string& name : names) {
        const std::string path = (data / "replays" / name).string();
        const moves::ReplayRead read = moves::ReadReplayFile(path, board::BuiltInCatalogue());
        ASSERT_TRUE(read.replay) << read.error;
        for (const moves::ReplayInput& in : read.replay->inputs) {
            // The comparison adds 1 or 0. The counts run over all the replays, so one hint and one
            // reward anywhere in the session are enough.
            hints += in.kind == moves::InputKind::Hint;
            rewards += in.kind == moves::InputKind::Reward;
        }
        // Read again before each playback, so a changed save is reported against the replay that
        // changed it.
        const auto settings = fs::last_write_time(data / "settings.db");
        const GameRun replayed = RunGameKeepingOutput({"--headless", "--replay", path}, dir);
        EXPECT_EQ(replayed.exitCode, 0) << name << "\n" << replayed.out;
        EXPECT_NE(replayed.out.find("matches"), std::string::npos) << replayed.out;
        // Played back on settings of its own: the save and the replays are as they were.
        EXPECT_EQ(fs::last_write_time(data / "settings.db"), settings);
        EXPECT_EQ(play::RecordedReplays((data / "replays").string()), names);
    }
    EXPECT_GE(hints, 1) << "the helpers used the hammer";
    EXPECT_GE(rewards, 1) << "the helpers took 3 more moves for a video";
    fs::remove_all(dir);
}

// Records a game from the rules alone, with no screen and a fixed seed. The catalogue version and
// the coins are filled in after the game, before any caller turns the replay into JSON.
moves::Replay Simulated() {
    moves::GameOptions options;
    options.seed = 17;
    options.record = true;
    options.playOuts = 1;
    moves::Replay replay = moves::PlayGame(board::BuiltInCatalogue()[6], options).replay;
    replay.catalogue = moves::CatalogueVersion(board::BuiltInCatalogue());
    replay.coins = 200;
    return replay;
}

TEST(GameReplay, AMovedTapIsCaughtAtThatInputOnScreen) {
    const fs::path dir = Scratch("replay-tampered");
    moves::Replay replay = Simulated();
    // Input 3 is the one moved below, so at least five inputs leave one after it.
    ASSERT_GT(replay.inputs.size(), 4u);
    const GameRun good = RunGameKeepingOutput(
        {"--headless", "--replay", Write(dir / "good.json", moves::ReplayToJson(replay))}, dir);
    // The untouched replay has to pass first, so that the later failure can be put down to the
    // moved tap.
    EXPECT_EQ(good.exitCode, 0) << good.out;

    // Input 3 moved to the next cell the rules take differently (a chain of the same group would
    // make the same move).
    const moves::Replay original = replay;
    const int cells = moves::ReplayStartBoard(replay, board::BuiltInCatalogue()).CellCount();
    // Starts at 1 and stops short of the cell count, so the original cell is never tried again. On
    // a board of 56 cells, cell 50 with shift 10 wraps to cell 4. The loop ends at the first shift
    // the in-process check rejects, and that cell stays in the replay for the game to judge.
    for (int shift = 1; shift < cells; ++shift) {
        // Counted from the untouched copy, because adding to the already moved cell would make the
        // shifts pile up.
        replay.inputs[3].cell = (original.inputs[3].cell + shift) % cells;
        if (!moves::CheckReplay(replay, board::BuiltInCatalogue()).matched) break;
    }
    const GameRun tampered = RunGameKeepingOutput(
        {"--headless", "--replay", Write(dir / "tampered.json", moves::ReplayToJson(replay))}, dir);
    EXPECT_EQ(tampered.exitCode, 1) << tampered.out;
    EXPECT_NE(tampered.out.find("first differ after input 3 "), std::string::npos) << tampered.out;
    fs::remove_all(dir);
}

TEST(GameReplay, FilesThatCannotBePlayedTouchNothing) {
    const fs::path dir = Scratch("replay-refused");
    const fs::path data = dir / "data";  // never made: a refused replay opens nothing
    const std::string good = moves::ReplayToJson(Simulated());
    std::string foreign = good;
    const std::string version = moves::CatalogueVersion(board::BuiltInCatalogue());
    // The edit is made on the finished text, so the file stays readable and differs only in the
    // catalogue it names.
    foreign.replace(foreign.find(version), version.size(), "0123456789abcdef");
    // The last input a lifetime into the level.
    std::string late = good;
    // The searched text is 5 characters long, so the index lands on the first character of the
    // last input's time.
    const auto lastTime = late.rfind("{\"t\":") + 5;
    // Replaces everything up to the next comma. 1e308 still fits in a double, so the file reads as
    // valid JSON and has to be refused for the size of the time.
    late.replace(lastTime, late.find(',', lastTime) - lastTime, "1e308");
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // The newer-format row works on a copy, since replace edits in place and good is needed whole;
    // the 12 characters replaced are exactly the version key with its value.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 3), "not a readable replay"},
        {"another catalogue", foreign, "catalogue 0123456789abcdef"},
        {"newer format", std::string(good).replace(good.find("\"version\": 1"), 12, "\"version\": 9"),
         "format 9"},
        {"input at the end of time", late, "past the longest a level lasts"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(dir / (std::string(c.name) + ".json"), c.text);
        const GameRun run =
            RunGameKeepingOutput({"--headless", "--replay", path, "--data-dir", data.string()}, dir);
        EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << "\n" << run.out;
        // The folder is named on the command line, yet must not even be created.
        EXPECT_FALSE(fs::exists(data)) << c.name;
    }
    const GameRun missing =
        RunGameKeepingOutput({"--headless", "--replay", (dir / "none.json").string()}, dir);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("cannot be read"), std::string::npos) << missing.out;
    fs::remove_all(dir);
}

TEST(GameReplay, TheFolderKeepsTheLastTwenty) {
    const fs::path dir = Scratch("replay-prune");
    std::vector<std::string> written;
    // 23 files are three more than the twenty kept. The loop index fills the seconds of the name,
    // so sorting by name is also sorting by age.
    for (int i = 0; i < 23; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20261225-1200%02d-000-level-%d.json", i, i + 1);
        written.push_back(Write(dir / name, "{}"));
    }
    Write(dir / "notes.json", "mine");  // not the game's: left alone
    const std::string halfWritten = Write(dir / "20261225-120100-000-level-9.json.tmp-123", "{");
    // The file was created a moment ago, so its time is set back an hour before pruning, which has
    // to delete it.
    fs::last_write_time(halfWritten, fs::file_time_type::clock::now() - std::chrono::hours(1));
    play::PruneReplays(dir.string(), play::kReplaysKept);
    const std::vector<std::string> kept = play::RecordedReplays(dir.string());
    ASSERT_EQ(kept.size(), 20u);
    // Of indexes 0 to 22 the first three are gone, so the oldest one left is index 3, level 4.
    EXPECT_EQ(kept.front(), fs::path(written[3]).filename().string()) << "the three oldest went";
    EXPECT_EQ(kept.back(), fs::path(written[22]).filename().string());
    EXPECT_TRUE(fs::exists(dir / "notes.json"));
    EXPECT_FALSE(fs::exists(halfWritten));
    fs::remove_all(dir);
}

// A full disk loses the oldest replays, never the newest. The disk here has room for `room`
// replay files in all.
TEST(GameReplay, AFullDiskLosesTheOldestReplaysNotTheNewest) {
    // The folder starts with 20 replays and one goes to make way for the new one, leaving 19. With
    // room for 20 the write then succeeds and makes 20. With room for 19 it fails once, another
    // old one goes, and 18 plus the new one is 19. With no room the second try fails too, and 18
    // remain.
    const struct {
        const char* name;
        std::size_t room;
        bool kept;
        std::size_t left;  // replays in the folder afterwards
    } cases[] = {
        {"room for the twenty kept", 20, true, 20},
        {"one fewer: the oldest goes once more", 19, true, 19},
        {"no room at all", 0, false, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Scratch("replay-full");
        for (int i = 0; i < 20; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "20261225-1200%02d-000-level-%d.json", i, i + 1);
            Write(dir / name, "{}");
        }
        const fs::path newest = dir / "20261225-130000-000-level-43.json";
        // Plays the full disk by counting the replays in the folder at each call, so deleting an
        // old one really frees a place for the next try.
        auto write = [&](std::string& error) {
            if (play::RecordedReplays(dir.string()).size() >= c.room) {
                error = "cannot write " + newest.string() + ": the disk is full";
                return false;
            }
            Write(newest, "{\"level\": 43}");
            return true;
        };
        std::string error;
        EXPECT_EQ(
            play::WriteKeepingNewest(dir.string(), newest.string(), true, play::kReplaysKept, write, error),
            c.kept);
        EXPECT_EQ(fs::exists(newest), c.kept);
        // A write that succeeds on the second try must not leave the message of the first behind.
        EXPECT_EQ(error.empty(), c.kept) << error;
        const std::vector<std::string> left = play::RecordedReplays(dir.string());
        EXPECT_EQ(left.size(), c.left);
        // Stops here on an empty list, because front() on an empty vector is undefined.
        ASSERT_FALSE(left.empty());
        EXPECT_NE(left.front(), "20261225-120000-000-level-1.json") << "the oldest went first";
        fs::remove_all(dir);
    }
}

}  // namespace
