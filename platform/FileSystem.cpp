/*
 * Turns UTF-16 paths into host paths through mapPath and carries out file and folder operations on
 * them with POSIX calls, reporting failures as Rc. The operations that change something first map
 * the path and look at the entry, then refuse what the rules forbid (read-only files, the root
 * itself, a stick without room) before they touch the disk. A copy is written beside its target
 * under a temporary name and renamed into place, and a move to another volume goes the same way.
 * removeCopyLeftovers deletes such temporary names, so it has to run while no copy is under way.
 * The streams at the end wrap a descriptor for reading and a FileC for writing.
 */
#include "platform/FileSystem.h"
#include "platform/FileC.h"
#include "platform/FileCopyProbe.h"

#include "platform/DebugOutput.h"
#include "platform/StickSize.h"
#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace plat
{

namespace
{

// A file counts as read-only when none of the three bits is set: 0444 and 0555 are read-only, 0464
// is not.
constexpr mode_t s_writeBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Shows a link at the end of the path as the link itself. On false, errno still holds the reason,
// which callers pass to rcFromErrno.
bool lstatHost(const std::string& host, struct stat& st)
{
    return ::lstat(host.c_str(), &st) == 0;
}

// Follows a link inside the root (mapPath has checked where it leads).
bool statHost(const std::string& host, struct stat& st)
{
    // The second call makes a link whose target is missing count as present; st then describes the
    // link, so S_ISLNK holds.
    return ::stat(host.c_str(), &st) == 0 || ::lstat(host.c_str(), &st) == 0;
}

// Judged by the mode bits and not by access(), which would tell root that it may write to
// everything.
bool isReadOnlyFile(const struct stat& st)
{
    return !S_ISDIR(st.st_mode) && (st.st_mode & s_writeBits) == 0;
}

// "/a/b.txt" gives "b.txt"; a path that ends in a slash gives an empty name.
std::string leafOf(const std::string& host)
{
    const size_t slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// "/a/b" gives "/a"; "/a" and a name without a slash give "/".
std::string parentOf(const std::string& host)
{
    const size_t slash = host.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
}

// Compares text, so host must be in the form mapPath returns. An unknown (empty) root matches
// nothing, not even an empty host.
bool isRoot(const std::string& host)
{
    const std::string root = resolvedInstrumentRoot();
    return !root.empty() && host == root;
}

// When the mapping succeeds but the entry is missing, host is already filled in although an error
// is returned.
Rc statMapped(std::u16string_view path, std::string& host, struct stat& st)
{
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (!statHost(host, st)) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

// Carries on after short writes until everything is out. On failure part of the data may be
// written, and the caller has to discard the file.
Rc writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return rcFromErrno(errno);
        }
        // A write that takes nothing would otherwise keep this loop running forever.
        if (n == 0) {
            return Rc::DiskFull;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return Rc::Ok;
}

// Gives the system call an address of type CopyRangeT, which setCopyRange can put back.
ssize_t systemCopyRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags)
{
    return ::copy_file_range(in, inOffset, out, outOffset, length, flags);
}

// Atomic because it may be exchanged while another thread copies.
std::atomic<detail::CopyRangeT> s_copyRange{systemCopyRange};

// Copies what is left of in onto out by read and write, from both files'
// offsets to the end of in.
Rc copyByReadAndWrite(int in, int out, off_t size)
{
    // No larger than the file needs (pool files are a few KiB and copied at
    // every start): the buffer is zeroed when made.
    std::vector<char> buffer(static_cast<size_t>(std::min<off_t>(64 * 1024, std::max<off_t>(size, 0) + 1)));
    // The end is a read of 0 and not the size, so a file that grew meanwhile is copied whole. The
    // size just picks the buffer: 3000 gives 3001 bytes, so one read can take it all and the next
    // finds the end; 0 gives 1 byte, and large files get 64 KiB.
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return rcFromErrno(errno);
        }
        if (n == 0) {
            return Rc::Ok;
        }
        const Rc rc = writeAll(out, buffer.data(), static_cast<size_t>(n));
        if (rc != Rc::Ok) {
            return rc;
        }
    }
}

