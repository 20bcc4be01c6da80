/*
 * Delivers touches and keys to listeners, which sit in one flat list and get their order from a
 * walk of the scene tree at each event. A touch is recorded when it begins, and claims_ and
 * swallowed_ carry the outcome of that first event over to its moves and its end. Handlers may add
 * or remove listeners while an event is being delivered: removal only marks a listener dead, and
 * Sweep frees it once the outermost dispatch has finished.
 */
#include "engine/events.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

// The dispatcher owns the listener; the returned pointer is good until RemoveAll or Clear drops
// it. The owner's listener count must match the list, because the tree walk passes over nodes
// whose count is zero. A listener with a null owner is stored but receives no events.
EventListener* EventDispatcher::Add(Node* owner, TouchOneByOne handlers) {
    auto l = std::make_unique<EventListener>();
    l->kind_ = EventListener::Kind::OneByOne;
    l->owner_ = owner;
    l->seq_ = nextSeq_++;
    l->oneByOne_ = std::move(handlers);
    if (owner) owner->AddListenerCount(1);
    listeners_.push_back(std::move(l));
    return listeners_.back().get();
}

EventListener* EventDispatcher::Add(Node* owner, TouchAllAtOnce handlers) {
    auto l = std::make_unique<EventListener>();
    l->kind_ = EventListener::Kind::AllAtOnce;
    l->owner_ = owner;
    l->seq_ = nextSeq_++;
    l->allAtOnce_ = std::move(handlers);
    if (owner) owner->AddListenerCount(1);
    listeners_.push_back(std::move(l));
    return listeners_.back().get();
}

EventListener* EventDispatcher::Add(Node* owner, KeyHandlers handlers) {
    auto l = std::make_unique<EventListener>();
    l->kind_ = EventListener::Kind::Key;
    l->owner_ = owner;
    l->seq_ = nextSeq_++;
    l->keys_ = std::move(handlers);
    if (owner) owner->AddListenerCount(1);
    listeners_.push_back(std::move(l));
    return listeners_.back().get();
}

// The dead_ check keeps the owner's count from being lowered twice. The owner pointer is cleared
// because the node may be on its way to destruction while the listener waits for Sweep.
void EventDispatcher::RemoveAll(Node* owner) {
    for (auto& l : listeners_) {
        if (!l->dead_ && l->owner_ == owner) {
            l->dead_ = true;
            if (owner) owner->AddListenerCount(-1);
            l->owner_ = nullptr;
        }
    }
    // Claims hold plain pointers, so they must go before Sweep frees the listeners. A touch that
    // was swallowed stays swallowed until it ends, even with its claimer gone.
    std::erase_if(claims_, [](const Claim& c) { return c.listener->dead_; });
    Sweep();
}

// Open touches are forgotten too, so their later moves and ends are dropped in DispatchTouch.
void EventDispatcher::Clear() {
    for (auto& l : listeners_) {
        if (!l->dead_ && l->owner_) l->owner_->AddListenerCount(-1);
        l->dead_ = true;
        l->owner_ = nullptr;
    }
    claims_.clear();
    swallowed_.clear();
    touches_.clear();
    Sweep();
}

int EventDispatcher::ListenerCount() const {
    return static_cast<int>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->dead_; }));
}

// Dispatches can nest, so this is a counter check: an inner one must not free listeners that an
// outer one still has in its lists.
void EventDispatcher::Sweep() {
    if (dispatching_ > 0) return;
    std::erase_if(listeners_, [](const auto& l) { return l->dead_; });
}

namespace {

// Nodes in drawing order (what is drawn last is on top). Nodes on their way out are skipped.
void CollectDrawOrder(Node* node, std::vector<Node*>& out) {
    // Skips the node's whole subtree, not just the node.
    if (node->IsBeingRemoved()) return;
    // The split below relies on ascending z order. Children at -1, 0 and 2 give the order -1, the
    // node itself, 0, 2, so input reaches 2 first and -1 last.
    node->SortChildren();
    const auto& children = node->Children();
    size_t i = 0;
    for (; i < children.size() && children[i]->ZOrder() < 0; ++i) CollectDrawOrder(children[i].get(), out);
    if (node->ListenerCount() > 0) out.push_back(node);
    for (; i < children.size(); ++i) CollectDrawOrder(children[i].get(), out);
}

}  // namespace

// Returns a snapshot of plain pointers. Callers raise dispatching_ first so that these stay valid,
// and check dead_ before each call because an earlier handler may have removed a later listener.
std::vector<EventListener*> EventDispatcher::Ordered(Node* root, EventListener::Kind kind) {
    std::vector<EventListener*> result;
    if (!root) return result;
    std::vector<Node*> nodes;
    CollectDrawOrder(root, nodes);
    // Topmost node first; on one node, the listener added last first.
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
        std::vector<EventListener*> mine;
        for (auto& l : listeners_)
            if (!l->dead_ && l->owner_ == *n && l->kind_ == kind) mine.push_back(l.get());
        std::sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->seq_ > b->seq_; });
        result.insert(result.end(), mine.begin(), mine.end());
    }
    return result;
}

