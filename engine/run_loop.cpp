#include "engine/run_loop.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <atomic>

#include "engine/director.h"
#include "engine/frame_report.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"

namespace engine {
namespace {

std::atomic<bool> g_quit{false};
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

void OnStopSignal(int signal) {
    g_stopSignal = signal;
    g_quit = true;
}

// SIGTERM and SIGINT end the run like a closed window: through the normal path, so whatever is
// pending is saved and the game exits with 0. The handlers before are back once the run is over.
class StopSignals {
  public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &term_);
        sigaction(SIGINT, &action, &interrupt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
        if (const int signal = g_stopSignal.exchange(0))
            Log("linkloop: stopped by %s", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    }

  private:
    struct sigaction term_ {};
    struct sigaction interrupt_ {};
};

// Saves the shots due by game time `now`, in time order.
void TakeDueShots(const std::vector<Screenshot>& shots, size_t& next, double now) {
    while (next < shots.size() && shots[next].atSeconds <= now + 1e-6) {
        Director::Get().SaveFrame(shots[next].path);
        ++next;
    }
}

// A finger's place comes as a fraction of the screen; touches are in the frame's pixels.
Vec2 FingerPoint(const SDL_TouchFingerEvent& finger) {
    const Size frame = Director::Get().FrameSize();
    return {finger.x * frame.width, finger.y * frame.height};
}

void PumpEvents(bool& quit) {
    Director& d = Director::Get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    d.TouchBeganAt(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                else if (e.button.button == SDL_BUTTON_X1)
                    d.KeyPressed(Key::Back);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    d.TouchEndedAt(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                else if (e.button.button == SDL_BUTTON_X1)
                    d.KeyReleased(Key::Back);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (e.motion.state & SDL_BUTTON_LMASK)
                    d.TouchMovedAt(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            // A phone's touch screen. SDL also makes mouse events of them, which are skipped above.
            case SDL_FINGERDOWN:
                d.TouchBeganAt(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                d.TouchMovedAt(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
                break;
            case SDL_FINGERUP:
                d.TouchEndedAt(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
                break;
            // A phone's application going behind another and coming back.
            case SDL_APP_WILLENTERBACKGROUND:
                d.EnterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                d.EnterForeground();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    d.KeyPressed(Key::Back);
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    d.KeyReleased(Key::Back);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        d.EnterBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        d.EnterForeground();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void RequestQuit() {
    g_quit = true;
}

unsigned long long Run(Renderer& renderer, const LoopOptions& options) {
    Director& d = Director::Get();
    d.SetRenderer(&renderer);
    g_quit = false;
    std::vector<Screenshot> shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.atSeconds < b.atSeconds; });
    size_t nextShot = 0;
    unsigned long long frames = 0;
    StopSignals stopSignals;
    const double step = d.FrameInterval() > 0 ? d.FrameInterval() : 1.0 / 60.0;

    FrameReport* report = options.report;
    SetActiveFrameReport(report);
    const Uint64 runStart = SDL_GetPerformanceCounter();
    if (renderer.IsHeadless()) {
        // Fixed steps; game time counted in whole frames so it never drifts.
        TakeDueShots(shots, nextShot, 0.0);
        while (!g_quit) {
            const double now = static_cast<double>(frames + 1) * step;
            if (options.quitAtSeconds >= 0 && now > options.quitAtSeconds + 1e-6) break;
            const double c0 = report ? FrameReport::ThreadCpuMs() : 0;
            const Uint64 t0 = SDL_GetPerformanceCounter();
            d.RunFrame(static_cast<float>(step));
            Settings().Retry();
            ++frames;
            if (report) {
                const Uint64 t1 = SDL_GetPerformanceCounter();
                d.DrawFrame();
                const Uint64 t2 = SDL_GetPerformanceCounter();
                report->AddFrame(CurrentFrameLabel(), Seconds(t0, t1) * 1000, Seconds(t1, t2) * 1000, 0, 0,
                                 FrameReport::ThreadCpuMs() - c0);
            }
            TakeDueShots(shots, nextShot, now);
            if (options.quitAtSeconds < 0 && nextShot >= shots.size() && !shots.empty()) break;
        }
        if (report) report->SetWallSeconds(Seconds(runStart, SDL_GetPerformanceCounter()));
        SetActiveFrameReport(nullptr);
        return frames;
    }

    const double speed = options.speed > 0 ? options.speed : 1.0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double gameTime = 0;
    bool quit = false;
    double deadline = static_cast<double>(last) / freq;
    // The previous frame's times, filed once the next frame starts and its interval is known.
    struct Pending {
        bool any = false;
        std::string label;
        double update = 0, draw = 0, present = 0;
        Uint64 start = 0;
        double cpu = -1;
    } pending;
    while (!quit && !g_quit) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (report && pending.any)
            report->AddFrame(pending.label, pending.update, pending.draw, pending.present,
                             Seconds(pending.start, frameStart) * 1000, pending.cpu);
        pending.any = false;
        const double cpuStart = report ? FrameReport::ThreadCpuMs() : 0;
        PumpEvents(quit);
        if (quit) break;
        // A long stall (a debugger, a dragged window) is not replayed as one huge step.
        const double real = std::min(static_cast<double>(frameStart - last) / freq, 0.25);
        last = frameStart;
        const double dt = real * speed;
        gameTime += dt;
        d.RunFrame(static_cast<float>(dt));
        Settings().Retry();
        ++frames;
        const Uint64 updated = SDL_GetPerformanceCounter();
        TakeDueShots(shots, nextShot, gameTime);
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        d.DrawFrame();
        const Uint64 drawn = SDL_GetPerformanceCounter();
        const double cpuDrawn = report ? FrameReport::ThreadCpuMs() : 0;
        renderer.Present();
        if (report) {
            pending = {true,
                       CurrentFrameLabel(),
                       Seconds(frameStart, updated) * 1000,
                       Seconds(drawStart, drawn) * 1000,
                       Seconds(drawn, SDL_GetPerformanceCounter()) * 1000,
                       frameStart,
                       cpuDrawn - cpuStart};
        }
        if (options.quitAtSeconds >= 0 && gameTime >= options.quitAtSeconds) break;
        // Frames start on a steady beat of `step`: waits cut to whole milliseconds do not add up
        // into a faster beat, and a late frame starts the beat afresh instead of rushing to catch up.
        deadline += step;
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
        if (now > deadline)
            deadline = now;
        else if (deadline - now >= 0.001)
            SDL_Delay(static_cast<Uint32>((deadline - now) * 1000.0));
    }
    if (report) {
        const Uint64 end = SDL_GetPerformanceCounter();
        if (pending.any)
            report->AddFrame(pending.label, pending.update, pending.draw, pending.present,
                             Seconds(pending.start, end) * 1000, pending.cpu);
        report->SetWallSeconds(Seconds(runStart, end));
    }
    SetActiveFrameReport(nullptr);
    return frames;
}

}  // namespace engine
