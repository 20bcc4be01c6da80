#pragma once
// The node tree. A parent owns its children; everything else holds plain pointers. Removing a
// node is deferred to the end of the frame (so a node may remove itself from inside one of its own
// callbacks); from the moment of the request it is no longer drawn or touched and its actions,
// timers and listeners stop. They are destroyed with it.
//
// Node space: (0, 0) is the bottom-left corner of the content box; a child's position is in its
// parent's node space. The anchor (0..1 of the content size) is the point that sits at `position`
// and the centre of rotation and scaling. Rotation is in degrees, clockwise.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Action;
class Renderer;
class EventListener;
struct TouchOneByOne;
struct TouchAllAtOnce;
struct KeyHandlers;
using ActionPtr = std::unique_ptr<Action>;

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> Create();

    // --- tree ---
    // Takes ownership and returns the child, typed as given, for further set-up.
    template <typename T>
    T* AddChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        AdoptChild(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    // Deferred to the end of the frame (see above). Safe to call more than once.
    void RemoveFromParent();
    void RemoveAllChildren();
    // Takes the node out of the tree at once and hands it back (its actions and timers keep running).
    std::unique_ptr<Node> DetachFromParent();

    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    Node* ChildByTag(int tag) const;
    Node* ChildByName(const std::string& name) const;
    // True once RemoveFromParent() was called on this node or an ancestor.
    bool IsBeingRemoved() const;
    // The topmost ancestor (the scene, when the node is on screen).
    Node* Root();

    // --- properties ---
    void SetPosition(Vec2 p) { position_ = p; }
    void SetPosition(float x, float y) { position_ = {x, y}; }
    Vec2 Position() const { return position_; }
    float X() const { return position_.x; }
    float Y() const { return position_.y; }

    void SetAnchor(Vec2 a) { anchor_ = a; }
    Vec2 Anchor() const { return anchor_; }

    virtual void SetContentSize(Size s) { contentSize_ = s; }
    Size ContentSize() const { return contentSize_; }

    void SetScale(float s) { scaleX_ = scaleY_ = s; }
    void SetScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void SetScaleX(float s) { scaleX_ = s; }
    void SetScaleY(float s) { scaleY_ = s; }
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }
    // The x scale (the two are usually equal).
    float Scale() const { return scaleX_; }

    void SetRotation(float degrees) { rotation_ = degrees; }
    float Rotation() const { return rotation_; }

    // 0..255 (values outside are clamped).
    void SetOpacity(int opacity);
    int Opacity() const { return opacity_; }
    // When on, this node's opacity multiplies into its children's drawing.
    void SetCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    bool CascadeOpacity() const { return cascadeOpacity_; }
    // Opacity as drawn: own opacity times the cascading ancestors'.
    int DisplayedOpacity() const;

    // Tint multiplied into the picture (white = unchanged).
    void SetColor(Color c) { color_ = {c.r, c.g, c.b, 255}; }
    Color GetColor() const { return color_; }

    void SetVisible(bool v) { visible_ = v; }
    bool Visible() const { return visible_; }

    // Children draw in z order, then in order of arrival; setting the z order counts as a new
    // arrival, so a node raised to a z order draws above the nodes already there.
    void SetZOrder(int z);
    int ZOrder() const { return zOrder_; }

    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Name() const { return name_; }

    // --- geometry ---
    Transform NodeToParent() const;
    Transform NodeToWorld() const;
    Transform WorldToNode() const;
    Vec2 ToWorld(Vec2 nodePoint) const { return NodeToWorld().Apply(nodePoint); }
    Vec2 ToNode(Vec2 worldPoint) const { return WorldToNode().Apply(worldPoint); }
    // The content box in the parent's space (axis aligned around the transformed box).
    Rect BoundingBox() const;
    // The same in world space.
    Rect WorldBoundingBox() const;

    // --- actions ---
    // The action starts with the next frame update; it changes nothing before that.
    Action* RunAction(ActionPtr action, int tag = -1);
    void StopAllActions();
    void StopAction(Action* action);
    void StopActionsByTag(int tag);
    bool IsRunningAction() const { return runningActions_ > 0; }
    int NumberOfRunningActions() const { return runningActions_; }

    // --- timers (on the director's scheduler, owned by this node) ---
    // Runs `fn` once after `seconds`; a timer with the same key replaces the earlier one.
    void ScheduleOnce(const std::string& key, float seconds, std::function<void()> fn);
    // Runs `fn(dt)` every `seconds` (0 = every frame) until unscheduled.
    void ScheduleEvery(const std::string& key, float seconds, std::function<void(float)> fn);
    void Unschedule(const std::string& key);
    void UnscheduleAll();
    bool IsScheduled(const std::string& key) const;

    // --- input (listeners die with the node) ---
    EventListener* AddTouchListener(TouchOneByOne handlers);
    EventListener* AddTouchListener(TouchAllAtOnce handlers);
    EventListener* AddKeyListener(KeyHandlers handlers);

    // --- drawing ---
    // Draws this node alone; `world` maps node space to world space, `opacity` is 0..255.
    virtual void Draw(Renderer& renderer, const Transform& world, int opacity);
    // Draws the subtree: children below zero, this node, the other children.
    void Visit(Renderer& renderer, const Transform& parentWorld, int parentOpacity);
    // Children sorted for drawing (z order, then arrival).
    void SortChildren();

    // Engine internals.
    void AdoptChild(std::unique_ptr<Node> child, int zOrder);
    void AddRunningActionCount(int delta) { runningActions_ += delta; }
    void AddListenerCount(int delta) { listenerCount_ += delta; }
    int ListenerCount() const { return listenerCount_; }
    // Destroys the children whose removal was requested (recursively). Called at the end of a frame.
    void CollectRemoved();
    bool HasPendingRemovals() const { return pendingRemovals_; }

  private:
    void StopEverything();
    void MarkPendingRemoval();

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool childrenSorted_ = true;
    bool removeRequested_ = false;
    bool pendingRemovals_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color color_;
    bool visible_ = true;
    int zOrder_ = 0;
    unsigned long long arrival_ = 0;
    int tag_ = -1;
    std::string name_;

    int runningActions_ = 0;
    int listenerCount_ = 0;
};

}  // namespace engine
