// Frames of the play screen at phone sizes, drawn by the software renderer into an offscreen
// surface of the window's size (headless, as the game runs without a GPU):
//
//   Quiet        a ready board with nothing moving (the HUD, the board, the banner strip); also
//                `first_draw_cpu_ms`, the screen's first draw (made during its intro, untimed
//                in the other cases)
//   BombMove     a bomb that sets off a rocket and two fans, every particle system of it alive,
//                from the tap for 2.5 s of game time
//   WinPopup     the level-complete popup from the moment it opens: rays, confetti, coins
//   TutorialPopup the tutorial popup opening over the board and running its demonstration
//   ScreenBuild  building the play screen: cold (pictures read from disk) and warm (cached)
//   FullWindowCopy the reference: one unscaled copy of a full-window texture, same renderer, same
//                size, so that a frame's cost reads as a multiple of it
//
// Each frame's update and draw are timed apart (draw includes carrying out every queued draw).
// Counters in ms: mean, 99th percentile and maximum of update plus draw, and `worst_x_copy`, the
// worst frame over the reference copy at the same size; the `cpu_` ones count the thread's
// processor time instead, which holds on a busy machine. Run on one core for steady figures:
//
//   taskset -c 5 build/<preset>/bench/play/play_bench
//   taskset -c 5 build/<preset>/bench/play/play_bench --benchmark_filter='WinPopup/1080/2340'
//   LINKLOOP_BENCH_TRACE=1 ... (every frame's times on stderr)
//   LINKLOOP_BENCH_SHOT=/tmp/f ... (every 30th timed frame of the first round as /tmp/f<case><frame>.png)

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/copy_maker.h"
#include "engine/engine.h"
#include "engine/picture_preload.h"
#include "engine/pixel_row.h"
#include "engine/settings_store.h"
#include "src/app/screen_adaptation.h"
#include "src/board/board_text.h"
#include "src/play/board_effects.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/tutorial/play_hookup.h"
#include "src/tutorial/tutorial_popup.h"
#include "src/tutorial/tutorial_state.h"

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
constexpr int kBombCell = 14;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's processor time in ms: what a frame costs even when the machine is shared and
// the thread waits for its core now and then (wall time counts the wait as well).
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// One unscaled copy of a full-window texture, blending off, in ms of processor time: the mean
// over 50, best of 5.
double FullWindowCopyMs(int width, int height) {
    static std::map<std::pair<int, int>, double> known;
    if (auto it = known.find({width, height}); it != known.end()) return it->second;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = engine::PixelRow(picture, y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | static_cast<Uint32>((x * 7 + y * 13) & 0xFFFFFF);
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double t0 = CpuMs();
        for (int i = 0; i < 50; ++i) {
            SDL_RenderCopy(r, t, nullptr, nullptr);
            SDL_RenderFlush(r);
        }
        best = std::min(best, (CpuMs() - t0) / 50);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    known[{width, height}] = best;
    return best;
}

struct FrameTimes {
    std::vector<double> updates, totals, cpu;
};

void Report(benchmark::State& state, const FrameTimes& times, int width, int height) {
    if (times.totals.empty()) return;
    double sum = 0;
    for (double t : times.totals) sum += t;
    const double worst = *std::max_element(times.totals.begin(), times.totals.end());
    const double copy = FullWindowCopyMs(width, height);
    state.counters["frame_mean_ms"] = sum / static_cast<double>(times.totals.size());
    state.counters["frame_p99_ms"] = Percentile(times.totals, 0.99);
    state.counters["frame_max_ms"] = worst;
    state.counters["update_p99_ms"] = Percentile(times.updates, 0.99);
    state.counters["copy_ms"] = copy;
    state.counters["worst_x_copy"] = worst / copy;
    if (!times.cpu.empty()) {
        const double worstCpu = *std::max_element(times.cpu.begin(), times.cpu.end());
        state.counters["cpu_p99_ms"] = Percentile(times.cpu, 0.99);
        state.counters["cpu_max_ms"] = worstCpu;
        state.counters["cpu_worst_x_copy"] = worstCpu / copy;
    }
}

// A play screen at `width` x `height` on the bench board, after its intro, ready for a tap.
class PlayBench {
  public:
    PlayBench(int width, int height, int goalCount) : width_(width), height_(height) {
        renderer_ = engine::Renderer::CreateHeadless(width, height);
        engine::SetAssetFolder(LINKLOOP_BINARY_DIR "/assets");
        engine::InstallAudio(std::make_unique<engine::SilentAudio>());
        play::InstallPopups();
        // As in a window: copies of pictures at the sizes they are drawn at are made on a worker.
        engine::SetBackgroundCopiesWhenHeadless(true);
        // Only for the names of the pictures the splash reads ahead for the tutorial popup: the
        // hooks themselves would open the popup on their own.
        tutorial::InstallPlayHooks();
        play::SetTutorialHooks({});
        goalCount_ = goalCount;
    }
    ~PlayBench() { engine::Director::Get().Reset(); }

    play::PlayArea* Start() {
        engine::Director& d = engine::Director::Get();
        d.Reset();
        d.SetRenderer(renderer_.get());
        const ScreenLayout layout =
            ComputeScreenLayout({static_cast<float>(width_), static_cast<float>(height_)});
        PublishScreenLayout(layout);
        d.SetDesignResolution({640, 1136}, layout.fixedWidth ? engine::ResolutionPolicy::FixedWidth
                                                             : engine::ResolutionPolicy::FixedHeight);
        engine::InstallSettings(engine::MakeMemorySettings());
        engine::Settings().SetInt("LevelNumber", 3);
        board::Board b = board::ParseBoardText(kBoard, "bench").board;
        b.GoalKinds = {5};
        b.GoalCounts = {goalCount_};
        b.movesLeft = 20;
        b.LevelColours = {0, 1, 2, 3};
        play::SeedRules(11);
        play::SetBoardForNextScreen(b);
        d.RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        // The intro and the first check. As in the game, the screen is drawn during it: its
        // first draw (timed apart), then the last second of it, long enough for the sprites
        // drawn stretched to get their copies, so that the timed frames do not start with work
        // the game has done by then.
        for (int i = 0; i < 240; ++i) {
            d.RunFrame(1.0f / 60.0f);
            if (i == 0) {
                const double c0 = CpuMs();
                d.DrawFrame();
                firstDrawCpu_.push_back(CpuMs() - c0);
            } else if (i >= 180) {
                d.DrawFrame();
            }
        }
        return area;
    }

    // What the splash does in a window: every picture the screens name decoded and resized for
    // the window's scale; held (as the splash's copies are) until `Release`.
    void Preload() {
        const float scale = engine::Director::Get().PixelsPerUnit();
        for (const std::string& name : engine::PicturesToPreload()) {
            auto picture = engine::LoadTexture(name);
            preloaded_.push_back(picture);
            if (auto copy = picture->ScaledCopy(scale)) preloaded_.push_back(std::move(copy));
        }
    }
    void Release() { preloaded_.clear(); }

    // Processor time of the first draw of each play screen started, in ms.
    const std::vector<double>& FirstDraws() const { return firstDrawCpu_; }

    void Tap(play::PlayArea* area, int cell) {
        engine::Director& d = engine::Director::Get();
        const engine::Vec2 at = d.WorldToScreen().Apply(area->CellWorldCentre(cell));
        d.TouchBeganAt(0, at);
        d.TouchEndedAt(0, at);
    }

    // Runs and times `frames` frames.
    void Time(FrameTimes& times, int frames, const std::string& name) {
        engine::Director& d = engine::Director::Get();
        for (int frame = 0; frame < frames; ++frame) {
            const double c0 = CpuMs();
            const auto t0 = Clock::now();
            d.RunFrame(1.0f / 60.0f);
            const auto t1 = Clock::now();
            d.DrawFrame();
            const auto t2 = Clock::now();
            times.cpu.push_back(CpuMs() - c0);
            times.updates.push_back(Ms(t1 - t0));
            times.totals.push_back(Ms(t2 - t0));
            if (trace_)
                std::fprintf(stderr, "%s frame %d update %.3f draw %.3f cpu %.3f copies %d tris %d\n",
                             name.c_str(), frame, Ms(t1 - t0), Ms(t2 - t1), times.cpu.back(),
                             renderer_->FrameStats().copies, renderer_->FrameStats().triangleQuads);
            if (shot_ && firstRound_ && frame % 30 == 0)
                renderer_->SavePng(std::string(shot_) + name + std::to_string(frame) + ".png");
        }
        firstRound_ = false;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    std::unique_ptr<engine::Renderer> renderer_;
    int width_, height_;
    int goalCount_ = 500;
    bool trace_ = std::getenv("LINKLOOP_BENCH_TRACE") != nullptr;
    const char* shot_ = std::getenv("LINKLOOP_BENCH_SHOT");
    bool firstRound_ = true;
    std::vector<double> firstDrawCpu_;
    std::vector<std::shared_ptr<engine::Texture>> preloaded_;
};

void Quiet(benchmark::State& state) {
    PlayBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 500);
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Start();
        state.ResumeTiming();
        bench.Time(times, 60, "quiet");
    }
    Report(state, times, bench.Width(), bench.Height());
    state.counters["first_draw_cpu_ms"] =
        *std::max_element(bench.FirstDraws().begin(), bench.FirstDraws().end());
}