// Copies in (size bytes when it was looked at) onto out inside the kernel
// where the system offers it, to the end of in; the rest by read and write
// where it does not: another file system or none of its own (EXDEV,
// ENOSYS, EOPNOTSUPP, EINVAL), or a copy that ends before the size (some
// file systems answer 0 instead of refusing).
Rc copyContent(int in, int out, off_t size)
{
    // Loaded once, so one copy uses the same function from start to end.
    const detail::CopyRangeT copyRange = s_copyRange.load();
    off_t done = 0;
    for (;;) {
        // Null offsets make the kernel use and advance the descriptors' own offsets, which is what
        // lets read and write take over midway. One call asks for at most 1 GiB; larger files take
        // several rounds.
        const ssize_t n = copyRange(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0) {
            // With a size of 5000, a 0 after 5000 bytes is the end, while a 0 after 4096 leaves
            // 904 for read and write. A file of size 0 also goes there, because some special files
            // report 0 and still have content.
            if (done >= size && done > 0) {
                return Rc::Ok;
            }
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        // Other errors, such as a full disk, would meet read and write as well, so they end the
        // copy.
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
            return rcFromErrno(errno);
        }
        break;
    }
    // Both offsets stand after what the kernel copied.
    return copyByReadAndWrite(in, out, size - done);
}

// Copies the file at hostFrom into a temporary file beside hostTo and renames
// it into place; the target is never seen half written.
Rc copyHostFile(const std::string& hostFrom, const std::string& hostTo, bool failIfExists)
{
    // From this open, EXDEV means that the way leads out of the root, not that another volume is
    // involved as it does for rename.
    const int in = openInRoot(hostFrom, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno == EXDEV ? Rc::OutsideRoot : rcFromErrno(errno);
    }
    // Asked of the open descriptor, so size, mode and times belong to the very file being read,
    // even if its name is given to another meanwhile.
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        // Taken before close, which may overwrite errno.
        const Rc rc = rcFromErrno(errno);
        ::close(in);
        return rc;
    }
    // In the target's own folder, since rename cannot cross file systems. mkostemp writes the
    // final name over the six X, so temp holds the real name afterwards.
    std::string temp = parentOf(hostTo) + "/" + std::string(COPY_TEMPORARY_PREFIX) + "XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const Rc rc = rcFromErrno(errno);
        ::close(in);
        return rc;
    }

    Rc rc = copyContent(in, out, st.st_size);
    if (rc == Rc::Ok) {
        // Set after the content, because writing would change the modification time again. A
        // read-only source does no harm here: the descriptor is already open for writing.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0) {
            rc = rcFromErrno(errno);
        }
    }
    ::close(in);
    // Closing can report a write error that was held back, so it is checked before the rename; an
    // earlier error takes precedence.
    if (::close(out) != 0 && rc == Rc::Ok) {
        rc = rcFromErrno(errno);
    }
    if (rc == Rc::Ok) {
        int renamed = -1;
        if (failIfExists) {
            // The kernel checks and renames in one step, so a target that appeared during the copy
            // is not replaced.
            renamed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, hostTo.c_str(), RENAME_NOREPLACE);
            if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // File system without no-replace renames: check, then rename.
                struct stat target {};
                // renamed is still -1 here, so the errno set below is reported just like the
                // kernel's own refusal.
                if (lstatHost(hostTo, target)) {
                    errno = EEXIST;
                } else {
                    renamed = ::rename(temp.c_str(), hostTo.c_str());
                }
            }
        } else {
            renamed = ::rename(temp.c_str(), hostTo.c_str());
        }
        if (renamed != 0) {
            rc = rcFromErrno(errno);
        }
    }
    // Covers a failed rename too. After a successful one the temporary name no longer exists.
    if (rc != Rc::Ok) {
        ::unlink(temp.c_str());
    }
    return rc;
}

