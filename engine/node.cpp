/*
 * Implements the owned tree of nodes: its links, transforms, draw order and removal. Removal has
 * two phases: RemoveFromParent flags the node, marks the ancestors and silences the subtree, then
 * CollectRemoved follows the marks down and destroys the flagged nodes. Visit carries the world
 * transform and opacity from parent to child, sorting children just before they are drawn.
 * Actions, timers and listeners live in the director's services, keyed by the node's address, so
 * they must be dropped before the node dies.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {
namespace {

// Shared by all nodes and only ever increased, so no two nodes hold the same arrival number and it
// can settle ties in SortChildren.
unsigned long long g_nextArrival = 1;

}  // namespace

Node::Node() : arrival_(g_nextArrival++) {}

Node::~Node() {
    // Children first, so that their listeners and timers go before ours.
    children_.clear();
    StopEverything();
}

std::unique_ptr<Node> Node::Create() {
    return std::make_unique<Node>();
}

// Runs at the removal request and again in the destructor, so it must tolerate having nothing left
// to stop. The counts spare a call to the action and event services when this node has nothing
// there.
void Node::StopEverything() {
    Director& director = Director::Get();
    if (runningActions_ > 0) director.Actions().StopAll(this);
    director.GetScheduler().UnscheduleAll(this);
    if (listenerCount_ > 0) director.Events().RemoveAll(this);
    director.RemoveLateUpdate(this);
}

void Node::AdoptChild(std::unique_ptr<Node> child, int zOrder) {
    if (!child) return;
    if (child->parent_) {
        Log("engine: node added to a second parent; ignored");
        return;
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    // Renewed here so that ties follow the order of adding, not of construction.
    child->arrival_ = g_nextArrival++;
    children_.push_back(std::move(child));
    childrenSorted_ = false;
}

// Leaves a trail of flags from the root down for CollectRemoved. It stops at the first ancestor
// already flagged, relying on those above it being flagged too.
void Node::MarkPendingRemoval() {
    for (Node* n = parent_; n; n = n->parent_) {
        if (n->pendingRemovals_) break;
        n->pendingRemovals_ = true;
    }
}

namespace {
// Descendants are silenced but not flagged themselves; IsBeingRemoved finds out by walking up to
// the flagged ancestor.
void StopSubtree(Node* node, void (*stop)(Node*)) {
    stop(node);
    for (const auto& child : node->Children()) StopSubtree(child.get(), stop);
}
}  // namespace

void Node::RemoveFromParent() {
    if (removeRequested_ || !parent_) return;
    removeRequested_ = true;
    MarkPendingRemoval();
    StopSubtree(this, [](Node* n) { n->StopEverything(); });
}

void Node::RemoveAllChildren() {
    // Only flags each child, so children_ does not change under the loop.
    for (auto& child : children_) child->RemoveFromParent();
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    Node* parent = parent_;
    auto it = std::find_if(parent->children_.begin(), parent->children_.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    if (it == parent->children_.end()) return nullptr;
    // Ownership has to leave the slot before the erase, which would otherwise destroy this node in
    // the middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    parent->children_.erase(it);
    parent_ = nullptr;
    // Cancels a pending request, so the node can be added and drawn again.
    removeRequested_ = false;
    return self;
}

void Node::CollectRemoved() {
    if (!pendingRemovals_) return;
    // Cleared first, so that a removal requested by a destructor below sets it again and is
    // handled in the next pass.
    pendingRemovals_ = false;
    // Destroying a child may run destructors that touch this list; take the doomed ones out first.
    std::vector<std::unique_ptr<Node>> doomed;
    // A stable partition keeps the survivors in their order, so childrenSorted_ stays true if it
    // was.
    auto keep = std::stable_partition(children_.begin(), children_.end(),
                                      [](const std::unique_ptr<Node>& c) { return !c->removeRequested_; });
    for (auto it = keep; it != children_.end(); ++it) doomed.push_back(std::move(*it));
    children_.erase(keep, children_.end());
    for (auto& child : children_) child->CollectRemoved();
    // Destructors of the doomed nodes then see no parent.
    for (auto& d : doomed) d->parent_ = nullptr;
    doomed.clear();
}

// With duplicate tags the first in the current list order wins, and sorting for drawing can change
// that order.
Node* Node::ChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag && !c->removeRequested_) return c.get();
    return nullptr;
}

Node* Node::ChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name && !c->removeRequested_) return c.get();
    return nullptr;
}

bool Node::IsBeingRemoved() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->removeRequested_) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::SetOpacity(int opacity) {
    // Clamping comes before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
    opacity_ = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
}

int Node::DisplayedOpacity() const {
    int value = opacity_;
    // The walk ends at the first ancestor that does not cascade, even if one above it does,
    // matching the 255 that Visit passes on. Own 200 under a cascading parent of 128 gives 100.
    for (const Node* n = parent_; n && n->cascadeOpacity_; n = n->parent_) value = value * n->opacity_ / 255;
    return value;
}

void Node::SetZOrder(int z) {
    zOrder_ = z;
    arrival_ = g_nextArrival++;
    if (parent_) parent_->childrenSorted_ = false;
}

Transform Node::NodeToParent() const {
    const Vec2 anchorPoint{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Read from right to left: the anchor moves to the origin, then scale, rotation and position
    // apply. For a 100 by 50 box with anchor (0.5, 0.5), scale 2, no rotation and position (200,
    // 100), the corner (0, 0) goes to (-50, -25), (-100, -50) and finally (100, 50).
    return Transform::Translation(position_) * Transform::Rotation(rotation_) *
           Transform::Scaling(scaleX_, scaleY_) * Transform::Translation(-anchorPoint);
}

Transform Node::NodeToWorld() const {
    Transform t = NodeToParent();
    for (const Node* n = parent_; n; n = n->parent_) t = n->NodeToParent() * t;
    return t;
}

Transform Node::WorldToNode() const {
    return NodeToWorld().Inverse();
}

Rect Node::BoundingBox() const {
    return TransformRect(NodeToParent(), Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::WorldBoundingBox() const {
    return TransformRect(NodeToWorld(), Rect(0, 0, contentSize_.width, contentSize_.height));
}

Action* Node::RunAction(ActionPtr action, int tag) {
    if (!action) return nullptr;
    if (removeRequested_) return nullptr;
    return Director::Get().Actions().Add(this, std::move(action), tag);
}

void Node::StopAllActions() {
    if (runningActions_ > 0) Director::Get().Actions().StopAll(this);
}

void Node::StopAction(Action* action) {
    Director::Get().Actions().Stop(this, action);
}

void Node::StopActionsByTag(int tag) {
    Director::Get().Actions().StopByTag(this, tag);
}

void Node::ScheduleOnce(const std::string& key, float seconds, std::function<void()> fn) {
    // The request has already cleared this node's timers; one accepted now would stay registered
    // until the node is destroyed.
    if (removeRequested_) return;
    Director::Get().GetScheduler().ScheduleOnce(this, key, seconds, std::move(fn));
}

void Node::ScheduleEvery(const std::string& key, float seconds, std::function<void(float)> fn) {
    if (removeRequested_) return;
    Director::Get().GetScheduler().ScheduleEvery(this, key, seconds, std::move(fn));
}

void Node::Unschedule(const std::string& key) {
    Director::Get().GetScheduler().Unschedule(this, key);
}

void Node::UnscheduleAll() {
    Director::Get().GetScheduler().UnscheduleAll(this);
}

bool Node::IsScheduled(const std::string& key) const {
    return Director::Get().GetScheduler().IsScheduled(this, key);
}

EventListener* Node::AddTouchListener(TouchOneByOne handlers) {
    return Director::Get().Events().Add(this, std::move(handlers));
}

EventListener* Node::AddTouchListener(TouchAllAtOnce handlers) {
    return Director::Get().Events().Add(this, std::move(handlers));
}

EventListener* Node::AddKeyListener(KeyHandlers handlers) {
    return Director::Get().Events().Add(this, std::move(handlers));
}

void Node::Draw(Renderer&, const Transform&, int) {}

void Node::SortChildren() {
    if (childrenSorted_) return;
    // std::sort is not stable, so the arrival comparison is what keeps equal z orders in a fixed
    // order from frame to frame.
    std::sort(children_.begin(), children_.end(),
              [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                  if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
                  return a->arrival_ < b->arrival_;
              });
    childrenSorted_ = true;
}

void Node::Visit(Renderer& renderer, const Transform& parentWorld, int parentOpacity) {
    if (!visible_ || removeRequested_) return;
    const Transform world = parentWorld * NodeToParent();
    const int own = parentOpacity * opacity_ / 255;
    // Without cascading, children start again from full opacity, whatever the ancestors had.
    const int forChildren = cascadeOpacity_ ? own : 255;
    SortChildren();
    size_t i = 0;
    // Needs the sorted order: the loop stops at the first child with z order 0 or more, and i
    // carries on from there after this node is drawn.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->Visit(renderer, world, forChildren);
    Draw(renderer, world, own);
    for (; i < children_.size(); ++i) children_[i]->Visit(renderer, world, forChildren);
}

}  // namespace engine