void EventDispatcher::TouchBegan(Node* root, int id, Vec2 p) {
    DispatchTouch(root, Phase::Began, id, p);
}
void EventDispatcher::TouchMoved(Node* root, int id, Vec2 p) {
    DispatchTouch(root, Phase::Moved, id, p);
}
void EventDispatcher::TouchEnded(Node* root, int id, Vec2 p) {
    DispatchTouch(root, Phase::Ended, id, p);
}
void EventDispatcher::TouchCancelled(Node* root, int id, Vec2 p) {
    DispatchTouch(root, Phase::Cancelled, id, p);
}

void EventDispatcher::DispatchTouch(Node* root, Phase phase, int id, Vec2 location) {
    auto known = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (phase == Phase::Began) {
        // Can happen when the end was never passed on, as Director does with touches during a
        // fade.
        if (known != touches_.end()) {
            // A began without an end for the same id: end the old one quietly first.
            std::erase_if(claims_, [id](const Claim& c) { return c.touchId == id; });
            std::erase(swallowed_, id);
            touches_.erase(known);
        }
        touches_.push_back(Touch{id, location, location, location});
        // Adding to the vector may have moved its elements, so the iterator is taken again.
        known = touches_.end() - 1;
    } else if (known == touches_.end()) {
        return;  // moves and ends of touches that never began (or began in another scene)
    } else {
        known->previousLocation = known->location;
        known->location = location;
    }
    // A copy, because the record is erased on the last event and handlers may change touches_.
    const Touch touch = *known;
    if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(known);

    ++dispatching_;
    // Read before any handler runs and before the cleanup below, so the end of a swallowed touch
    // is hidden as well.
    bool swallowed = std::find(swallowed_.begin(), swallowed_.end(), id) != swallowed_.end();

    if (phase == Phase::Began) {
        for (EventListener* l : Ordered(root, EventListener::Kind::OneByOne)) {
            if (l->dead_ || !l->enabled_ || !l->oneByOne_.began) continue;
            if (!l->oneByOne_.began(touch)) continue;
            // A listener that removed itself inside began gets no claim, which would outlive it,
            // and does not swallow the touch.
            if (l->dead_) continue;
            claims_.push_back({id, l});
            // Without swallow the loop goes on, so several listeners can claim the same touch.
            if (l->oneByOne_.swallow) {
                swallowed = true;
                swallowed_.push_back(id);
                break;
            }
        }
    } else {
        // Collected first, since a handler that removes listeners changes claims_. A claimer that
        // is disabled misses the event but keeps its claim.
        std::vector<EventListener*> claimers;
        for (const Claim& c : claims_)
            if (c.touchId == id) claimers.push_back(c.listener);
        for (EventListener* l : claimers) {
            if (l->dead_ || !l->enabled_) continue;
            const auto& h = l->oneByOne_;
            const auto& fn = phase == Phase::Moved ? h.moved : phase == Phase::Ended ? h.ended : h.cancelled;
            if (fn) fn(touch);
        }
    }

    if (!swallowed && root) {
        const std::vector<Touch> batch{touch};
        // The tree is walked again here, so an all-at-once listener added by a one-by-one handler
        // already gets this event.
        for (EventListener* l : Ordered(root, EventListener::Kind::AllAtOnce)) {
            if (l->dead_ || !l->enabled_) continue;
            const auto& h = l->allAtOnce_;
            const auto& fn = phase == Phase::Began   ? h.began
                             : phase == Phase::Moved ? h.moved
                             : phase == Phase::Ended ? h.ended
                                                     : h.cancelled;
            if (fn) fn(batch);
        }
    }

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        std::erase_if(claims_, [id](const Claim& c) { return c.touchId == id; });
        std::erase(swallowed_, id);
    }
    // Must come before Sweep, which does nothing while the counter is above zero.
    --dispatching_;
    Sweep();
}

// Keys have no claims or swallowing: each enabled listener under the root gets the key, topmost
// first.
void EventDispatcher::KeyPressed(Node* root, Key key) {
    ++dispatching_;
    for (EventListener* l : Ordered(root, EventListener::Kind::Key))
        if (!l->dead_ && l->enabled_ && l->keys_.pressed) l->keys_.pressed(key);
    --dispatching_;
    Sweep();
}

// A release is delivered whether or not the listener saw the press.
void EventDispatcher::KeyReleased(Node* root, Key key) {
    ++dispatching_;
    for (EventListener* l : Ordered(root, EventListener::Kind::Key))
        if (!l->dead_ && l->enabled_ && l->keys_.released) l->keys_.released(key);
    --dispatching_;
    Sweep();
}

}  // namespace engine
