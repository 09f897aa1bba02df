/*
 * Copies files one after another between two folders that are opened once. open keeps a descriptor
 * of each folder and a list of the target's names; copy looks the names up there and lets
 * copyOpened write a temporary file and rename it into place. Whatever that quick way cannot
 * settle, such as links, odd names or a source it cannot open, goes to copyFile with full paths,
 * which also serves when open failed. copy adds new names to the list, so later lookups see them.
 */
#include "platform/FolderCopyC.h"

#include "platform/FileSystem.h"
#include "platform/StickSize.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

// A target with none of these bits set is read-only and must not be replaced.
constexpr mode_t s_folderWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Resetting to -1 makes a second close harmless; otherwise it could hit a number the process has
// since reused.
void closeFolderFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A name that mapPath takes as one plain component as it stands.
bool isPlainEntryName(std::u16string_view name)
{
    // The second test refuses names made only of dots, "." and ".." among them, which would lead
    // out of the opened folder.
    if (name.empty() || name.find_first_not_of(u'.') == std::u16string_view::npos) {
        return false;
    }
    for (char16_t c : name) {
        if (c < 0x20 || c == u'\\' || c == u'/' || c == u'<' || c == u'>' || c == u':' || c == u'"'
            || c == u'|' || c == u'?' || c == u'*') {
            return false;
        }
    }
    return true;
}

std::u16string entryPath(const std::u16string& folder, std::u16string_view name)
{
    std::u16string path = folder;
    // A folder such as "\" already ends in a separator and must not get a second one.
    if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) {
        path += u'\\';
    }
    path.append(name);
    return path;
}

// Copies the size bytes of in (a regular file, as its fstat gave it) onto
// out; sendfile where the files allow it. A file shorter by now ends the
// copy early.
Rc copyRemainingContent(int in, int out, uint64_t size)
{
    bool plain = false;
    uint64_t done = 0;
    while (done < size) {
        // With a null offset sendfile moves the file positions of both descriptors, so the
        // read/write loop below can take over at the point reached. The cap keeps each request
        // within what one call accepts.
        const ssize_t n = ::sendfile(out, in, nullptr, static_cast<size_t>(std::min<uint64_t>(size - done, 1 << 30)));
        if (n > 0) {
            done += static_cast<uint64_t>(n);
            continue;
        }
        if (n == 0) {
            return Rc::Ok;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EINVAL || errno == ENOSYS) {
            plain = true;
            break;
        }
        return rcFromErrno(errno);
    }
    if (!plain) {
        return Rc::Ok;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return rcFromErrno(errno);
        }
        if (n == 0) {
            break;
        }
        // write may take only part of the buffer, so the rest is offered again.
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out, buffer + written, static_cast<size_t>(n - written));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w < 0) {
                return rcFromErrno(errno);
            }
            // Treated as a full disk; repeating a write that takes nothing could loop forever.
            if (w == 0) {
                return Rc::DiskFull;
            }
            written += w;
        }
    }
    return Rc::Ok;
}

