// Replays from the rules alone: a recorded game plays again to the same end, a moved tap is
// caught at that very input, and files that cannot be trusted are refused with a clear reason.
#include "src/board/level_catalogue.h"
#include "src/board/level_data.h"

#include "src/board/kind_table.h"
#include "src/moves/hint_tool.h"
#include "src/moves/move_cycle.h"
#include "src/moves/replay_check.h"
#include "src/moves/simulator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace moves::test {
namespace {

const std::vector<board::LevelRecord>& Catalogue() {
    return board::BuiltInCatalogue();
}

// A number the catalogue lacks falls back to its first level, so a mistyped level plays level data
// other than the one asked for instead of failing here.
const board::LevelRecord& Level(int number) {
    for (const board::LevelRecord& r : Catalogue())
        if (r.level == number) return r;
    return Catalogue().front();
}

// A greedy game of catalogue level `level`, played as level number `levelNumber` (0: its own).
Replay Simulated(int level, std::uint32_t seed, int levelNumber = 0) {
    GameOptions options;
    options.seed = seed;
    // Without recording there would be no inputs to play again; the tests below read them from the
    // returned replay.
    options.record = true;
    options.playOuts = 1;
    options.levelNumber = levelNumber;
    GameResult r = PlayGame(Level(level), options);
    // PlayGame is handed a single level record, so the version of the whole catalogue is stamped
    // here. ParseReplay compares it with the catalogue it is given and refuses the replay when
    // they differ.
    r.replay.catalogue = CatalogueVersion(Catalogue());
    r.replay.source = "simulate";
    return r.replay;
}

// Through the text and back, as a file would go.
Replay RoundTrip(const Replay& replay) {
    const ReplayRead read = ParseReplay(ReplayToJson(replay), Catalogue());
    EXPECT_TRUE(read.replay) << read.error;
    // EXPECT_TRUE does not stop the test, so a failed parse must not dereference the empty
    // optional; the caller gets a blank replay and the parse error is already reported.
    return read.replay ? *read.replay : Replay{};
}

TEST(ReplayFile, SimulatedGamesPlayAgainToTheSameEnd) {
    // Level 226 borrows catalogue level 130.
    for (const auto& [level, seed, number] : std::vector<std::tuple<int, std::uint32_t, int>>{
             {1, 3, 0}, {20, 7, 0}, {100, 11, 0}, {130, 5, 226}}) {
        const Replay recorded = Simulated(level, seed, number);
        // A game without inputs would have nothing to compare, and the checks below would say
        // little.
        ASSERT_FALSE(recorded.inputs.empty());
        const ReplayCheck check = CheckReplay(RoundTrip(recorded), Catalogue());
        EXPECT_TRUE(check.matched) << "level " << level << ": " << check.message;
        // -1 stands for no differing input; otherwise this is the index of the first input whose
        // result departs from the recording.
        EXPECT_EQ(check.firstDifference, -1);
        EXPECT_TRUE(check.faults.empty());
        EXPECT_EQ(check.end.board, recorded.end.board);
    }
}

// A game with every input that changes the board: taps, both hint tools, and three more moves
// bought with coins and with a video, recorded the way the play screen records.
Replay GameWithToolsAndMoreMoves() {
    Replay replay;
    replay.catalogue = CatalogueVersion(Catalogue());
    replay.level = replay.catalogueLevel = 25;
    replay.boardSeed = 42;
    replay.rulesSeed = 43;
    // The start board is rebuilt from the replay's own level and seeds, so these must be set
    // first; CheckReplay can then begin from the same board.
    board::Board b = ReplayStartBoard(replay, Catalogue());
    MoveRules rules(b, replay.rulesSeed);
    VirtualClock clock;
    MoveCycle cycle(rules, clock);
    Bot bot(Policy::Random, 9, 1);
    cycle.StartLevel(0.f);
    // The opening has to settle before the first input, since the loop below starts only if the
    // phase is Ready.
    clock.RunUntilIdle();
    // Stamps the virtual time and stores the input before it acts on the board. Its board hash is
    // filled in at the foot of the loop, so exactly one input must be recorded on each pass.
    auto record = [&](ReplayInput in) {
        in.time = clock.Now();
        replay.inputs.push_back(in);
    };
    // Counts the refills. The first time moves run out the coins choice is recorded, the second
    // time the video reward; with the count at 2, a third OutOfMoves ends the loop. A win ends it
    // at once.
    int extraMoves = 0;
    bool hammered = false, bombed = false;
    while (cycle.Phase() == CyclePhase::Ready ||
           (cycle.Phase() == CyclePhase::OutOfMoves && extraMoves < 2)) {
        ReplayInput in;
        if (cycle.Phase() == CyclePhase::OutOfMoves) {
            if (extraMoves++ == 0) {
                in.kind = InputKind::Choice;
                in.choice = Choice::MoreMovesCoins;
            } else {
                in.kind = InputKind::Reward;
                in.purpose = kRewardThreeMoves;
                in.watched = true;
            }
            record(in);
            // Both refills give three moves, and the input is recorded first so that its time and
            // place in the list precede their effect.
            cycle.ResumeWithMoves(3);
        } else {
            const int cell = bot.ChooseTap(b);
            // The hammer goes on the cell the bot would have tapped, and only while exactly 10
            // moves are left. The flag prevents a second use should the count still read 10 on a
            // later pass. If the cell cannot take the hammer, the pass goes on to the bomb test
            // and then to a plain tap.
            if (!hammered && b.movesLeft == 10 && HammerCanTake(b, cell)) {
                hammered = true;
                in.kind = InputKind::Hint;
                in.tool = kHammer;
                in.cell = cell;
                record(in);
                UseHammer(b, cell);
                // UseHammer prepares the board and the cycle then runs the blast after the
                // hammer's own delay; the bomb branch follows the same order with its delay.
                cycle.StartBoostBlast(kHammerBlastDelay);
            } else if (!bombed && b.movesLeft == 5 && BombCanGoOn(b, cell)) {
                bombed = true;
                in.kind = InputKind::Hint;
                in.tool = kBomb;
                in.cell = cell;
                record(in);
                UseBomb(b, cell);
                cycle.StartBoostBlast(kBombBlastDelay);
            } else {
                // The kind keeps its default, which serves for a plain tap.
                in.cell = cell;
                record(in);
                cycle.Tap(cell);
            }
        }
        // Every pass runs until nothing is pending, so the hash describes the settled board after
        // the input. That hash per input is what lets a check name the very input where a replay
        // departs.
        clock.RunUntilIdle();
        replay.inputs.back().board = BoardHash(b);
    }
    // Whether the tools and both refills come up depends on the seeds and the rules. If a rule
    // change shifts this game, these expectations fail rather than letting the test pass without
    // covering them.
    EXPECT_TRUE(hammered && bombed) << "the fixture game used both tools";
    EXPECT_EQ(extraMoves, 2);
    replay.end.result = cycle.Phase() == CyclePhase::Won ? ReplayResult::Won : ReplayResult::Lost;
    replay.end.movesLeft = b.movesLeft;
    replay.end.goalsLeft = GoalsLeft(b);
    replay.end.board = BoardHash(b);
    return replay;
}

TEST(ReplayFile, HintToolsAndMoreMovesPlayAgain) {
    const Replay recorded = GameWithToolsAndMoreMoves();
    const ReplayCheck check = CheckReplay(RoundTrip(recorded), Catalogue());
    EXPECT_TRUE(check.matched) << check.message;

    // Without the three moves the level ends earlier: caught at the input that gave them.
    Replay noMoves = recorded;
    // Only the first reward is altered, and the recorded hashes stay as they were. Unwatched, it
    // gives no moves, so the board after input i no longer agrees with its hash.
    for (std::size_t i = 0; i < noMoves.inputs.size(); ++i) {
        if (noMoves.inputs[i].kind != InputKind::Reward) continue;
        noMoves.inputs[i].watched = false;
        const ReplayCheck unpaid = CheckReplay(noMoves, Catalogue());
        EXPECT_FALSE(unpaid.matched);
        EXPECT_EQ(unpaid.firstDifference, static_cast<int>(i)) << unpaid.message;
        break;
    }
}

TEST(ReplayFile, AMovedTapIsCaughtAtThatInput) {
    const Replay recorded = Simulated(30, 21);
    // The length keeps the four positions tried below distinct: with 9 inputs they are 0, 3, 4 and
    // 8.
    ASSERT_GT(recorded.inputs.size(), 8u);
    const int cells = ReplayStartBoard(recorded, Catalogue()).CellCount();
    int caught = 0;
    for (const std::size_t k :
         {std::size_t{0}, std::size_t{3}, recorded.inputs.size() / 2, recorded.inputs.size() - 1}) {
        // Tries the other cells in turn, wrapping past the last one: on 63 cells, cell 60 with
        // shift 5 becomes cell 2. Shift 0 is left out because it is the recorded tap. The first
        // shift that is caught settles this position.
        for (int shift = 1; shift < cells; ++shift) {
            Replay tampered = recorded;
            tampered.inputs[k].cell = (recorded.inputs[k].cell + shift) % cells;
            const ReplayCheck check = CheckReplay(RoundTrip(tampered), Catalogue());
            // A tap on another chain of the same group takes out the same cells: nothing to catch.
            if (check.matched) continue;
            EXPECT_EQ(check.firstDifference, static_cast<int>(k)) << check.message;
            // The space after the number keeps input 3 from being satisfied by a message about
            // input 30.
            EXPECT_NE(check.message.find("input " + std::to_string(k) + " "), std::string::npos)
                << check.message;
            ++caught;
            break;
        }
    }
    EXPECT_EQ(caught, 4);
}

TEST(ReplayFile, AChangedEndIsReported) {
    Replay recorded = Simulated(12, 4);
    // Only the summary of the end is altered, so each input still agrees and firstDifference stays
    // -1. A caller must therefore read matched, not the index alone, to know whether a replay
    // holds.
    recorded.end.movesLeft += 1;
    const ReplayCheck check = CheckReplay(recorded, Catalogue());
    EXPECT_FALSE(check.matched);
    EXPECT_EQ(check.firstDifference, -1);
    EXPECT_NE(check.message.find("the end differs"), std::string::npos) << check.message;
}

// Changes the first occurrence only. A missing pattern fails the test, since the unchanged text
// would otherwise stand in for a damaged one.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text with the last input's time set to `time`.
std::string LastInputAt(std::string text, const std::string& time) {
    // The last input is found by searching backwards for its opening, which is 5 characters long,
    // so at + 5 is where the time begins. The time runs to the next comma: {"t":12.5, with time 0
    // becomes {"t":0, and the fields after it are kept.
    const auto at = text.rfind("{\"t\":");
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return text;
    const auto end = text.find(',', at);
    return text.replace(at + 5, end - at - 5, time);
}

TEST(ReplayFile, FilesThatCannotBeUsedAreRefused) {
    const Replay recorded = Simulated(16, 2);
    const std::string good = ReplayToJson(recorded);
    std::vector<board::LevelRecord> changed = Catalogue();
    // Level 41 changes while the replay is of level 16, so the refusal rests on the version of the
    // whole catalogue, not on the level played.
    changed[40].moves += 1;

    struct Case {
        std::string name;
        std::string text;
        std::vector<board::LevelRecord> catalogue;
        std::vector<std::string> says;
    };
    // These patterns must match the writer's spacing exactly: the heading fields have a space
    // after the colon, the fields of an input have none.
    const std::string version = "\"version\": 1";
    const std::string firstCell = "\"cell\":" + std::to_string(recorded.inputs.front().cell) + ",";
    // Some values sit just past a limit: 4294967296 is one more than a 32-bit seed can hold, and
    // 1e400 overflows a double. 1e308 still fits a double, so it is the time limit that must stop
    // it. The hash pattern leaves out the closing quote, which keeps the edited text well-formed.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), Catalogue(), {"not a readable replay"}},
        {"empty", "", Catalogue(), {"not a readable replay"}},
        {"not json", "level 16, seed 2", Catalogue(), {"not a readable replay"}},
        {"another catalogue", good, changed, {"catalogue " + recorded.catalogue, CatalogueVersion(changed)}},
        {"newer format", Replaced(good, version, "\"version\": 2"), Catalogue(), {"format 2", "format 1"}},
        {"not a replay", Replaced(good, "linkloop-replay", "something-else"), Catalogue(), {"not a replay"}},
        {"tap outside",
         Replaced(good, firstCell, "\"cell\":999,"),
         Catalogue(),
         {"input 0", "outside the board"}},
        {"negative tap", Replaced(good, firstCell, "\"cell\":-1,"), Catalogue(), {"outside the board"}},
        {"level out of range",
         Replaced(good, "\"level\": 16", "\"level\": 0"),
         Catalogue(),
         {"\"level\" is 0"}},
        {"wrong catalogue level",
         Replaced(good, "\"catalogueLevel\": 16", "\"catalogueLevel\": 17"),
         Catalogue(),
         {"own catalogue entry"}},
        {"seed too large",
         Replaced(good, "\"boardSeed\": 2", "\"boardSeed\": 4294967296"),
         Catalogue(),
         {"boardSeed"}},
        {"number too large for a double",
         Replaced(good, version, "\"version\": 1e400"),
         Catalogue(),
         {"not a readable replay", "overflow"}},
        {"input after the longest a level lasts",
         LastInputAt(good, "1e308"),
         Catalogue(),
         {"past the longest a level lasts"}},
        {"input a million seconds in", LastInputAt(good, "1e6"), Catalogue(), {"past the longest"}},
        {"input before the one ahead", LastInputAt(good, "0"), Catalogue(), {"comes before"}},
        {"bad hash",
         Replaced(good, "\"board\":\"" + recorded.end.board, "\"board\":\"xyz"),
         Catalogue(),
         {"board hash"}},
    };
    for (const Case& c : cases) {
        const ReplayRead read = ParseReplay(c.text, c.catalogue);
        EXPECT_FALSE(read.replay) << c.name;
        for (const std::string& needle : c.says)
            EXPECT_NE(read.error.find(needle), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name << ": one line";
    }
    // The unedited text is accepted, so each refusal of an edited copy comes from its edit.
    EXPECT_TRUE(ParseReplay(good, Catalogue()).replay);
}

// A retune changes some entries of the catalogue; a replay of any other level still plays, as
// long as the record of the catalogue it was made with rebuilds that catalogue exactly.
TEST(ReplayFile, ReplaysOfLevelsARetuneLeftAlonePlayOn) {
    const std::vector<board::LevelRecord>& before = Catalogue();
    std::vector<board::LevelRecord> after = before;
    after[40].moves += 1;  // level 41 retuned
    // The record pairs the old version with the full old entry of level 41. Putting that entry
    // back into the retuned catalogue must give the old version again before a replay of another
    // level is let through.
    const std::vector<EarlierCatalogue> history = {
        {CatalogueVersion(before), {{41, board::DumpLevelEntry(before[40], board::EntryForm::Full)}}}};
    std::vector<board::LevelRecord> alsoChanged = after;
    alsoChanged[49].moves += 1;  // level 50 changed too, and the record does not say so
    std::vector<EarlierCatalogue> wrongText = history;
    // The record now holds the retuned entry, so putting it back changes nothing and the old
    // version is not reached.
    wrongText[0].entries[0].second = board::DumpLevelEntry(after[40], board::EntryForm::Full);
    const Replay other = Simulated(16, 2);
    const Replay retuned = Simulated(41, 2);

    // The members are references, so the replays and catalogues above must outlive the table. The
    // empty history in the last row is a temporary that lives as long as the table because the
    // rows are plain aggregates; giving the struct a constructor would end that.
    const struct {
        const char* name;
        const Replay& replay;
        const std::vector<board::LevelRecord>& catalogue;
        const std::vector<EarlierCatalogue>& history;
        const char* says;  // nullptr: it plays
    } cases[] = {
        {"another level", other, after, history, nullptr},
        {"the retuned level", retuned, after, history, "level 41 has changed since"},
        {"a change the record misses", other, alsoChanged, history, "the levels differ"},
        {"a record with the wrong entry", other, after, wrongText, "the levels differ"},
        {"no record", other, after, {}, "the levels differ"},
    };
    for (const auto& c : cases) {
        const ReplayRead read = ParseReplay(ReplayToJson(c.replay), c.catalogue, c.history);
        if (!c.says) {
            ASSERT_TRUE(read.replay) << c.name << ": " << read.error;
            // Played on the retuned catalogue, which works because level 16 is the same in both.
            const ReplayCheck check = CheckReplay(*read.replay, c.catalogue);
            EXPECT_TRUE(check.matched) << c.name << ": " << check.message;
        } else {
            EXPECT_FALSE(read.replay) << c.name;
            EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        }
    }
}

// Every earlier catalogue on record still rebuilds from this build's: a change of an entry that was
// not added to the records would leave every replay of those catalogues unreadable.
TEST(ReplayFile, EveryEarlierCatalogueRebuildsFromThisOne) {
    for (const EarlierCatalogue& earlier : EarlierCatalogues()) {
        ASSERT_FALSE(earlier.entries.empty()) << earlier.version;
        // Finds the lowest level the record does not list, as a listed one would be refused for
        // having changed. Entries must be in ascending order: levels 1, 2, 5 give 3, but 2, 1
        // would give 2, which is listed.
        int unlisted = 1;
        for (const auto& [level, entry] : earlier.entries) {
            // Searching backwards from position 0 tests for a prefix. The comma after the number
            // keeps level 4 from passing with the entry of level 41.
            EXPECT_EQ(entry.rfind("{\"level\":" + std::to_string(level) + ",", 0), 0u) << earlier.version;
            if (level == unlisted) ++unlisted;
        }
        EXPECT_EQ(CatalogueMismatch(earlier.version, unlisted, Catalogue(), EarlierCatalogues()), "")
            << "catalogue " << earlier.version
            << ": add the entries changed since to its record in src/moves/catalogue_history.cpp";
    }
}

// What is not a replay file is refused before it is read: a pipe would block the reader for
// good, a huge file would be read whole.
TEST(ReplayFile, OnlyRegularFilesOfAReplaysSizeAreRead) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "replay-kinds-" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/folder.json");
    ASSERT_EQ(mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
    // resize_file needs an existing file, so an empty one is made first and then stretched to one
    // byte over the limit without writing its contents.
    std::ofstream(dir + "/huge.json").close();
    std::filesystem::resize_file(dir + "/huge.json", kLargestReplayBytes + 1);
    // Small enough to pass the size, too many inputs for any level.
    std::string many = ReplayToJson(Simulated(16, 2));
    std::string inputs;
    // The inclusive bound adds one input more than allowed, ahead of the real ones that follow the
    // last comma. At 3 bytes each they come to about 300 kB, far under the size limit, so only the
    // count can refuse the file.
    for (std::size_t i = 0; i <= kMostReplayInputs; ++i) inputs += "{},";
    // The pattern is 11 characters long, so the text goes in right after the opening bracket.
    many.replace(many.find("\"inputs\": [") + 11, 0, inputs);
    std::ofstream(dir + "/many.json") << many;

    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"folder.json", "is a folder"},
        {"pipe.json", "not a regular file"},
        {"huge.json", "more than the 16777216"},
        {"many.json", "more than the 100000"},
    };
    for (const auto& c : cases) {
        const ReplayRead read = ReadReplayFile(dir + "/" + c.file, Catalogue());
        EXPECT_FALSE(read.replay) << c.file;
        // The error must name the file as well as the reason.
        EXPECT_NE(read.error.find(c.file), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.file << ": " << read.error;
    }
    std::filesystem::remove_all(dir);
}

