#include "src/app/game_run.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_reader.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/frame_report.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "src/app/application.h"
#include "src/app/instance_lock.h"
#include "src/app/named_screens.h"
#include "src/app/played_pack.h"
#include "src/app/replay_hooks.h"
#include "src/host/platform.h"

namespace linkloop {
namespace fs = std::filesystem;

std::string DataFolder(const std::string& override) {
    if (!override.empty()) return override;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/linkloop";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/linkloop";
#ifdef __ANDROID__
    // A phone has neither: the application's own internal storage keeps the save.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
    return {};
}

namespace {

// False when another game holds the folder: nothing of it has been touched then.
bool OpenSaveFile(const std::string& folder, InstanceLock& lock) {
    if (folder.empty()) {
        engine::Log("linkloop: no data folder (HOME is not set); settings will not be saved");
        return true;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log("linkloop: cannot create the data folder %s: %s; settings will not be saved",
                    folder.c_str(), ec.message().c_str());
        return true;
    }
    std::string fault;
    switch (lock.Take(folder, fault)) {
        case InstanceLock::Result::Taken:
            break;
        case InstanceLock::Result::HeldByAnother:
            engine::Log("%s", InstanceLock::kAlreadyRunning);
            engine::Log("linkloop: another game plays on the data folder %s; this one leaves it as it is",
                        folder.c_str());
            return false;
        case InstanceLock::Result::Unavailable:
            engine::Log(
                "linkloop: cannot lock the data folder (%s); a second game on it would not be stopped",
                fault.c_str());
            break;
    }
    engine::SetLogFile(folder + "/linkloop.log");
    const std::string store = folder + "/settings.db";
    engine::Log("linkloop: settings in %s", store.c_str());
    engine::InstallSettings(engine::OpenSettingsFile(store));
    SetReplayFolder(folder + "/replays");
    return true;
}

// The log beside the save, for runs that do not open the save itself.
void OpenLogOnly(const std::string& folder) {
    std::error_code ec;
    if (folder.empty()) return;
    fs::create_directories(folder, ec);
    if (ec) return;
    engine::SetLogFile(folder + "/linkloop.log");
}

// The window keeps the asked shape but never outgrows the display (less a margin for the
// desktop's panels and the window's frame).
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double room =
        std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h - 40) / height);
    if (room >= 1.0 || room <= 0) return;
    const int w = std::max(1, static_cast<int>(width * room));
    const int h = std::max(1, static_cast<int>(height * room));
    engine::Log("linkloop: window %dx%d does not fit the display; using %dx%d", width, height, w, h);
    width = w;
    height = h;
}

std::unique_ptr<engine::Renderer> MakeRenderer(const GameOptions& options, const GameStart& start) {
    int w = options.windowWidth;
    int h = options.windowHeight;
    const bool hostWindow = start.hostWindowWidth > 0 && start.hostWindowHeight > 0;
    if (options.headless && !hostWindow) return engine::Renderer::CreateHeadless(w, h);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log("linkloop: cannot start the display: %s (try --headless)", SDL_GetError());
        return nullptr;
    }
    Application::RequestSurfaceAttributes();
    if (hostWindow) {
        // A host's window changes size with its host; it is drawn through a GPU's renderer unless
        // --renderer software asks for the software one (the host then shows the window's
        // pixels at its own units, stretched over the whole window).
        engine::WindowDrawing drawing = engine::WindowDrawing::Gpu;
        if (options.renderer == "software") drawing = engine::WindowDrawing::Software;
        auto renderer = engine::Renderer::CreateWindowed(start.hostWindowWidth, start.hostWindowHeight,
                                                         "Linkloop", drawing, true);
        if (renderer) engine::Log("linkloop: drawing %dx%d pixels", renderer->Width(), renderer->Height());
        return renderer;
    }
    const bool fullScreen = start.fullScreen;
    SDL_DisplayMode display{};
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &display) == 0 && display.w > 0 && display.h > 0) {
        w = display.w;
        h = display.h;
    } else {
        FitToDisplay(w, h);
    }
    // The option first, then the environment; a value that means nothing is said and ignored.
    engine::WindowDrawing drawing = engine::WindowDrawing::Auto;
    std::string mode = options.renderer;
    if (mode.empty())
        if (const char* env = std::getenv("LINKLOOP_RENDERER")) mode = env;
    if (!mode.empty() && !engine::ParseWindowDrawing(mode, drawing))
        engine::Log("linkloop: LINKLOOP_RENDERER=%s is not auto, software or gpu; using auto", mode.c_str());
    auto renderer = engine::Renderer::CreateWindowed(w, h, "Linkloop", drawing);
    if (renderer) renderer->SetWindowIcon("AppIcon.png");
    return renderer;
}

