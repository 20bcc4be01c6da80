/*
 * Keeps one list of entries for all nodes and steps it once per Update. Stopping an action only
 * sets its entry's flag and lowers the node's count; Sweep then removes flagged entries, at once
 * when no update is running, otherwise when Update ends. An action is started on its first update,
 * so it reads the node's position or scale then, not when it was added.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

struct ActionManager::Entry {
    Node* target = nullptr;
    ActionPtr action;
    int tag = -1;
    bool stopped = false;  // the cancel flag the action (and its parts) read
    bool started = false;
};

// Defined here because destroying entries_ needs the full Entry type.
ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

Action* ActionManager::Add(Node* target, ActionPtr action, int tag) {
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->tag = tag;
    entry->action = std::move(action);
    // The flag lives in a heap-allocated Entry, so its address holds when entries_ grows or is
    // reordered.
    entry->action->SetCancelFlag(&entry->stopped);
    Action* raw = entry->action.get();
    entries_.push_back(std::move(entry));
    target->AddRunningActionCount(1);
    return raw;
}

namespace {
void StopEntry(Node* target, bool& stopped) {
    // Lets an entry lower the count just once, to match the one added in Add.
    if (stopped) return;
    stopped = true;
    target->AddRunningActionCount(-1);
}
}  // namespace

void ActionManager::StopAll(Node* target) {
    for (auto& e : entries_)
        if (e->target == target) StopEntry(e->target, e->stopped);
    if (!updating_) Sweep();
}

void ActionManager::Stop(Node* target, Action* action) {
    for (auto& e : entries_)
        if (e->target == target && e->action.get() == action) StopEntry(e->target, e->stopped);
    if (!updating_) Sweep();
}

void ActionManager::StopByTag(Node* target, int tag) {
    for (auto& e : entries_)
        if (e->target == target && e->tag == tag) StopEntry(e->target, e->stopped);
    if (!updating_) Sweep();
}

void ActionManager::Clear() {
    for (auto& e : entries_) StopEntry(e->target, e->stopped);
    if (!updating_) Sweep();
}

int ActionManager::Count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void ActionManager::Update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Entries added from here on (by callbacks) wait for the next update.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped) continue;
        if (!e->started) {
            e->started = true;
            e->action->Start(e->target);
        }
        e->action->Step(dt);
        if (!e->stopped && e->action->Done()) StopEntry(e->target, e->stopped);
    }
    updating_ = false;
    Sweep();
}

// Keeps live entries in the order they were added. The dead ones are destroyed on return, after
// entries_ is whole again.
void ActionManager::Sweep() {
    // Freed outside the loop: an action may be stopped while its own code is on the stack.
    std::vector<std::unique_ptr<Entry>> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
    for (auto it = keep; it != entries_.end(); ++it) dead.push_back(std::move(*it));
    entries_.erase(keep, entries_.end());
}

}  // namespace engine
