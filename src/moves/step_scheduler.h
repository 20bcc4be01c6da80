#pragma once
// How the move cycle waits between steps. The play screen hands in the engine's scheduler; the
// tests and the simulator hand in a VirtualClock, so both run the very same sequencing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace moves {

class StepScheduler {
  public:
    virtual ~StepScheduler() = default;
    // Runs `work` once, `delay` seconds from now.
    virtual void ScheduleOnce(float delay, std::function<void()> work) = 0;
};

// Time that passes only when asked to. Work scheduled for the same moment runs in the order it
// was scheduled.
class VirtualClock : public StepScheduler {
  public:
    void ScheduleOnce(float delay, std::function<void()> work) override;

    double Now() const { return now_; }
    bool Idle() const { return queue_.empty(); }
    // Runs everything due within `seconds`, then sets the time to now + seconds.
    void Advance(double seconds);
    // Runs until nothing is scheduled; returns false if `limit` pieces of work ran first.
    bool RunUntilIdle(int limit = 100000);
    // Drops whatever is still waiting and starts the time again at 0 (a clock reused for many runs).
    void Clear() {
        queue_.clear();
        now_ = 0.0;
    }

  private:
    struct Item {
        double at;
        std::function<void()> work;
    };
    // Runs the first piece of work due.
    void RunFirst();

    double now_ = 0.0;
    // Due first at the front. A move has one or two pieces waiting at a time, so a sorted vector
    // (its storage kept) beats a tree that allocates a node per step.
    std::vector<Item> queue_;
};

}  // namespace moves
