/*
 * Drives the game frame by frame and owns its scenes: the running one, the one fading out and the
 * one waiting to take over. RunFrame runs builds, then queued main-thread work, then timers,
 * actions and late updates, and puts a requested scene in place at its end. ReplaceScene just
 * records the request while a scene runs. Drawing and touches share one mapping between world
 * units and pixels, derived from the frame size, the design size and the shape the running scene
 * was built for.
 */
#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/copy_maker.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/picture_preload.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

Director& Director::Get() {
    // Never destroyed: nodes still alive at exit reach back into it from their destructors.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

void Director::RunScene(std::unique_ptr<Scene> scene) {
    if (!running_ && !hasPending_ && !inFrame_) {
        running_ = std::move(scene);
        if (running_) running_->OnEnter();
        return;
    }
    ReplaceScene(std::move(scene), {});
}

// A second request before the first is applied wins: the scene waiting until then is destroyed
// without being entered.
void Director::ReplaceScene(std::unique_ptr<Scene> scene, Transition transition) {
    if (!scene) return;
    // Always at the end of a frame: the caller is usually a handler of the scene being replaced
    // (a button's touch, a timer), which must be able to finish its work on a living scene.
    pending_ = std::move(scene);
    pendingTransition_ = transition;
    hasPending_ = true;
    if (!running_ && !inFrame_) ApplyPendingScene();
}

// Does nothing without a fade. The old scene is destroyed before unused copies are dropped, so
// that copies only it was using can go too. The new scene's OnEnter runs here: during the fade it
// is drawn but not yet entered.
void Director::FinishTransition() {
    if (!outgoing_) return;
    std::unique_ptr<Scene> old = std::move(outgoing_);
    old->OnExit();
    old.reset();
    Texture::DropUnusedCopies();
    transitionElapsed_ = 0;
    if (running_) running_->OnEnter();
}

void Director::ApplyPendingScene() {
    if (!hasPending_) return;
    hasPending_ = false;
    // A change during a fade completes the fade first.
    FinishTransition();
    std::unique_ptr<Scene> next = std::move(pending_);
    const Transition t = pendingTransition_;
    // A straight cut, also for a fade without length or with no scene to fade from: the old scene
    // exits and is destroyed before the new one is entered.
    if (t.kind == TransitionKind::None || t.seconds <= 0 || !running_) {
        std::unique_ptr<Scene> old = std::move(running_);
        if (old) old->OnExit();
        old.reset();
        Texture::DropUnusedCopies();
        running_ = std::move(next);
        running_->OnEnter();
        return;
    }
    outgoing_ = std::move(running_);
    running_ = std::move(next);
    transition_ = t;
    transitionElapsed_ = 0;
}

// Without a window the build runs inside this call. Otherwise it waits in builds_, which RunFrame
// moves to readyBuilds_ at its end: a build asked for during frame 5 runs at the start of frame 6,
// one asked for between frames 5 and 6 at the start of frame 7.
void Director::BuildAtNextFrame(std::function<void()> build) {
    if (!renderer_ || renderer_->IsHeadless()) {
        build();
        return;
    }
    builds_.push_back(std::move(build));
}

void Director::RunFrame(float dt) {
    inFrame_ = true;
    ++frames_;
    // Taken first: a build may ask for another, which waits for the frame after.
    for (auto builds = std::exchange(readyBuilds_, {}); auto& build : builds) build();
    MainQueue().Drain();
    // A pause stops timers, actions, late updates and a running fade; builds, queued work and
    // scene changes go on.
    if (!paused_) {
        const float scaled = scheduler_.Update(dt);
        actions_.Update(scaled);
        inLateUpdates_ = true;
        // Counted beforehand, so a late update added by a handler first runs in the next frame.
        // Adding can also move the vector's storage, hence the index instead of an iterator and
        // the copy of the function being called.
        const size_t count = lateUpdates_.size();
        for (size_t i = 0; i < count; ++i) {
            if (lateUpdates_[i].dead) continue;
            auto fn = lateUpdates_[i].fn;  // may remove itself
            fn(scaled);
        }
        inLateUpdates_ = false;
        std::erase_if(lateUpdates_, [](const LateUpdate& u) { return u.dead; });
        if (outgoing_) {
            transitionElapsed_ += scaled;
            if (transitionElapsed_ >= transition_.seconds) FinishTransition();
        }
    }
    if (running_) running_->CollectRemoved();
    if (outgoing_) outgoing_->CollectRemoved();
    inFrame_ = false;
    ApplyPendingScene();
    for (auto& build : builds_) readyBuilds_.push_back(std::move(build));
    builds_.clear();
}

void Director::AddLateUpdate(const void* owner, std::function<void(float)> fn) {
    lateUpdates_.push_back({owner, std::move(fn), false});
}

// While late updates run, entries are only marked, since erasing would shift the ones RunFrame
// still has to reach; it erases them after its loop. A marked entry not yet reached is skipped in
// that same frame.
void Director::RemoveLateUpdate(const void* owner) {
    bool any = false;
    for (auto& u : lateUpdates_) {
        if (u.owner == owner && !u.dead) {
            u.dead = true;
            any = true;
        }
    }
    if (any && !inLateUpdates_) std::erase_if(lateUpdates_, [](const LateUpdate& u) { return u.dead; });
}

void Director::SetFrameSize(Size pixels) {
    frameSize_ = pixels;
    SetDesignResolution(design_, policy_);
}

void Director::SetDesignResolution(Size design, ResolutionPolicy policy) {
    design_ = design;
    policy_ = policy;
    if (design.width <= 0 || design.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
        pixelsPerUnit_ = 1;
        visible_ = design;
        return;
    }
    // One side of the design is kept and the other follows the frame. Design 960 x 640 in a 1920 x
    // 1080 frame: with FixedWidth a unit is 2 pixels and 960 x 540 units are visible, otherwise
    // 1.6875 pixels and about 1138 x 640.
    if (policy == ResolutionPolicy::FixedWidth) {
        pixelsPerUnit_ = frameSize_.width / design.width;
        visible_ = {design.width, frameSize_.height / pixelsPerUnit_};
    } else {
        pixelsPerUnit_ = frameSize_.height / design.height;
        visible_ = {frameSize_.width / pixelsPerUnit_, design.height};
    }
}

void Director::ResizeFrame(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    if (std::abs(pixels.width - frameSize_.width) < 0.5f &&
        std::abs(pixels.height - frameSize_.height) < 0.5f)
        return;
    // Scenes built before the change keep the shape they were built for.
    for (Scene* scene : {running_.get(), outgoing_.get(), pending_.get()})
        if (scene && scene->laidOutFor.width <= 0) scene->laidOutFor = visible_;
    // Has to come after the loop above, which notes the old visible_ that this call overwrites. A
    // scene that already has a shape keeps it through further resizes.
    SetFrameSize(pixels);
    if (onResize_) onResize_();
}

Transform Director::WorldToScreen() const {
    const Size built = running_ ? running_->laidOutFor : visible_;
    const bool sameShape =
        built.width <= 0 || built.height <= 0 ||
        (std::abs(built.width - visible_.width) < 0.5f && std::abs(built.height - visible_.height) < 0.5f);
    if (sameShape) return Transform{pixelsPerUnit_, 0, 0, -pixelsPerUnit_, 0, frameSize_.height};
    // Built for another shape: the whole of what it was built for, as large as fits, centred.
    const float scale = std::min(frameSize_.width / built.width, frameSize_.height / built.height);
    // A scene built for 960 x 640 in a 1920 x 1080 frame: the scale is min(2, 1.6875) = 1.6875,
    // the picture 1620 pixels wide, with 150 left free on each side.
    const float left = (frameSize_.width - built.width * scale) * 0.5f;
    const float top = (frameSize_.height - built.height * scale) * 0.5f;
    return Transform{scale, 0, 0, -scale, left, frameSize_.height - top};
}

Vec2 Director::ScreenToWorld(Vec2 pixel) const {
    return WorldToScreen().Inverse().Apply(pixel);
}

void Director::TouchBeganAt(int id, Vec2 pixel) {
    if (InTransition() || !running_) return;
    events_.TouchBegan(running_.get(), id, ScreenToWorld(pixel));
}

void Director::TouchMovedAt(int id, Vec2 pixel) {
    if (InTransition() || !running_) return;
    events_.TouchMoved(running_.get(), id, ScreenToWorld(pixel));
}

void Director::TouchEndedAt(int id, Vec2 pixel) {
    if (InTransition() || !running_) return;
    events_.TouchEnded(running_.get(), id, ScreenToWorld(pixel));
}

void Director::KeyPressed(Key key) {
    if (InTransition() || !running_) return;
    events_.KeyPressed(running_.get(), key);
}

void Director::KeyReleased(Key key) {
    if (InTransition() || !running_) return;
    events_.KeyReleased(running_.get(), key);
}

void Director::SetLifecycleHandlers(std::function<void()> onBackground, std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

// The flag makes the handler run only on a change, so repeated calls count once.
void Director::EnterBackground() {
    if (background_) return;
    background_ = true;
    if (onBackground_) onBackground_();
}

void Director::EnterForeground() {
    if (!background_) return;
    background_ = false;
    if (onForeground_) onForeground_();
}

void Director::SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
    if (renderer_)
        SetFrameSize({static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())});
}

