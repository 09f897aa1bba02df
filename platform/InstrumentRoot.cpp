#include "platform/InstrumentRoot.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat
{

namespace
{

constexpr const char* s_source = "platform/InstrumentRoot";

bool canonicalRootPath(const std::string& path, std::string& out)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) {
        return false;
    }
    out = buffer;
    return true;
}

// The canonical form of the root setting, kept for the setting it was made
// from: resolving it costs a readlink per component of the root's path, and
// every mapping needs it. The root itself is looked at on every call (one
// lstat): gone, replaced by a link or no longer a folder, it is resolved
// again, so a vanished root still maps nothing.
struct RootCacheT
{
    std::mutex lock;
    std::string setting;
    std::string canonical;
};

RootCacheT& rootCache()
{
    // Never destroyed: threads may still map paths while statics are torn down.
    static RootCacheT* s_cache = new RootCacheT;
    return *s_cache;
}

// The canonical root kept for the current setting, without looking at the
// root folder; false when none is kept. The caller checks the folder itself.
bool keptCanonicalRoot(std::string& out)
{
    const char* setting = std::getenv("ORLA_ROOT");
    if (setting == nullptr || setting[0] == '\0') {
        return false;
    }
    RootCacheT& cache = rootCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.canonical.empty() || cache.setting != setting) {
        return false;
    }
    out = cache.canonical;
    return true;
}

bool canonicalRoot(std::string& out)
{
    const char* setting = std::getenv("ORLA_ROOT");
    if (setting == nullptr || setting[0] == '\0') {
        return false;
    }
    RootCacheT* s_cache = &rootCache();
    std::lock_guard<std::mutex> guard(s_cache->lock);
    if (!s_cache->canonical.empty() && s_cache->setting == setting) {
        struct stat st {};
        if (::lstat(s_cache->canonical.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out = s_cache->canonical;
            return true;
        }
    }
    s_cache->setting = setting;
    s_cache->canonical.clear();
    std::string canonical;
    if (!canonicalRootPath(s_cache->setting, canonical)) {
        return false;
    }
    s_cache->canonical = canonical;
    out = std::move(canonical);
    return true;
}

bool isInside(const std::string& path, const std::string& root)
{
    return path == root
           || (path.size() > root.size() && path.compare(0, root.size(), root) == 0
               && path[root.size()] == '/');
}

Rc refuse(Rc rc, std::u16string_view path, const char* reason)
{
    // The path may hold a NUL: show it escaped rather than cut short.
    std::string shown;
    for (char c : utf16ToUtf8(path)) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown.push_back(c);
        }
    }
    debugOutput(s_source, "PATH", "refused \"%s\": %s (%s)", shown.c_str(), reason, rcName(rc));
    return rc;
}

bool isBadNameChar(char16_t c)
{
    if (c < 0x20) {
        return true;
    }
    switch (c) {
    case u'<': case u'>': case u':': case u'"': case u'|': case u'?': case u'*':
        return true;
    default:
        return false;
    }
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// An existing entry of dir whose name equals name case-insensitively; the
// byte-wise smallest when there are several, so the choice is stable.
bool findNoCase(const std::string& dir, std::u16string_view name, std::string& found)
{
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return false;
    }
    bool any = false;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") {
            continue;
        }
        // A UTF-8 name never has fewer bytes than UTF-16 units, and an
        // ASCII name has as many: most entries of a large folder are told
        // apart by their length, without converting them.
        if (entry.size() < name.size() || (entry.size() != name.size() && isAscii(entry))) {
            continue;
        }
        if (equalsNoCase(utf8ToUtf16(entry), name) && (!any || entry < found)) {
            found = std::string(entry);
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

} // namespace

const char* rcName(Rc rc)
{
    switch (rc) {
    case Rc::Ok: return "Ok";
    case Rc::NotFound: return "NotFound";
    case Rc::Exists: return "Exists";
    case Rc::AccessDenied: return "AccessDenied";
    case Rc::OutsideRoot: return "OutsideRoot";
    case Rc::InvalidName: return "InvalidName";
    case Rc::DiskFull: return "DiskFull";
    case Rc::IoError: return "IoError";
    case Rc::NotEmpty: return "NotEmpty";
    case Rc::NotDirectory: return "NotDirectory";
    case Rc::IsDirectory: return "IsDirectory";
    case Rc::NoMoreItems: return "NoMoreItems";
    case Rc::InvalidArgument: return "InvalidArgument";
    case Rc::NotOpen: return "NotOpen";
    case Rc::TypeMismatch: return "TypeMismatch";
    case Rc::Busy: return "Busy";
    case Rc::NoRoot: return "NoRoot";
    }
    return "?";
}

