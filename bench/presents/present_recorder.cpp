// Loaded into the game with LD_PRELOAD=present_recorder.so and LINKLOOP_PRESENT_LOG=FILE: every
// call that shows a frame (SDL_RenderPresent, SDL_UpdateWindowSurface) has its time (monotonic
// clock, nanoseconds) written to FILE, one a line, before the call goes on to SDL. Nothing of the
// game's own timing is involved, so it shows the gaps a player sees.

#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Window;

namespace {

std::FILE* Log() {
    static std::FILE* file = [] {
        const char* path = std::getenv("LINKLOOP_PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

void Note() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (std::FILE* f = Log()) {
        std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fflush(f);
    }
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (next) next(renderer);
    Note();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = next ? next(window) : -1;
    Note();
    return result;
}
}
