// One busy frame: 500 sprites with running actions, 10 particle systems of 100 live particles and
// 20 outlined labels, in the 640 x 1136 frame on the software renderer. The update (actions,
// particles, timers) and the draw are timed apart and together.
//   build/<dir>/bench/engine/engine_bench --benchmark_min_time=2

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/bilinear.h"
#include "engine/engine.h"
#include "engine/pixel_row.h"

namespace {

using namespace engine;

// A soft disc with an alpha edge: blending has real work to do.
std::shared_ptr<Texture> Disc(int size, Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        auto* row = engine::PixelRow(s, y);
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float a = std::clamp(1.5f - d * 1.5f, 0.0f, 1.0f);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, static_cast<Uint8>(a * 255));
        }
    }
    return std::make_shared<Texture>(s, "disc");
}

struct BusyScene {
    std::unique_ptr<Renderer> renderer;

    // parts: bit 0 sprites, bit 1 particle systems, bit 2 labels.
    explicit BusyScene(int parts = 7) {
        SetLogSink([](const std::string&) {});
        renderer = Renderer::CreateHeadless(640, 1136);
        Director& d = Director::Get();
        d.Reset();
        d.SetRenderer(renderer.get());
        d.SetDesignResolution({640, 1136}, ResolutionPolicy::FixedWidth);
        auto scene = Scene::Create();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(32, 608), y(32, 1104), unit(0, 1);
        const auto chain = Disc(64, {220, 80, 60});
        const auto spark = Disc(16, {255, 230, 150});
        auto* board = scene->AddChild(Layer::Create());
        for (int i = 0; i < ((parts & 1) ? 500 : 0); ++i) {
            auto s = Sprite::CreateEmpty();
            s->SetTexture(chain);
            s->SetPosition(x(rng), y(rng));
            // As on the board: links lie flat or stand upright.
            s->SetRotation(unit(rng) < 0.5f ? 0 : 90);
            const float t = 0.3f + unit(rng);
            if (i % 2 == 0)
                s->RunAction(RepeatForever(Sequence(MoveBy(t, {0, -20}), MoveBy(t, {0, 20}))));
            else
                s->RunAction(RepeatForever(Sequence(ScaleTo(t, 1.1f), ScaleTo(t, 1.0f), Delay(0.1f))));
            board->AddChild(std::move(s));
        }
        for (int i = 0; i < ((parts & 2) ? 10 : 0); ++i) {
            ParticleDefinition def;
            def.capacity = 100;
            def.lifeSeconds = 1;
            def.ratePerSecond = 150;  // stays at its capacity
            def.directionSpread = 180;
            def.speed = 120;
            def.gravityY = -200;
            def.sizeStart = 16;
            def.sizeEnd = 4;
            def.spinEnd = 180;
            def.additive = i % 2 == 0;
            auto p = ParticleSystem::Create(def);
            p->SetTexture(spark);
            p->Seed(static_cast<unsigned>(i));
            p->SetPosition(64 + 50.0f * static_cast<float>(i), 568);
            scene->AddChild(std::move(p), 5);
        }
        const std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
        for (int i = 0; i < ((parts & 4) ? 20 : 0); ++i) {
            auto l = Label::Create("Moves " + std::to_string(i * 7), font, 30);
            l->SetOutline({114, 41, 14}, 2);
            l->SetPosition(100 + 25.0f * static_cast<float>(i), 1000 - 20.0f * static_cast<float>(i));
            scene->AddChild(std::move(l), 6);
        }
        d.RunScene(std::move(scene));
        // Warm up: particle systems fill, every texture is uploaded.
        for (int i = 0; i < 120; ++i) d.RunFrame(1.0f / 60);
        d.Draw();
    }
    ~BusyScene() {
        Director::Get().Reset();
        renderer.reset();
    }
};

