#pragma once
// Timers. One-shot and repeating callbacks, each under an (owner, key) pair; scheduling a key
// again replaces the earlier timer. Owner may be null for timers that belong to nobody; a node's
// timers are dropped when the node goes.
//
// Order within one update: timers whose time has come, earliest due first (ties: the order they
// were scheduled), then the repeating ones in the order they were scheduled. A timer scheduled
// during an update runs at the earliest in the next one, even with a delay of 0.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();

    void ScheduleOnce(const void* owner, const std::string& key, float seconds, std::function<void()> fn);
    // Every `seconds`, or every update when `seconds` is 0; `fn` receives the time since its last run.
    void ScheduleEvery(const void* owner, const std::string& key, float seconds,
                       std::function<void(float)> fn);
    void Unschedule(const void* owner, const std::string& key);
    void UnscheduleAll(const void* owner);
    bool IsScheduled(const void* owner, const std::string& key) const;
    // Drops every timer (tests, shutdown).
    void Clear();
    // Back to time 0 (tests).
    void ResetClock() { now_ = 0; }

    // Seconds of scheduler time since it was made (time scale applied).
    double Now() const { return now_; }
    // Multiplies every later dt; 0 freezes time.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float TimeScale() const { return timeScale_; }

    // Advances by dt (before the time scale) and runs what has come due. Returns the scaled dt.
    float Update(float dt);

  private:
    struct Timer;
    std::vector<std::unique_ptr<Timer>> timers_;
    double now_ = 0;
    float timeScale_ = 1;
    unsigned long long nextSeq_ = 0;
    bool updating_ = false;
};

}  // namespace engine
