/*
 * Creates or tightens files so that group and others have no permissions, and checks for that
 * state, judging a symbolic link itself and not its target.
 */
#include "platform/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

Rc makeOwnerOnlyFile(std::u16string_view path)
{
    std::string host;
    Rc rc = mapPath(path, host);
    if (rc != Rc::Ok)
        return rc;
    // O_EXCL makes creation fail on an existing name, which is then handled below.
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0)
    {
        ::close(fd);
        return Rc::Ok;
    }
    if (errno != EEXIST)
        return rcFromErrno(errno);
    struct stat st{};
    if (::lstat(host.c_str(), &st) != 0)
        return rcFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Rc::AccessDenied;
    // Keeps the owner's bits as they are: 0644 becomes 0600, and 0400 needs no change.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(host.c_str(), st.st_mode & S_IRWXU) != 0)
        return rcFromErrno(errno);
    return Rc::Ok;
}

bool isOwnerOnlyFile(std::u16string_view path)
{
    std::string host;
    if (mapPath(path, host) != Rc::Ok)
        return false;
    struct stat st{};
    return ::lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace plat
