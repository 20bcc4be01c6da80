// The game's draws give the numbers our desktop builds have always dealt: the values below were
// recorded from the first desktop build's distributions (gcc 12's standard library), so a build
// with another standard library or on another CPU is held to the same boards and replays. The
// engine's cosmetic draws are these same functions.

#include "src/board/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct BoardDraws {
    template <typename E>
    static int Int(E& e, int lo, int hi) {
        return board::DrawUniform(e, lo, hi);
    }
    template <typename E>
    static float Real(E& e, float lo, float hi) {
        return board::DrawReal(e, lo, hi);
    }
};

// Hands out the words it is given, to reach the rare paths (a rejected word, a word that rounds
// up to 1).
struct ScriptedWords {
    using result_type = std::uint32_t;
    std::vector<std::uint32_t> words;
    std::size_t used = 0;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    result_type operator()() { return words.at(used++); }
};

template <typename Draws>
class RandomDrawsTest : public ::testing::Test {};
using DrawSets = ::testing::Types<BoardDraws>;
TYPED_TEST_SUITE(RandomDrawsTest, DrawSets);

TYPED_TEST(RandomDrawsTest, IntegersMatchTheRecordedSequences) {
    struct Case {
        std::uint32_t seed;
        int lo, hi;
        std::vector<int> draws;
        std::uint32_t nextWord;  // the engine's next word after the draws: how many words they took
    };
    const std::vector<Case> cases = {
        {5489u, 0, 1, {1, 0, 1, 1, 0, 1, 1, 0}, 2715962298u},
        {1u, 0, 5, {2, 5, 4, 5, 0, 0, 1, 5}, 630311759u},
        {23u, 5, 15, {10, 12, 15, 7, 13, 13, 8, 11}, 949382604u},
        {9u, -300, 300, {-294, -81, 1, -1, -3, -296, -220, -110}, 610362493u},
        {7u, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 4200432988u},
        {42u, 0, 224, {84, 179, 213, 41, 164, 175, 134, 134}, 670094950u},
        {2027u,
         1000000,
         1000000006,
         {801765696, 264746343, 904046470, 406533123, 780885919, 531238119, 875100910, 860689678},
         2292825854u},
        {3u,
         INT_MIN,
         INT_MAX,
         {218175338, -1843722600, 893988089, 1460070019, -898057288, -1626381368, 46504192, 297689877},
         3835177981u},
        // Three quarters of all words: one word in four is drawn again.
        {11u,
         INT_MIN,
         1073741823,
         {-1566794318, -1927451889, -6269628, -655352324, -1522193463, 187691977, -793913096, -1808690763},
         2084893522u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", " << c.lo << " to " << c.hi);
        std::mt19937 random(c.seed);
        std::vector<int> drawn;
        for (std::size_t k = 0; k < c.draws.size(); ++k) drawn.push_back(TypeParam::Int(random, c.lo, c.hi));
        EXPECT_EQ(drawn, c.draws);
        EXPECT_EQ(random(), c.nextWord);
    }
}

TYPED_TEST(RandomDrawsTest, ARejectedWordIsDrawnAgain) {
    // Of 0 to 2 the threshold is 2^32 mod 3 = 1: the word 0 leaves a low product of 0 and is drawn
    // again; 5 gives 0 and the top word gives 2.
    ScriptedWords words{{0u, 5u, 0xffffffffu}};
    EXPECT_EQ(TypeParam::Int(words, 0, 2), 0);
    EXPECT_EQ(words.used, 2u);
    EXPECT_EQ(TypeParam::Int(words, 0, 2), 2);
}

TYPED_TEST(RandomDrawsTest, RealsMatchTheRecordedSequences) {
    struct Case {
        std::uint32_t seed;
        float lo, hi;
        std::vector<float> draws;
    };
    const std::vector<Case> cases = {
        {5489u,
         0.f,
         1.f,
         {0x1.a12376p-1f, 0x1.1574f8p-3f, 0x1.cfc3f6p-1f, 0x1.ab863ep-1f, 0x1.0411aap-3f, 0x1.f00f7p-1f}},
        {17u,
         -1.f,
         1.f,
         {-0x1.a486acp-2f, -0x1.45dc0cp-1f, 0x1.f5224p-5f, 0x1.607ed8p-1f, -0x1.3be1fap-1f, 0x1.8e3294p-1f}},
        {29u,
         0.5f,
         300.f,
         {0x1.033234p+8f, 0x1.e0845ep+7f, 0x1.57513ep+6f, 0x1.a11b1cp+6f, 0x1.670b6ap+4f, 0x1.230a62p+8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", " << c.lo << " to " << c.hi);
        std::mt19937 random(c.seed);
        std::vector<float> drawn;
        for (std::size_t k = 0; k < c.draws.size(); ++k) drawn.push_back(TypeParam::Real(random, c.lo, c.hi));
        EXPECT_EQ(drawn, c.draws);  // exact: the same bits, not merely close
    }
}

TYPED_TEST(RandomDrawsTest, RealsStayUnderTheTopOfTheRange) {
    // A word within 128 of 2^32 rounds up to 1 as a float; the draw keeps it just under.
    const std::vector<std::pair<std::uint32_t, float>> cases = {
        {0x00000000u, -1.f},           {0x00000001u, -1.f},           {0x80000000u, 0.f},
        {0xffffff7fu, 0x1.fffffcp-1f}, {0xffffff80u, 0x1.fffffcp-1f}, {0xffffffffu, 0x1.fffffcp-1f},
    };
    for (const auto& [word, expected] : cases) {
        ScriptedWords words{{word}};
        EXPECT_EQ(TypeParam::Real(words, -1.f, 1.f), expected) << "word " << word;
    }
}

}  // namespace
