#include "engine/run_loop.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/copy_maker.h"
#include "engine/director.h"
#include "engine/frame_report.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"

namespace engine {
namespace {

std::atomic<bool> g_quit{false};

std::function<bool()>& CloseHandler() {
    static std::function<bool()> handler;
    return handler;
}
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

void OnStopSignal(int signal) {
    // The first asks for the normal end at the end of this frame; a second, while that has not
    // come (a frame that hangs), ends the process at once.
    if (g_stopSignal.exchange(signal) != 0) _exit(128 + signal);
    g_quit = true;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

// SIGTERM, SIGINT and SIGHUP (the terminal closed) end the run like a closed window: through the
// normal path, so whatever is pending is saved and the game exits with 0. The handlers before are
// back once the run is over.
class StopSignals {
  public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &before_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before_[i], nullptr);
        if (const int signal = g_stopSignal.exchange(0)) Log("linkloop: stopped by %s", SignalName(signal));
    }

  private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction before_[std::size(kSignals)]{};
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

void PumpEvents(Renderer& renderer, bool& quit) {
    Director& d = Director::Get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (!CloseHandler() || CloseHandler()()) quit = true;
                break;
            // The mouse comes in the window's units, touches go in the drawable's pixels.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    d.TouchBeganAt(0, renderer.WindowToPixels(static_cast<float>(e.button.x),
                                                              static_cast<float>(e.button.y)));
                else if (e.button.button == SDL_BUTTON_X1)
                    d.KeyPressed(Key::Back);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT)
                    d.TouchEndedAt(0, renderer.WindowToPixels(static_cast<float>(e.button.x),
                                                              static_cast<float>(e.button.y)));
                else if (e.button.button == SDL_BUTTON_X1)
                    d.KeyReleased(Key::Back);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (e.motion.state & SDL_BUTTON_LMASK)
                    d.TouchMovedAt(0, renderer.WindowToPixels(static_cast<float>(e.motion.x),
                                                              static_cast<float>(e.motion.y)));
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
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (renderer.RefreshSize())
                            d.ResizeFrame({static_cast<float>(renderer.Width()),
                                           static_cast<float>(renderer.Height())});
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

// One frame after another in real time (times the speed), with the window's events. The desktop
// calls Step and Pace in turn; a browser page calls Step once for each frame it gives.
class WindowLoop {
  public:
    WindowLoop(Renderer& renderer, const LoopOptions& options, std::vector<Screenshot> shots, double step)
        : renderer_(renderer),
          report_(options.report),
          shots_(std::move(shots)),
          speed_(options.speed > 0 ? options.speed : 1.0),
          fixedSteps_(options.fixedSteps),
          quitAt_(options.quitAtSeconds),
          step_(step),
          last_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
          deadline_(static_cast<double>(last_) / frequency_) {}

    // One frame; false once the loop should end.
    bool Step() {
        Director& d = Director::Get();
        if (g_quit) return false;
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        FilePending(frameStart);
        const double cpuStart = report_ ? FrameReport::ThreadCpuMs() : 0;
        bool quit = false;
        PumpEvents(renderer_, quit);
        if (quit) return false;
        // A long stall (a debugger, a dragged window) is not replayed as one huge step.
        const double real = std::min(static_cast<double>(frameStart - last_) / frequency_, 0.25);
        last_ = frameStart;
        const double dt = fixedSteps_ ? step_ : real * speed_;
        gameTime_ += dt;
        d.RunFrame(static_cast<float>(dt));
        Settings().Retry();
        ++frames_;
        const Uint64 updated = SDL_GetPerformanceCounter();
        TakeDueShots(shots_, nextShot_, gameTime_);
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        d.DrawFrame();
        const Uint64 drawn = SDL_GetPerformanceCounter();
        const double cpuDrawn = report_ ? FrameReport::ThreadCpuMs() : 0;
        renderer_.Present();
        if (report_) {
            pending_ = {true,
                        CurrentFrameLabel(),
                        Seconds(frameStart, updated) * 1000,
                        Seconds(drawStart, drawn) * 1000,
                        Seconds(drawn, SDL_GetPerformanceCounter()) * 1000,
                        frameStart,
                        cpuDrawn - cpuStart};
        }
        return !(quitAt_ >= 0 && gameTime_ >= quitAt_);
    }

    // Waits for the next frame's start. Frames start on a steady beat of `step`: waits cut to whole
    // milliseconds do not add up into a faster beat, and a late frame starts the beat afresh
    // instead of rushing to catch up.
    // A frame that builds a screen starts at once: its work, not a wait and then its work, lies
    // between the two frames shown around it.
    void Pace() {
        if (fixedSteps_) return;
        deadline_ += step_;
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / frequency_;
        if (now > deadline_ || Director::Get().NextFrameBuilds())
            deadline_ = now;
        else if (deadline_ - now >= 0.001)
            SDL_Delay(static_cast<Uint32>((deadline_ - now) * 1000.0));
    }

    // Files the last frame and the run's wall time in the report.
    void Finish(Uint64 runStart) {
        const Uint64 end = SDL_GetPerformanceCounter();
        FilePending(end);
        if (report_) report_->SetWallSeconds(Seconds(runStart, end));
        SetActiveFrameReport(nullptr);
    }

    unsigned long long Frames() const { return frames_; }

  private:
    // The previous frame's times, filed once the next frame starts and its interval is known.
    struct Pending {
        bool any = false;
        std::string label;
        double update = 0, draw = 0, present = 0;
        Uint64 start = 0;
        double cpu = -1;
    };

    void FilePending(Uint64 until) {
        if (report_ && pending_.any)
            report_->AddFrame(pending_.label, pending_.update, pending_.draw, pending_.present,
                              Seconds(pending_.start, until) * 1000, pending_.cpu);
        pending_.any = false;
    }

    Renderer& renderer_;
    FrameReport* report_;
    std::vector<Screenshot> shots_;
    size_t nextShot_ = 0;
    double speed_;
    bool fixedSteps_;
    double quitAt_;
    double step_;
    Uint64 last_;
    double frequency_;
    double deadline_;
    double gameTime_ = 0;
    unsigned long long frames_ = 0;
    Pending pending_;
};

}  // namespace

void SetCloseHandler(std::function<bool()> handler) {
    CloseHandler() = std::move(handler);
}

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

    // In fixed steps, copies of pictures arrive on the frame they are asked on, as headless.
    SetCopiesOnTheSpotInAWindow(options.fixedSteps);
    auto loop = std::make_unique<WindowLoop>(renderer, options, std::move(shots), step);
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and paces it: one frame per animation frame it gives us. This
    // call never returns, and the stack below it is given back to the browser: whatever the frames
    // use must live on the heap (the caller's `finished` hook does the caller's end of the run).
    struct PageLoop {
        std::unique_ptr<WindowLoop> loop;
        Uint64 runStart;
        std::function<void()> finished;
    };
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* page = static_cast<PageLoop*>(arg);
            if (page->loop->Step()) return;
            page->loop->Finish(page->runStart);
            emscripten_cancel_main_loop();
            if (page->finished) page->finished();
        },
        new PageLoop{std::move(loop), runStart, options.finished}, 0, 1);
#else
    while (loop->Step()) loop->Pace();
    loop->Finish(runStart);
    frames = loop->Frames();
#endif
    return frames;
}

}  // namespace engine