// Must match the template in copyHostFile: the prefix and exactly the six letters or digits that
// mkostemp puts in. Anything longer, shorter or with other characters is left alone.
bool isCopyTemporaryName(std::string_view name)
{
    const size_t prefix = COPY_TEMPORARY_PREFIX.size();
    if (name.size() != prefix + 6 || name.substr(0, prefix) != COPY_TEMPORARY_PREFIX) {
        return false;
    }
    for (const char c : name.substr(prefix)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Deep enough for any tree the instrument makes; each level holds a folder open.
constexpr int s_leftoverDepth = 32;

// The copies' temporaries in the folder dir (an open descriptor, closed
// here) and below it.
void removeLeftoversIn(int dir, const std::string& host, int depth, unsigned& removed)
{
    // From here on d owns the descriptor and closedir closes it; it has to be closed separately
    // when this call fails.
    DIR* d = ::fdopendir(dir);
    if (d == nullptr) {
        ::close(dir);
        return;
    }
    // Names are collected first and acted on after the listing, so that deleting does not disturb
    // readdir. They are copies, since an entry is valid only until the next readdir.
    std::vector<std::string> folders;
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        unsigned char type = e->d_type;
        // Some file systems do not give the type, and a file about to be deleted is looked at once
        // more. A link with a matching name is not followed and stays.
        if (type == DT_UNKNOWN || (type == DT_REG && isCopyTemporaryName(name))) {
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            // Other kinds become DT_UNKNOWN and match neither branch below.
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            folders.emplace_back(name);
        } else if (type == DT_REG && isCopyTemporaryName(name)) {
            leftovers.emplace_back(name);
        }
    }
    for (const std::string& name : leftovers) {
        // Deletes relative to the open folder, so a renamed parent cannot lead it elsewhere; host
        // serves the message and the recursion.
        if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) {
            ++removed;
            debugOutput("platform/FileSystem", "FS", "removed %s/%s, left by a copy that did not end", host.c_str(),
                        name.c_str());
        }
    }
    // The root is depth 0, so folders down to depth 32 are cleaned and nothing below them is
    // opened.
    if (depth < s_leftoverDepth) {
        for (const std::string& name : folders) {
            // O_NOFOLLOW makes this fail if the folder has been exchanged for a link since it was
            // listed; it is then skipped.
            const int sub = ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                removeLeftoversIn(sub, host + "/" + name, depth + 1, removed);
            }
        }
    }
    ::closedir(d);
}

// Removes the contents before the folder itself. Links are unlinked and not followed, and
// read-only files go too. The first real failure stops it, and what was removed until then stays
// removed.
Rc removeHostTree(const std::string& host)
{
    struct stat st {};
    if (!lstatHost(host, st)) {
        return rcFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return ::unlink(host.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
    }
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) {
        return rcFromErrno(errno);
    }
    // The names are read and the folder closed before going deeper, so open descriptors do not
    // pile up with the depth.
    std::vector<std::string> entries;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") {
            entries.push_back(name);
        }
    }
    ::closedir(d);
    for (const auto& name : entries) {
        const Rc rc = removeHostTree(host + "/" + name);
        // NotFound means that someone else removed the entry first, which is the wanted result.
        if (rc != Rc::Ok && rc != Rc::NotFound) {
            return rc;
        }
    }
    return ::rmdir(host.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
}

} // namespace

// Returns how many files were deleted; 0 also when there is no root or it cannot be opened.
unsigned removeCopyLeftovers()
{
    unsigned removed = 0;
    const std::string root = resolvedInstrumentRoot();
    if (root.empty()) {
        return 0;
    }
    const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Hands over the descriptor, which is closed there.
        removeLeftoversIn(dir, root, 0, removed);
    }
    return removed;
}

// Copies already running keep the function they loaded; the next copyContent takes the new one.
void detail::setCopyRange(CopyRangeT copyRange)
{
    s_copyRange.store(copyRange != nullptr ? copyRange : systemCopyRange);
}

