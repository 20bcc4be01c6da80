// The game in a browser page: the same run as the desktop's and the phone's, started by the page
// once its data (the assets, then the saves kept in the browser) is loaded, with the web host, the
// page's canvas and the saves in IndexedDB. The page gives the command line from its address
// (?autoplay&level=3 is --autoplay --level 3).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/director.h"
#include "src/app/game_run.h"
#include "src/game_library.h"
#include "src/host/web/web_host.h"
#include "web/saved_in_browser.h"

namespace {

// The page's size in CSS pixels; the window takes it at the screen's pixel density.
EM_JS(int, PageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, PageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });

}  // namespace

int main(int argc, char** argv) {
    // The assets are packed into the page's data under this folder (an --assets from the address
    // still wins).
    setenv("LINKLOOP_ASSETS", web::kAssetFolder, 0);
    linkloop::GameStart start;
    start.makeHost = [](const linkloop::GameOptions& options) {
        host::AdFill fill = host::AdFill::All;
        host::ParseAdFill(options.ads, fill);
        return host::MakeWebHost(fill, options.offline);
    };
    start.openSaves = [](const linkloop::GameOptions&) { web::OpenSavesInBrowser(); };
    start.hostWindowWidth = PageWidth();
    start.hostWindowHeight = PageHeight();
    start.connectScreens = &linkloop::ConnectScreens;
    start.installNamedScreens = &linkloop::InstallNamedScreens;
    // Hands the frames to the browser and does not come back while the page lives.
    return linkloop::RunGame(argc, argv, start);
}

// The page's back (a phone's back button, through the history) as the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_back_key() {
    engine::Director::Get().KeyPressed(engine::Key::Back);
    engine::Director::Get().KeyReleased(engine::Key::Back);
}
