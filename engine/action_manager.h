#pragma once
// Runs every node's actions, once per frame. Actions added during an update start with the next
// one. Stopping is safe at any time, even from inside the action being stopped: a stopped action
// does nothing more and is freed after the update.

#include <memory>
#include <vector>

#include "engine/actions.h"

namespace engine {

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    Action* Add(Node* target, ActionPtr action, int tag);
    void StopAll(Node* target);
    void Stop(Node* target, Action* action);
    void StopByTag(Node* target, int tag);
    void Clear();
    void Update(float dt);
    int Count() const;

  private:
    struct Entry;
    void Sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

}  // namespace engine