TEST(ReplayFile, BoardHashFollowsWhatAMoveChanges) {
    Replay r;
    r.level = r.catalogueLevel = 20;
    r.boardSeed = 1;
    const board::Board start = ReplayStartBoard(r, Catalogue());
    board::Board b = start;
    EXPECT_EQ(BoardHash(b), BoardHash(start));
    for (auto change : std::vector<void (*)(board::Board&)>{
             [](board::Board& x) { x.movesLeft -= 1; },
             [](board::Board& x) { x.GoalCounts[0] -= 1; },
             [](board::Board& x) { x.Cells[3].tag = (x.Cells[3].tag + 1) % 5; },
             [](board::Board& x) { x.Cells[3].rotation = 90.f - x.Cells[3].rotation; },
             [](board::Board& x) { x.Cells[5].position.y += 74.f; },
             [](board::Board& x) { x.Cells[5].marked = true; },
             [](board::Board& x) { x.MoveList.push_back(2); },
         }) {
        // Each change starts from a clean copy, so every one must alter the hash by itself and
        // cannot hide behind an earlier one. The tag step always gives a different value: 4
        // becomes 0, and 2 becomes 3.
        b = start;
        change(b);
        EXPECT_NE(BoardHash(b), BoardHash(start));
    }
}

}  // namespace
}  // namespace moves::test
