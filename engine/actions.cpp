/*
 * Actions change a node over time: Start binds the target and reads starting values, Step spends a
 * frame's seconds and returns what it did not need. Sequences and repeats hand that remainder to
 * the next child or pass, so a chain loses no time at its joins. Interval actions turn elapsed
 * time into a fraction that ends at exactly 1, and their Update applies it. The parts of a tree
 * share one cancel flag, passed down in Start and checked between parts. The functions at the end
 * build the trees, and Clone copies what was asked for, not the progress.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

void Action::Start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::Start(Node* target) {
    Action::Start(target);
    elapsed_ = 0;
}

// Returns the seconds left over. With duration 0.5, 0.48 already elapsed and dt 0.05, it calls
// Update(1) and returns 0.03. A zero duration finishes on its first step and gives back all of dt.
float IntervalAction::Step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        Update(1.0f);
        done_ = true;
        return elapsed_ - duration_;
    }
    Update(duration_ > 0 ? elapsed_ / duration_ : 1.0f);
    return 0;
}

namespace {

// ---------- composites ----------

class SequenceAction : public Action {
  public:
    explicit SequenceAction(std::vector<ActionPtr> list) : list_(std::move(list)) {
        for (const auto& a : list_) duration_ += a->Duration();
    }
    void Start(Node* target) override {
        Action::Start(target);
        index_ = 0;
        currentStarted_ = false;
        if (list_.empty()) done_ = true;
    }
    // Runs as many children as dt covers. A 0.1 s delay followed by a move, stepped by 0.15,
    // finishes the delay and gives the move 0.05 in the same frame. An unfinished child has used
    // up its time, so 0 is returned.
    float Step(float dt) override {
        float left = dt;
        while (!done_) {
            // The child just run, such as a callback, may have stopped the whole action; those
            // after it must not run.
            if (Cancelled()) return 0;
            Action& current = *list_[index_];
            if (!currentStarted_) {
                // A child starts only when its turn comes, so it reads the node as the previous
                // children left it.
                current.SetCancelFlag(cancel_);
                current.Start(target_);
                currentStarted_ = true;
            }
            left = current.Step(left);
            if (!current.Done()) return 0;
            ++index_;
            currentStarted_ = false;
            if (index_ == list_.size()) done_ = true;
        }
        return left;
    }
    float Duration() const override { return duration_; }
    ActionPtr Clone() const override {
        std::vector<ActionPtr> copy;
        for (const auto& a : list_) copy.push_back(a->Clone());
        return std::make_unique<SequenceAction>(std::move(copy));
    }

  private:
    std::vector<ActionPtr> list_;
    size_t index_ = 0;
    bool currentStarted_ = false;
    float duration_ = 0;
};

class SpawnAction : public Action {
  public:
    explicit SpawnAction(std::vector<ActionPtr> list) : list_(std::move(list)) {
        for (const auto& a : list_) duration_ = std::max(duration_, a->Duration());
    }
    void Start(Node* target) override {
        Action::Start(target);
        for (auto& a : list_) {
            a->SetCancelFlag(cancel_);
            a->Start(target);
        }
        elapsed_ = 0;
        if (list_.empty()) done_ = true;
    }
    // Finishes with its slowest child. Only children that end in this step count for the
    // remainder: if two end with 0.08 and 0.04 to spare, 0.04 is returned, the time since the
    // later one ended.
    float Step(float dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        bool all = true;
        float leastLeft = dt;
        for (auto& a : list_) {
            if (Cancelled()) return 0;
            if (!a->Done()) {
                const float left = a->Step(dt);
                if (a->Done()) leastLeft = std::min(leastLeft, left);
            }
            all = all && a->Done();
        }
        if (!all) return 0;
        done_ = true;
        return leastLeft;
    }
    float Duration() const override { return duration_; }
    ActionPtr Clone() const override {
        std::vector<ActionPtr> copy;
        for (const auto& a : list_) copy.push_back(a->Clone());
        return std::make_unique<SpawnAction>(std::move(copy));
    }

  private:
    std::vector<ActionPtr> list_;
    float duration_ = 0;
    float elapsed_ = 0;
};

// times < 0: forever.
class RepeatAction : public Action {
  public:
    RepeatAction(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    void Start(Node* target) override {
        Action::Start(target);
        count_ = 0;
        inner_->SetCancelFlag(cancel_);
        inner_->Start(target);
        if (times_ == 0) done_ = true;
    }
    // Starts the same inner action afresh for each pass. With three passes of 0.1 s and dt 0.25,
    // two passes finish and the third gets the last 0.05. Three repeats of a callback, which has
    // no duration, take three frames.
    float Step(float dt) override {
        float left = dt;
        bool first = true;
        while (!done_) {
            if (Cancelled()) return 0;
            // A pass that takes no time runs once per frame, not endlessly.
            if (!first && inner_->Duration() <= 0) return 0;
            first = false;
            left = inner_->Step(left);
            if (!inner_->Done()) return 0;
            ++count_;
            if (times_ >= 0 && count_ >= times_) {
                done_ = true;
                return left;
            }
            // Checked again before the restart, since the pass that just ended may have stopped
            // this action.
            if (Cancelled()) return 0;
            inner_->Start(target_);
        }
        return left;
    }
    // An endless repeat reports 0 because it has no total to add up. It never becomes done, so a
    // sequence does not get past it.
    float Duration() const override {
        return times_ < 0 ? 0 : inner_->Duration() * static_cast<float>(times_);
    }
    ActionPtr Clone() const override { return std::make_unique<RepeatAction>(inner_->Clone(), times_); }

  private:
    ActionPtr inner_;
    int times_;
    int count_ = 0;
};

// ---------- instant ----------

class InstantAction : public Action {
  public:
    // Takes no time, so all of dt goes to the next action. done_ is set before Run and no member
    // is read after it, so Run may stop this very action.
    float Step(float dt) override {
        if (!done_) {
            done_ = true;
            Run();
        }
        return dt;
    }
    virtual void Run() = 0;
};

class ShowAction : public InstantAction {
  public:
    explicit ShowAction(bool show) : show_(show) {}
    void Run() override { target_->SetVisible(show_); }
    ActionPtr Clone() const override { return std::make_unique<ShowAction>(show_); }

  private:
    bool show_;
};

class PlaceAction : public InstantAction {
  public:
    explicit PlaceAction(Vec2 p) : p_(p) {}
    void Run() override { target_->SetPosition(p_); }
    ActionPtr Clone() const override { return std::make_unique<PlaceAction>(p_); }

  private:
    Vec2 p_;
};

class RemoveSelfAction : public InstantAction {
  public:
    void Run() override { target_->RemoveFromParent(); }
    ActionPtr Clone() const override { return std::make_unique<RemoveSelfAction>(); }
};

class CallAction : public InstantAction {
  public:
    explicit CallAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Run() override {
        if (fn_) fn_();
    }
    // The clone gets a copy of the function; whatever that captured by pointer or reference is
    // shared by both.
    ActionPtr Clone() const override { return std::make_unique<CallAction>(fn_); }

  private:
    std::function<void()> fn_;
};

// ---------- interval ----------

class DelayAction : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void Update(float) override {}
    ActionPtr Clone() const override { return std::make_unique<DelayAction>(duration_); }
};

// Position changes are applied as differences, so that moves running together add up.
class PositionAction : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    // Begin runs last because the absolute forms work out their delta from start_.
    void Start(Node* target) override {
        IntervalAction::Start(target);
        start_ = target->Position();
        applied_ = {0, 0};
        Begin();
    }
    // Adds just the change since the last call. If the offset goes from 10 to 15, the node moves 5
    // from wherever it is now, so a shift made by other code is kept.
    void Update(float t) override {
        const Vec2 offset = OffsetAt(t);
        target_->SetPosition(target_->Position() + (offset - applied_));
        applied_ = offset;
    }
    virtual void Begin() {}
    virtual Vec2 OffsetAt(float t) const = 0;

  protected:
    Vec2 start_;
    Vec2 applied_;
};

class MoveAction : public PositionAction {
  public:
    MoveAction(float s, Vec2 v, bool absolute) : PositionAction(s), v_(v), absolute_(absolute) {}
    // A destination becomes a distance at the start: from x 10 to x 50 the delta is 40. If another
    // move adds 5 meanwhile, the node ends at 55.
    void Begin() override { delta_ = absolute_ ? v_ - start_ : v_; }
    Vec2 OffsetAt(float t) const override { return delta_ * t; }
    ActionPtr Clone() const override { return std::make_unique<MoveAction>(duration_, v_, absolute_); }

  private:
    Vec2 v_;
    bool absolute_;
    Vec2 delta_;
};

class JumpAction : public PositionAction {
  public:
    JumpAction(float s, Vec2 v, float height, int jumps, bool absolute)
        : PositionAction(s), v_(v), height_(height), jumps_(std::max(1, jumps)), absolute_(absolute) {}
    void Begin() override { delta_ = absolute_ ? v_ - start_ : v_; }
    // Each hop is a parabola, 0 at both ends and height_ in the middle, added to the straight
    // path. With 2 jumps and height 40, t = 0.25 gives phase 0.5 and a lift of 40 * 4 * 0.25 = 40.
    Vec2 OffsetAt(float t) const override {
        if (t >= 1.0f) return delta_;
        const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float lift = height_ * 4.0f * phase * (1.0f - phase);
        return {delta_.x * t, delta_.y * t + lift};
    }
    ActionPtr Clone() const override {
        return std::make_unique<JumpAction>(duration_, v_, height_, jumps_, absolute_);
    }

  private:
    Vec2 v_;
    float height_;
    int jumps_;
    bool absolute_;
    Vec2 delta_;
};

class BezierAction : public PositionAction {
  public:
    BezierAction(float s, Vec2 c1, Vec2 c2, Vec2 end, bool absolute)
        : PositionAction(s), c1_(c1), c2_(c2), end_(end), absolute_(absolute) {}
    void Begin() override {
        if (absolute_) {
            r1_ = c1_ - start_;
            r2_ = c2_ - start_;
            rEnd_ = end_ - start_;
        } else {
            r1_ = c1_;
            r2_ = c2_;
            rEnd_ = end_;
        }
    }
    // A cubic Bezier curve whose first point is (0, 0), so that point's term drops out; Begin
    // makes absolute points relative to the start for this. At t = 0.5 the weights are 0.375,
    // 0.375 and 0.125; at t = 1 only the end point counts.
    Vec2 OffsetAt(float t) const override {
        const float u = 1.0f - t;
        return r1_ * (3 * u * u * t) + r2_ * (3 * u * t * t) + rEnd_ * (t * t * t);
    }
    ActionPtr Clone() const override {
        return std::make_unique<BezierAction>(duration_, c1_, c2_, end_, absolute_);
    }

  private:
    Vec2 c1_, c2_, end_;
    bool absolute_;
    Vec2 r1_, r2_, rEnd_;
};

class RotateAction : public IntervalAction {
  public:
    RotateAction(float s, float degrees, bool absolute)
        : IntervalAction(s), value_(degrees), absolute_(absolute) {}
    void Start(Node* target) override {
        IntervalAction::Start(target);
        applied_ = 0;
        if (absolute_) {
            // Turns the short way round. From 350 to 10, fmod gives -340, and adding 360 makes it
            // 20. fmod stays within 360 either way, so one correction is enough.
            float diff = std::fmod(value_ - target->Rotation(), 360.0f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            delta_ = diff;
        } else {
            delta_ = value_;
        }
    }
    // Relative turns add differences, as the moves do, so several can run together. The last step
    // of an absolute turn sets the angle outright and drops what others added.
    void Update(float t) override {
        if (absolute_ && t >= 1.0f) {
            // Land exactly on the target, whatever rounding the turn collected.
            target_->SetRotation(value_);
            return;
        }
        const float offset = delta_ * t;
        target_->SetRotation(target_->Rotation() + (offset - applied_));
        applied_ = offset;
    }
    ActionPtr Clone() const override { return std::make_unique<RotateAction>(duration_, value_, absolute_); }

  private:
    float value_;
    bool absolute_;
    float delta_ = 0;
    float applied_ = 0;
};

class ScaleAction : public IntervalAction {
  public:
    // mode: 0 to, 1 by (factor)
    ScaleAction(float s, float sx, float sy, bool absolute)
        : IntervalAction(s), sx_(sx), sy_(sy), absolute_(absolute) {}
    void Start(Node* target) override {
        IntervalAction::Start(target);
        fromX_ = target->ScaleX();
        fromY_ = target->ScaleY();
        // A factor is resolved against the scale at the start: from 0.5, a factor of 2 ends at 1.
        toX_ = absolute_ ? sx_ : fromX_ * sx_;
        toY_ = absolute_ ? sy_ : fromY_ * sy_;
    }
    // Sets the scale outright instead of adding differences, so of two scale actions on one node
    // the one stepped last wins.
    void Update(float t) override {
        target_->SetScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }
    ActionPtr Clone() const override { return std::make_unique<ScaleAction>(duration_, sx_, sy_, absolute_); }

  private:
    float sx_, sy_;
    bool absolute_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class FadeAction : public IntervalAction {
  public:
    FadeAction(float s, int to) : IntervalAction(s), to_(std::clamp(to, 0, 255)) {}
    void Start(Node* target) override {
        IntervalAction::Start(target);
        from_ = target->Opacity();
    }
    void Update(float t) override {
        // The fraction is kept until the rounding: halfway from 255 to 0 is 127.5, set as 128.
        const float value = static_cast<float>(from_) + static_cast<float>(to_ - from_) * t;
        target_->SetOpacity(static_cast<int>(std::lround(value)));
    }
    ActionPtr Clone() const override { return std::make_unique<FadeAction>(duration_, to_); }

  private:
    int to_;
    int from_ = 255;
};

class AnimateAction : public IntervalAction {
  public:
    AnimateAction(std::vector<std::string> files, float frameSeconds)
        : IntervalAction(frameSeconds * static_cast<float>(files.size())),
          files_(std::move(files)),
          frameSeconds_(frameSeconds) {}
    void Start(Node* target) override {
        IntervalAction::Start(target);
        // No frame has index -1, so the first Update of every run sets a texture, even for frame
        // 0.
        shown_ = -1;
    }
    // Splits the run evenly among the frames. With 4 files, t = 0.5 gives index 2, and t = 1 gives
    // 4, clamped to 3, so the last frame stays. A target that is not a Sprite is left alone,
    // though the time still passes.
    void Update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || files_.empty()) return;
        const int n = static_cast<int>(files_.size());
        int index = static_cast<int>(std::floor(t * static_cast<float>(n)));
        index = std::clamp(index, 0, n - 1);
        if (index != shown_) {
            sprite->SetTexture(files_[static_cast<size_t>(index)]);
            shown_ = index;
        }
    }
    ActionPtr Clone() const override { return std::make_unique<AnimateAction>(files_, frameSeconds_); }

  private:
    std::vector<std::string> files_;
    float frameSeconds_;
    int shown_ = -1;
};

class EaseAction : public IntervalAction {
  public:
    EaseAction(std::unique_ptr<IntervalAction> inner, float (*curve)(float))
        : IntervalAction(inner->Duration()), inner_(std::move(inner)), curve_(curve) {}
    void Start(Node* target) override {
        IntervalAction::Start(target);
        inner_->SetCancelFlag(cancel_);
        inner_->Start(target);
    }
    // Calls the inner Update directly; the inner Step is not used, so the time kept here is the
    // only clock. The end is passed as exactly 1, so that rounding in the curve cannot leave it
    // short.
    void Update(float t) override { inner_->Update(t >= 1.0f ? 1.0f : curve_(t)); }
    ActionPtr Clone() const override {
        ActionPtr copy = inner_->Clone();
        // The cast holds because the interval actions here clone to their own class.
        return std::make_unique<EaseAction>(
            std::unique_ptr<IntervalAction>(static_cast<IntervalAction*>(copy.release())), curve_);
    }

  private:
    std::unique_ptr<IntervalAction> inner_;
    float (*curve_)(float);
};

// Eases interval actions only; a sequence, spawn, repeat or instant action comes back unchanged,
// and so does null. Ownership is released only after the cast has succeeded, so the object keeps
// exactly one owner.
ActionPtr Ease(ActionPtr action, float (*curve)(float)) {
    auto* interval = dynamic_cast<IntervalAction*>(action.get());
    if (!interval) return action;
    action.release();
    return std::make_unique<EaseAction>(std::unique_ptr<IntervalAction>(interval), curve);
}

constexpr float kBackOvershoot = 1.70158f;

}  // namespace

ActionPtr SequenceOf(std::vector<ActionPtr> actions) {
    // Nulls are dropped because the constructor reads each child's duration, so a caller can pass
    // null for an optional step. An empty list finishes on its first step.
    std::erase_if(actions, [](const ActionPtr& a) { return !a; });
    return std::make_unique<SequenceAction>(std::move(actions));
}
ActionPtr SpawnOf(std::vector<ActionPtr> actions) {
    std::erase_if(actions, [](const ActionPtr& a) { return !a; });
    return std::make_unique<SpawnAction>(std::move(actions));
}
ActionPtr Repeat(ActionPtr action, int times) {
    if (!action) return Delay(0);
    // A negative count means forever inside RepeatAction, so it is raised to 0 here and the action
    // ends without a pass.
    return std::make_unique<RepeatAction>(std::move(action), std::max(0, times));
}
ActionPtr RepeatForever(ActionPtr action) {
    if (!action) return Delay(0);
    return std::make_unique<RepeatAction>(std::move(action), -1);
}
ActionPtr Delay(float seconds) {
    return std::make_unique<DelayAction>(seconds);
}

ActionPtr Show() {
    return std::make_unique<ShowAction>(true);
}
ActionPtr Hide() {
    return std::make_unique<ShowAction>(false);
}
ActionPtr Place(Vec2 position) {
    return std::make_unique<PlaceAction>(position);
}
ActionPtr RemoveSelf() {
    return std::make_unique<RemoveSelfAction>();
}
ActionPtr Call(std::function<void()> fn) {
    return std::make_unique<CallAction>(std::move(fn));
}

ActionPtr MoveTo(float s, Vec2 p) {
    return std::make_unique<MoveAction>(s, p, true);
}
ActionPtr MoveBy(float s, Vec2 d) {
    return std::make_unique<MoveAction>(s, d, false);
}
ActionPtr JumpTo(float s, Vec2 p, float h, int j) {
    return std::make_unique<JumpAction>(s, p, h, j, true);
}
ActionPtr JumpBy(float s, Vec2 d, float h, int j) {
    return std::make_unique<JumpAction>(s, d, h, j, false);
}
ActionPtr BezierTo(float s, Vec2 c1, Vec2 c2, Vec2 e) {
    return std::make_unique<BezierAction>(s, c1, c2, e, true);
}
ActionPtr BezierBy(float s, Vec2 c1, Vec2 c2, Vec2 e) {
    return std::make_unique<BezierAction>(s, c1, c2, e, false);
}
ActionPtr RotateTo(float s, float deg) {
    return std::make_unique<RotateAction>(s, deg, true);
}
ActionPtr RotateBy(float s, float deg) {
    return std::make_unique<RotateAction>(s, deg, false);
}
ActionPtr ScaleTo(float s, float scale) {
    return std::make_unique<ScaleAction>(s, scale, scale, true);
}
ActionPtr ScaleTo(float s, float sx, float sy) {
    return std::make_unique<ScaleAction>(s, sx, sy, true);
}
ActionPtr ScaleBy(float s, float f) {
    return std::make_unique<ScaleAction>(s, f, f, false);
}
ActionPtr FadeIn(float s) {
    return std::make_unique<FadeAction>(s, 255);
}
ActionPtr FadeOut(float s) {
    return std::make_unique<FadeAction>(s, 0);
}
ActionPtr FadeTo(float s, int opacity) {
    return std::make_unique<FadeAction>(s, opacity);
}
ActionPtr Animate(std::vector<std::string> files, float frameSeconds) {
    return std::make_unique<AnimateAction>(std::move(files), frameSeconds);
}

float BackInCurve(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
// BackInCurve turned end for end: it passes 1 and settles back, with about 1.088 at t = 0.5.
float BackOutCurve(float t) {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
ActionPtr EaseBackIn(ActionPtr action) {
    return Ease(std::move(action), BackInCurve);
}
ActionPtr EaseBackOut(ActionPtr action) {
    return Ease(std::move(action), BackOutCurve);
}

}  // namespace engine
