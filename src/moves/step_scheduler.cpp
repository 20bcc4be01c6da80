#include "src/moves/step_scheduler.h"

namespace moves {

void VirtualClock::ScheduleOnce(float delay, std::function<void()> work) {
    queue_.emplace(Key{now_ + static_cast<double>(delay < 0.f ? 0.f : delay), order_++}, std::move(work));
}

void VirtualClock::Advance(double seconds) {
    const double until = now_ + seconds;
    while (!queue_.empty() && queue_.begin()->first.at <= until) {
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().at;
        node.mapped()();
    }
    now_ = until;
}

bool VirtualClock::RunUntilIdle(int limit) {
    for (int ran = 0; !queue_.empty(); ++ran) {
        if (ran >= limit)
            return false;
        auto node = queue_.extract(queue_.begin());
        now_ = node.key().at;
        node.mapped()();
    }
    return true;
}

}  // namespace moves