// A new, empty file of a free temporary name (COPY_TEMPORARY_PREFIX) in the
// folder dir.
int createCopyTemp(int dir, std::string& name)
{
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, so no lock is needed.
    thread_local std::minstd_rand s_random(static_cast<uint32_t>(std::random_device()()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = COPY_TEMPORARY_PREFIX;
        for (int i = 0; i < 6; ++i) {
            // The -1 leaves out the terminating zero of the array, so only its 36 letters and
            // digits can be drawn.
            name += LETTERS[s_random() % (sizeof LETTERS - 1)];
        }
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        // O_EXCL makes a name already in use fail with EEXIST, and only that is worth another
        // name. Any other error goes to the caller, who reads errno.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

FolderCopyC::~FolderCopyC()
{
    close();
}

// The two folder paths stay set, because copy still needs them for copyFile after a failed open.
void FolderCopyC::close()
{
    closeFolderFd(m_fromFd);
    closeFolderFd(m_toFd);
    m_targets.clear();
    m_toHost.clear();
    m_toStick = false;
}

void FolderCopyC::open(std::u16string_view fromFolder, std::u16string_view toFolder)
{
    close();
    m_fromFolder = std::u16string(fromFolder);
    m_toFolder = std::u16string(toFolder);
    std::string fromHost;
    if (mapPath(fromFolder, fromHost) != Rc::Ok || mapPath(toFolder, m_toHost) != Rc::Ok) {
        m_toHost.clear();
        return;
    }
    // Opened beneath the root once: every name of a copy is then looked up in
    // these folders, whatever their paths lead to later.
    m_fromFd = openInRoot(fromHost, O_PATH | O_DIRECTORY);
    m_toFd = openInRoot(m_toHost, O_RDONLY | O_DIRECTORY);
    // fdopendir takes over the descriptor it is given and closedir closes it, so the listing runs
    // on a duplicate and m_toFd survives.
    const int listing = m_toFd >= 0 ? ::dup(m_toFd) : -1;
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    // Both folders must be usable; otherwise everything is closed and each copy goes by full path.
    if (m_fromFd < 0 || d == nullptr) {
        if (d == nullptr && listing >= 0) {
            ::close(listing);
        }
        if (d != nullptr) {
            ::closedir(d);
        }
        close();
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry != "." && entry != "..") {
            m_targets.push_back(entry);
        }
    }
    ::closedir(d);
    m_toStick = isStickHostPath(m_toHost);
    m_stickSize = m_toStick ? readStickSize() : StickSizeT();
}

bool FolderCopyC::isOpen() const
{
    // One descriptor is enough to ask, since open never leaves only one of the two behind.
    return m_toFd >= 0;
}

// Gives the name as spelled on the host, or an empty string. An exact match wins; among names
// differing in case the smallest in byte order is taken, so the listing order has no influence:
// for "job.db", "JOB.db" comes before "Job.db".
std::string FolderCopyC::listedTarget(std::u16string_view name) const
{
    const std::string exact = utf16ToUtf8(name);
    if (std::find(m_targets.begin(), m_targets.end(), exact) != m_targets.end()) {
        return exact;
    }
    const std::string* found = nullptr;
    for (const std::string& entry : m_targets) {
        if (equalsNoCase(utf8ToUtf16(entry), name) && (found == nullptr || entry < *found)) {
            found = &entry;
        }
    }
    return found != nullptr ? *found : std::string();
}

// Answers from the list made by open and extended by copy, not from the folder as it is now; false
// when not open.
bool FolderCopyC::targetExists(std::u16string_view name) const
{
    return isOpen() && !listedTarget(name).empty();
}

Rc FolderCopyC::copy(std::u16string_view fromName, std::u16string_view toName, bool failIfExists)
{
    const std::string from = utf16ToUtf8(fromName);
    // Using the listed spelling makes a copy to "A.DB" replace an existing "a.db" instead of
    // adding a second file.
    std::string to = listedTarget(toName);
    const bool listed = !to.empty();
    if (!listed) {
        to = utf16ToUtf8(toName);
    }
    bool fallBack = !isOpen() || !isPlainEntryName(fromName) || !isPlainEntryName(toName) || from.size() > NAME_MAX
                    || to.size() > NAME_MAX;
    Rc rc = Rc::Ok;
    if (!fallBack) {
        rc = copyOpened(from, to, listed, failIfExists, fallBack);
    }
    // When copyOpened sets fallBack, its Ok means nothing; the result comes from copyFile alone.
    if (fallBack) {
        rc = copyFile(entryPath(m_fromFolder, fromName), entryPath(m_toFolder, toName), failIfExists);
        if (rc == Rc::Ok && isOpen()) {
            // The full path may have matched an entry in another case.
            to = listedTarget(toName);
            if (to.empty()) {
                to = utf16ToUtf8(toName);
            }
        }
    }
    if (rc == Rc::Ok && isOpen() && std::find(m_targets.begin(), m_targets.end(), to) == m_targets.end()) {
        m_targets.push_back(to);
    }
    return rc;
}

// Setting fallBack means nothing was settled and no temporary file remains, so the caller may
// start over by full path. O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
Rc FolderCopyC::copyOpened(const std::string& from, const std::string& to, bool listed, bool failIfExists,
                           bool& fallBack)
{
    // A link or a name in another case is left to the full path's mapping.
    const int in = ::openat(m_fromFd, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        fallBack = true;
        return Rc::Ok;
    }
    struct stat src {};
    // Asked of the open descriptor, so the type and size belong to the very file that is read
    // below.
    if (::fstat(in, &src) != 0 || !(S_ISREG(src.st_mode) || S_ISDIR(src.st_mode))) {
        ::close(in);
        fallBack = true;
        return Rc::Ok;
    }
    if (S_ISDIR(src.st_mode)) {
        ::close(in);
        return Rc::IsDirectory;
    }
    struct stat dst {};
    bool exists = false;
    if (listed) {
        // The list may be out of date: a name that has gone since (ENOENT) is copied as a new
        // file.
        if (::fstatat(m_toFd, to.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(dst.st_mode)) {
                ::close(in);
                fallBack = true;
                return Rc::Ok;
            }
            exists = true;
        } else if (errno != ENOENT) {
            ::close(in);
            fallBack = true;
            return Rc::Ok;
        }
    }
    Rc rc = Rc::Ok;
    if (exists) {
        if (failIfExists) {
            rc = Rc::Exists;
        } else if (S_ISDIR(dst.st_mode)) {
            // These refusals are made here because the rename checks neither: it asks for write
            // permission on the folder, not on the file it replaces, and the same device and inode
            // mean a copy onto itself.
            rc = Rc::IsDirectory;
        } else if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
            rc = Rc::InvalidArgument;
        } else if ((dst.st_mode & s_folderWriteBits) == 0) {
            rc = Rc::AccessDenied;
        }
    }
    if (rc == Rc::Ok && m_toStick) {
        const uint64_t size = static_cast<uint64_t>(src.st_size);
        const uint64_t replaced = exists && S_ISREG(dst.st_mode) ? static_cast<uint64_t>(dst.st_size) : 0;
        // Only growth counts: 10 MB over an old 8 MB file asks for 2 MB. The comparison first
        // keeps the unsigned difference from wrapping when the new file is smaller.
        if (size > replaced && stickRoomFor(m_stickSize, size - replaced) != Rc::Ok) {
            rc = Rc::DiskFull;
        }
    }
    if (rc != Rc::Ok) {
        ::close(in);
        return rc;
    }

    std::string temp;
    const int out = createCopyTemp(m_toFd, temp);
    if (out < 0) {
        // The folder may have gone (a stick pulled and put back): the full
        // path decides.
        ::close(in);
        fallBack = errno == ENOENT;
        return fallBack ? Rc::Ok : rcFromErrno(errno);
    }
    rc = copyRemainingContent(in, out, static_cast<uint64_t>(src.st_size));
    if (rc == Rc::Ok) {
        // Set after the content, as each write would renew the modification time. A read-only mode
        // does no harm now because out is already open.
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        if (::fchmod(out, src.st_mode & 07777) != 0 || ::futimens(out, times) != 0) {
            rc = rcFromErrno(errno);
        }
    }
    ::close(in);
    // close can still report a failed write, so it has to come before the rename makes the file
    // visible.
    if (::close(out) != 0 && rc == Rc::Ok) {
        rc = rcFromErrno(errno);
    }
    if (rc == Rc::Ok) {
        // RENAME_NOREPLACE lets the kernel check and rename in one step, so a target that appeared
        // after the check above is still refused.
        int renamed = ::renameat2(m_toFd, temp.c_str(), m_toFd, to.c_str(), failIfExists ? RENAME_NOREPLACE : 0);
        if (renamed != 0 && failIfExists && (errno == EINVAL || errno == ENOSYS)) {
            // File system without no-replace renames: check, then rename.
            struct stat target {};
            if (::fstatat(m_toFd, to.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
                // Needed for the conversion below, which would otherwise report the rename's
                // EINVAL or ENOSYS.
                errno = EEXIST;
            } else {
                renamed = ::renameat(m_toFd, temp.c_str(), m_toFd, to.c_str());
            }
        }
        if (renamed != 0) {
            rc = rcFromErrno(errno);
        }
    }
    // Any failure once the temporary file exists ends here: it is removed, and a target that was
    // there keeps its old content.
    if (rc != Rc::Ok) {
        ::unlinkat(m_toFd, temp.c_str(), 0);
    }
    return rc;
}

} // namespace plat
