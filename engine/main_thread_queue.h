#pragma once
// Work handed to the main thread from any other thread (host callbacks arrive on the host's
// threads). The frame loop drains the queue once per frame; this is the one place with a lock.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Main thread only: runs everything posted so far, in posting order. Work posted while
    // draining waits for the next drain.
    void Drain();
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

// The process-wide queue the frame loop drains.
MainThreadQueue& MainQueue();

}  // namespace engine
