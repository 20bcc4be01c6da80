// The game in a browser page: the same run as the desktop's and the phone's, started by the page
// once its data (the assets, then the saves kept in the browser) is loaded, with the web host, the
// page's canvas and the saves in IndexedDB. The page gives the command line from its address, one
// argument per word (?autoplay&level=3 is --autoplay --level=3); see PageArguments.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "src/board/level_pack.h"
#include "src/editor/editor_screen.h"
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
    "open",     "renderer",         "frame-report", "quit-after", "help",  "edit"};

// The page's level packs, kept with the saves in the browser's storage.
const std::string kPackFolder = std::string(web::kSaveFolder) + "/packs";
constexpr const char* kDefaultPack = "pack";

// ?edit opens the editor on the pack "pack" of the browser's storage, ?edit=spring on "spring".
// A name is a pack id (letters, digits, '-' and '_'), so it can never reach outside the folder.
bool PackArgument(const std::string& word, std::string& arg) {
    const std::size_t equals = word.find('=');
    const std::string name = equals == std::string::npos ? kDefaultPack : word.substr(equals + 1);
    if (!board::IsPackId(name)) {
        engine::Log(
            "linkloop: the address's edit=%s is ignored: a pack's name is 1 to 40 letters, digits, "
            "'-' and '_'",
            name.c_str());
        return false;
    }
    arg = "--edit=" + kPackFolder + "/" + name + ".json";
    return true;
}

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
        if (name == "edit") {
            std::string edit;
            if (PackArgument(word, edit)) kept.push_back(edit);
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

// What the editor asks of the page.
EM_JS(void, PageDownload, (const char* name, const char* text), {
    var blob = new Blob([UTF8ToString(text)], {
        type:
            "application/json"
    });
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    setTimeout(
        function() {
            URL.revokeObjectURL(link.href);
            link.remove();
        },
        1000);
});
EM_JS(void, PagePickFile, (), {
    if (window.linkloopPickPack) window.linkloopPickPack();
});
EM_JS(void, PageKeepPacks, (), {
    if (Module.linkloopSaves && Module.linkloopSaves.persist) Module.linkloopSaves.persist();
});
// The address names the pack being edited, so a reload opens it again.
EM_JS(void, PageShowPack, (const char* name), {
    var search = new URLSearchParams(location.search);
    search.set("edit", UTF8ToString(name));
    history.replaceState(history.state, "", "?" + search.toString());
});

void ConnectEditorToPage() {
    editor::EditorPageHooks hooks;
    hooks.download = [](const std::string& name, const std::string& text) {
        PageDownload(name.c_str(), text.c_str());
    };
    hooks.pickFile = [] { PagePickFile(); };
    hooks.saved = [] { PageKeepPacks(); };
    editor::SetPageHooks(hooks);
    std::error_code ec;
    std::filesystem::create_directories(kPackFolder, ec);
}

// A file's name as a pack's: its stem, with what a pack id cannot hold made '-'; "pack" if
// nothing is left.
std::string PackNameOf(const std::string& fileName) {
    std::string stem = fileName.substr(
        0, fileName.rfind(".json") == std::string::npos || fileName.rfind(".json") + 5 != fileName.size()
               ? fileName.size()
               : fileName.size() - 5);
    for (char& c : stem)
        if (!board::IsPackId(std::string(1, c))) c = '-';
    if (stem.size() > 36) stem.resize(36);
    return board::IsPackId(stem) ? stem : kDefaultPack;
}

}  // namespace

// A pack file chosen in the page's file picker: kept beside the others under a name of its own
// (never over a pack already there), then opened in the editor. The name given, or "" when the
// pack being edited has unsaved changes (the editor offers the picker only when it has none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* linkloop_open_pack_file(const char* fileName, const char* text) {
    static std::string opened;
    opened.clear();
    if (editor::EditorUnsaved()) {
        engine::Log("editor: %s is not opened: the pack being edited has unsaved changes", fileName);
        return opened.c_str();
    }
    const std::string stem = PackNameOf(fileName);
    std::string name = stem;
    for (int n = 2; std::filesystem::exists(kPackFolder + "/" + name + ".json"); ++n)
        name = stem + "-" + std::to_string(n);
    const std::string path = kPackFolder + "/" + name + ".json";
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        engine::Log("editor: %s could not be kept in the browser's storage", fileName);
        return opened.c_str();
    }
    PageKeepPacks();
    engine::Log("editor: %s kept as %s", fileName, path.c_str());
    PageShowPack(name.c_str());
    engine::MainQueue().Post([path] { editor::OpenEditor(path); });
    opened = name;
    return opened.c_str();
}

// The page asks before it is left while this says 1.
extern "C" EMSCRIPTEN_KEEPALIVE int linkloop_editor_unsaved() {
    return editor::EditorUnsaved() ? 1 : 0;
}

int main(int argc, char** argv) {
    // The assets are packed into the page's data under this folder.
    setenv("LINKLOOP_ASSETS", web::kAssetFolder, 0);
    // The address's words are read before RunGame: the screens ?open= names must be listed by then.
    InstallNamedAppScreens();
    linkloop::InstallNamedScreens();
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
    start.connectScreens = [] {
        linkloop::ConnectScreens();
        ConnectEditorToPage();
    };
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
