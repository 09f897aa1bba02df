/*
 * Works out how much room the simulated stick has. The size file under the instrument root gives
 * optional limits, a recursive walk over the stick's host folder gives the bytes in use, and
 * stickRoomFor compares the two. Nothing is cached here: each check reads the file again, unless
 * the caller passes a size it has read, and walks the tree again when a capacity is set.
 */
#include "platform/StickSize.h"

#include "platform/Text.h"

#include <climits>
#include <cstdlib>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

std::string canonicalRoot()
{
    return resolvedInstrumentRoot();
}

bool isAtOrBelow(const std::string& hostPath, const std::string& folder)
{
    // The character after the folder must be a slash, or a sibling with the same start would
    // match: "/r/Internal Memory2" is not below "/r/Internal Memory", but "/r/Internal Memory/a"
    // is.
    return hostPath.size() >= folder.size() && hostPath.compare(0, folder.size(), folder) == 0
        && (hostPath.size() == folder.size() || hostPath[folder.size()] == '/');
}

} // namespace

StickSizeT readStickSize()
{
    const std::string path = stickSizeFilePath();
    return path.empty() ? StickSizeT() : readStickSizeFile(path);
}

std::string stickSizeFilePath()
{
    const std::string root = canonicalRoot();
    return root.empty() ? std::string() : root + "/sim/stick.txt";
}

StickSizeT readStickSizeFile(const std::string& hostPath)
{
    StickSizeT size;
    // Asked before every piece a file on the stick writes, and mostly
    // absent: one open tells that, without a stream's set-up around it.
    int fd;
    do {
        fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A file that cannot be opened counts as no limits at all, the same as an absent one.
    if (fd < 0) {
        return size;
    }
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        unsigned long long bytes = 0;
        // A line without a word and a number after it is skipped, and so is an unknown key below.
        // When a key comes twice, the later line wins.
        if (!(words >> key >> bytes)) {
            continue;
        }
        if (key == "capacity") {
            size.hasCapacity = true;
            size.capacity = bytes;
        } else if (key == "internal") {
            size.hasInternal = true;
            size.internal = bytes;
        }
    }
    return size;
}

bool isStickHostPath(const std::string& hostPath)
{
    // A host path mapPath gave: the root was looked at then.
    const std::string root = knownInstrumentRoot();
    return !root.empty() && isAtOrBelow(hostPath, root + "/" + utf16ToUtf8(STICK_FOLDER));
}

bool isInternalHostPath(const std::string& hostPath)
{
    // A host path mapPath gave: the root was looked at then.
    const std::string root = knownInstrumentRoot();
    return !root.empty() && isAtOrBelow(hostPath, root + "/Internal Memory");
}

uint64_t hostTreeBytes(const std::string& hostPath)
{
    struct stat st {};
    // lstat describes a link itself, so a link is neither a file nor a folder below and adds 0.
    // This also keeps a link to a parent folder from making the recursion endless.
    if (::lstat(hostPath.c_str(), &st) != 0) {
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        return static_cast<uint64_t>(st.st_size);
    }
    if (!S_ISDIR(st.st_mode)) {
        return 0;
    }
    uint64_t total = 0;
    DIR* d = ::opendir(hostPath.c_str());
    if (d == nullptr) {
        return 0;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Following "." or ".." would walk the same folder again or leave the tree.
        if (name != "." && name != "..") {
            total += hostTreeBytes(hostPath + "/" + name);
        }
    }
    ::closedir(d);
    return total;
}

uint64_t stickUsedBytes()
{
    const std::string root = canonicalRoot();
    return root.empty() ? 0 : hostTreeBytes(root + "/" + utf16ToUtf8(STICK_FOLDER));
}

Rc stickRoomFor(uint64_t bytes)
{
    return stickRoomFor(readStickSize(), bytes);
}

Rc stickRoomFor(const StickSizeT& size, uint64_t bytes)
{
    if (!size.hasCapacity) {
        return Rc::Ok;
    }
    const uint64_t used = stickUsedBytes();
    // The first test keeps the subtraction from wrapping when more is stored than the capacity.
    // Comparing with the rest also avoids an overflow of used + bytes. With capacity 1000 and 900
    // used, 100 bytes fit and 101 give DiskFull.
    if (used >= size.capacity || bytes > size.capacity - used) {
        return Rc::DiskFull;
    }
    return Rc::Ok;
}

} // namespace plat
