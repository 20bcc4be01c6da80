#include "src/app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace linkloop {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::Take(const std::string& folder, std::string& fault) {
    const std::string path = folder + "/linkloop.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        fault = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // flock, not fcntl: the lock belongs to this open file, so nothing else in the process (the
    // save file's own locks included) can drop it by closing another descriptor of the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldByAnother;
        fault = path + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    // The holder's process id, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // Only a note for people; the lock holds without it.
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Taken;
}

}  // namespace linkloop
