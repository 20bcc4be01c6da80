#include "engine/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/log.h"

extern char** environ;

namespace engine {
namespace {

std::function<void(const std::string&)>& LinkHandler() {
    static auto* h = new std::function<void(const std::string&)>();
    return *h;
}

std::function<void(float)>& VibrateHandler() {
    static auto* h = new std::function<void(float)>();
    return *h;
}

}  // namespace

void OpenLink(const std::string& url) {
    if (LinkHandler()) {
        LinkHandler()(url);
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page cannot start programs; its host installs a handler that opens a tab instead.
    Log("open link: %s (no way to open it here)", url.c_str());
}
#else
    Log("open link: %s", url.c_str());
    // Directly, with the link as one argument: no shell ever sees it.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log("open link: xdg-open could not be started");
        return;
    }
    // Reap it in the background so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}
#endif

void Vibrate(float seconds) {
    if (VibrateHandler()) {
        VibrateHandler()(seconds);
        return;
    }
    Log("vibrate %.2f s", static_cast<double>(seconds));
}

void SetOpenLinkHandler(std::function<void(const std::string&)> handler) {
    LinkHandler() = std::move(handler);
}
void SetVibrateHandler(std::function<void(float)> handler) {
    VibrateHandler() = std::move(handler);
}

}  // namespace engine