Rc rcFromErrno(int err)
{
    switch (err) {
    case 0: return Rc::Ok;
    case ENOENT:
    case ENOTDIR: // a path component is a file: the path does not exist
        return Rc::NotFound;
    case EEXIST: return Rc::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
        return Rc::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Rc::DiskFull;
    case ENOTEMPTY: return Rc::NotEmpty;
    case EISDIR: return Rc::IsDirectory;
    case ENAMETOOLONG:
    case EILSEQ:
        return Rc::InvalidName;
    case EINVAL: return Rc::InvalidArgument;
    case EBUSY:
    case ETXTBSY:
        return Rc::Busy;
    case EBADF: return Rc::NotOpen;
    default: return Rc::IoError;
    }
}

Rc setInstrumentRoot(const std::string& hostPath)
{
    std::string root;
    if (hostPath.empty() || !canonicalRootPath(hostPath, root)) {
        debugOutput(s_source, "PATH", "instrument root \"%s\" not found", hostPath.c_str());
        return Rc::NotFound;
    }
    struct stat st {};
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        debugOutput(s_source, "PATH", "instrument root \"%s\" is not a folder", hostPath.c_str());
        return Rc::NotDirectory;
    }
    if (root == "/") {
        debugOutput(s_source, "PATH", "the host's / cannot be the instrument root");
        return Rc::InvalidArgument;
    }
    if (::setenv("ORLA_ROOT", root.c_str(), 1) != 0) {
        return rcFromErrno(errno);
    }
    return Rc::Ok;
}

void clearInstrumentRoot()
{
    ::unsetenv("ORLA_ROOT");
}

std::string instrumentRoot()
{
    const char* root = std::getenv("ORLA_ROOT");
    return root != nullptr ? std::string(root) : std::string();
}

std::string knownInstrumentRoot()
{
    std::string root;
    return keptCanonicalRoot(root) || canonicalRoot(root) ? root : std::string();
}

std::string resolvedInstrumentRoot()
{
    std::string root;
    return canonicalRoot(root) ? root : std::string();
}

Rc mapPath(std::u16string_view path, std::string& hostPath, bool keepLeafCase)
{
    hostPath.clear();

    // The variable may have been set by hand: its canonical form is the
    // reference for the link check below.
    std::string root;
    if (!canonicalRoot(root) || root == "/") {
        return refuse(Rc::NoRoot, path, "no instrument root");
    }

    if (path.empty()) {
        return refuse(Rc::InvalidName, path, "empty path");
    }
    for (char16_t c : path) {
        if (c == 0) {
            return refuse(Rc::InvalidName, path, "NUL in path");
        }
    }
    if (path.size() >= 2 && path[1] == u':') {
        return refuse(Rc::OutsideRoot, path, "drive letter");
    }
    if (path[0] == u'/') {
        return refuse(Rc::OutsideRoot, path, "host path");
    }
    if (path[0] != u'\\') {
        return refuse(Rc::InvalidName, path, "not an instrument path (must start with \\)");
    }
    if (path.size() >= 2 && (path[1] == u'\\' || path[1] == u'/')) {
        return refuse(Rc::OutsideRoot, path, "network path");
    }

    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'\\' || path[i] == u'/') {
            const std::u16string_view part = path.substr(start, i - start);
            start = i + 1;
            if (part.empty() || part == u".") {
                continue;
            }
            if (part == u"..") {
                return refuse(Rc::OutsideRoot, path, "\"..\" component");
            }
            if (part.find_first_not_of(u'.') == std::u16string_view::npos) {
                return refuse(Rc::InvalidName, path, "name of dots only");
            }
            for (char16_t c : part) {
                if (isBadNameChar(c)) {
                    return refuse(Rc::InvalidName, path, "invalid character in name");
                }
            }
            parts.push_back(part);
        }
    }

    // A stick holds no links: one there may have been laid to lead a write
    // onto the internal memory, so nothing on it is followed through one.
    const bool onStick = !parts.empty() && equalsNoCase(parts[0], STICK_FOLDER);
    std::string current = root;
    std::string deepestExisting = root;
    bool existing = true;
    // Set when an entry on the way is a link, or was not looked at: only
    // then can the deepest existing entry resolve elsewhere than it reads.
    bool linkOnTheWay = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string name = utf16ToUtf8(parts[i]);
        if (name.size() > NAME_MAX) {
            return refuse(Rc::InvalidName, path, "name too long");
        }
        if (existing) {
            struct stat st {};
            std::string candidate = current + "/" + name;
            const bool leaf = i + 1 == parts.size();
            if (::lstat(candidate.c_str(), &st) == 0) {
                if (S_ISLNK(st.st_mode)) {
                    if (onStick) {
                        return refuse(Rc::OutsideRoot, path, "link on the USB stick");
                    }
                    linkOnTheWay = true;
                }
                current = std::move(candidate);
                deepestExisting = current;
                continue;
            }
            std::string match;
            if (!(leaf && keepLeafCase) && findNoCase(current, parts[i], match)) {
                current += "/" + match;
                if (::lstat(current.c_str(), &st) != 0) {
                    linkOnTheWay = true;
                } else if (S_ISLNK(st.st_mode)) {
                    if (onStick) {
                        return refuse(Rc::OutsideRoot, path, "link on the USB stick");
                    }
                    linkOnTheWay = true;
                }
                deepestExisting = current;
                continue;
            }
            existing = false;
        }
        current += "/" + name;
    }

    // Whatever is created or opened lands below the deepest existing entry,
    // so that entry decides: it must resolve inside the root. A dangling link
    // does not resolve at all and is refused too. Without a link on the way
    // it resolves to itself (the canonical root and plain names, none of them
    // "." or ".."), which lies inside the root: nothing to resolve.
    if (!linkOnTheWay) {
        hostPath = std::move(current);
        return Rc::Ok;
    }
    std::string real;
    if (!canonicalRootPath(deepestExisting, real)) {
        if (errno == ENOENT || errno == ELOOP) {
            return refuse(Rc::OutsideRoot, path, "link that does not resolve");
        }
        const Rc rc = rcFromErrno(errno);
        return refuse(rc, path, "cannot resolve path");
    }
    if (!isInside(real, root)) {
        return refuse(Rc::OutsideRoot, path, "link leading outside the instrument root");
    }
    hostPath = std::move(current);
    return Rc::Ok;
}

