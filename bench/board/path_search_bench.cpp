// Time per tap (the tap's path choice: FindIdle once per touching neighbour of the tapped chain's
// colour, then the merge), over every chain of every board of a case. Reported per case: the
// median and the worst tap in microseconds. The game needs every tap well under a millisecond.
//
//   build/<dir>/bench/board/board_bench --benchmark_counters_tabular=true

#include "src/board/board_text.h"
#include "src/board/path_choice.h"
#include "src/board/path_search.h"
#include "tests/board/literal_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using board::Board;

// Builds an 8 x 9 board text from a function of (column, row from the bottom) giving a token.
Board Grid(const std::function<std::string(int, int)>& token, int cols = 8, int rows = 9) {
    std::string text = "size " + std::to_string(cols) + " " + std::to_string(rows) + "\n";
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) text += token(c, r) + " ";
        text += "\n";
    }
    board::BoardTextResult parsed = board::ParseBoardText(text, "bench");
    if (!parsed.ok) throw std::runtime_error(parsed.error);
    return parsed.board;
}

std::vector<Board> FullBoard() {
    return {Grid([](int, int) { return std::string("0-"); })};
}

std::vector<Board> RandomBoards(int colours) {
    std::mt19937 random(1000 + static_cast<unsigned>(colours));
    std::vector<Board> boards;
    for (int i = 0; i < 40; ++i) {
        boards.push_back(Grid([&](int, int) {
            // About one place in ten holds an obstacle, as on a catalogue level.
            if (std::uniform_int_distribution<int>(0, 9)(random) == 0) return std::string("b5");
            const int colour = std::uniform_int_distribution<int>(0, colours - 1)(random);
            return std::to_string(colour) + (std::uniform_int_distribution<int>(0, 1)(random) ? "|" : "-");
        }));
    }
    return boards;
}

// Teeth rising from a spine along the bottom row, with walls of another colour between them.
std::vector<Board> Combs() {
    return {Grid([](int c, int r) { return std::string(r == 0 || c % 2 == 0 ? "0-" : "1-"); }),
            Grid([](int c, int r) { return std::string(r == 0 || r == 8 || c % 2 == 0 ? "0-" : "1-"); }),
            Grid([](int c, int r) { return std::string(c == 0 || r % 2 == 0 ? "0-" : "1|"); })};
}

// A one-colour corridor winding inwards, walled by another colour.
std::vector<Board> Spirals() {
    std::vector<std::vector<int>> wall(8, std::vector<int>(9, 1));
    int left = 0, right = 7, bottom = 0, top = 8;
    bool corridor = true;
    while (left <= right && bottom <= top) {
        for (int c = left; c <= right; ++c) {
            wall[c][bottom] = corridor ? 0 : 1;
            wall[c][top] = corridor ? 0 : 1;
        }
        for (int r = bottom; r <= top; ++r) {
            wall[left][r] = corridor ? 0 : 1;
            wall[right][r] = corridor ? 0 : 1;
        }
        corridor = !corridor;
        ++left, --right, ++bottom, --top;
    }
    const Board rings = Grid([&](int c, int r) { return std::string(wall[c][r] ? "1-" : "0-"); });
    // Cut each ring once and bridge it to the next one in: a spiral.
    std::vector<std::vector<int>> spiral = wall;
    spiral[0][4] = 1;  // cut the outer ring
    spiral[1][3] = 0;  // bridge to the second ring
    spiral[2][3] = 1;  // cut the second ring beside the bridge
    spiral[3][3] = 0;  // bridge inwards
    const Board spiralBoard = Grid([&](int c, int r) { return std::string(spiral[c][r] ? "1-" : "0-"); });
    return {rings, spiralBoard};
}

// Concentric one-colour rings joined by a few bridges: many long cycles.
std::vector<Board> Rings() {
    return {Grid([](int c, int r) {
                const int ring = std::min({c, r, 7 - c, 8 - r});
                const bool bridge = (c == 3 || r == 4);
                return std::string(ring % 2 == 0 || bridge ? "0-" : "1|");
            }),
            Grid([](int c, int r) {
                const int ring = std::min({c, r, 7 - c, 8 - r});
                const bool bridge = (c == 3 && r < 4) || (r == 4 && c > 3);
                return std::string(ring % 2 == 0 || bridge ? "0-" : "1|");
            })};
}

// All 72 places with a checker of holes: no two chains touch.
std::vector<Board> CheckerOfHoles() {
    return {Grid([](int c, int r) { return std::string((c + r) % 2 ? ".." : "0-"); })};
}

