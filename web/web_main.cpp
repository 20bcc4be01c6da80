// The game in a browser page: the same run as the desktop's and the phone's, started by the page
// once its data (the assets, then the saves kept in the browser) is loaded, with the web host, the
// page's canvas and the saves in IndexedDB. The page gives the command line from its address, one
// argument per word (?autoplay&level=3 is --autoplay --level=3); see PageArguments.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "src/app/game_options.h"
#include "src/app/game_run.h"
#include "src/app/named_screens.h"
#include "src/app/native_bridge.h"
#include "src/app/settings_keys.h"
#include "src/game_library.h"
#include "src/host/web/web_host.h"
#include "web/saved_in_browser.h"
#include "web/sound_after_touch.h"

namespace {

// The page's size in CSS pixels; the window takes it at the screen's pixel density.
EM_JS(int, PageWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, PageHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });

// The options an address may give: the rest of the command line (files, folders, a window size,
// headless) means nothing in a page.
constexpr const char* kPageOptions[] = {
    "autoplay", "autoplay-helpers", "level",        "seed",       "speed", "ads", "offline",
    "open",     "renderer",         "frame-report", "quit-after", "help"};

bool IsPageOption(const std::string& name) {
    for (const char* option : kPageOptions)
        if (name == option) return true;
    return false;
}

// The address's words as the game's arguments. A link gets words of others (a newsletter's
// utm_source, a social site's fbclid): they are named once in the console and left alone. A word
// of ours with a value that does not fit is said and dropped; the game always starts.
std::vector<std::string> PageArguments(int argc, char** argv) {
    std::vector<std::string> kept;
    std::string others;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string word = arg.rfind("--", 0) == 0 ? arg.substr(2) : arg;
        const std::string name = word.substr(0, word.find('='));
        if (!IsPageOption(name)) {
            others += (others.empty() ? "" : ", ") + name;
            continue;
        }
        const linkloop::ParseResult alone = linkloop::ParseGameOptions({arg});
        if (!alone.ok) {
            engine::Log("linkloop: the address's '%s' is ignored: %s", word.c_str(), alone.error.c_str());
        } else if (alone.options.help) {
            engine::Log("%s", linkloop::GameOptionsHelp().c_str());
        } else if (alone.options.open == "list") {
            engine::Log("%s", NamedScreenList().c_str());
        } else {
            kept.push_back(arg);
        }
    }
    if (!others.empty())
        engine::Log("linkloop: the address's %s %s not the game's; ignored", others.c_str(),
                    others.find(',') == std::string::npos ? "is" : "are");
    if (!linkloop::ParseGameOptions(kept).ok) {
        engine::Log("linkloop: the address's options do not go together; the game starts without them");
        kept.clear();
    }
    return kept;
}

// ?level=N starts at level N only when the player has not come that far: a bookmarked link
// never takes saved progress back.
void KeepProgressFromTheAddress() {
    linkloop::GameOptions options = linkloop::CurrentOptions();
    if (options.level <= 0) return;
    const int reached = NativeBridge::GetUserDefaultInt(keys::LevelNumber);
    if (options.level > reached) return;
    engine::Log("linkloop: the address's level=%d is not above the level reached (%d); progress is kept",
                options.level, reached);
    options.level = 0;
    linkloop::SetCurrentOptions(options);
}

}  // namespace

int main(int argc, char** argv) {
    // The assets are packed into the page's data under this folder.
    setenv("LINKLOOP_ASSETS", web::kAssetFolder, 0);
    std::vector<std::string> args = PageArguments(argc, argv);
    std::vector<char*> argvKept{argv[0]};
    for (std::string& arg : args) argvKept.push_back(arg.data());
    argvKept.push_back(nullptr);

    linkloop::GameStart start;
    start.makeHost = [](const linkloop::GameOptions& options) {
        host::AdFill fill = host::AdFill::All;
        host::ParseAdFill(options.ads, fill);
        return host::MakeWebHost(fill, options.offline);
    };
    start.openSaves = [](const linkloop::GameOptions&) {
        web::OpenSavesInBrowser();
        KeepProgressFromTheAddress();
    };
    start.openAudio = &web::MakeSoundAfterTouch;
    start.hostWindowWidth = PageWidth();
    start.hostWindowHeight = PageHeight();
    start.connectScreens = &linkloop::ConnectScreens;
    start.installNamedScreens = &linkloop::InstallNamedScreens;
    // Hands the frames to the browser and does not come back while the page lives.
    return linkloop::RunGame(static_cast<int>(argvKept.size()) - 1, argvKept.data(), start);
}

// The page's back (a phone's back button, through the history) as the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_back_key() {
    engine::Director::Get().KeyPressed(engine::Key::Back);
    engine::Director::Get().KeyReleased(engine::Key::Back);
}

// For the page's test only: the next frame stops on a WebAssembly trap, as a fault in the
// game's code would, so that the page is seen to show it.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_test_fault_next_frame() {
    engine::MainQueue().Post([] { __builtin_trap(); });
}

// The page shows a failure in the canvas's place: the frames stop with it.
extern "C" EMSCRIPTEN_KEEPALIVE void linkloop_stop() {
    emscripten_cancel_main_loop();
}
