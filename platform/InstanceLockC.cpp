/*
 * Takes an exclusive flock without waiting and keeps the file's descriptor open for as long as the
 * lock is wanted. tryAcquire stores that descriptor, release drops it, and heldElsewhere probes
 * with a descriptor of its own.
 */
#include "platform/InstanceLockC.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat
{

InstanceLockC::~InstanceLockC()
{
    release();
}

InstanceLockC::ResultT InstanceLockC::tryAcquire(const std::string& hostPath, std::string* reason)
{
    if (m_fd >= 0)
        return ACQUIRED;
    // Close-on-exec: a program this process starts must not keep the lock.
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (reason)
            *reason = std::strerror(errno);
        return CANNOT_OPEN;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return HELD_ELSEWHERE;
        if (reason)
            *reason = std::strerror(error);
        return CANNOT_OPEN;
    }
    m_fd = fd;
    return ACQUIRED;
}

bool InstanceLockC::heldElsewhere(const std::string& hostPath)
{
    // Never created here: a root without the file has no instrument.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // errno counts only after a failed flock; if the probe did get the lock, closing its
    // descriptor gives it back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void InstanceLockC::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace plat