// A screenshot that was asked for and is due within the run but was not written is a failure.
bool ShotsWritten(const GameOptions& options, fs::file_time_type started) {
    bool ok = true;
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (options.quitAfter >= 0 && shot.atSeconds > options.quitAfter) {
            engine::Log("linkloop: screenshot %s at %.3f s is after --quit-after; not taken",
                        shot.path.c_str(), shot.atSeconds);
            continue;
        }
        std::error_code ec;
        const auto written = fs::last_write_time(shot.path, ec);
        if (ec || written < started) {
            engine::Log("linkloop: screenshot %s was not saved", shot.path.c_str());
            ok = false;
        }
    }
    return ok;
}

// A second start with a window says why it goes away in the window too (a double-click on the
// icon has no terminal to read), for a few seconds or until the window is closed.
void ShowAlreadyRunning(const GameOptions& options, const GameStart& start) {
    engine::SetAssetFolder(engine::FindAssetFolder(options.assetDir));
    auto renderer = MakeRenderer(options, start);
    if (!renderer) return;
    engine::Director& director = engine::Director::Get();
    director.SetRenderer(renderer.get());
    const engine::Size frame = director.FrameSize();
    auto scene = engine::Scene::Create();
    auto label = engine::Label::Create(InstanceLock::kAlreadyRunning, "JELLEE-ROMAN.TTF",
                                       std::max(12.0f, frame.width / 16));
    label->SetPosition({frame.width / 2, frame.height / 2});
    label->SetFitSize({frame.width * 0.9f, frame.height * 0.3f});
    scene->AddChild(std::move(label));
    director.RunScene(std::move(scene));
    engine::LoopOptions loop;
    loop.quitAtSeconds = 4;
    engine::Run(*renderer, loop);
    director.Reset();
}

}  // namespace

