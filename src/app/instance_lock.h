#pragma once
// One game per data folder. Two games writing the same save take turns overwriting each other's
// progress, so a start takes an exclusive lock on a file in the folder and keeps it for the run.
// The kernel lets go of the lock when its holder ends, however it ends (a crash, kill -9), so a
// lock file left behind by a dead game is simply taken over by the next start.

#include <string>

namespace linkloop {

class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Taken, HeldByAnother, Unavailable };
    // Takes the lock of `folder` (the folder must exist). Unavailable: the lock file cannot be
    // made (a read-only folder); `fault` says why. The game then plays on unguarded, as the save
    // cannot be written there either.
    Result Take(const std::string& folder, std::string& fault);

    // The message a second start gives, on the terminal and in its window.
    static constexpr const char* kAlreadyRunning = "Linkloop is already running";

  private:
    int fd_ = -1;
};

}  // namespace linkloop