// hostMode is a whole st_mode, type bits included. ".x" with mode 0444 gives archive, read-only
// and hidden; a folder is not reported read-only, whatever its bits.
uint32_t hostAttributes(std::string_view hostName, uint32_t hostMode)
{
    uint32_t attributes = 0;
    if (S_ISDIR(hostMode)) {
        attributes |= FA_DIRECTORY;
    } else {
        attributes |= FA_ARCHIVE;
        if ((hostMode & s_writeBits) == 0) {
            attributes |= FA_READONLY;
        }
    }
    if (!hostName.empty() && hostName[0] == '.') {
        attributes |= FA_HIDDEN;
    }
    return attributes;
}

// True for folders and for links without a target as well. A path that mapPath refuses counts as
// missing.
bool fileExists(std::u16string_view path)
{
    std::string host;
    struct stat st {};
    return statMapped(path, host, st) == Rc::Ok;
}

// A link to a folder inside the root counts as a folder.
bool isDirectory(std::u16string_view path)
{
    std::string host;
    struct stat st {};
    return statMapped(path, host, st) == Rc::Ok && S_ISDIR(st.st_mode);
}

Rc getAttributes(std::u16string_view path, uint32_t& attributes)
{
    attributes = 0;
    std::string host;
    struct stat st {};
    const Rc rc = statMapped(path, host, st);
    if (rc != Rc::Ok) {
        return rc;
    }
    // The root is given an empty name, so a root folder whose host name starts with a dot does not
    // appear hidden.
    attributes = hostAttributes(isRoot(host) ? std::string() : leafOf(host), st.st_mode);
    return Rc::Ok;
}

Rc setAttributes(std::u16string_view path, uint32_t attributes)
{
    std::string host;
    struct stat st {};
    const Rc rc = statMapped(path, host, st);
    if (rc != Rc::Ok) {
        return rc;
    }
    // Accepted without effect. A link gets this far just when its target is missing, since
    // statMapped follows the others.
    if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) {
        return Rc::Ok;
    }
    // Drops the file type and keeps the permission bits that chmod takes.
    mode_t mode = st.st_mode & 07777;
    if ((attributes & FA_READONLY) != 0) {
        mode &= ~s_writeBits;
    } else if ((mode & s_writeBits) == 0) {
        // Gives write access back to the owner alone: 0664 made read-only is 0444, and clearing
        // that yields 0644. A file that is writable for anyone keeps its mode.
        mode |= S_IWUSR;
    }
    // Without a change there is no chmod, so such a request cannot fail for lack of ownership.
    if (mode != (st.st_mode & 07777) && ::chmod(host.c_str(), mode) != 0) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

// size is 0 on every failure, so the result alone tells an empty file from an error.
Rc getFileSize(std::u16string_view path, uint64_t& size)
{
    size = 0;
    std::string host;
    struct stat st {};
    const Rc rc = statMapped(path, host, st);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (S_ISDIR(st.st_mode)) {
        return Rc::IsDirectory;
    }
    size = static_cast<uint64_t>(st.st_size);
    return Rc::Ok;
}

// Whole seconds since 1970, fractions dropped. Folders are answered too, and a link gives its
// target's time.
Rc getLastWriteTime(std::u16string_view path, int64_t& seconds)
{
    seconds = 0;
    std::string host;
    struct stat st {};
    const Rc rc = statMapped(path, host, st);
    if (rc != Rc::Ok) {
        return rc;
    }
    seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    return Rc::Ok;
}

