/*
 * Keeps a registry of keys and typed values in one text file on the host and offers it through
 * RegistryC. A read fetches the whole file, parses it unless the text equals the one parsed last,
 * and searches the result. Changes go through modifyStore, which takes the lock file, loads the
 * store, applies a function to it in memory and replaces the file by rename. Readers need no lock
 * for this, since they open either the old or the new file. An opened key is only a remembered
 * root and path; it is looked up again at each access.
 */
#include "platform/RegistryC.h"

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

constexpr const char* s_registrySource = "platform/RegistryC";
constexpr const char* s_header = "ORLA-REGISTRY 1";
constexpr const char16_t* s_defaultStore = u"\\Windows\\registry.dat";

// An empty path stands for the root itself. Each key is a flat entry with its full path; parents
// and children are related only by their paths, so there is no tree to keep consistent.
struct KeyT
{
    RegRootT root = RegRootT::LocalMachine;
    std::u16string path; // normalised, names joined by single backslashes
    std::vector<RegValueT> values;
};

struct StoreT
{
    std::vector<KeyT> keys;
};

// Missing and Corrupt let a change go on from an empty store; Failed stops it, because the file
// may hold content that could not be read.
enum class LoadT
{
    Missing,
    Loaded,
    Corrupt,
    Failed,
};

const char* rootName(RegRootT root)
{
    return root == RegRootT::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

Rc normaliseKey(std::u16string_view path, std::u16string& out)
{
    out.clear();
    size_t start = 0;
    // i runs one past the last character, so that the end of the path closes the last name as a
    // separator would.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == u'\\') {
            const std::u16string_view name = path.substr(start, i - start);
            start = i + 1;
            if (name.empty()) {
                continue;
            }
            for (char16_t c : name) {
                // Key paths are written into the file without escapes, so a line break in a name
                // would split its [key] line.
                if (c < 0x20 || c == 0x7F) {
                    return Rc::InvalidName;
                }
            }
            if (!out.empty()) {
                out.push_back(u'\\');
            }
            out.append(name);
        }
    }
    return Rc::Ok;
}

// ---- file format -------------------------------------------------------

bool isSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

