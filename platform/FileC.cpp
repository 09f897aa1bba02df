/*
 * Wraps one file descriptor behind paths that are mapped under the instrument root and reports
 * errors as Rc values. open checks the target, opens it and records whether it lies on the stick
 * and whether it appends; write uses these to test the stick's free room first. A descriptor of -1
 * means closed, and the input/output methods then return NotOpen. The object owns the descriptor:
 * moving hands it over, and destruction closes it.
 */
#include "platform/FileC.h"

#include "platform/StickSize.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat
{

FileC::~FileC()
{
    close();
}

FileC::FileC(FileC&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_onStick(std::exchange(other.m_onStick, false)),
      m_append(std::exchange(other.m_append, false)), m_stickSizeFile(std::move(other.m_stickSizeFile))
{
    // A moved-from string may hold anything, so it is emptied to match the closed state.
    other.m_stickSizeFile.clear();
}

FileC& FileC::operator=(FileC&& other) noexcept
{
    if (this != &other) {
        // The file held so far is closed first, or its descriptor would be lost.
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_onStick = std::exchange(other.m_onStick, false);
        m_append = std::exchange(other.m_append, false);
        m_stickSizeFile = std::move(other.m_stickSizeFile);
        other.m_stickSizeFile.clear();
    }
    return *this;
}

Rc FileC::open(std::u16string_view path, FileAccessT access, FileCreateT create)
{
    // An earlier file is closed even when this open then fails.
    close();
    std::string host;
    Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }

    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccessT::Read: flags |= O_RDONLY; break;
    case FileAccessT::Write: flags |= O_WRONLY; break;
    case FileAccessT::ReadWrite: flags |= O_RDWR; break;
    case FileAccessT::Append: flags |= O_WRONLY | O_APPEND; break;
    }
    const bool writing = access != FileAccessT::Read;
    const bool truncating = create == FileCreateT::CreateAlways || create == FileCreateT::TruncateExisting;
    // Refused before the file is touched, since emptying a file needs write access.
    if (truncating && !writing) {
        return Rc::InvalidArgument;
    }
    struct stat st {};
    // Looking first gives clear answers for directories, existing files and the read-only
    // attribute. When the look fails, the modes that may create a file go on and let the open
    // itself decide.
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return Rc::IsDirectory;
        }
        if (create == FileCreateT::CreateNew) {
            return Rc::Exists;
        }
        // The read-only attribute holds for root as well.
        if (writing && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return Rc::AccessDenied;
        }
    } else if (create == FileCreateT::OpenExisting || create == FileCreateT::TruncateExisting) {
        // A path that runs through a plain file gives ENOTDIR and counts as not found too.
        return errno == ENOENT || errno == ENOTDIR ? Rc::NotFound : rcFromErrno(errno);
    }

    switch (create) {
    case FileCreateT::OpenExisting: break;
    case FileCreateT::OpenAlways: flags |= O_CREAT; break;
    // O_EXCL makes the open fail if the file has appeared since the check above.
    case FileCreateT::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileCreateT::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case FileCreateT::TruncateExisting: flags |= O_TRUNC; break;
    }

    // The check above and this open are apart in time: the open itself
    // must not follow a link swapped in meanwhile to the outside.
    int fd;
    do {
        fd = openInRoot(host, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // EXDEV is the sign that the path led out of the root, so it gets its own result.
        return errno == EXDEV ? Rc::OutsideRoot : rcFromErrno(errno);
    }
    // Asked of the descriptor, not the path, because a directory may have taken the name since the
    // first look, and a read-only open of a directory succeeds.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Rc::IsDirectory;
    }
    m_fd = fd;
    m_onStick = isStickHostPath(host);
    m_append = access == FileAccessT::Append;
    // Kept from the open, so later writes need not work out the path again.
    m_stickSizeFile = m_onStick ? stickSizeFilePath() : std::string();
    return Rc::Ok;
}