Rc deleteFile(std::u16string_view path)
{
    std::string host;
    Rc rc = mapPath(path, host);
    if (rc == Rc::OutsideRoot) {
        // A link leading outside is refused as a path, yet as an entry of
        // its folder it is removable: map the folder, then take the link.
        const size_t split = path.find_last_of(u"\\/");
        std::string folder;
        // "\a\x" is split into the folder "\a" and the leaf "x"; for "\x" the separator itself is
        // kept as the folder. Without a separator, or with one at the end, the refusal stands.
        if (split != std::u16string_view::npos && split + 1 < path.size()
            && mapPath(split == 0 ? path.substr(0, 1) : path.substr(0, split), folder) == Rc::Ok) {
            const std::string leaf = utf16ToUtf8(path.substr(split + 1));
            struct stat st {};
            // The leaf has not passed mapPath, so names that could leave the folder are sorted out
            // here, and nothing but a link is removed.
            if (leaf != "." && leaf != ".." && leaf.find('/') == std::string::npos
                && lstatHost(folder + "/" + leaf, st) && S_ISLNK(st.st_mode)) {
                return ::unlink((folder + "/" + leaf).c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
            }
        }
    }
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat st {};
    // Looks at the entry itself, so a link to a folder is not taken for a folder.
    if (!lstatHost(host, st)) {
        return rcFromErrno(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return Rc::IsDirectory;
    }
    // unlink needs write permission on the folder, not on the file, so the system would not refuse
    // this.
    if (S_ISREG(st.st_mode) && isReadOnlyFile(st)) {
        return Rc::AccessDenied;
    }
    return ::unlink(host.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
}

// Ok with None means that nothing is there. linkOnWay speaks of the folders between root and leaf,
// not of the leaf, and may be set even when an error is returned.
Rc getEntryKind(std::u16string_view path, EntryKindT& kind, bool& linkOnWay)
{
    kind = EntryKindT::None;
    linkOnWay = false;
    const size_t split = path.find_last_of(u"\\/");
    if (split == std::u16string_view::npos || split + 1 >= path.size()) {
        return Rc::InvalidName;
    }
    // The folder is mapped (its refusals hold), the leaf only looked at.
    std::string folder;
    const Rc rc = mapPath(split == 0 ? path.substr(0, 1) : path.substr(0, split), folder);
    if (rc != Rc::Ok) {
        return rc;
    }
    const std::string root = knownInstrumentRoot();
    if (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0) {
        // With root "/r" and folder "/r/a/b" this looks at "/r/a" and then, once find returns
        // npos, at the whole "/r/a/b". The root itself is not examined.
        for (size_t slash = folder.find('/', root.size() + 1);; slash = folder.find('/', slash + 1)) {
            struct stat st {};
            const std::string step = folder.substr(0, slash);
            if (lstatHost(step, st) && S_ISLNK(st.st_mode)) {
                linkOnWay = true;
                break;
            }
            if (slash == std::string::npos) {
                break;
            }
        }
    }
    std::string leaf = utf16ToUtf8(path.substr(split + 1));
    std::string host = folder + "/" + leaf;
    struct stat st {};
    if (!lstatHost(host, st)) {
        if (errno != ENOENT) {
            return rcFromErrno(errno);
        }
        // Matched as Windows does, without case.
        std::string mapped;
        // A refusal of the full path is not passed on here; the entry counts as None.
        if (mapPath(path, mapped) != Rc::Ok || !lstatHost(mapped, st)) {
            return Rc::Ok;
        }
    }
    kind = S_ISLNK(st.st_mode)   ? EntryKindT::Link
           : S_ISDIR(st.st_mode) ? EntryKindT::Folder
           : S_ISREG(st.st_mode) ? EntryKindT::File
                                 : EntryKindT::Other;
    return Rc::Ok;
}

Rc moveFile(std::u16string_view from, std::u16string_view to, bool replaceExisting)
{
    std::string hostFrom;
    Rc rc = mapPath(from, hostFrom);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat src {};
    // Looks at the entry itself, so a link is moved as a link and its target stays where it is.
    if (!lstatHost(hostFrom, src)) {
        return rcFromErrno(errno);
    }
    if (isRoot(hostFrom)) {
        return Rc::AccessDenied;
    }
    std::string hostTo;
    rc = mapPath(to, hostTo);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat dst {};
    if (lstatHost(hostTo, dst)) {
        // mapPath finds existing names without regard to case, so moving "Log" to "LOG" arrives
        // here with both paths at one entry. Mapping again with true keeps the spelling asked for,
        // which is then the rename's target.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
            // The same entry: at most a change of case in the name.
            std::string literal;
            rc = mapPath(to, literal, true);
            if (rc != Rc::Ok) {
                return rc;
            }
            if (literal == hostFrom) {
                return Rc::Ok;
            }
            return ::rename(hostFrom.c_str(), literal.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
        }
        // These refusals have to come before the rename, which replaces a file without asking and
        // takes no notice of its write bits.
        if (!replaceExisting) {
            return Rc::Exists;
        }
        // Even an empty folder is not replaced, although rename would allow that between folders.
        if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode)) {
            return Rc::AccessDenied;
        }
        if (isReadOnlyFile(dst)) {
            return Rc::AccessDenied;
        }
    }
    // Moves within the stick add nothing to it and need no room. From elsewhere a folder counts
    // with all that is in it.
    if (isStickHostPath(hostTo) && !isStickHostPath(hostFrom)) {
        const uint64_t size = hostTreeBytes(hostFrom);
        if (stickRoomFor(size) != Rc::Ok) {
            return Rc::DiskFull;
        }
    }
    if (::rename(hostFrom.c_str(), hostTo.c_str()) == 0) {
        return Rc::Ok;
    }
    // Just regular files are carried over to another volume; a folder or link reports the error of
    // the rename.
    if (errno != EXDEV || !S_ISREG(src.st_mode)) {
        return rcFromErrno(errno);
    }
    // Another volume: copy, then remove the original.
    rc = copyHostFile(hostFrom, hostTo, !replaceExisting);
    if (rc != Rc::Ok) {
        return rc;
    }
    // The original goes last, so a failure on the way leaves at least one whole file. If this
    // unlink fails, both exist and the error is returned.
    return ::unlink(hostFrom.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
}

// A link as the source is followed, so its target's content is copied.
Rc copyFile(std::u16string_view from, std::u16string_view to, bool failIfExists)
{
    std::string hostFrom;
    struct stat src {};
    Rc rc = statMapped(from, hostFrom, src);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (S_ISDIR(src.st_mode)) {
        return Rc::IsDirectory;
    }
    std::string hostTo;
    rc = mapPath(to, hostTo);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat dst {};
    if (statHost(hostTo, dst)) {
        if (failIfExists) {
            return Rc::Exists;
        }
        if (S_ISDIR(dst.st_mode)) {
            return Rc::IsDirectory;
        }
        // One file under two names, by link or by hard link, is refused rather than copied onto
        // itself.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
            return Rc::InvalidArgument;
        }
        // Needed because copyHostFile replaces the target by rename, which would not mind the
        // missing write bits.
        if (isReadOnlyFile(dst)) {
            return Rc::AccessDenied;
        }
    }
    if (isStickHostPath(hostTo)) {
        const uint64_t size = static_cast<uint64_t>(src.st_size);
        // Just the growth needs room: 500 bytes over a file of 300 ask for 200, and 300 over 500
        // ask for none. Without a target dst is still zeroed, so nothing is deducted.
        const uint64_t replaced = S_ISREG(dst.st_mode) ? static_cast<uint64_t>(dst.st_size) : 0;
        if (size > replaced && stickRoomFor(size - replaced) != Rc::Ok) {
            return Rc::DiskFull;
        }
    }
    // failIfExists is passed on because the target may appear after the check above.
    return copyHostFile(hostFrom, hostTo, failIfExists);
}

// Brings the folder's entries to the medium, which makes a new, renamed or removed name last;
// syncing a file does not cover its name.
Rc syncDirectory(std::u16string_view path)
{
    std::string host;
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        // ENOTDIR also comes when a part further up is a file. It is NotDirectory just when the
        // path itself exists. errno was saved because statHost changes it.
        return err == ENOTDIR && statHost(host, st) ? Rc::NotDirectory : rcFromErrno(err);
    }
    const Rc synced = ::fsync(fd) == 0 ? Rc::Ok : rcFromErrno(errno);
    ::close(fd);
    return synced;
}

