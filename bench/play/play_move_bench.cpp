// The heaviest frames of a move on the play screen: a bomb that sets off a rocket and two fans,
// with every particle system of it alive. Each iteration replays the move from the tap for 2.5 s
// of game time (150 frames at 60 fps) and times every frame's update and its software-rendered
// draw apart. Counters: mean and 99th percentile of the update and of update plus draw, in ms.
//
//   build/<preset>/bench/play/play_bench
//   LINKLOOP_BENCH_TRACE=1 build/<preset>/bench/play/play_bench   (every frame's times on stderr)
//   LINKLOOP_BENCH_SHOT=/tmp/f build/<preset>/bench/play/play_bench  (frames 30, 60, 90 and 120 of
//   the first replay as /tmp/f<frame>.png, to look at what the timed frames draw)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"
#include "src/board/board_text.h"
#include "src/play/board_effects.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace {

// The bomb (cell 14) has the rocket (15) and two fans (8, 20) in its 3 x 3 block.
constexpr const char* kBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- fn 3- 1| 2-
1- 2| bm rk- 2- 3|
2| 3- fn 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

void BombMove(benchmark::State& state) {
    auto renderer = engine::Renderer::CreateHeadless(640, 1136);
    engine::Director& d = engine::Director::Get();
    engine::SetAssetFolder(LINKLOOP_BINARY_DIR "/assets");
    engine::InstallAudio(std::make_unique<engine::SilentAudio>());
    std::vector<double> updates, totals;
    const bool trace = std::getenv("LINKLOOP_BENCH_TRACE") != nullptr;
    const char* shot = std::getenv("LINKLOOP_BENCH_SHOT");
    bool firstReplay = true;
    int particles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Reset();
        d.SetRenderer(renderer.get());
        d.SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
        PublishScreenLayout(ComputeScreenLayout({640, 1136}));
        engine::InstallSettings(engine::MakeMemorySettings());
        engine::Settings().SetInt("LevelNumber", 3);
        board::Board b = board::ParseBoardText(kBoard, "bench").board;
        b.GoalKinds = {5};
        b.GoalCounts = {500};
        b.movesLeft = 20;
        b.LevelColours = {0, 1, 2, 3};
        play::SeedRules(11);
        play::SetBoardForNextScreen(b);
        d.RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        for (int i = 0; i < 240; ++i) d.RunFrame(1.0f / 60.0f);  // the intro and the first check
        const engine::Vec2 bomb = d.WorldToScreen().Apply(area->CellWorldCentre(14));
        d.TouchBeganAt(0, bomb);
        d.TouchEndedAt(0, bomb);
        state.ResumeTiming();
        for (int frame = 0; frame < 150; ++frame) {
            const auto t0 = Clock::now();
            d.RunFrame(1.0f / 60.0f);
            const auto t1 = Clock::now();
            d.Draw();
            const auto t2 = Clock::now();
            updates.push_back(Ms(t1 - t0));
            totals.push_back(Ms(t2 - t0));
            if (shot && firstReplay && frame % 30 == 0 && frame > 0) {
                state.PauseTiming();
                renderer->SavePng(std::string(shot) + std::to_string(frame) + ".png");
                state.ResumeTiming();
            }
            if (trace)
                std::fprintf(stderr, "frame %d update %.3f draw %.3f copies %d tris %d\n", frame, Ms(t1 - t0),
                             Ms(t2 - t1), renderer->FrameStats().copies,
                             renderer->FrameStats().triangleQuads);
        }
        particles = area->Effects().ParticlesStarted();
        firstReplay = false;
    }
    double sum = 0;
    for (double u : updates) sum += u;
    double sumTotal = 0;
    for (double t : totals) sumTotal += t;
    state.counters["update_mean_ms"] = sum / static_cast<double>(updates.size());
    state.counters["update_p99_ms"] = Percentile(updates, 0.99);
    state.counters["frame_mean_ms"] = sumTotal / static_cast<double>(totals.size());
    state.counters["frame_p99_ms"] = Percentile(totals, 0.99);
    state.counters["particle_systems"] = particles;
    d.Reset();
}

}  // namespace

BENCHMARK(BombMove)->Unit(benchmark::kMillisecond)->Iterations(5);