void BombMove(benchmark::State& state) {
    PlayBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 500);
    FrameTimes times;
    int particles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        play::PlayArea* area = bench.Start();
        bench.Tap(area, kBombCell);
        state.ResumeTiming();
        bench.Time(times, 150, "bomb");
        particles = area->Effects().ParticlesStarted();
    }
    Report(state, times, bench.Width(), bench.Height());
    state.counters["particle_systems"] = particles;
}

// The bomb wins the level (10 cells of any kind); timing starts on the frame the popup shows.
void WinPopup(benchmark::State& state) {
    PlayBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 10);
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        play::PlayArea* area = bench.Start();
        bench.Tap(area, kBombCell);
        play::PopupShell* shell = play::PopupShell::Of(*area);
        for (int i = 0; i < 600 && !shell->Popups().OpenPopupName(); ++i)
            engine::Director::Get().RunFrame(1.0f / 60.0f);
        if (!shell->Popups().OpenPopupName()) {
            state.SkipWithError("the level-complete popup did not open");
            return;
        }
        state.ResumeTiming();
        bench.Time(times, 180, "win");
    }
    Report(state, times, bench.Width(), bench.Height());
}

// The opening is timed as a frame of its own. In a window the splash has read the popup's
// pictures ahead (and made their copies for the window's scale), so the timed rounds start from
// there; `open_cold_cpu_ms` is the opening with nothing read ahead, the pictures decoded and
// resized on the spot (as headless runs of the game do).
void TutorialPopup(benchmark::State& state) {
    PlayBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 500);
    const auto open = [](play::PlayArea& area) {
        const double c0 = CpuMs();
        tutorial::OpenTutorialPopup(area);
        return CpuMs() - c0;
    };
    engine::ClearTextureCache();
    play::PlayArea* coldArea = bench.Start();
    TutorialFlags().DemoNum = 10;  // the chain demonstration of the first level
    const double cold = open(*coldArea);
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Preload();
        play::PlayArea* area = bench.Start();
        TutorialFlags().DemoNum = 10;
        state.ResumeTiming();
        {
            const auto t0 = Clock::now();
            times.cpu.push_back(open(*area));
            times.updates.push_back(Ms(Clock::now() - t0));
            times.totals.push_back(times.updates.back());
        }
        bench.Time(times, 150, "tutorial");
        state.PauseTiming();
        bench.Release();
        state.ResumeTiming();
    }
    Report(state, times, bench.Width(), bench.Height());
    state.counters["open_cold_cpu_ms"] = cold;
}

