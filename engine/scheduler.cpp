/*
 * Keeps timers in one list and fires those whose time has come when Update moves the clock.
 * Cancelling or replacing a timer only marks it dead, and every other method skips dead entries.
 * Update collects raw pointers before it calls back, so entries must stay allocated until its last
 * step erases the dead ones. A rising sequence number orders timers and tells older ones from
 * those added during an update.
 */
#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
    const void* owner = nullptr;
    std::string key;
    bool repeating = false;
    float interval = 0;
    double due = 0;
    double lastRun = 0;
    // Breaks ties between equal due times, and marks timers added too late for the running update.
    unsigned long long seq = 0;
    bool dead = false;
    std::function<void()> once;
    std::function<void(float)> every;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::ScheduleOnce(const void* owner, const std::string& key, float seconds,
                             std::function<void()> fn) {
    Unschedule(owner, key);
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->key = key;
    // A negative delay counts as 0, which makes the timer due at the next update even if the clock
    // doesn't move.
    t->due = now_ + std::max(0.0f, seconds);
    t->lastRun = now_;
    t->seq = nextSeq_++;
    t->once = std::move(fn);
    timers_.push_back(std::move(t));
}

void Scheduler::ScheduleEvery(const void* owner, const std::string& key, float seconds,
                              std::function<void(float)> fn) {
    Unschedule(owner, key);
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->key = key;
    t->repeating = true;
    t->interval = std::max(0.0f, seconds);
    t->due = now_ + t->interval;
    t->lastRun = now_;
    t->seq = nextSeq_++;
    t->every = std::move(fn);
    timers_.push_back(std::move(t));
}

void Scheduler::Unschedule(const void* owner, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->dead && t->owner == owner && t->key == key) {
            t->dead = true;
        }
    }
}

void Scheduler::UnscheduleAll(const void* owner) {
    for (auto& t : timers_) {
        if (!t->dead && t->owner == owner) {
            t->dead = true;
        }
    }
}

bool Scheduler::IsScheduled(const void* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->owner == owner && t->key == key; });
}

void Scheduler::Clear() {
    for (auto& t : timers_) {
        if (!t->dead) {
            t->dead = true;
        }
    }
    // During an update the entries must outlive the call, because Update still holds pointers to
    // them.
    if (!updating_) timers_.clear();
}

float Scheduler::Update(float dt) {
    const float scaled = std::max(0.0f, dt) * timeScale_;
    // A callback that calls Update gets the scaled step back, but the clock stays put and no timer
    // runs.
    if (updating_) return scaled;
    updating_ = true;
    now_ += scaled;
    // A timer added by a callback with delay 0 is already due, so the due test alone would let it
    // into the repeating pass below.
    const unsigned long long seqLimit = nextSeq_;

    // One-shot timers in due order. Collected first: callbacks may schedule and unschedule.
    std::vector<Timer*> due;
    for (auto& t : timers_)
        if (!t->dead && !t->repeating && t->seq < seqLimit && t->due <= now_) due.push_back(t.get());
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        if (a->due != b->due) return a->due < b->due;
        return a->seq < b->seq;
    });
    for (Timer* t : due) {
        // An earlier callback in this batch may have cancelled it.
        if (t->dead) continue;
        t->dead = true;
        // Keep the callable alive even if the callback reschedules its own key.
        std::function<void()> fn = std::move(t->once);
        if (fn) fn();
    }

    std::vector<Timer*> repeating;
    for (auto& t : timers_)
        if (!t->dead && t->repeating && t->seq < seqLimit && t->due <= now_) repeating.push_back(t.get());
    for (Timer* t : repeating) {
        if (t->dead) continue;
        const float since = static_cast<float>(now_ - t->lastRun);
        t->lastRun = now_;
        t->due = t->interval > 0 ? t->due + t->interval : now_;
        // Missed runs are merged into one. With interval 1, due 1 and the clock at 3.5, the line
        // above gives 2, still past, so the next run is at 4.5. At 1.25 it would stay at 2,
        // keeping the original rhythm.
        if (t->interval > 0 && t->due <= now_) t->due = now_ + t->interval;
        std::function<void(float)> fn = t->every;  // the callback may unschedule itself
        if (fn) fn(since);
    }

    updating_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    return scaled;
}

}  // namespace engine
