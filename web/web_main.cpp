// The game in a browser page: the same game as the desktop's, started by the page once its data
// (the assets, then the saves kept in the browser) is loaded. The page gives the command line
// from its address (?autoplay&level=3 is --autoplay --level 3).
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/run_loop.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "src/app/application.h"
#include "src/app/game_options.h"
#include "src/host/web/web_host.h"
#include "web/saved_in_browser.h"

namespace {

// The page's canvas in CSS pixels; the window takes it at the screen's pixel density.
EM_JS(int, PageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, PageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const linkloop::ParseResult parsed = linkloop::ParseGameOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "linkloop: %s (from the page's address)\n", parsed.error.c_str());
        return 2;
    }
    const linkloop::GameOptions& options = parsed.options;
    linkloop::SetCurrentOptions(options);
    if (options.headless || !options.screenshots.empty())
        engine::Log(
            "linkloop: the page always draws to its canvas; --headless and --screenshot do nothing here");

    web::OpenSavesInBrowser();
    engine::SetAssetFolder(web::kAssetFolder);
    if (options.seed) engine::SeedRandom(*options.seed);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log("linkloop: cannot start the canvas: %s", SDL_GetError());
        return 1;
    }
    Application::RequestSurfaceAttributes();
    auto renderer = engine::Renderer::CreateWindowed(PageWidth(), PageHeight(), "Linkloop", true);
    if (!renderer) return 1;
    engine::Log("linkloop: canvas %dx%d pixels", renderer->Width(), renderer->Height());
    // Browsers start sound only after the player's first touch; the page resumes it then.
    engine::InstallAudio(engine::OpenDeviceAudio(engine::AssetFolder()));
    engine::Director::Get().SetRenderer(renderer.get());

    host::AdFill fill = host::AdFill::All;
    host::ParseAdFill(options.ads, fill);
    host::InstallWebHost(fill, options.offline);

    static Application app;
    app.FinishLaunching();
    engine::LoopOptions loop;
    loop.speed = options.speed;
    loop.quitAtSeconds = options.quitAfter;
    // Hands the frames to the browser and does not come back; the page lives as long as its tab.
    engine::Run(*renderer.release(), loop);
    return 0;
}

// The page's back (a phone's back button, through the history) as the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_back_key() {
    engine::Director::Get().KeyPressed(engine::Key::Back);
    engine::Director::Get().KeyReleased(engine::Key::Back);
}
