/*
 * Collects callbacks under a mutex and runs them later from a batch swapped out of the shared
 * list, so a callback may itself call Post without deadlocking on that mutex.
 */
#include "engine/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

MainThreadQueue& MainQueue() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace engine