// Asks without taking a lock, and locks held by this process are not reported. Closing any
// descriptor of a file drops the process's own POSIX locks on it, so do not call this for a
// database that this process has open.
Rc isDatabaseLockedElsewhere(std::u16string_view path, bool& locked)
{
    locked = false;
    std::string host;
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    const int fd = openInRoot(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return rcFromErrno(errno);
    }
    // SQLite's lock bytes: PENDING at 0x40000000, RESERVED after it, then
    // the 510 bytes of the SHARED range. A write lock over all of them
    // conflicts with any lock another process holds there.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;
    // 512 bytes, from 0x40000000 to 0x400001FF.
    probe.l_len = 2 + 510;
    const Rc asked = ::fcntl(fd, F_GETLK, &probe) == 0 ? Rc::Ok : rcFromErrno(errno);
    ::close(fd);
    // The kernel sets the type to F_UNLCK when nothing conflicts and otherwise describes the lock
    // in the way.
    locked = asked == Rc::Ok && probe.l_type != F_UNLCK;
    return asked;
}

// Makes one level; the parent must exist.
Rc createDirectory(std::u16string_view path)
{
    std::string host;
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat st {};
    // An existing entry skips the room check, so that mkdir's own refusal is reported instead of
    // DiskFull.
    if (isStickHostPath(host) && !lstatHost(host, st) && stickRoomFor(0) != Rc::Ok) {
        return Rc::DiskFull;
    }
    return ::mkdir(host.c_str(), 0777) == 0 ? Rc::Ok : rcFromErrno(errno);
}