void Director::Draw() {
    DrawFrame();
    PresentFrame();
}

void Director::DrawFrame() {
    if (!renderer_) return;
    DrawScene();
    renderer_->Flush();
}

void Director::PresentFrame() {
    if (renderer_) renderer_->Present();
}

void Director::DrawScene() {
    if (!renderer_) return;
    Renderer& r = *renderer_;
    r.SetView(WorldToScreen());
    r.Clear(clearColor_);
    r.SetGlobalAlpha(255);
    const Transform identity;
    if (outgoing_ && transition_.seconds > 0) {
        const float p = std::clamp(transitionElapsed_ / transition_.seconds, 0.0f, 1.0f);
        if (transition_.kind == TransitionKind::CrossFade) {
            outgoing_->Visit(r, identity, 255);
            r.BeginLayer(static_cast<int>(std::lround(p * 255)));
            if (running_) running_->Visit(r, identity, 255);
            r.EndLayer();
        } else if (p < 0.5f) {
            // Any other kind goes through black: the old scene darkens in the first half, the new
            // one brightens in the second. At p = 0.25 the black's alpha is 127.5 rounded to 128,
            // at 0.5 it is 255, so the scenes change places unseen.
            outgoing_->Visit(r, identity, 255);
            r.FillScreen(Color{0, 0, 0, static_cast<std::uint8_t>(std::lround(p * 2 * 255))});
        } else {
            if (running_) running_->Visit(r, identity, 255);
            r.FillScreen(Color{0, 0, 0, static_cast<std::uint8_t>(std::lround((1 - p) * 2 * 255))});
        }
    } else if (running_) {
        running_->Visit(r, identity, 255);
    }
}

bool Director::SaveFrame(const std::string& path) {
    if (!renderer_) {
        Log("engine: cannot save frame %s: nothing to draw with", path.c_str());
        return false;
    }
    DrawScene();
    const bool ok = renderer_->SavePng(path);
    renderer_->Present();
    return ok;
}

void Director::Reset() {
    StopPreloading();
    StopMakingCopies();
    hasPending_ = false;
    pending_.reset();
    builds_.clear();
    readyBuilds_.clear();
    if (outgoing_) outgoing_.reset();
    if (running_) {
        running_->OnExit();
        running_.reset();
    }
    transitionElapsed_ = 0;
    paused_ = false;
    background_ = false;
    // Cleared only after the scenes are gone, so that anything their OnExit or destructors still
    // register is dropped with the rest. The renderer, the sizes and the lifecycle handlers stay
    // as they are.
    actions_.Clear();
    scheduler_.Clear();
    scheduler_.ResetClock();
    events_.Clear();
    lateUpdates_.clear();
    scheduler_.SetTimeScale(1);
    clearColor_ = Color::Black();
}

}  // namespace engine
