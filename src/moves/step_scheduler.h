#pragma once
// How the move cycle waits between steps. The play screen hands in the engine's scheduler; the
// tests and the simulator hand in a VirtualClock, so both run the very same sequencing.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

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

  private:
    struct Key {
        double at;
        std::uint64_t order;
        bool operator<(const Key& o) const { return at < o.at || (at == o.at && order < o.order); }
    };
    double now_ = 0.0;
    std::uint64_t order_ = 0;
    std::map<Key, std::function<void()>> queue_;
};

}  // namespace moves