Rc createDirectoryTree(std::u16string_view path)
{
    std::string host;
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat existing {};
    // Kept for the stick check below as well: what is there already needs no room.
    const bool exists = lstatHost(host, existing);
    // The folder is there already, a real folder and not a link (mapPath has
    // checked the way to it): the walk below would find every prefix there
    // too. Settings are written often, each into a folder that exists.
    if (exists && S_ISDIR(existing.st_mode)) {
        return Rc::Ok;
    }
    if (isStickHostPath(host) && !exists && stickRoomFor(0) != Rc::Ok) {
        return Rc::DiskFull;
    }
    // Walk every prefix below the root; mapPath returned existing prefixes in
    // their host case, so plain mkdir suffices.
    const std::string root = resolvedInstrumentRoot();
    if (root.empty()) {
        return Rc::NoRoot;
    }
    const size_t rootLength = root.size();
    // With root "/r" and host "/r/a/b" this makes "/r/a" and then "/r/a/b". The length check keeps
    // the root itself from being created. Folders made before a failure remain.
    for (size_t pos = host.find('/', rootLength + 1);; pos = host.find('/', pos + 1)) {
        const std::string prefix = pos == std::string::npos ? host : host.substr(0, pos);
        if (prefix.size() > rootLength && ::mkdir(prefix.c_str(), 0777) != 0) {
            // EEXIST is the normal case for the upper levels and also covers a folder someone else
            // has just made. The check below follows links, so a link to a folder passes and a
            // file does not.
            if (errno != EEXIST) {
                return rcFromErrno(errno);
            }
            struct stat st {};
            if (!statHost(prefix, st) || !S_ISDIR(st.st_mode)) {
                return Rc::NotDirectory;
            }
        }
        if (pos == std::string::npos) {
            break;
        }
    }
    return Rc::Ok;
}

