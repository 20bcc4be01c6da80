#pragma once
// Timed actions. Build one with the functions below and give it to Node::RunAction. Durations are
// in seconds. Interval actions interpolate from the node's state at the moment they start (the
// first frame update after RunAction, or the moment a sequence reaches them); "By" actions add
// their change on top of whatever else moves the node, so two of them can run together.
// Time left over when an action ends in the middle of a frame carries into the next action of a
// sequence or the next pass of a repeat, so long chains keep exact time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::unique_ptr<Action>;

class Action {
  public:
    virtual ~Action() = default;

    // Binds the action to `target` and resets it to its beginning (also used to restart it).
    virtual void Start(Node* target);
    // Advances by `dt` seconds. Returns the part of `dt` not used because the action ended.
    virtual float Step(float dt) = 0;
    virtual float Duration() const { return 0; }
    virtual ActionPtr Clone() const = 0;

    bool Done() const { return done_; }
    Node* Target() const { return target_; }

    // Engine internals: a flag the action manager raises when the action is stopped, so that a
    // composite stops between two of its parts (for instance after a callback removed the node).
    void SetCancelFlag(const bool* flag) { cancel_ = flag; }
    bool Cancelled() const { return cancel_ && *cancel_; }

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
    const bool* cancel_ = nullptr;
};

// An action spread over time: Update(t) with t from 0 to 1.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float seconds) : duration_(seconds < 0 ? 0 : seconds) {}
    void Start(Node* target) override;
    float Step(float dt) override;
    float Duration() const override { return duration_; }
    // Applies the state at fraction t (0..1; eased values may leave that range).
    virtual void Update(float t) = 0;

  protected:
    float duration_;
    float elapsed_ = 0;
};

// --- composition ---
ActionPtr SequenceOf(std::vector<ActionPtr> actions);
ActionPtr SpawnOf(std::vector<ActionPtr> actions);
template <typename... A>
ActionPtr Sequence(A... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return SequenceOf(std::move(list));
}
// All at once; it ends when the longest has ended.
template <typename... A>
ActionPtr Spawn(A... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::move(actions)), ...);
    return SpawnOf(std::move(list));
}
ActionPtr Repeat(ActionPtr action, int times);
ActionPtr RepeatForever(ActionPtr action);
ActionPtr Delay(float seconds);

// --- instant ---
ActionPtr Show();
ActionPtr Hide();
ActionPtr Place(Vec2 position);
ActionPtr RemoveSelf();
ActionPtr Call(std::function<void()> fn);

// --- interval ---
ActionPtr MoveTo(float seconds, Vec2 position);
ActionPtr MoveBy(float seconds, Vec2 delta);
// `jumps` arcs of `height` on the way.
ActionPtr JumpTo(float seconds, Vec2 position, float height, int jumps);
ActionPtr JumpBy(float seconds, Vec2 delta, float height, int jumps);
// Cubic Bezier from the start position through two control points to the end point.
// "By": control points and end relative to the start; "To": absolute.
ActionPtr BezierTo(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
ActionPtr BezierBy(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
// Ends exactly at `degrees`, turning the shorter way.
ActionPtr RotateTo(float seconds, float degrees);
ActionPtr RotateBy(float seconds, float degrees);
ActionPtr ScaleTo(float seconds, float scale);
ActionPtr ScaleTo(float seconds, float scaleX, float scaleY);
ActionPtr ScaleBy(float seconds, float factor);
ActionPtr FadeIn(float seconds);
ActionPtr FadeOut(float seconds);
ActionPtr FadeTo(float seconds, int opacity);
// Shows the pictures in turn on a Sprite, `frameSeconds` each; the last one stays.
ActionPtr Animate(std::vector<std::string> pictureFiles, float frameSeconds);

// --- easing (wraps an interval action; other actions come back unchanged) ---
ActionPtr EaseBackIn(ActionPtr action);
ActionPtr EaseBackOut(ActionPtr action);
float BackInCurve(float t);
float BackOutCurve(float t);

}  // namespace engine
