// The move cycle's timing on the virtual clock, the end-of-move checks, the bots and the simulator.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include "src/board/kinds.h"
#include "src/board/level_data.h"
#include "src/moves/bot.h"
#include "src/moves/invariants.h"
#include "src/moves/simulator.h"

#include <algorithm>

namespace moves::test {
namespace {

// Runs the move cycle on a virtual clock and checks when its steps happen, then checks the
// end-of-move fault list, the bots that choose taps and whole simulated games. The timing tests
// let a recorder stamp reported effects with the clock's time, so the cycle is first brought to
// Ready and the start-up entries are cleared before a tap is measured. The small boards are
// written top row first, but their cells count from the bottom left. The simulator tests repeat
// seeded games with other job counts, shards or budgets and compare the results.
TEST(VirtualClock, RunsWorkInTimeOrderThenSchedulingOrder) {
    VirtualClock clock;
    std::vector<int> order;
    clock.ScheduleOnce(0.5f, [&] { order.push_back(2); });
    clock.ScheduleOnce(0.1f, [&] {
        order.push_back(1);
        clock.ScheduleOnce(0.4f, [&] { order.push_back(3); });  // due at 0.5, after the first
    });
    clock.Advance(0.3);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(clock.Now(), 0.3);
    EXPECT_TRUE(clock.RunUntilIdle());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(clock.Now(), 0.5, 1e-9);
}

// Step times seen through what each step reports.
struct StepTimes : Recorder {
    // MoveRules takes the recorder before the clock exists, so this is filled in afterwards. The
    // handlers below read the time through it, which means it must be set before the cycle starts.
    VirtualClock* clock = nullptr;
    std::vector<std::pair<std::string, double>> seen;
    void OnSound(const SoundEffect& effect) override {
        const HeardSound s = Heard(effect);
        if (s.file == "PA_ChainSnd.mp3" || s.file == "PA_ChainBlastSnd.mp3")
            seen.emplace_back(s.file, clock->Now());
    }
    void OnCell(const CellAnimation& c) override {
        // A fall reports a DropTo for each falling cell, but the test wants the time of the step,
        // so repeats in a row collapse into one entry. Drop, drop, park, park gives one drop and
        // one refill.
        if (c.anim == CellAnim::DropTo && (seen.empty() || seen.back().first != "drop"))
            seen.emplace_back("drop", clock->Now());
        if (c.anim == CellAnim::Park && (seen.empty() || seen.back().first != "refill"))
            seen.emplace_back("refill", clock->Now());
    }
    void OnBoardReady(bool ready) override {
        if (ready) seen.emplace_back("ready", clock->Now());
    }
};

TEST(MoveCycle, StepsFollowEachOtherAfterTheirDelays) {
    board::Board b = ParseOrFail("size 3 3\n3- 4- 2-\n1- 2| 3-\n0| 0| 4-\n");
    b.movesLeft = 5;
    b.GoalKinds = {0};
    // Fifty cells of colour 0 are out of reach of one tap, and five moves leave some over, so the
    // cycle comes back to Ready and not to a win or the out-of-moves offer.
    b.GoalCounts = {50};
    b.LevelColours = {4};  // the refill cannot make a run that blasts by itself... mostly
    StepTimes times;
    MoveRules rules(b, 3, &times);
    VirtualClock clock;
    times.clock = &clock;
    MoveCycle cycle(rules, clock);
    cycle.StartLevel(0.25f);
    clock.RunUntilIdle();
    ASSERT_EQ(cycle.Phase(), CyclePhase::Ready);
    times.seen.clear();
    const double tap = clock.Now();
    ASSERT_EQ(cycle.Tap(0), TapResult::PathBlast);
    clock.Advance(5.0);
    ASSERT_GE(times.seen.size(), 4u);
    // Cells above the pair fall, so the count waits 0.7 s.
    const std::vector<std::pair<std::string, double>> expected{
        {"PA_ChainSnd.mp3", 0.1}, {"drop", 1.0}, {"refill", 1.7}, {"ready", 2.05}};
    // The delays add up: 0.1 to the blast, 0.9 to the drop, 0.7 for the falls and 0.35 until ready
    // make 2.05. Only these four entries are compared, since the five seconds leave room for later
    // ones.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(times.seen[i].first, expected[i].first) << i;
        EXPECT_NEAR(times.seen[i].second - tap, expected[i].second, 1e-6) << i;
    }
}

TEST(MoveCycle, ABoosterTapBlastsAfterASecond) {
    board::Board b = ParseOrFail("size 3 2\n1- bm 2-\n3- 4- 1|\n");
    b.movesLeft = 5;
    b.GoalKinds = {0};
    b.GoalCounts = {50};
    StepTimes times;
    MoveRules rules(b, 3, &times);
    VirtualClock clock;
    times.clock = &clock;
    MoveCycle cycle(rules, clock);
    // The board text comes ready; the level start is not needed for a booster tap.
    cycle.StartLevel(0.f);
    clock.RunUntilIdle();
    ASSERT_EQ(cycle.Phase(), CyclePhase::Ready);
    times.seen.clear();
    const double tap = clock.Now();
    ASSERT_EQ(cycle.Tap(4), TapResult::Booster);
    EXPECT_EQ(cycle.Tap(0), TapResult::Refused);  // busy
    // The blast is due exactly at the end of this span, so Advance has to run work due at its last
    // moment too.
    clock.Advance(1.0);
    ASSERT_FALSE(times.seen.empty());
    EXPECT_EQ(times.seen[0].first, "PA_ChainBlastSnd.mp3");
    EXPECT_NEAR(times.seen[0].second - tap, 1.0, 1e-6);
}

TEST(Invariants, TheEndOfMoveCheckFindsBrokenBoards) {
    struct Case {
        const char* what;
        void (*spoil)(board::Board&);
        const char* expect;
    };
    const Case cases[] = {
        {"off slot",
         [](board::Board& b) {
             // The home position moves along with the cell, so the two still agree and the slot
             // rule is the one broken.
             b.Cells[0].position.x += 10;
             b.HomePositions[0] = b.Cells[0].position;
         },
         "off every slot"},
        {"marked", [](board::Board& b) { b.Cells[1].marked = true; }, "removal mark"},
        {"listed", [](board::Board& b) { b.MoveList = {2}; }, "MoveList"},
        {"goal",
         [](board::Board& b) {
             b.GoalCounts = {-1};
             b.GoalKinds = {0};
         },
         "goal 0"},
        {"shared",
         [](board::Board& b) {
             b.Cells[0].position = b.Cells[1].position;
             b.HomePositions[0] = b.Cells[0].position;
         },
         "shares slot"},
    };
    for (const Case& c : cases) {
        board::Board b = ParseOrFail("size 3 1\n0| 0| 1-\n");
        MoveRules clean(b, 1);
        // The board must pass before it is spoiled, or a fault found later would prove nothing
        // about the spoiling.
        EXPECT_TRUE(CheckEndOfMove(clean, 3).empty()) << c.what;
        c.spoil(b);
        MoveRules rules(b, 1);
        const std::vector<std::string> faults = CheckEndOfMove(rules, 3);
        // One change can break several rules, as a shared slot also leaves another one empty, so
        // the expected fault need only be among those returned.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.expect) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.what;
    }
}

TEST(Fuzz, RandomTapsKeepTheBoardSoundOnEveryLevel) {
    const std::vector<board::LevelRecord>& catalogue = board::BuiltInCatalogue();
    ASSERT_FALSE(catalogue.empty());
    int games = 0;
    // Every third level plays two games. A catalogue of 151 levels gives 51 levels and 102 games,
    // while 150 levels give just 100 and fail the count at the end.
    for (std::size_t i = 0; i < catalogue.size(); i += 3) {
        for (int game = 0; game < 2; ++game) {
            GameOptions options;
            options.policy = Policy::Random;
            // The seed is derived from a fixed base, the level and the game number, so a failure
            // message is enough to play that one game again.
            options.seed = GameSeed(99, catalogue[i].level, game);
            options.checkInvariants = true;
            const GameResult r = PlayGame(catalogue[i], options);
            ++games;
            EXPECT_FALSE(r.stalled) << "level " << catalogue[i].level;
            EXPECT_EQ(r.faults, std::vector<std::string>{})
                << "level " << catalogue[i].level << " seed " << options.seed;
            EXPECT_GT(r.taps, 0);
        }
    }
    EXPECT_GT(games, 100);
}

TEST(Bot, GreedyTakesGoalProgressOverALongerPath) {
    // A long run of colour 1 and a pair of colour 0; only colour 0 is wanted.
    board::Board b = ParseOrFail("size 5 2\n1| 1| 1| 4- 3|\n0- 0- 2| 1| 2-\n");
    b.GoalKinds = {0};
    b.GoalCounts = {4};
    b.movesLeft = 1;  // a board that takes a tap has a move to spend; its play-outs end with it
    Bot bot(Policy::Greedy, 1);
    const int tap = bot.ChooseTap(b);
    EXPECT_TRUE(tap == 0 || tap == 1) << tap;
    // With no colour-0 goal the long run wins, for the booster it leaves.
    b.GoalKinds = {2};
    EXPECT_NE(bot.ChooseTap(b), 0);
    EXPECT_GT(GreedyValue(b, 5), GreedyValue(b, 0));
}

TEST(Bot, ARocketLyingAlongTheEggsIsWorthMoreThanOneStandingAcross) {
    // Tapping cell 5 clears 5, 11, 10, 9, 8 and leaves a rocket on 5 with 5's rotation.
    const char* lying = "size 6 2\n1- 2- 0- 0- 0- 0-\ne1 e1 e1 e1 e1 0-\n";
    // Only the rotation of cell 5 differs from the board above. The eggs fill cells 0 to 4 in the
    // same row, so the lying rocket points along them and the standing one points up its own
    // column.
    const char* standing = "size 6 2\n1- 2- 0- 0- 0- 0-\ne1 e1 e1 e1 e1 0|\n";
    board::Board a = ParseOrFail(lying);
    board::Board b = ParseOrFail(standing);
    for (board::Board* x : {&a, &b}) {
        x->GoalKinds = {board::kKindEgg};
        x->GoalCounts = {3};
    }
    EXPECT_GT(GreedyValue(a, 5), GreedyValue(b, 5) + 5.0);
}

TEST(Bot, OnlyTapsChainsWithAPartnerAndBoosters) {
    board::Board b = ParseOrFail("size 4 2\n1| bl fn 3-\n0- 0- 2| 4-\n");
    // Cells 0 and 1 are the pair and 6 is the fan. Cell 5 is a balloon, and the chains at 2, 3, 4
    // and 7 have no touching partner of their colour.
    EXPECT_EQ(SensibleTaps(b), (std::vector<int>{0, 1, 6}));
    Bot random(Policy::Random, 5);
    for (int i = 0; i < 20; ++i) {
        const int t = random.ChooseTap(b);
        EXPECT_TRUE(t == 0 || t == 1 || t == 6) << t;
    }
}

TEST(Simulator, ASeedRepeatsAGameAndTheJobCountChangesNothing) {
    const std::vector<board::LevelRecord>& catalogue = board::BuiltInCatalogue();
    ASSERT_GE(catalogue.size(), 12u);
    const std::vector<board::LevelRecord> some(catalogue.begin() + 8, catalogue.begin() + 12);
    const auto one = SimulateLevels(some, 6, 42, Policy::Greedy, 1);
    const auto three = SimulateLevels(some, 6, 42, Policy::Greedy, 3);
    ASSERT_EQ(one.size(), 4u);
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].games, 6);
        EXPECT_EQ(one[i].wins, three[i].wins);
        EXPECT_DOUBLE_EQ(one[i].movesUsedSum, three[i].movesUsedSum);
        EXPECT_GT(one[i].movesUsedSum, 0);
    }
    GameOptions options;
    options.seed = 7;
    const GameResult a = PlayGame(some[0], options);
    const GameResult b = PlayGame(some[0], options);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.movesUsed, b.movesUsed);
    EXPECT_EQ(a.taps, b.taps);
}

