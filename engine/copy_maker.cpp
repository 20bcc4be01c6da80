#include "engine/copy_maker.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"
#include "engine/texture.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

struct Job {
    std::weak_ptr<Texture> texture;
    SDL_Surface* source;  // one reference of the picture's surface, given back on the main thread
    int width, height;
};

struct Maker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
    std::thread worker;
    // Main thread only: what is being made (picture surface and size), so that it is asked once.
    std::vector<Job> underway;
};

Maker& State() {
    static auto* maker = new Maker();
    return *maker;
}

bool g_headless = false;
bool g_onTheSpotInAWindow = false;

bool SameJob(const Job& a, const Job& b) {
    return a.source == b.source && a.width == b.width && a.height == b.height;
}

// Main thread: the finished copy handed to its picture, if the picture is still there.
void Finish(const Job& job, SDL_Surface* resized) {
    Maker& m = State();
    m.underway.erase(
        std::remove_if(m.underway.begin(), m.underway.end(), [&](const Job& j) { return SameJob(j, job); }),
        m.underway.end());
    if (auto texture = job.texture.lock(); texture && texture->Surface() == job.source) {
        // Asked for by a sprite settled at that size.
        if (auto copy = texture->AddCopy(resized)) texture->SettleOn(copy);
    } else if (resized) {
        SDL_FreeSurface(resized);
    }
    SDL_FreeSurface(job.source);
}

void Work() {
    // SDL keeps per-thread state (its error text) that it frees only for threads of its own.
    struct ThreadCleanup {
        ~ThreadCleanup() { SDL_TLSCleanup(); }
    } cleanup;
    Maker& m = State();
    for (;;) {
        std::unique_lock<std::mutex> lock(m.mutex);
        m.wake.wait(lock, [&] { return m.stop || !m.jobs.empty(); });
        if (m.stop) return;
        const Job job = m.jobs.front();
        m.jobs.pop_front();
        lock.unlock();
        SDL_Surface* resized = ResizeSurface(job.source, job.width, job.height);
        MainQueue().Post([job, resized] { Finish(job, resized); });
    }
}

}  // namespace

void MakeCopyInBackground(const std::shared_ptr<Texture>& texture, int width, int height) {
    if (!texture || !texture->Surface() || width <= 0 || height <= 0) return;
    if (!kWorkerThread) {
        texture->SizedCopy(width, height);
        return;
    }
    Maker& m = State();
    Job job{texture, texture->Surface(), width, height};
    for (const Job& j : m.underway)
        if (SameJob(j, job)) return;
    // The worker reads the pixels while the picture may go away: it holds a reference of its own.
    ++job.source->refcount;
    m.underway.push_back(job);
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        m.stop = false;
        m.jobs.push_back(job);
    }
    if (!m.worker.joinable()) m.worker = std::thread(Work);
    m.wake.notify_one();
}

void StopMakingCopies() {
    Maker& m = State();
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        m.stop = true;
    }
    m.wake.notify_all();
    if (m.worker.joinable()) m.worker.join();
    // Jobs never started give their references back; finished ones do when the queue runs them.
    std::lock_guard<std::mutex> lock(m.mutex);
    for (const Job& job : m.jobs) {
        m.underway.erase(std::remove_if(m.underway.begin(), m.underway.end(),
                                        [&](const Job& j) { return SameJob(j, job); }),
                         m.underway.end());
        SDL_FreeSurface(job.source);
    }
    m.jobs.clear();
}

void SetBackgroundCopiesWhenHeadless(bool on) {
    g_headless = on;
}

bool BackgroundCopiesWhenHeadless() {
    return g_headless;
}

void SetCopiesOnTheSpotInAWindow(bool on) {
    g_onTheSpotInAWindow = on;
}

bool CopiesOnTheSpotInAWindow() {
    return g_onTheSpotInAWindow;
}

}  // namespace engine
