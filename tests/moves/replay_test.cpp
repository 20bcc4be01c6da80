// The bot's play-outs reuse one generator type, one pair of rules and its buffers from move to
// move; each of these must play exactly as a fresh one would.
#include "tests/moves/rules_harness.h"

#include "src/board/construction.h"
#include "src/board/level_data.h"
#include "src/board/path_choice.h"
#include "src/board/random.h"
#include "src/moves/bot.h"
#include "src/moves/move_cycle.h"
#include "src/moves/twister.h"

#include <random>

namespace moves::test {
namespace {

TEST(Twister, DrawsWhatTheStandardEngineDraws) {
    // Past two regenerations of the state, raw and through the rules' draw.
    for (const std::uint32_t seed : {0u, 1u, 5489u, 2026u, 0x9e3779b9u, 0xffffffffu}) {
        std::mt19937 standard(seed);
        Twister ours(seed);
        for (int i = 0; i < 1500; ++i) {
            if (i % 3 == 0) {
                const int hi = i % 7 + 1;
                ASSERT_EQ(board::DrawUniform(ours, 0, hi), board::DrawUniform(standard, 0, hi))
                    << "seed " << seed << " draw " << i;
            } else {
                ASSERT_EQ(ours(), standard()) << "seed " << seed << " draw " << i;
            }
        }
    }
}

const board::LevelRecord& Level(int number) {
    for (const board::LevelRecord& r : board::BuiltInCatalogue())
        if (r.level == number) return r;
    return board::BuiltInCatalogue().front();
}

// A settled board of a catalogue level.
board::Board Settled(int level, std::uint32_t seed) {
    std::mt19937 construction(seed);
    board::Board b = board::ConstructBoard(Level(level), level, construction);
    MoveRules rules(b, seed);
    VirtualClock clock;
    MoveCycle cycle(rules, clock);
    cycle.StartLevel(0.f);
    clock.RunUntilIdle(20000);
    return b;
}

// Plays up to `moves` greedy moves (ranking only, so no play-outs of its own) with `rules`.
void Play(MoveRules& rules, int moves) {
    VirtualClock clock;
    MoveCycle cycle(rules, clock);
    cycle.ForceReady();
    Bot bot(Policy::Greedy, 11, 1);
    for (int m = 0; m < moves && cycle.Phase() == CyclePhase::Ready; ++m) {
        const int cell = bot.ChooseTap(rules.Board());
        ASSERT_GE(cell, 0);
        cycle.Tap(cell, bot.ChoiceFor(cell, rules.Board()));
        clock.RunUntilIdle(20000);
    }
}

TEST(MoveRules, RestartedRulesPlayAsFreshOnes) {
    for (const int level : {37, 100, 160}) {
        const board::Board start = Settled(level, 3);
        board::Board fresh = start;
        MoveRules freshRules(fresh, 99);
        Play(freshRules, 6);

        // Rules that played a different game first, then started over with the fresh rules' seed.
        board::Board reused = start;
        MoveRules reusedRules(reused, 5);
        Play(reusedRules, 4);
        reused = start;
        reusedRules.Reseed(99);
        Play(reusedRules, 6);
        EXPECT_TRUE(reused == fresh) << "level " << level;

        // Play-out rules started from a `like` twice over.
        board::Board copy = start;
        const MoveRules like(copy, 99);
        MoveRules runner(copy, like);
        Play(runner, 3);
        copy = start;
        runner.RestartLike(like);
        Play(runner, 6);
        EXPECT_TRUE(copy == fresh) << "level " << level;
    }
}

TEST(Bot, KeptPlayOutRulesFollowANewBoardLayout) {
    // A bot that played on one layout, then chooses on another, chooses as a copy of it that
    // never kept any rules (a copied bot makes its own).
    const board::Board narrow = Settled(43, 4);
    const board::Board wide = Settled(160, 4);
    ASSERT_NE(narrow.Slots, wide.Slots);
    Bot played(Policy::Greedy, 8);
    played.ChooseTap(narrow);
    Bot copied = played;
    for (int i = 0; i < 6; ++i) {
        const board::Board& b = i % 2 ? narrow : wide;
        EXPECT_EQ(played.ChooseTap(b), copied.ChooseTap(b)) << "choice " << i;
    }
}

TEST(Bot, AKeptPathChoiceIsTheOneThePathSearchMakes) {
    // The bot keeps a chain's path choice from move to move while its group stays the same; every
    // chain tap it makes must carry the path the game itself would choose on that board.
    int checked = 0;
    for (const int level : {12, 60, 100, 175}) {
        std::mt19937 construction(21);
        board::Board b = board::ConstructBoard(Level(level), level, construction);
        MoveRules rules(b, 22);
        VirtualClock clock;
        MoveCycle cycle(rules, clock);
        cycle.StartLevel(0.f);
        clock.RunUntilIdle(20000);
        Bot bot(Policy::Greedy, 23);
        while (cycle.Phase() == CyclePhase::Ready) {
            const int cell = bot.ChooseTap(b);
            ASSERT_GE(cell, 0);
            const board::TapChoice* known = bot.ChoiceFor(cell, b);
            if (known) {
                EXPECT_EQ(known->moveList, board::ChooseTapPath(b, cell).moveList)
                    << "level " << level << " cell " << cell;
                ++checked;
            }
            cycle.Tap(cell, known);
            clock.RunUntilIdle(20000);
        }
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace moves::test
