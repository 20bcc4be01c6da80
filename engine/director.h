#pragma once
// The director: the running scene, scene changes with fades, pause and resume, the frame step,
// and the mapping of the layout frame onto the window. One per process: Director::Get().
//
// A frame (RunFrame) does, in order: the main-thread queue, the timers, the actions, the per-frame
// work of particle systems and streaks, the scene transition, then the removal of nodes whose
// removal was requested, and a pending scene change.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action_manager.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/scheduler.h"

namespace engine {

class Renderer;

enum class TransitionKind {
    None,              // at the end of the current frame
    FadeThroughBlack,  // the old scene fades to black, then the new one fades in from black
    CrossFade,         // the new scene fades in over the old one
};

struct Transition {
    TransitionKind kind = TransitionKind::None;
    float seconds = 0;
};

enum class ResolutionPolicy {
    FixedWidth,   // the layout width fills the window's width; the visible height follows its shape
    FixedHeight,  // the layout height fills the window's height; the visible width follows
};

class Director {
  public:
    static Director& Get();

    // The first scene (shown at once), or a change of scene. A change takes effect at the end of the
    // current (or, called between frames, the next) frame, so the handler asking for it can finish
    // on the old scene; the old scene is destroyed when the change (and its fade) completes.
    void RunScene(std::unique_ptr<Scene> scene);
    void ReplaceScene(std::unique_ptr<Scene> scene, Transition transition = {});
    // A long piece of work (building a screen): in a window, done at the start of the next frame,
    // which then starts at once instead of waiting for its beat, so that the wait and the work do
    // not both fall between two frames shown. Headless (or with no renderer), done at once.
    void BuildAtNextFrame(std::function<void()> build);
    // Whether the next frame has such work waiting (the run loop then does not wait for the beat).
    bool NextFrameBuilds() const { return !readyBuilds_.empty(); }
    Scene* RunningScene() const { return running_.get(); }
    bool InTransition() const { return outgoing_ != nullptr; }

    // Paused: timers, actions and particles stand still; drawing and the main-thread queue go on.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsPaused() const { return paused_; }

    // One frame of `dt` real seconds (the scheduler's time scale is applied to it).
    void RunFrame(float dt);
    // Frames run so far and scheduler time.
    unsigned long long FrameCount() const { return frames_; }
    double Time() const { return scheduler_.Now(); }
    float FrameInterval() const { return frameInterval_; }
    void SetFrameInterval(float seconds) { frameInterval_ = seconds; }

    Scheduler& GetScheduler() { return scheduler_; }
    ActionManager& Actions() { return actions_; }
    EventDispatcher& Events() { return events_; }
    // Multiplies game time (timers, actions, particles).
    void SetTimeScale(float scale) { scheduler_.SetTimeScale(scale); }

    // --- screen ---
    // Window (or offscreen surface) size in pixels.
    Size FrameSize() const { return frameSize_; }
    void SetFrameSize(Size pixels);
    // The window changed size (a browser window resized or turned): the new frame size, then the
    // resize handler, which may choose a new design resolution for the screens built from now on.
    // The running scene keeps the layout it was built for, fitted whole into the window.
    void ResizeFrame(Size pixels);
    void SetResizeHandler(std::function<void()> onResize) { onResize_ = std::move(onResize); }
    void SetDesignResolution(Size design, ResolutionPolicy policy);
    Size DesignResolution() const { return design_; }
    // The part of the layout plane that the window shows, from (0, 0).
    Size VisibleSize() const { return visible_; }
    // Window pixels per layout unit.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Layout units -> window pixels (y down) and back.
    Transform WorldToScreen() const;
    Vec2 ScreenToWorld(Vec2 pixel) const;

    // --- input (window pixels; mapped to layout units and dispatched to the running scene) ---
    void TouchBeganAt(int id, Vec2 pixel);
    void TouchMovedAt(int id, Vec2 pixel);
    void TouchEndedAt(int id, Vec2 pixel);
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    // Background / foreground notifications from the window.
    void SetLifecycleHandlers(std::function<void()> onBackground, std::function<void()> onForeground);
    void EnterBackground();
    void EnterForeground();
    bool InBackground() const { return background_; }

    // --- drawing ---
    // Also takes the frame size from it.
    void SetRenderer(Renderer* renderer);
    Renderer* GetRenderer() const { return renderer_; }
    // Draws the current state and shows it (no-op without a renderer).
    void Draw();
    // The two halves of Draw: the frame drawn to the target (every queued draw done), then shown.
    void DrawFrame();
    void PresentFrame();
    // What shows where nothing is drawn (black); a test that looks for uncovered pixels sets a
    // colour no picture has.
    void SetClearColor(Color c) { clearColor_ = c; }
    Color ClearColor() const { return clearColor_; }
    // Draws the current state and writes it as a PNG. False (and a log line) on failure.
    bool SaveFrame(const std::string& path);

    // Drops scenes, timers, actions and listeners (tests; shutdown).
    void Reset();

    // Per-frame work that must see the positions actions have just set (particles, streaks).
    void AddLateUpdate(const void* owner, std::function<void(float)> fn);
    void RemoveLateUpdate(const void* owner);

  private:
    Director();
    void ApplyPendingScene();
    void DrawScene();
    void FinishTransition();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    Transition pendingTransition_;
    bool hasPending_ = false;
    Transition transition_;
    float transitionElapsed_ = 0;
    bool paused_ = false;
    bool inFrame_ = false;
    bool background_ = false;
    unsigned long long frames_ = 0;
    float frameInterval_ = 1.0f / 60.0f;

    Size frameSize_{640, 1136};
    Size design_{640, 1136};
    Size visible_{640, 1136};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float pixelsPerUnit_ = 1;

    Renderer* renderer_ = nullptr;
    // Asked for (during a frame or before it), and due at the next frame's start.
    std::vector<std::function<void()>> builds_, readyBuilds_;
    Color clearColor_ = Color::Black();
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
    std::function<void()> onResize_;

    struct LateUpdate {
        const void* owner;
        std::function<void(float)> fn;
        bool dead;
    };
    std::vector<LateUpdate> lateUpdates_;
    bool inLateUpdates_ = false;
};

}  // namespace engine
