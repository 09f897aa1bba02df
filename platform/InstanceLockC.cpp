#include "platform/InstanceLockC.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat
{

InstanceLockC::~InstanceLockC()
{
    release();
}

bool InstanceLockC::acquire(const std::string& hostPath)
{
    if (m_fd >= 0)
        return true;
    // Close-on-exec: a program this process starts must not keep the lock.
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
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