int RunGame(int argc, char** argv, const GameStart& start) {
    InstallNamedAppScreens();
    if (start.installNamedScreens) start.installNamedScreens();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParseResult parsed = ParseGameOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "linkloop: %s\nRun 'linkloop --help' for the options.\n", parsed.error.c_str());
        return 2;
    }
    const GameOptions& options = parsed.options;
    if (options.help) {
        std::fputs(GameOptionsHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("linkloop %s\n", GameVersion().c_str());
        return 0;
    }
    if (options.manualPage) {
        std::fputs(GameOptionsManualPage().c_str(), stdout);
        return 0;
    }
    if (options.open == "list") {
        std::fputs(NamedScreenList().c_str(), stdout);
        return 0;
    }
    SetCurrentOptions(options);
    engine::ReturnPictureMemoryWhenFreed();
    // A closed terminal (or `linkloop | head`) ends the printing, never the game: a write to it
    // then fails quietly instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    // A level pack is read before anything else too: a pack with faults lists them and starts nothing.
    ClearPlayedPack();
    if (!options.levels.empty()) {
        std::string faults;
        if (!LoadPlayedPack(options.levels, faults)) {
            std::fprintf(stderr, "%s\nlinkloop: %s: the level pack cannot be played\n", faults.c_str(),
                         options.levels.c_str());
            return 2;
        }
    }

    // A replay is read before anything else: a file that cannot be played touches nothing. It
    // plays on settings of its own, so the player's save, log and replays stay as they are.
    std::unique_ptr<ReplayPlayback> replay;
    InstanceLock lock;
    if (!options.replay.empty()) {
        std::string error = "this start cannot play replays";
        if (start.loadReplay) replay = start.loadReplay(options.replay, options.headless, error);
        if (!replay) {
            std::fprintf(stderr, "linkloop: %s\n", error.c_str());
            return 2;
        }
        replay->PrepareSettings();
    } else if (!options.open.empty()) {
        // A screen opened for a look sets up the state it shows (a level, coins, tutorials seen):
        // that goes into a store of its own, never into the player's save.
        OpenLogOnly(DataFolder(options.dataDir));
        engine::InstallSettings(engine::MakeMemorySettings());
        engine::Log("linkloop: --open plays on settings of its own; the save file is left as it is");
    } else if (start.openSaves) {
        start.openSaves(options);
    } else if (!OpenSaveFile(DataFolder(options.dataDir), lock)) {
        if (!options.headless) ShowAlreadyRunning(options, start);
        return 0;
    }
    if (!start.makeHost && (options.offline || options.ads != GameOptions{}.ads))
        engine::Log("linkloop: --ads and --offline belong to the desktop host; this host ignores them");
    engine::SetAssetFolder(engine::FindAssetFolder(options.assetDir));
    engine::Log("linkloop: assets in %s", engine::AssetFolder().c_str());
    if (options.seed) {
        engine::SeedRandom(*options.seed);
        engine::SeedCosmetic(*options.seed);
    }
    if (options.headless && options.speed != 1.0)
        engine::Log("linkloop: --speed applies to a window only; headless runs as fast as it can");
    if (options.headless && options.quitAfter < 0 && options.screenshots.empty())
        engine::Log("linkloop: headless without --quit-after or --screenshot runs until it is stopped");

    const auto started = fs::file_time_type::clock::now();
    // What the frames use lives here, on the heap: a browser page's frames run after this
    // function's stack is gone (see engine::LoopOptions::finished).
    struct Run {
        std::unique_ptr<ReplayPlayback> replay;
        std::unique_ptr<engine::Renderer> renderer;
        // Started before the launch, so that the splash screen's build is in it.
        engine::FrameReport report;
        std::unique_ptr<Application> app;
        GameOptions options;
        bool madeHost = false;
        int exitCode = 0;
    };
    auto run = std::make_unique<Run>();
    run->options = options;
    run->replay = std::move(replay);
    run->madeHost = static_cast<bool>(start.makeHost);
    run->renderer = MakeRenderer(options, start);
    if (!run->renderer) return 1;
    if (options.headless) {
        engine::Log("audio: headless run; the game runs without sound");
        engine::InstallAudio(std::make_unique<engine::SilentAudio>());
    } else if (start.openAudio) {
        engine::InstallAudio(start.openAudio(engine::AssetFolder()));
    } else {
        engine::InstallAudio(engine::OpenDeviceAudio(engine::AssetFolder()));
    }
    engine::Director::Get().SetRenderer(run->renderer.get());

    if (start.makeHost) host::InstallHost(start.makeHost(options));
    // Interstitial spacing counts the seconds a player spends in the game: game time, which
    // --speed and headless runs step faster and a pause in the background stops.
    const std::int64_t launched = static_cast<std::int64_t>(std::time(nullptr));
    host::Platform().SetAdClock(
        [launched] { return launched + static_cast<std::int64_t>(engine::Director::Get().Time()); });

    if (!options.frameReport.empty()) engine::SetActiveFrameReport(&run->report);
    run->app = std::make_unique<Application>(start.connectScreens);
    run->app->FinishLaunching();
    if (run->replay) run->replay->Start();
    engine::LoopOptions loop;
    loop.speed = options.speed;
    loop.fixedSteps = options.fixedSteps;
    loop.quitAtSeconds = options.quitAfter;
    for (const ScreenshotRequest& shot : options.screenshots)
        loop.screenshots.push_back({shot.atSeconds, shot.path});
    if (!options.frameReport.empty()) loop.report = &run->report;

    // The end of the run, once its frames are over.
    Run* r = run.get();
    auto finish = [r, started] {
        if (!r->options.frameReport.empty()) {
            engine::Log("%s", r->report.Summary().c_str());
            if (!r->report.WriteJson(r->options.frameReport)) r->exitCode = 1;
        }
        engine::Settings().Flush();
        host::Platform().SetAdClock({});
        // A host made for this run goes with it; the phone's stays, its JVM may still call in.
        if (r->madeHost) host::InstallHost(nullptr);
        engine::Director::Get().Reset();
        if (!ShotsWritten(r->options, started)) r->exitCode = 1;
        if (r->replay && r->replay->ExitCode() != 0) r->exitCode = r->replay->ExitCode();
    };
#ifdef __EMSCRIPTEN__
    // The page's frames keep the run; it is never freed (the page ends with the tab).
    loop.finished = finish;
    run.release();
    engine::Run(*r->renderer, loop);
    return 0;
#else
    engine::Run(*run->renderer, loop);
    finish();
    const int exitCode = run->exitCode;
    run.reset();
    engine::SetLogFile("");
    return exitCode;
#endif
}

}  // namespace linkloop