Rc mapPath(std::string_view path, std::string& hostPath)
{
    return mapPath(ansiToWide(path), hostPath);
}

namespace
{

// Opens relative beneath rootFd one name at a time, following no link on the
// way (EXDEV for one, also where it would stay inside the root: the caller
// then opens its resolved form), so nothing swapped in after the path was
// mapped can lead the open outside.
int openWalking(int rootFd, const std::string& relative, int flags, unsigned mode)
{
    int dir = ::dup(rootFd);
    size_t start = 0;
    while (dir >= 0) {
        const size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) {
            int fd;
            do {
                fd = ::openat(dir, part.c_str(), flags | O_NOFOLLOW, mode);
            } while (fd < 0 && errno == EINTR);
            const int saved = errno;
            ::close(dir);
            errno = fd < 0 && saved == ELOOP ? EXDEV : saved;
            return fd;
        }
        const int next = ::openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        if (next < 0 && saved == ENOTDIR) {
            // A link is no folder when not followed; a file on the way is
            // simply not there.
            struct stat st {};
            if (::fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                saved = EXDEV;
            }
        }
        ::close(dir);
        if (next < 0) {
            errno = saved == ELOOP ? EXDEV : saved;
            return -1;
        }
        dir = next;
        start = slash + 1;
    }
    return -1;
}

} // namespace

int openInRoot(const std::string& hostPath, int flags, unsigned mode)
{
    // The kept root opened without following a link at its end opens only
    // while it is still a folder of its own, what canonicalRoot's lstat asks,
    // in one call and with no gap between the look and the open. Otherwise
    // (gone, replaced by a link, none kept) the root is resolved as always.
    std::string root;
    int rootFd = -1;
    if (keptCanonicalRoot(root)) {
        rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (rootFd < 0) {
        if (!canonicalRoot(root)) {
            errno = ENOENT;
            return -1;
        }
    }
    if (hostPath.size() <= root.size() + 1 || hostPath.compare(0, root.size(), root) != 0
        || hostPath[root.size()] != '/') {
        if (rootFd >= 0) {
            ::close(rootFd);
        }
        errno = EXDEV;
        return -1;
    }
    if (rootFd < 0) {
        rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (rootFd < 0) {
        return -1;
    }
    int fd = openWalking(rootFd, hostPath.substr(root.size() + 1), flags | O_CLOEXEC, mode);
    if (fd < 0 && errno == EXDEV) {
        // A link on the way, even one leading inside: open its resolved form
        // instead, again name by name, so a swap in between is still refused.
        std::string real;
        const size_t slash = hostPath.rfind('/');
        if (!canonicalRootPath(hostPath, real) && canonicalRootPath(hostPath.substr(0, slash), real)) {
            real += hostPath.substr(slash);
        }
        if (!real.empty() && real != hostPath && real.size() > root.size() + 1 && isInside(real, root)) {
            fd = openWalking(rootFd, real.substr(root.size() + 1), flags | O_CLOEXEC, mode);
        } else {
            errno = EXDEV;
        }
    }
    const int saved = errno;
    ::close(rootFd);
    errno = saved;
    return fd;
}

} // namespace plat
