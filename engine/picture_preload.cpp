#include "engine/picture_preload.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/asset_reader.h"
#include "engine/main_thread_queue.h"
#include "engine/texture.h"

namespace engine {
namespace {

std::vector<std::string>& Names() {
    static auto* names = new std::vector<std::string>();
    return *names;
}

// A picture to read and the scale to resize it by (1: not resized, as for pictures drawn
// stretched).
struct Wanted {
    std::string name;
    float scale;
};

std::vector<Wanted> WantedAt(float scale) {
    std::vector<Wanted> wanted;
    for (const std::string& name : Names()) wanted.push_back({name, IsDrawnStretched(name) ? 1.0f : scale});
    return wanted;
}

// The worker and the main thread meet here: the worker hands over one picture at a time and
// waits until the main thread has taken the one before.
struct Preload {
    struct Item {
        std::string name;
        SDL_Surface* surface;
        SDL_Surface* resized;
    };
    std::thread worker;
    std::mutex mutex;
    std::condition_variable taken;
    bool stop = false;
    int posted = 0;           // pictures handed to the main thread
    int done = 0;             // of those, taken (or dropped) by the main thread
    std::vector<Item> ready;  // handed over, not yet taken (at most one)
};

Preload& State() {
    static auto* state = new Preload();
    return *state;
}

std::atomic<int> g_adopted{0};

SDL_Surface* Decode(const std::string& name) {
    SDL_RWops* file = SDL_RWFromFile(AssetPath(name).c_str(), "rb");
    if (!file) return nullptr;  // said by the main thread when a screen asks for it
    std::string tooLarge;
    if (!PictureSizeAllowed(file, tooLarge)) {
        SDL_RWclose(file);  // as above
        return nullptr;
    }
    SDL_Surface* raw = IMG_Load_RW(file, 1);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return converted;
}

// The picture and, unless `scale` is 1, its copy resized by `scale` (null when not needed).
SDL_Surface* Read(const std::string& name, float scale, SDL_Surface*& resized) {
    SDL_Surface* surface = Decode(name);
    resized = nullptr;
    if (surface && std::fabs(scale - 1.0f) >= 1e-3f) {
        const int w = std::max(1, static_cast<int>(std::lround(surface->w * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(surface->h * scale)));
        resized = ResizeSurface(surface, w, h);
    }
    return surface;
}

#ifdef __EMSCRIPTEN__
// A page without shared memory has no threads (starting one throws): there the pictures are read
// on the main thread instead, still one a frame.
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

// Reading on the main thread: what is left to read, and which run it belongs to (a stopped run's
// queued step then does nothing).
struct InlineRead {
    std::vector<Wanted> names;
    size_t next = 0;
    int run = 0;
};

InlineRead& Inline() {
    static auto* state = new InlineRead();
    return *state;
}

void ReadOneInline(int run) {
    InlineRead& r = Inline();
    if (run != r.run || r.next >= r.names.size()) return;
    const Wanted wanted = r.names[r.next++];
    SDL_Surface* resized = nullptr;
    if (SDL_Surface* surface = Read(wanted.name, wanted.scale, resized))
        if (AdoptPicture(wanted.name, surface, resized)) ++g_adopted;
    if (r.next < r.names.size()) MainQueue().Post([run] { ReadOneInline(run); });
}

// Main thread: the picture handed over, into the cache.
void TakeOne() {
    Preload& p = State();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.ready.empty()) return;
    Preload::Item item = p.ready.front();
    p.ready.erase(p.ready.begin());
    lock.unlock();
    if (AdoptPicture(item.name, item.surface, item.resized)) ++g_adopted;
    lock.lock();
    ++p.done;
    p.taken.notify_all();
}

void Work(std::vector<Wanted> names) {
    // SDL keeps per-thread state (its error text) that it frees only for threads of its own.
    struct ThreadCleanup {
        ~ThreadCleanup() { SDL_TLSCleanup(); }
    } cleanup;
    Preload& p = State();
    for (const Wanted& wanted : names) {
        const std::string& name = wanted.name;
        SDL_Surface* resized = nullptr;
        SDL_Surface* surface = Read(name, wanted.scale, resized);
        std::unique_lock<std::mutex> lock(p.mutex);
        p.taken.wait(lock, [&] { return p.stop || p.done == p.posted; });
        if (p.stop) {
            if (surface) SDL_FreeSurface(surface);
            if (resized) SDL_FreeSurface(resized);
            return;
        }
        if (!surface) continue;
        ++p.posted;
        p.ready.push_back({name, surface, resized});
        lock.unlock();
        MainQueue().Post(&TakeOne);
    }
}

}  // namespace

void AddPicturesToPreload(const std::vector<std::string>& names, PreloadAs as) {
    for (const std::string& name : names) {
        if (std::find(Names().begin(), Names().end(), name) == Names().end()) Names().push_back(name);
        if (as == PreloadAs::Stretched) MarkDrawnStretched(name);
    }
}

const std::vector<std::string>& PicturesToPreload() {
    return Names();
}

void StartPreloading(float scale) {
    if (!kWorkerThread) {
        InlineRead& r = Inline();
        if (r.next < r.names.size() || Names().empty()) return;
        r.names = WantedAt(scale);
        r.next = 0;
        const int run = ++r.run;
        MainQueue().Post([run] { ReadOneInline(run); });
        return;
    }
    Preload& p = State();
    if (p.worker.joinable() || Names().empty()) return;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.stop = false;
        p.posted = p.done = 0;
    }
    p.worker = std::thread(Work, WantedAt(scale));
}

void StopPreloading() {
    InlineRead& r = Inline();
    ++r.run;
    r.names.clear();
    r.next = 0;
    Preload& p = State();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.stop = true;
    }
    p.taken.notify_all();
    if (p.worker.joinable()) p.worker.join();
    // What was handed over and not taken; the queue's calls for it then find nothing.
    std::lock_guard<std::mutex> lock(p.mutex);
    for (const Preload::Item& item : p.ready) {
        SDL_FreeSurface(item.surface);
        if (item.resized) SDL_FreeSurface(item.resized);
    }
    p.ready.clear();
}

int PreloadedPictureCount() {
    return g_adopted;
}

}  // namespace engine