void appendEscaped(std::string& out, std::u16string_view text)
{
    static const char* s_hex = "0123456789abcdef";
    out.push_back('"');
    size_t runStart = 0;
    auto flush = [&](size_t end) {
        out += utf16ToUtf8(text.substr(runStart, end - runStart));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            ++i; // a valid pair stays in the UTF-8 run
            continue;
        }
        const char* simple = nullptr;
        switch (c) {
        case u'\\': simple = "\\\\"; break;
        case u'"': simple = "\\\""; break;
        case u'\n': simple = "\\n"; break;
        case u'\r': simple = "\\r"; break;
        case u'\t': simple = "\\t"; break;
        default: break;
        }
        if (simple == nullptr && c >= 0x20 && c != 0x7F && !isSurrogate(c)) {
            continue;
        }
        flush(i);
        runStart = i + 1;
        if (simple != nullptr) {
            out += simple;
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out.push_back(s_hex[(c >> shift) & 0xF]);
            }
        }
    }
    flush(text.size());
    out.push_back('"');
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at line[pos]; pos ends after the closing quote.
bool parseQuoted(std::string_view line, size_t& pos, std::u16string& out)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    ++pos;
    std::string run;
    auto flush = [&]() {
        out += utf8ToUtf16(run);
        run.clear();
    };
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            flush();
            return true;
        }
        if (c != '\\') {
            run.push_back(c);
            continue;
        }
        if (pos >= line.size()) {
            return false;
        }
        const char e = line[pos++];
        switch (e) {
        case '\\': run.push_back('\\'); break;
        case '"': run.push_back('"'); break;
        case 'n': run.push_back('\n'); break;
        case 'r': run.push_back('\r'); break;
        case 't': run.push_back('\t'); break;
        case 'u': {
            if (pos + 4 > line.size()) {
                return false;
            }
            unsigned value = 0;
            for (int k = 0; k < 4; ++k) {
                const int d = hexDigit(line[pos++]);
                if (d < 0) {
                    return false;
                }
                value = value * 16 + static_cast<unsigned>(d);
            }
            flush();
            out.push_back(static_cast<char16_t>(value));
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// Takes one line of the form "name"=type:data. The quoted name is consumed first, so an = or :
// inside it does not confuse the search for the separators. An unknown type, a missing separator
// or surplus data gives false, which makes parseStore reject the whole file.
bool parseValueLine(std::string_view line, RegValueT& value)
{
    size_t pos = 0;
    if (!parseQuoted(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') {
        return false;
    }
    ++pos;
    const size_t colon = line.find(':', pos);
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view type = line.substr(pos, colon - pos);
    const std::string_view data = line.substr(colon + 1);
    if (type == "dword") {
        // Exactly eight digits, so the value fits 32 bits and the loop cannot overflow: 0000012c
        // gives 300.
        if (data.size() != 8) {
            return false;
        }
        uint32_t v = 0;
        for (char c : data) {
            const int d = hexDigit(c);
            if (d < 0) {
                return false;
            }
            v = v * 16 + static_cast<uint32_t>(d);
        }
        value.type = RegTypeT::Dword;
        value.dword = v;
        return true;
    }
    if (type == "sz") {
        size_t p = 0;
        if (!parseQuoted(data, p, value.text) || p != data.size()) {
            return false;
        }
        value.type = RegTypeT::String;
        return true;
    }
    if (type == "hex") {
        // Two digits make one byte; no digits at all is a valid empty value.
        if (data.size() % 2 != 0) {
            return false;
        }
        value.binary.clear();
        for (size_t i = 0; i < data.size(); i += 2) {
            const int hi = hexDigit(data[i]);
            const int lo = hexDigit(data[i + 1]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            value.binary.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        value.type = RegTypeT::Binary;
        return true;
    }
    return false;
}

// A linear search that ignores case. The pointer goes into store.keys, so it is valid only until a
// key is added or removed.
KeyT* findKey(StoreT& store, RegRootT root, std::u16string_view path)
{
    for (auto& key : store.keys) {
        if (key.root == root && equalsNoCase(key.path, path)) {
            return &key;
        }
    }
    return nullptr;
}

const KeyT* findKey(const StoreT& store, RegRootT root, std::u16string_view path)
{
    return findKey(const_cast<StoreT&>(store), root, path);
}

RegValueT* findValue(KeyT& key, std::u16string_view name)
{
    for (auto& value : key.values) {
        if (equalsNoCase(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

const RegValueT* findValue(const KeyT& key, std::u16string_view name)
{
    return findValue(const_cast<KeyT&>(key), name);
}

// Reads the format that formatStore writes, and also accepts blank lines, # comments and CR LF
// line ends. The first line must be the header. One bad line rejects the whole text; store then
// holds what was read so far, and the callers discard it.
bool parseStore(const std::string& text, StoreT& store)
{
    store.keys.clear();
    size_t pos = 0;
    bool first = true;
    KeyT* current = nullptr;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (first) {
            if (line != s_header) {
                return false;
            }
            first = false;
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            if (line.size() < 2 || line.back() != ']') {
                return false;
            }
            const std::u16string inner = utf8ToUtf16(line.substr(1, line.size() - 2));
            // Without a backslash, slash is npos and substr takes everything: [HKEY_LOCAL_MACHINE]
            // is the root key with an empty path.
            const size_t slash = inner.find(u'\\');
            const std::u16string rootText = inner.substr(0, slash);
            RegRootT root;
            if (rootText == u"HKEY_LOCAL_MACHINE") {
                root = RegRootT::LocalMachine;
            } else if (rootText == u"HKEY_CURRENT_USER") {
                root = RegRootT::CurrentUser;
            } else {
                return false;
            }
            std::u16string path;
            if (slash != std::u16string::npos
                && normaliseKey(std::u16string_view(inner).substr(slash + 1), path) != Rc::Ok) {
                return false;
            }
            // A key that appears twice is continued, not doubled. push_back can move the keys, so
            // current is taken anew after it and no older pointer is used.
            current = findKey(store, root, path);
            if (current == nullptr) {
                store.keys.push_back(KeyT{root, path, {}});
                current = &store.keys.back();
            }
            continue;
        }
        RegValueT value;
        if (current == nullptr || !parseValueLine(line, value)) {
            return false;
        }
        // Of two values whose names differ only in case, the later line wins.
        if (RegValueT* existing = findValue(*current, value.name)) {
            *existing = std::move(value);
        } else {
            current->values.push_back(std::move(value));
        }
    }
    // False for an empty text, which has no header; an empty file is therefore corrupt, not an
    // empty store.
    return !first;
}

// The same store gives the same text each time: keys and values go out in their stored order and
// numbers in one fixed form. modifyStore relies on this when it compares the result with the old
// file. Comments and blank lines are not held in StoreT, so the next write loses them.
std::string formatStore(const StoreT& store)
{
    static const char* s_hex = "0123456789abcdef";
    std::string out = s_header;
    out += '\n';
    for (const auto& key : store.keys) {
        out += '[';
        out += rootName(key.root);
        if (!key.path.empty()) {
            out += '\\';
            out += utf16ToUtf8(key.path);
        }
        out += "]\n";
        for (const auto& value : key.values) {
            appendEscaped(out, value.name);
            out += '=';
            switch (value.type) {
            case RegTypeT::Dword: {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "dword:%08x", value.dword);
                out += buffer;
                break;
            }
            case RegTypeT::String:
                out += "sz:";
                appendEscaped(out, value.text);
                break;
            case RegTypeT::Binary:
            // A value of type None is written as hex and so is read back as Binary.
            case RegTypeT::None:
                out += "hex:";
                for (uint8_t b : value.binary) {
                    out.push_back(s_hex[b >> 4]);
                    out.push_back(s_hex[b & 0xF]);
                }
                break;
            }
            out += '\n';
        }
    }
    return out;
}

// ---- host file -----------------------------------------------------------

LoadT readHostFile(const std::string& host, std::string& text)
{
    text.clear();
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist is Missing. Other errors, such as no permission, mean
        // that there may be content, and a change must not overwrite it.
        return errno == ENOENT ? LoadT::Missing : LoadT::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return LoadT::Failed;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return LoadT::Loaded;
}

// The text is handed back also when it is corrupt, and store is empty on every result but Loaded.
LoadT loadStore(const std::string& host, StoreT& store, std::string& text)
{
    const LoadT load = readHostFile(host, text);
    if (load != LoadT::Loaded) {
        store.keys.clear();
        return load;
    }
    if (!parseStore(text, store)) {
        store.keys.clear();
        return LoadT::Corrupt;
    }
    return LoadT::Loaded;
}

// Writes the store's formatted text (formatStore) in place of the file.
Rc writeStore(const std::string& host, const std::string& text)
{
    // The copy is made beside the file, since rename replaces in one step only within one file
    // system. The suffix matches the pattern that tidyStoreOnce looks for; change both together.
    std::string temp = host + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return rcFromErrno(errno);
    }
    Rc rc = Rc::Ok;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            rc = rcFromErrno(errno);
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Settings (PINs among them) are for the owner only.
    if (rc == Rc::Ok && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)) {
        rc = rcFromErrno(errno);
    }
    // close can report a late write error, so its result counts unless an earlier error is already
    // held.
    if (::close(fd) != 0 && rc == Rc::Ok) {
        rc = rcFromErrno(errno);
    }
    // The data is synced before the rename; in the other order a power cut could leave the new
    // name with incomplete content.
    if (rc == Rc::Ok && ::rename(temp.c_str(), host.c_str()) != 0) {
        rc = rcFromErrno(errno);
    }
    // Until the rename has succeeded the old file is untouched, so a failure only costs the
    // temporary copy.
    if (rc != Rc::Ok) {
        ::unlink(temp.c_str());
        debugOutput(s_registrySource, "REGISTRY", "cannot write %s: %s", host.c_str(), rcName(rc));
        return rc;
    }
    // The rename itself must survive a power cut too.
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : host.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Rc::Ok;
}

// Holds the store's lock file for one read-change-write. flock locks belong
// to the open file, so threads, library copies and processes all exclude
// each other.
class StoreLockC
{
public:
    explicit StoreLockC(const std::string& host)
    {
        // The lock is on a file of its own, because each write replaces the store file by another
        // one: a lock on the store would stay with the old file while the next writer locks the
        // new.
        const std::string lockFile = host + ".lock";
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~StoreLockC()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    StoreLockC(const StoreLockC&) = delete;
    StoreLockC& operator=(const StoreLockC&) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The stores tidied in this process. Made at first use: the registry is read
// from other sources' static set-up too, before this source's own statics
// would be made.
struct TidiedT
{
    std::mutex lock;
    std::set<std::string> hosts;
};

TidiedT& tidied()
{
    // Never deleted, so it can still be used while static objects are destroyed at the end of the
    // process.
    static TidiedT* s_tidied = new TidiedT;
    return *s_tidied;
}

bool isTidied(const std::string& host)
{
    TidiedT& done = tidied();
    std::lock_guard<std::mutex> guard(done.lock);
    return done.hosts.count(host) != 0;
}

// A writer killed between creating its temporary copy and the rename leaves
// the copy behind. Under the lock no writer is busy, so every temporary of
// this store is stale: they go at the first use of the store in a process,
// and a store left readable by others from earlier versions is made
// owner-only.
void tidyStoreOnce(const std::string& host)
{
    {
        // The caller must hold the store's StoreLockC; otherwise the temporary of a writer at work
        // could be deleted. The store is marked before the work, so a folder that cannot be opened
        // is not tried again in this process.
        TidiedT& done = tidied();
        std::lock_guard<std::mutex> guard(done.lock);
        if (!done.hosts.insert(host).second) {
            return;
        }
    }
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : host.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? host : host.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    // Names are gathered first and deleted after the scan, so the folder does not change while
    // readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // mkostemp puts six characters in place of XXXXXX: for registry.dat,
        // registry.dat.tmp-a1B2c3 matches, while registry.dat.lock and registry.dat.bad do not.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            stale.push_back(folder + "/" + name);
        }
    }
    ::closedir(dir);
    for (const std::string& file : stale) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.c_str()) == 0) {
            debugOutput(s_registrySource, "REGISTRY", "stale temporary %s removed", file.c_str());
        }
    }
    struct stat st {};
    // Clears the bits of group and others and keeps the owner's: 0644 becomes 0600.
    if (::lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(host.c_str(), st.st_mode & S_IRWXU);
    }
}

// Adds a key that is not in the store, and every missing parent as a key of
// its own, as it would be listed on the instrument.
KeyT& addKey(StoreT& store, RegRootT root, const std::u16string& key)
{
    // For A\B\C the loop adds A and A\B where they are missing, then the key itself follows. The
    // caller must have checked that the key is not there, since it is added without a search. The
    // returned reference holds until the next key is added.
    for (size_t pos = key.find(u'\\'); pos != std::u16string::npos; pos = key.find(u'\\', pos + 1)) {
        const std::u16string parent = key.substr(0, pos);
        if (findKey(store, root, parent) == nullptr) {
            store.keys.push_back(KeyT{root, parent, {}});
        }
    }
    store.keys.push_back(KeyT{root, key, {}});
    return store.keys.back();
}

// Creates or replaces a value of the key, keeping the case of the name it
// was created with.
void putValue(KeyT& key, RegValueT value)
{
    if (RegValueT* existing = findValue(key, value.name)) {
        value.name = existing->name;
        *existing = std::move(value);
    } else {
        key.values.push_back(std::move(value));
    }
}

std::u16string parentFolder(std::u16string_view file)
{
    // \Windows\registry.dat gives \Windows; a name without a separator, or with only the leading
    // one, gives the root \.
    const size_t split = file.find_last_of(u"\\/");
    return std::u16string(split == std::u16string_view::npos || split == 0 ? u"\\" : file.substr(0, split));
}

// Runs change on the current content and writes the result back, all under
// the lock. change returns Ok to write, anything else to leave the file.
template <typename ChangeT>
Rc modifyStore(const std::u16string& storeFile, ChangeT change)
{
    Rc rc = createDirectoryTree(parentFolder(storeFile));
    if (rc != Rc::Ok) {
        return rc;
    }
    std::string host;
    rc = mapPath(storeFile, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    // The lock is held from before the load until the function returns. Loading earlier would let
    // another writer change the file in between, and this write would undo that change.
    StoreLockC lock(host);
    if (!lock.locked()) {
        return rcFromErrno(errno);
    }
    tidyStoreOnce(host);
    StoreT store;
    std::string before;
    const LoadT load = loadStore(host, store, before);
    if (load == LoadT::Failed) {
        // Writing now would replace content that could not be read.
        debugOutput(s_registrySource, "REGISTRY", "cannot read %s", host.c_str());
        return Rc::IoError;
    }
    // change works on a store in memory, so it may leave it half changed when it returns an error.
    // A missing or corrupt file reaches it as an empty store.
    rc = change(store);
    if (rc != Rc::Ok) {
        return rc;
    }
    // Every durable replace costs syncs of the file and its folder: a
    // change that leaves the content as it is (a key that exists, a value
    // set again) writes nothing.
    const std::string text = formatStore(store);
    if (load == LoadT::Loaded && text == before) {
        return Rc::Ok;
    }
    // The damaged file is set aside only now, when the change has succeeded; the new file then
    // starts from an empty store with just this change in it.
    if (load == LoadT::Corrupt) {
        const std::string bad = host + ".bad";
        debugOutput(s_registrySource, "REGISTRY", "corrupt registry file kept as %s", bad.c_str());
        ::rename(host.c_str(), bad.c_str());
    }
    return writeStore(host, text);
}

// The content last parsed by a read, with its text. A read still reads the
// whole file every time (any writer, in any process or library copy, may
// have replaced it); only when the text is the one parsed last is the
// parse skipped. The text decides, not the file's times or inode, so no
// change can be missed.
struct ParsedStoreT
{
    std::mutex mutex;
    std::string host;
    std::string text;
    // There is a single slot, so reading another store file replaces it. The store is shared and
    // const: a reader keeps its content even when the slot gets a newer one.
    std::shared_ptr<const StoreT> store;
};

ParsedStoreT& parsedStore()
{
    // Never destroyed: a thread may still read settings while the process ends.
    static ParsedStoreT* s_parsed = new ParsedStoreT;
    return *s_parsed;
}

// The store as the file holds it now; a missing, unreadable or damaged file
// reads as empty.
Rc readStore(const std::u16string& storeFile, std::shared_ptr<const StoreT>& store)
{
    std::string host;
    const Rc rc = mapPath(storeFile, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    // Only the first read in a process tidies, and only when the store's
    // folder is there (a read never creates anything else).
    if (!isTidied(host)) {
        struct stat st {};
        if (::stat(host.c_str(), &st) == 0) {
            StoreLockC lock(host);
            if (lock.locked()) {
                tidyStoreOnce(host);
            }
        }
    }
    // No lock is needed to read, since writers replace the file by rename and a file already open
    // keeps its old content.
    std::string text;
    if (readHostFile(host, text) == LoadT::Loaded) {
        ParsedStoreT& parsed = parsedStore();
        {
            std::lock_guard<std::mutex> guard(parsed.mutex);
            if (parsed.store != nullptr && parsed.host == host && parsed.text == text) {
                store = parsed.store;
                return Rc::Ok;
            }
        }
        // Parsed outside the mutex so that other readers need not wait for it. Two threads may
        // parse at once; each returns its own result, and the later one stays in the slot.
        auto fresh = std::make_shared<StoreT>();
        if (parseStore(text, *fresh)) {
            std::lock_guard<std::mutex> guard(parsed.mutex);
            parsed.host = host;
            parsed.text = std::move(text);
            parsed.store = fresh;
            store = std::move(fresh);
            return Rc::Ok;
        }
        debugOutput(s_registrySource, "REGISTRY", "corrupt registry file %s read as empty", host.c_str());
    }
    // The slot keeps its last good content here. The caller gets Ok and an empty store, so a
    // lookup in it finds nothing.
    store = std::make_shared<const StoreT>();
    return Rc::Ok;
}

} // namespace

RegistryC::RegistryC() : m_storeFile(s_defaultStore)
{
}

RegistryC::RegistryC(std::u16string_view storeFile) : m_storeFile(storeFile)
{
}

// Leaves the object closed on every failure, as the old key is closed first. The root needs no
// entry in the file and opens without reading it. For other keys the stored spelling is taken
// over: software\abc opens as Software\Abc if it was created so.
Rc RegistryC::openKey(RegRootT root, std::u16string_view path)
{
    closeKey();
    std::u16string key;
    Rc rc = normaliseKey(path, key);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (!key.empty()) {
        std::shared_ptr<const StoreT> store;
        rc = readStore(m_storeFile, store);
        if (rc != Rc::Ok) {
            return rc;
        }
        const KeyT* found = findKey(*store, root, key);
        if (found == nullptr) {
            return Rc::NotFound;
        }
        key = found->path;
    }
    m_root = root;
    m_key = std::move(key);
    m_open = true;
    return Rc::Ok;
}

// Opens the key, and creates it with its missing parents when it is not there. created tells which
// of the two happened and is false on failure.
Rc RegistryC::createKey(RegRootT root, std::u16string_view path, bool* created)
{
    closeKey();
    if (created != nullptr) {
        *created = false;
    }
    std::u16string key;
    Rc rc = normaliseKey(path, key);
    if (rc != Rc::Ok) {
        return rc;
    }
    std::u16string stored = key;
    bool made = false;
    rc = modifyStore(m_storeFile, [&](StoreT& store) {
        if (const KeyT* found = findKey(store, root, key)) {
            stored = found->path;
            return Rc::Ok;
        }
        addKey(store, root, key);
        made = true;
        return Rc::Ok;
    });
    if (rc != Rc::Ok) {
        return rc;
    }
    if (created != nullptr) {
        *created = made;
    }
    m_root = root;
    m_key = std::move(stored);
    m_open = true;
    return Rc::Ok;
}

void RegistryC::closeKey()
{
    m_open = false;
    m_key.clear();
}

// An open key is not a snapshot: the file is read again, so a value changed by another process is
// seen, and a key deleted meanwhile gives NotFound.
Rc RegistryC::queryValue(std::u16string_view name, RegValueT& value) const
{
    value = RegValueT();
    if (!m_open) {
        return Rc::NotOpen;
    }
    return valueInStore(m_root, m_key, name, value);
}

// Needs no open key and leaves the open one as it is.
Rc RegistryC::readValue(RegRootT root, std::u16string_view path, std::u16string_view name, RegValueT& value) const
{
    value = RegValueT();
    std::u16string keyPath;
    const Rc rc = normaliseKey(path, keyPath);
    if (rc != Rc::Ok) {
        return rc;
    }
    return valueInStore(root, keyPath, name, value);
}

Rc RegistryC::valueInStore(RegRootT root, const std::u16string& keyPath, std::u16string_view name,
                           RegValueT& value) const
{
    std::shared_ptr<const StoreT> store;
    const Rc rc = readStore(m_storeFile, store);
    if (rc != Rc::Ok) {
        return rc;
    }
    const KeyT* key = findKey(*store, root, keyPath);
    if (key == nullptr) {
        return Rc::NotFound;
    }
    const RegValueT* found = findValue(*key, name);
    if (found == nullptr) {
        return Rc::NotFound;
    }
    value = *found;
    return Rc::Ok;
}

// On failure value keeps what it had, so a caller can put a default in it first; queryValue, by
// contrast, clears its result. There is no conversion: another type gives TypeMismatch.
Rc RegistryC::queryDword(std::u16string_view name, uint32_t& value) const
{
    RegValueT v;
    const Rc rc = queryValue(name, v);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (v.type != RegTypeT::Dword) {
        return Rc::TypeMismatch;
    }
    value = v.dword;
    return Rc::Ok;
}

Rc RegistryC::queryString(std::u16string_view name, std::u16string& value) const
{
    RegValueT v;
    const Rc rc = queryValue(name, v);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (v.type != RegTypeT::String) {
        return Rc::TypeMismatch;
    }
    value = std::move(v.text);
    return Rc::Ok;
}

Rc RegistryC::queryBinary(std::u16string_view name, std::vector<uint8_t>& value) const
{
    RegValueT v;
    const Rc rc = queryValue(name, v);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (v.type != RegTypeT::Binary) {
        return Rc::TypeMismatch;
    }
    value = std::move(v.binary);
    return Rc::Ok;
}

Rc RegistryC::setValue(RegValueT value)
{
    if (!m_open) {
        return Rc::NotOpen;
    }
    return modifyStore(m_storeFile, [&](StoreT& store) {
        KeyT* key = findKey(store, m_root, m_key);
        if (key == nullptr) {
            if (!m_key.empty()) {
                return Rc::NotFound; // deleted since it was opened
            }
            // Only the root may lack an entry here, since openKey accepts it without one; its
            // entry is added with the first value.
            store.keys.push_back(KeyT{m_root, std::u16string(), {}});
            key = &store.keys.back();
        }
        // modifyStore calls change at most once, so value can be moved out of the capture.
        putValue(*key, std::move(value));
        return Rc::Ok;
    });
}

namespace {
// The normalised paths of the keys, in their order.
Rc normaliseKeys(const std::vector<RegKeyValuesT>& keys, std::vector<std::u16string>& paths)
{
    // The callers run this before the lock is taken, so one invalid path refuses the whole set
    // before the file is touched. paths[i] belongs to keys[i].
    for (const RegKeyValuesT& k : keys) {
        std::u16string path;
        const Rc rc = normaliseKey(k.path, path);
        if (rc != Rc::Ok) {
            return rc;
        }
        paths.push_back(std::move(path));
    }
    return Rc::Ok;
}

// Creates the keys (and any missing parent) and sets their values.
void putKeyValues(StoreT& store, const std::vector<RegKeyValuesT>& keys, const std::vector<std::u16string>& paths)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyT* key = findKey(store, keys[i].root, paths[i]);
        if (key == nullptr) {
            key = &addKey(store, keys[i].root, paths[i]);
        }
        for (const RegValueT& value : keys[i].values) {
            putValue(*key, value);
        }
    }
}
} // namespace

// All keys go into one load and one rename, so other readers see either none or all of the values.
// An entry without values still creates its key.
Rc RegistryC::setValues(const std::vector<RegKeyValuesT>& keys)
{
    std::vector<std::u16string> paths;
    const Rc rc = normaliseKeys(keys, paths);
    if (rc != Rc::Ok) {
        return rc;
    }
    return modifyStore(m_storeFile, [&](StoreT& store) {
        putKeyValues(store, keys, paths);
        return Rc::Ok;
    });
}

namespace
{

// Removes the named values of the keys in `drop` for which `goes` holds (the
// held value, the value named in `drop`), then writes `keep`, in one write.
template <typename GoesT>
Rc dropValues(const std::u16string& storeFile, const std::vector<RegKeyValuesT>& drop,
              const std::vector<RegKeyValuesT>& keep, GoesT goes)
{
    std::vector<std::u16string> gone;
    std::vector<std::u16string> kept;
    Rc rc = normaliseKeys(drop, gone);
    if (rc == Rc::Ok) {
        rc = normaliseKeys(keep, kept);
    }
    if (rc != Rc::Ok) {
        return rc;
    }
    // Dropping comes before writing, so a value named in both lists ends up with what keep holds.
    // Keys left without values stay in the store.
    return modifyStore(storeFile, [&](StoreT& store) {
        for (size_t i = 0; i < drop.size(); ++i) {
            KeyT* key = findKey(store, drop[i].root, gone[i]);
            if (key == nullptr) {
                continue;
            }
            for (const RegValueT& value : drop[i].values) {
                RegValueT* held = findValue(*key, value.name);
                if (held == nullptr || !goes(*held, value)) {
                    continue;
                }
                // A copy is needed: held points into the vector, and remove_if moves other values
                // over its place while the comparison still runs.
                const std::u16string name = held->name;
                key->values.erase(std::remove_if(key->values.begin(), key->values.end(),
                                                 [&name](const RegValueT& v) { return equalsNoCase(v.name, name); }),
                                  key->values.end());
            }
        }
        putKeyValues(store, keep, kept);
        return Rc::Ok;
    });
}

} // namespace

// Removes a value only while it still has the type and content given in withdraw. A dword written
// as 5 and since changed to 7 stays when 5 is withdrawn.
Rc RegistryC::withdrawValues(const std::vector<RegKeyValuesT>& withdraw, const std::vector<RegKeyValuesT>& keep)
{
    return dropValues(m_storeFile, withdraw, keep, [](const RegValueT& held, const RegValueT& value) {
        return held.type == value.type && held.text == value.text && held.dword == value.dword &&
               held.binary == value.binary;
    });
}

// Removes by name, whatever the type or content; the contents given in remove do not matter.
Rc RegistryC::removeValues(const std::vector<RegKeyValuesT>& remove, const std::vector<RegKeyValuesT>& keep)
{
    return dropValues(m_storeFile, remove, keep, [](const RegValueT&, const RegValueT&) { return true; });
}

Rc RegistryC::setDword(std::u16string_view name, uint32_t value)
{
    RegValueT v;
    v.name = name;
    v.type = RegTypeT::Dword;
    v.dword = value;
    return setValue(std::move(v));
}

Rc RegistryC::setString(std::u16string_view name, std::u16string_view value)
{
    RegValueT v;
    v.name = name;
    v.type = RegTypeT::String;
    v.text = value;
    return setValue(std::move(v));
}

Rc RegistryC::setBinary(std::u16string_view name, const void* data, size_t size)
{
    // Null with size 0 is allowed and stores an empty value.
    if (data == nullptr && size > 0) {
        return Rc::InvalidArgument;
    }
    RegValueT v;
    v.name = name;
    v.type = RegTypeT::Binary;
    const auto* bytes = static_cast<const uint8_t*>(data);
    v.binary.assign(bytes, bytes + size);
    return setValue(std::move(v));
}

Rc RegistryC::deleteValue(std::u16string_view name)
{
    if (!m_open) {
        return Rc::NotOpen;
    }
    return modifyStore(m_storeFile, [&](StoreT& store) {
        KeyT* key = findKey(store, m_root, m_key);
        if (key == nullptr) {
            return Rc::NotFound;
        }
        // Names within a key are unique without regard to case, so one match is enough. The loop
        // must end at the erase, which invalidates the iterator.
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (equalsNoCase(it->name, name)) {
                key->values.erase(it);
                return Rc::Ok;
            }
        }
        return Rc::NotFound;
    });
}

