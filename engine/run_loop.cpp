#include "engine/run_loop.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/director.h"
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

void PumpEvents(Renderer& renderer, bool& quit) {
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

// One frame after another in real time (times the speed), with the window's events.
class WindowLoop {
  public:
    WindowLoop(Renderer& renderer, const LoopOptions& options, std::vector<Screenshot> shots)
        : renderer_(renderer),
          shots_(std::move(shots)),
          speed_(options.speed > 0 ? options.speed : 1.0),
          quitAt_(options.quitAtSeconds),
          last_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

    // One frame; false once the loop should end.
    bool Step() {
        Director& d = Director::Get();
        frameStart_ = SDL_GetPerformanceCounter();
        bool quit = false;
        PumpEvents(renderer_, quit);
        if (quit || g_quit) return false;
        // A long stall (a debugger, a dragged window) is not replayed as one huge step.
        const double real = std::min(static_cast<double>(frameStart_ - last_) / frequency_, 0.25);
        last_ = frameStart_;
        const double dt = real * speed_;
        gameTime_ += dt;
        d.RunFrame(static_cast<float>(dt));
        Settings().Retry();
        ++frames_;
        TakeDueShots(shots_, nextShot_, gameTime_);
        d.Draw();
        return !(quitAt_ >= 0 && gameTime_ >= quitAt_);
    }

    Uint64 FrameStart() const { return frameStart_; }
    double Frequency() const { return frequency_; }
    unsigned long long Frames() const { return frames_; }

  private:
    Renderer& renderer_;
    std::vector<Screenshot> shots_;
    size_t nextShot_ = 0;
    double speed_;
    double quitAt_;
    Uint64 last_;
    Uint64 frameStart_ = 0;
    double frequency_;
    double gameTime_ = 0;
    unsigned long long frames_ = 0;
};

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

    if (renderer.IsHeadless()) {
        // Fixed steps; game time counted in whole frames so it never drifts.
        TakeDueShots(shots, nextShot, 0.0);
        while (!g_quit) {
            const double now = static_cast<double>(frames + 1) * step;
            if (options.quitAtSeconds >= 0 && now > options.quitAtSeconds + 1e-6) break;
            d.RunFrame(static_cast<float>(step));
            Settings().Retry();
            ++frames;
            TakeDueShots(shots, nextShot, now);
            if (options.quitAtSeconds < 0 && nextShot >= shots.size() && !shots.empty()) break;
        }
        return frames;
    }

    auto loop = std::make_unique<WindowLoop>(renderer, options, std::move(shots));
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame it gives us. This call never
    // returns (the stack is kept, so `loop` stays alive); the page simply stops at the quit time.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            if (!static_cast<WindowLoop*>(arg)->Step()) emscripten_cancel_main_loop();
        },
        loop.release(), 0, 1);
#else
    while (loop->Step()) {
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - loop->FrameStart()) / loop->Frequency();
        if (spent < step) SDL_Delay(static_cast<Uint32>((step - spent) * 1000.0));
    }
    frames = loop->Frames();
#endif
    return frames;
}

}  // namespace engine
