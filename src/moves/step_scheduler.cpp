/*
 * Keeps delayed work in a map sorted by due time and runs it by jumping the clock from one due
 * moment to the next, so no real time passes.
 */
#include "src/moves/step_scheduler.h"

#include <cmath>

namespace moves {

void VirtualClock::ScheduleOnce(float delay, std::function<void()> work) {
    // Whole microseconds, so that 0.1 s written as a float still comes due at 0.1 s.
    const double seconds = std::round(static_cast<double>(delay < 0.f ? 0.f : delay) * 1e6) / 1e6;
    queue_.emplace(Key{now_ + seconds, order_++}, std::move(work));
}

void VirtualClock::Advance(double seconds) {
    const double until = now_ + seconds;
    while (!queue_.empty() && queue_.begin()->first.at <= until + 1e-9) {
        // Taken out of the queue before it runs, because the work may schedule more; follow-ups
        // that are already due run in this same loop.
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().at;
        node.mapped()();
    }
    now_ = until;
}

bool VirtualClock::RunUntilIdle(int limit) {
    for (int ran = 0; !queue_.empty(); ++ran) {
        if (ran >= limit) return false;
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().at;
        node.mapped()();
    }
    return true;
}

}  // namespace moves