Rc FileC::checkStickRoom(size_t size) const
{
    if (!m_onStick || size == 0 || m_stickSizeFile.empty()) {
        return Rc::Ok;
    }
    // The size file first: without a capacity (the usual case) the file's
    // size and position are not needed. A file writes in pieces of 64 KiB,
    // and each look is a system call.
    const StickSizeT stick = readStickSizeFile(m_stickSizeFile);
    if (!stick.hasCapacity) {
        return Rc::Ok;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        return Rc::Ok;
    }
    // Appending handles write at the end whatever the position says.
    const off_t position = m_append ? st.st_size : ::lseek(m_fd, 0, SEEK_CUR);
    // Only growth needs room. In a file of 1000 bytes, writing 300 at position 900 ends at 1200
    // and asks for 200; a write that ends within the file asks for nothing.
    const uint64_t end = static_cast<uint64_t>(position < 0 ? 0 : position) + size;
    const uint64_t current = static_cast<uint64_t>(st.st_size);
    return end > current ? stickRoomFor(stick, end - current) : Rc::Ok;
}

Rc FileC::read(void* buffer, size_t size, size_t& bytesRead)
{
    bytesRead = 0;
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    auto* out = static_cast<char*>(buffer);
    // Repeats until the buffer is full or the file ends, so Ok with fewer bytes than asked means
    // the end was reached. After an error, bytesRead still tells how much arrived.
    while (bytesRead < size) {
        const ssize_t n = ::read(m_fd, out + bytesRead, size - bytesRead);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The handle is open, just not for this direction.
            return errno == EBADF ? Rc::AccessDenied : rcFromErrno(errno);
        }
        if (n == 0) {
            break;
        }
        bytesRead += static_cast<size_t>(n);
    }
    return Rc::Ok;
}

Rc FileC::write(const void* buffer, size_t size, size_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    // Tested for the whole size before the first byte, so a write refused here leaves the file
    // unchanged.
    const Rc room = checkStickRoom(size);
    if (room != Rc::Ok) {
        return room;
    }
    const auto* in = static_cast<const char*>(buffer);
    while (bytesWritten < size) {
        const ssize_t n = ::write(m_fd, in + bytesWritten, size - bytesWritten);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The handle is open, just not for this direction.
            return errno == EBADF ? Rc::AccessDenied : rcFromErrno(errno);
        }
        // No progress without an error is taken as a full disk; trying again could loop forever.
        if (n == 0) {
            return Rc::DiskFull;
        }
        bytesWritten += static_cast<size_t>(n);
    }
    return Rc::Ok;
}

Rc FileC::write(const void* buffer, size_t size)
{
    size_t written = 0;
    return write(buffer, size, written);
}

Rc FileC::seek(int64_t offset, FileSeekT origin, int64_t* newPosition)
{
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    int whence = SEEK_SET;
    switch (origin) {
    case FileSeekT::Begin: whence = SEEK_SET; break;
    case FileSeekT::Current: whence = SEEK_CUR; break;
    case FileSeekT::End: whence = SEEK_END; break;
    }
    // A position past the end is allowed and does not change the size; a later write there leaves
    // a gap that reads as zeros.
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        return rcFromErrno(errno);
    }
    if (newPosition != nullptr) {
        *newPosition = static_cast<int64_t>(pos);
    }
    return Rc::Ok;
}

Rc FileC::tell(int64_t& position) const
{
    position = 0;
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) {
        return rcFromErrno(errno);
    }
    position = static_cast<int64_t>(pos);
    return Rc::Ok;
}

Rc FileC::size(uint64_t& size) const
{
    size = 0;
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        return rcFromErrno(errno);
    }
    size = static_cast<uint64_t>(st.st_size);
    return Rc::Ok;
}

Rc FileC::setEndOfFile()
{
    int64_t pos = 0;
    const Rc rc = tell(pos);
    if (rc != Rc::Ok) {
        return rc;
    }
    // Cuts the file at the current position or extends it with zeros up to there; the position
    // itself stays.
    if (::ftruncate(m_fd, static_cast<off_t>(pos)) != 0) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

Rc FileC::flush(bool sync)
{
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    // Writes go straight to the kernel; only a sync has work to do.
    if (sync && ::fsync(m_fd) != 0) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

Rc FileC::close()
{
    if (m_fd < 0) {
        return Rc::NotOpen;
    }
    // Marked closed before the call, so a second close or the destructor cannot close a number
    // that the system has given to another file by then.
    const int fd = std::exchange(m_fd, -1);
    // The descriptor is gone even when close reports an error: never retry.
    if (::close(fd) != 0 && errno != EINTR) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

} // namespace plat