namespace {

// The host path of a folder that may be removed: inside the root, a real
// folder (not a link to one) and not the root itself.
Rc removableFolder(std::u16string_view path, std::string& host)
{
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct stat st {};
    if (!lstatHost(host, st)) {
        return rcFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return Rc::NotDirectory;
    }
    if (isRoot(host)) {
        debugOutput("platform/FileSystem", "PATH", "refused to remove the instrument root");
        return Rc::AccessDenied;
    }
    return Rc::Ok;
}

} // namespace

// Removes an empty folder; rmdir refuses one with entries.
Rc removeDirectory(std::u16string_view path)
{
    std::string host;
    const Rc rc = removableFolder(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    return ::rmdir(host.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
}

// The checks apply to the top folder alone; below it removeHostTree takes everything, and a
// failure can leave the tree partly removed.
Rc removeDirectoryTree(std::u16string_view path)
{
    std::string host;
    const Rc rc = removableFolder(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    return removeHostTree(host);
}

Rc getDiskSpace(std::u16string_view path, uint64_t& freeBytes, uint64_t& totalBytes)
{
    freeBytes = 0;
    totalBytes = 0;
    std::string host;
    const Rc rc = mapPath(path, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    struct statvfs vfs {};
    if (::statvfs(host.c_str(), &vfs) != 0) {
        return rcFromErrno(errno);
    }
    // f_bavail is what ordinary users may still take, counted in units of f_frsize: 1000 units of
    // 4096 are 4096000 bytes. Widened first so that the product is formed in 64 bits.
    freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    const StickSizeT size = readStickSize();
    if (size.hasCapacity && isStickHostPath(host)) {
        const uint64_t used = stickUsedBytes();
        totalBytes = size.capacity;
        // The used bytes can exceed the capacity; the subtraction would then wrap to a huge
        // number.
        freeBytes = used >= size.capacity ? 0 : size.capacity - used;
    } else if (size.hasInternal && isInternalHostPath(host)) {
        // Replaces the free bytes alone; the total stays that of the host volume.
        freeBytes = size.internal;
    }
    return Rc::Ok;
}

// Returns nullptr on every failure, without a reason. The caller ends the stream with fclose,
// which closes the descriptor too.
std::FILE* openReadStream(std::u16string_view path)
{
    std::string host;
    if (mapPath(path, host) != Rc::Ok) {
        return nullptr;
    }
    const int fd = openInRoot(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so the kind has to be checked on the descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
    }
    return stream;
}

namespace
{
// Called by stdio when it empties its buffer. Going through FileC keeps the stick's capacity check
// in force for streams.
ssize_t writeStreamWrite(void* cookie, const char* buffer, size_t size)
{
    size_t written = 0;
    const Rc rc = static_cast<FileC*>(cookie)->write(buffer, size, written);
    if (rc != Rc::Ok) {
        // stdio cannot carry an Rc, so the reason travels in errno.
        errno = rc == Rc::DiskFull ? ENOSPC : EIO;
        return written > 0 ? static_cast<ssize_t>(written) : -1;
    }
    return static_cast<ssize_t>(written);
}

// Called by fclose. The FileC is deleted whatever close reports, and the result reaches the caller
// through fclose.
int writeStreamClose(void* cookie)
{
    auto* file = static_cast<FileC*>(cookie);
    const Rc rc = file->close();
    delete file;
    return rc == Rc::Ok ? 0 : -1;
}
} // namespace

// Creates or empties the file. Data is buffered, so a full disk may show only at fflush or fclose,
// and callers have to check those results.
std::FILE* openWriteStream(std::u16string_view path)
{
    auto* file = new FileC();
    if (file->open(path, FileAccessT::Write, FileCreateT::CreateAlways) != Rc::Ok) {
        delete file;
        return nullptr;
    }
    cookie_io_functions_t io{};
    // No read or seek function is set, so the stream can just be written from front to back.
    io.write = writeStreamWrite;
    io.close = writeStreamClose;
    std::FILE* stream = ::fopencookie(file, "wb", io);
    // Without a stream the close function will not run, so the file is deleted here.
    if (stream == nullptr) {
        delete file;
    }
    return stream;
}

} // namespace plat
