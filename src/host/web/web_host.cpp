/*
 * Builds the browser's host out of the desktop's: MakeWebHost fills the desktop options with page
 * functions, sets the engine's link and vibration handlers, and returns a DesktopHost with the
 * overlay presenter. Text crosses over as a pointer, which the page function turns into a script
 * string of its own before using it.
 */
#include "src/host/web/web_host.h"

#include <emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/platform.h"
#include "src/host/desktop/ad_overlays.h"

namespace host {
namespace {

// Each takes its text as an argument, never as code.
EM_JS(void, PageCopyText, (const char* text), {
    const value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
        // writeText answers later, through a promise, so a refusal shows up only in this catch.
        navigator.clipboard.writeText(value).catch(
            function(e) { console.log("web host: the clipboard refused the text: " + e); });
    } else {
        console.log("web host: this browser has no clipboard to write to");
    }
});

EM_JS(void, PageOpenTab, (const char* url), {
    const target = UTF8ToString(url);
    const tab = window.open(target, "_blank", "noopener");
    if (!tab) console.log("web host: the browser blocked opening " + target);
});

EM_JS(void, PageAnalytics, (const char* event), { console.log("analytics: " + UTF8ToString(event)); });

EM_JS(void, PageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

std::unique_ptr<HostActivity> MakeWebHost(AdFill fill, bool offline) {
    DesktopHostOptions options;
    options.fill = fill;
    options.offline = offline;
    options.exitGame = [] {
        engine::Log("web host: a page cannot close itself; the game stays on the screen");
    };
    options.copyToClipboard = [](const std::string& text) { PageCopyText(text.c_str()); };
    options.analytics = [](const std::string& event) { PageAnalytics(event.c_str()); };
    engine::SetOpenLinkHandler([](const std::string& url) {
        engine::Log("open link: %s (new tab)", url.c_str());
        PageOpenTab(url.c_str());
    });
    // The cast drops the fraction, so half a millisecond is added first to round: 0.0296 s gives
    // 29.6, then 30.1, and the page gets 30 instead of 29.
    engine::SetVibrateHandler([](float seconds) { PageVibrate(static_cast<int>(seconds * 1000.0f + 0.5f)); });
    return std::make_unique<DesktopHost>(std::move(options), std::make_unique<OverlayAdPresenter>());
}

}  // namespace host
