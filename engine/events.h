#pragma once
// Touch and key input. Listeners belong to a node and die with it; they reach only nodes of the
// running scene, topmost (last drawn) first. Touch positions are in world (layout) units.
//
// One-at-a-time listeners see each touch separately: `began` returns true to claim the touch,
// and only a claiming listener gets its `moved`/`ended`. A claiming listener with `swallow` set
// hides the touch from every listener after it. All-at-once listeners run after them and get the
// touches nobody swallowed. No touches are dispatched while a scene transition runs.

#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // at the last event of this touch
    Vec2 startLocation;     // where it began
};

struct TouchOneByOne {
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    bool swallow = false;
};

struct TouchAllAtOnce {
    std::function<void(const std::vector<Touch>&)> began;
    std::function<void(const std::vector<Touch>&)> moved;
    std::function<void(const std::vector<Touch>&)> ended;
    std::function<void(const std::vector<Touch>&)> cancelled;
};

enum class Key { Back, Other };

struct KeyHandlers {
    std::function<void(Key)> pressed;
    std::function<void(Key)> released;
};

class EventListener {
  public:
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    Node* Owner() const { return owner_; }

  private:
    friend class EventDispatcher;
    enum class Kind { OneByOne, AllAtOnce, Key };
    Kind kind_ = Kind::OneByOne;
    Node* owner_ = nullptr;
    bool enabled_ = true;
    bool dead_ = false;
    unsigned long long seq_ = 0;
    TouchOneByOne oneByOne_;
    TouchAllAtOnce allAtOnce_;
    KeyHandlers keys_;
};

class EventDispatcher {
  public:
    EventListener* Add(Node* owner, TouchOneByOne handlers);
    EventListener* Add(Node* owner, TouchAllAtOnce handlers);
    EventListener* Add(Node* owner, KeyHandlers handlers);
    void RemoveAll(Node* owner);
    void Clear();

    // Feed input (world positions). `root` is the running scene; null means nothing receives it.
    void TouchBegan(Node* root, int id, Vec2 location);
    void TouchMoved(Node* root, int id, Vec2 location);
    void TouchEnded(Node* root, int id, Vec2 location);
    void TouchCancelled(Node* root, int id, Vec2 location);
    void KeyPressed(Node* root, Key key);
    void KeyReleased(Node* root, Key key);

    int ListenerCount() const;

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void DispatchTouch(Node* root, Phase phase, int id, Vec2 location);
    std::vector<EventListener*> Ordered(Node* root, EventListener::Kind kind);
    void Sweep();

    struct Claim {
        int touchId;
        EventListener* listener;
    };
    std::vector<std::unique_ptr<EventListener>> listeners_;
    std::vector<Claim> claims_;
    std::vector<int> swallowed_;
    std::vector<Touch> touches_;
    unsigned long long nextSeq_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
