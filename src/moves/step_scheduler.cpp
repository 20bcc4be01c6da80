#include "src/moves/step_scheduler.h"

#include <algorithm>
#include <cmath>

namespace moves {

void VirtualClock::ScheduleOnce(float delay, std::function<void()> work) {
    // Whole microseconds, so that 0.1 s written as a float still comes due at 0.1 s.
    const double seconds = std::round(static_cast<double>(delay < 0.f ? 0.f : delay) * 1e6) / 1e6;
    const double at = now_ + seconds;
    // After everything due at the same moment or earlier: same-moment work runs in arrival order.
    auto place = std::upper_bound(queue_.begin(), queue_.end(), at,
                                  [](double when, const Item& item) { return when < item.at; });
    queue_.insert(place, Item{at, std::move(work)});
}

void VirtualClock::RunFirst() {
    std::function<void()> work = std::move(queue_.front().work);
    now_ = queue_.front().at;
    queue_.erase(queue_.begin());
    work();
}

void VirtualClock::Advance(double seconds) {
    const double until = now_ + seconds;
    while (!queue_.empty() && queue_.front().at <= until + 1e-9) RunFirst();
    now_ = until;
}

bool VirtualClock::RunUntilIdle(int limit) {
    for (int ran = 0; !queue_.empty(); ++ran) {
        if (ran >= limit) return false;
        RunFirst();
    }
    return true;
}

}  // namespace moves