TEST(Simulator, ShardsTogetherPlayTheWholeRun) {
    const std::vector<board::LevelRecord>& catalogue = board::BuiltInCatalogue();
    const std::vector<board::LevelRecord> some(catalogue.begin() + 20, catalogue.begin() + 23);
    RunOptions run;
    run.jobs = 2;
    const auto whole = SimulateLevels(some, 5, 11, run);
    std::vector<LevelSummary> joined(some.size());
    for (std::size_t i = 0; i < some.size(); ++i) joined[i].level = some[i].level;
    run.shards = 4;
    // Three levels of five games are 15, which four shards cannot share evenly, so uneven shards
    // are covered too. The loop counts in run.shard itself, which hands each pass its own shard.
    for (run.shard = 0; run.shard < run.shards; ++run.shard)
        AddSummaries(joined, SimulateLevels(some, 5, 11, run));
    for (std::size_t i = 0; i < some.size(); ++i) {
        EXPECT_EQ(joined[i].games, 5);
        EXPECT_EQ(joined[i].wins, whole[i].wins);
        EXPECT_EQ(joined[i].movesUsedSum, whole[i].movesUsedSum);
        EXPECT_EQ(joined[i].movesLeftSum, whole[i].movesLeftSum);
    }
}

TEST(LookaheadBot, ASeedRepeatsItsGameAndTheJobCountChangesNothing) {
    const std::vector<board::LevelRecord>& catalogue = board::BuiltInCatalogue();
    GameOptions options;
    options.policy = Policy::Lookahead;
    options.budget = 8;
    options.seed = 31;
    options.record = true;
    const GameResult a = PlayGame(catalogue[99], options);
    const GameResult b = PlayGame(catalogue[99], options);
    ASSERT_GT(a.replay.inputs.size(), 3u);
    ASSERT_EQ(a.replay.inputs.size(), b.replay.inputs.size());
    for (std::size_t i = 0; i < a.replay.inputs.size(); ++i) {
        EXPECT_EQ(a.replay.inputs[i].cell, b.replay.inputs[i].cell);
        // The board is compared as well as the cell, so a refill that went another way shows up
        // even where the tap is the same.
        EXPECT_EQ(a.replay.inputs[i].board, b.replay.inputs[i].board);
    }
    // Another budget plays another game: the play-outs really decide.
    options.budget = 1;
    const GameResult c = PlayGame(catalogue[99], options);
    bool differs = c.replay.inputs.size() != a.replay.inputs.size();
    // The loop runs only when the two lists are equally long, because a different length has
    // already set differs. That keeps i inside the inputs of c.
    for (std::size_t i = 0; !differs && i < a.replay.inputs.size(); ++i)
        differs = a.replay.inputs[i].board != c.replay.inputs[i].board;
    EXPECT_TRUE(differs);

    const std::vector<board::LevelRecord> some(catalogue.begin() + 13, catalogue.begin() + 15);
    RunOptions run;
    run.policy = Policy::Lookahead;
    run.budget = 4;
    run.jobs = 1;
    const auto one = SimulateLevels(some, 4, 5, run);
    run.jobs = 3;
    const auto three = SimulateLevels(some, 4, 5, run);
    for (std::size_t i = 0; i < some.size(); ++i) {
        EXPECT_EQ(one[i].wins, three[i].wins);
        EXPECT_EQ(one[i].movesUsedSum, three[i].movesUsedSum);
        EXPECT_EQ(one[i].movesLeftSum, three[i].movesLeftSum);
    }
}

TEST(LookaheadBot, TapsOnlySensibleCellsAndLeavesTheBoardAlone) {
    board::Board b = ParseOrFail("size 4 2\n1| bl fn 3-\n0- 0- 2| 4-\n");
    b.GoalKinds = {0};
    b.GoalCounts = {5};
    b.movesLeft = 10;
    const board::Board before = b;
    LookaheadBot bot(3, 8);
    const int t = bot.ChooseTap(b);
    // Cell 1 is a sensible tap too, but it plays the same pair as cell 0, and the bot is expected
    // to name the pair by its first cell.
    EXPECT_TRUE(t == 0 || t == 6) << t;
    EXPECT_EQ(b, before);
    EXPECT_GT(bot.PlayOuts(), 0);
}

}  // namespace
}  // namespace moves::test