void BM_Update(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) Director::Get().RunFrame(1.0f / 60);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    BusyScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) Director::Get().Draw();
    state.counters["copies"] = scene.renderer->FrameStats().copies;
    state.counters["triangle_quads"] = scene.renderer->FrameStats().triangleQuads;
}
// 7 = the whole scene; 1, 2 and 4 = its sprites, particle systems or labels alone.
BENCHMARK(BM_Draw)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A full-frame background picture alone: opaque (copied) or with some transparency (blended).
void BM_DrawBackground(benchmark::State& state) {
    BusyScene scene(0);
    const bool opaque = state.range(0) != 0;
    auto bg = Sprite::CreateEmpty();
    bg->SetTexture(
        Texture::MakeSolid(640, 1136, Color{40, 90, 200, static_cast<std::uint8_t>(opaque ? 255 : 250)}));
    bg->SetPosition(320, 568);
    Director::Get().RunningScene()->AddChild(std::move(bg));
    Director::Get().Draw();
    for (auto _ : state) Director::Get().Draw();
}
BENCHMARK(BM_DrawBackground)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UpdateAndDraw(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        Director::Get().RunFrame(1.0f / 60);
        Director::Get().Draw();
    }
}
BENCHMARK(BM_UpdateAndDraw)->Unit(benchmark::kMillisecond);

// Resizing a 640 x 1136 picture (soft discs on a partly transparent gradient, a flat band) to
// `range(0)` / 1000 of its size, as the window's copies of pictures are made.
void BM_ResizeSurface(benchmark::State& state) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 1136; ++y) {
        auto* row = engine::PixelRow(s, y);
        for (int x = 0; x < 640; ++x) {
            const float d = std::hypot(static_cast<float>(x % 128) - 64, static_cast<float>(y % 128) - 64);
            const Uint32 a = y < 300 ? 255u : static_cast<Uint32>(std::clamp(300.0f - d * 4, 0.0f, 255.0f));
            row[x] =
                y < 300 ? 0xFF2050A0u : a << 24 | static_cast<Uint32>(x & 0xFF) << 16 | 0x8000u | (y & 0xFF);
        }
    }
    const float scale = static_cast<float>(state.range(0)) / 1000.0f;
    const int w = static_cast<int>(640 * scale), h = static_cast<int>(1136 * scale);
    for (auto _ : state) {
        SDL_Surface* out = ResizeSurface(s, w, h);
        benchmark::DoNotOptimize(out->pixels);
        SDL_FreeSurface(out);
    }
    state.counters["seconds_per_pixel"] =
        benchmark::Counter(static_cast<double>(w) * h,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SDL_FreeSurface(s);
}
// 1.6875: 640 wide to 1080; 0.5: scaled down.
BENCHMARK(BM_ResizeSurface)->Arg(1688)->Arg(500)->Unit(benchmark::kMillisecond);

// Filtered reads of a 640 x 640 picture (the size of the level-complete rays), turned 30 degrees
// and drawn 1.69 times its size, in runs of 64 pixels as the renderer reads them: arg 1 for
// premultiplied texels, 0 for straight ones weighted as they are read; `portable` the plain C++
// version.
template <bool Portable>
void BM_GatherBilinear(benchmark::State& state) {
    constexpr int kSide = 640, kRun = 64;
    std::vector<std::uint32_t> texels(static_cast<size_t>(kSide * kSide));
    std::mt19937 random(7);
    for (auto& t : texels) t = static_cast<std::uint32_t>(random());
    const engine::TexelGrid grid{texels.data(), kSide, kSide, kSide, state.range(0) != 0};
    const double step = 65536.0 / 1.69;
    const auto dsx = static_cast<std::int64_t>(step * std::cos(0.5236)),
               dty = static_cast<std::int64_t>(step * std::sin(0.5236));
    std::vector<std::uint32_t> out(kRun);
    std::int64_t row = 0;
    for (auto _ : state) {
        const std::int64_t sx = (row % 500) * 65536, ty = (row * 7 % 500) * 65536;
        if (Portable)
            engine::GatherBilinearPortable(grid, sx, ty, dsx, dty, kRun, out.data());
        else
            engine::GatherBilinear(grid, sx, ty, dsx, dty, kRun, out.data());
        benchmark::DoNotOptimize(out.data());
        ++row;
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_GatherBilinear<false>)->Arg(1)->Arg(0);
BENCHMARK(BM_GatherBilinear<true>)->Name("BM_GatherBilinear/portable")->Arg(1)->Arg(0);

}  // namespace