// Its opposites, meshes of corridors: every other place of every other row missing, one place in
// nine missing, and rows of boxes with gaps every other column.
std::vector<Board> HoleMeshes() {
    return {Grid([](int c, int r) { return std::string(c % 2 == 1 && r % 2 == 1 ? ".." : "0-"); }),
            Grid([](int c, int r) { return std::string(c % 3 == 1 && r % 3 == 1 ? ".." : "0-"); }),
            Grid([](int c, int r) { return std::string(c % 2 == 1 && r % 3 == 1 ? "1-" : "0|"); })};
}

// The search keeps what it learnt about a board for the next search on the same board; a search
// on another board in between makes it start afresh, so every search timed here is the first on
// its board (a move changes the board in play).
void ForgetBoard() {
    static const Board other = Grid([](int c, int) { return std::string(c < 2 ? "3-" : "1|"); }, 2, 1);
    benchmark::DoNotOptimize(board::FindIdle(other, {0, 1}));
}

// Every tap is timed in every iteration and counts with the median of its times, so that one
// slow moment of the machine does not make a tap look slow; the worst and median are over taps.
void TimeTaps(benchmark::State& state, const std::vector<Board>& boards) {
    std::vector<std::vector<double>> times;  // per tap, one per iteration
    for (auto _ : state) {
        std::size_t tap = 0;
        for (const Board& b : boards) {
            for (int cell = 0; cell < b.CellCount(); ++cell) {
                if (!b.Cells[cell].IsChain()) continue;
                ForgetBoard();
                const auto start = std::chrono::steady_clock::now();
                board::TapChoice choice = board::ChooseTapPath(b, cell);
                const auto end = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(choice);
                if (tap == times.size()) times.emplace_back();
                times[tap++].push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
    }
    std::vector<double> taps;
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        taps.push_back(t[t.size() / 2]);
    }
    std::sort(taps.begin(), taps.end());
    state.counters["taps"] = static_cast<double>(taps.size());
    state.counters["median_us"] = taps.empty() ? 0 : taps[taps.size() / 2];
    state.counters["worst_us"] = taps.empty() ? 0 : taps.back();
    state.counters["runs"] = times.empty() ? 0 : static_cast<double>(times.front().size());
}

void BM_FullOneColour(benchmark::State& state) {
    TimeTaps(state, FullBoard());
}
void BM_RandomColours(benchmark::State& state) {
    TimeTaps(state, RandomBoards(static_cast<int>(state.range(0))));
}
void BM_Combs(benchmark::State& state) {
    TimeTaps(state, Combs());
}
void BM_Spirals(benchmark::State& state) {
    TimeTaps(state, Spirals());
}
void BM_Rings(benchmark::State& state) {
    TimeTaps(state, Rings());
}
void BM_CheckerOfHoles(benchmark::State& state) {
    TimeTaps(state, CheckerOfHoles());
}
void BM_HoleMeshes(benchmark::State& state) {
    TimeTaps(state, HoleMeshes());
}

// A one-colour block of cols x rows in the bottom-left corner of an 8 x 9 board of colour 1:
// groups of 20 to 30 chains, where the literal walk still finishes.
Board Block(int cols, int rows) {
    return Grid([=](int c, int r) { return std::string(c < cols && r < rows ? "0-" : "1|"); });
}

// The start is the bottom-left corner and its right neighbour.
void BM_BlockOurs(benchmark::State& state) {
    const Board b = Block(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        ForgetBoard();
        state.ResumeTiming();
        benchmark::DoNotOptimize(board::FindIdle(b, {0, 1}));
    }
    state.counters["chains"] = static_cast<double>(state.range(0) * state.range(1));
}

void BM_BlockLiteral(benchmark::State& state) {
    const Board b = Block(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(board::testing::LiteralFindIdle(b, {0, 1}));
    state.counters["chains"] = static_cast<double>(state.range(0) * state.range(1));
}

BENCHMARK(BM_FullOneColour)->Unit(benchmark::kMicrosecond);
// (The one-colour boards take about a second a run: three runs give each tap a median.)
BENCHMARK(BM_RandomColours)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_Combs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Spirals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckerOfHoles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoleMeshes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockOurs)
    ->Args({5, 4})
    ->Args({5, 5})
    ->Args({6, 4})
    ->Args({6, 5})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockLiteral)
    ->Args({5, 4})
    ->Args({5, 5})
    ->Args({6, 4})
    ->Args({6, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