void ScreenBuild(benchmark::State& state) {
    PlayBench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 500);
    std::vector<double> cold, warm;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Start();
        engine::ClearTextureCache();
        state.ResumeTiming();
        auto t0 = Clock::now();
        auto first = play::PlayArea::CreateScene();
        cold.push_back(Ms(Clock::now() - t0));
        t0 = Clock::now();
        auto second = play::PlayArea::CreateScene();
        warm.push_back(Ms(Clock::now() - t0));
        state.PauseTiming();
        first.reset();
        second.reset();
        state.ResumeTiming();
    }
    state.counters["cold_ms"] = *std::min_element(cold.begin(), cold.end());
    state.counters["warm_ms"] = *std::min_element(warm.begin(), warm.end());
    state.counters["copy_ms"] = FullWindowCopyMs(bench.Width(), bench.Height());
}

void FullWindowCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(FullWindowCopyMs(w, h));
    state.counters["copy_ms"] = FullWindowCopyMs(w, h);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 2160})->Args({1080, 2340});
    b->ArgNames({"w", "h"});
}

}  // namespace

BENCHMARK(FullWindowCopy)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Quiet)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BombMove)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(WinPopup)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(TutorialPopup)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenBuild)->Apply(Sizes)->Iterations(2)->Unit(benchmark::kMillisecond);
