#include "src/app/game_run.h"

#include <SDL.h>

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
#include "engine/log.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "src/app/application.h"
#include "src/app/named_screens.h"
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

void OpenSaveFile(const std::string& folder) {
    if (folder.empty()) {
        engine::Log("linkloop: no data folder (HOME is not set); settings will not be saved");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log("linkloop: cannot create the data folder %s: %s; settings will not be saved",
                    folder.c_str(), ec.message().c_str());
        return;
    }
    engine::SetLogFile(folder + "/linkloop.log");
    const std::string store = folder + "/settings.db";
    engine::Log("linkloop: settings in %s", store.c_str());
    engine::InstallSettings(engine::OpenSettingsFile(store));
    SetReplayFolder(folder + "/replays");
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
        // A host's window changes size with its host; drawing into the window's own pixels would
        // need them taken again at every change, so it is drawn through a GPU's renderer.
        auto renderer = engine::Renderer::CreateWindowed(start.hostWindowWidth, start.hostWindowHeight,
                                                         "Linkloop", engine::WindowDrawing::Gpu, true);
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
    return engine::Renderer::CreateWindowed(w, h, "Linkloop", drawing);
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

}  // namespace

int RunGame(int argc, char** argv, const GameStart& start) {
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
    if (options.open == "list") {
        std::fputs(NamedScreenList().c_str(), stdout);
        return 0;
    }
    SetCurrentOptions(options);
    engine::ReturnPictureMemoryWhenFreed();

    // A replay is read before anything else: a file that cannot be played touches nothing. It
    // plays on settings of its own, so the player's save, log and replays stay as they are.
    std::unique_ptr<ReplayPlayback> replay;
    if (!options.replay.empty()) {
        std::string error = "this start cannot play replays";
        if (start.loadReplay) replay = start.loadReplay(options.replay, options.headless, error);
        if (!replay) {
            std::fprintf(stderr, "linkloop: %s\n", error.c_str());
            return 2;
        }
        replay->PrepareSettings();
    } else if (start.openSaves) {
        start.openSaves(options);
    } else {
        OpenSaveFile(DataFolder(options.dataDir));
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
    int exitCode = 0;
    {
        auto renderer = MakeRenderer(options, start);
        if (!renderer) return 1;
        if (options.headless) {
            engine::Log("audio: headless run; the game runs without sound");
            engine::InstallAudio(std::make_unique<engine::SilentAudio>());
        } else {
            engine::InstallAudio(engine::OpenDeviceAudio(engine::AssetFolder()));
        }
        engine::Director::Get().SetRenderer(renderer.get());

        if (start.makeHost) host::InstallHost(start.makeHost(options));
        // Interstitial spacing counts the seconds a player spends in the game: game time, which
        // --speed and headless runs step faster and a pause in the background stops.
        const std::int64_t launched = static_cast<std::int64_t>(std::time(nullptr));
        host::Platform().SetAdClock(
            [launched] { return launched + static_cast<std::int64_t>(engine::Director::Get().Time()); });

        // Started before the launch, so that the splash screen's build is in it.
        engine::FrameReport report;
        if (!options.frameReport.empty()) engine::SetActiveFrameReport(&report);
        Application app(start.connectScreens);
        app.FinishLaunching();
        if (replay) replay->Start();
        engine::LoopOptions loop;
        loop.speed = options.speed;
        loop.fixedSteps = options.fixedSteps;
        loop.quitAtSeconds = options.quitAfter;
        for (const ScreenshotRequest& shot : options.screenshots)
            loop.screenshots.push_back({shot.atSeconds, shot.path});
        if (!options.frameReport.empty()) loop.report = &report;
        engine::Run(*renderer, loop);
        if (loop.report) {
            engine::Log("%s", report.Summary().c_str());
            if (!report.WriteJson(options.frameReport)) exitCode = 1;
        }

        engine::Settings().Flush();
        host::Platform().SetAdClock({});
        // A host made for this run goes with it; the phone's stays, its JVM may still call in.
        if (start.makeHost) host::InstallHost(nullptr);
        engine::Director::Get().Reset();
        if (!ShotsWritten(options, started)) exitCode = 1;
        if (replay && replay->ExitCode() != 0) exitCode = replay->ExitCode();
    }
    engine::SetLogFile("");
    return exitCode;
}

}  // namespace linkloop