// Reads the values anew for each index, so a change between two calls can shift them; enumValues
// gives them all from one state of the file.
Rc RegistryC::enumValue(size_t index, RegValueT& value) const
{
    value = RegValueT();
    std::vector<RegValueT> values;
    const Rc rc = enumValues(values);
    if (rc != Rc::Ok) {
        return rc;
    }
    if (index >= values.size()) {
        return Rc::NoMoreItems;
    }
    value = std::move(values[index]);
    return Rc::Ok;
}

Rc RegistryC::enumValues(std::vector<RegValueT>& values) const
{
    values.clear();
    if (!m_open) {
        return Rc::NotOpen;
    }
    std::shared_ptr<const StoreT> store;
    const Rc rc = readStore(m_storeFile, store);
    if (rc != Rc::Ok) {
        return rc;
    }
    const KeyT* key = findKey(*store, m_root, m_key);
    if (key == nullptr) {
        // A root that was never given a value has no entry and counts as empty.
        return m_key.empty() ? Rc::Ok : Rc::NotFound;
    }
    values = key->values;
    return Rc::Ok;
}

Rc RegistryC::deleteKey(RegRootT root, std::u16string_view path)
{
    std::u16string key;
    const Rc rc = normaliseKey(path, key);
    if (rc != Rc::Ok) {
        return rc;
    }
    // An empty path would match the root and not a key below it; it is refused before the file is
    // touched.
    if (key.empty()) {
        return Rc::AccessDenied;
    }
    return modifyStore(m_storeFile, [&](StoreT& store) {
        // The closing backslash keeps siblings out: for A\B the prefix takes A\B\C but not A\BC.
        // Both sides are case-folded, since key names match without regard to case.
        const std::u16string prefix = foldCase(key) + u'\\';
        bool any = false;
        std::vector<KeyT> kept;
        for (auto& k : store.keys) {
            const bool below = k.root == root
                               && (equalsNoCase(k.path, key) || foldCase(k.path).starts_with(prefix));
            if (below) {
                any = true;
            } else {
                kept.push_back(std::move(k));
            }
        }
        // The keys have been moved out of the store by now, which does no harm: NotFound keeps
        // modifyStore from writing it.
        if (!any) {
            return Rc::NotFound;
        }
        store.keys = std::move(kept);
        return Rc::Ok;
    });
}

} // namespace plat
