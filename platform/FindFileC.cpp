/*
 * Runs a wildcard search over one folder as a snapshot: findFirst splits the pattern into folder
 * and leaf, reads the whole folder, keeps and sorts the matching entries, and hands out the first.
 * findNext then only steps through that stored list, so changes in the folder after findFirst do
 * not show. The list is stored once the search has succeeded; after a failed findFirst the object
 * is closed and findNext answers NotOpen.
 */
#include "platform/FindFileC.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace plat
{

namespace
{

// On a mismatch the last '*' takes one more character and matching resumes just behind it. Pattern
// "a*bc" on "abbc": 'b' fits the first b, 'c' fails on the second, so the star swallows the first
// b and "bc" then fits the rest. An earlier '*' never needs another try, so one saved position is
// enough.
bool matchFrom(std::u16string_view pattern, std::u16string_view name)
{
    // Iterative match with one backtrack point for the last '*'.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::u16string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || foldChar(pattern[p]) == foldChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match the empty run, anything else left is a mismatch.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

bool canonical(const std::string& path, std::string& out)
{
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) {
        return false;
    }
    out = buffer;
    return true;
}

// Whether a link's target lies inside the root (a dangling one does not).
bool targetInside(const std::string& link, const std::string& root)
{
    // Both paths are compared as text, so the link is resolved first. The separator check keeps a
    // sibling out: with root "/a/b", the target "/a/bc" shares the prefix but has 'c' where '/'
    // must stand.
    std::string real;
    return !root.empty() && canonical(link, real)
           && (real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0
                                && real[root.size()] == '/'));
}

} // namespace

bool FindFileC::matches(std::u16string_view pattern, std::u16string_view name)
{
    if (matchFrom(pattern, name)) {
        return true;
    }
    // "name.*" also finds "name": the missing extension counts as empty.
    const bool endsDotStar = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*";
    // "job.*" fails on "job" above because of the dot, then "job" is tried alone and fits.
    if (endsDotStar && name.find(u'.') == std::u16string_view::npos) {
        return matchFrom(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

Rc FindFileC::findFirst(std::u16string_view pattern, FindDataT& data)
{
    // Drops the former search before any check, so no failure below can leave old entries to
    // findNext.
    close();
    data = FindDataT();

    const size_t split = pattern.find_last_of(u"\\/");
    if (split == std::u16string_view::npos) {
        // Not an instrument path: let the mapping refuse it with its reason.
        std::string ignored;
        const Rc rc = mapPath(pattern, ignored);
        return rc == Rc::Ok ? Rc::InvalidName : rc;
    }
    // The folder keeps its trailing separator, so a search directly under the root still maps "\"
    // and not an empty path.
    const std::u16string_view folder = pattern.substr(0, split + 1);
    const std::u16string_view leaf = pattern.substr(split + 1);
    if (folder.find_first_of(u"*?") != std::u16string_view::npos) {
        return Rc::InvalidName;
    }
    if (leaf.empty()) {
        return Rc::NotFound;
    }
    // Only the folder goes through mapPath, so the leaf's characters are checked here; '*' and '?'
    // pass as wildcards.
    for (char16_t c : leaf) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|') {
            return Rc::InvalidName;
        }
    }

    std::string host;
    Rc rc = mapPath(folder, host);
    if (rc != Rc::Ok) {
        return rc;
    }
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) {
        return errno == ENOTDIR ? Rc::NotFound : rcFromErrno(errno);
    }
    const std::string root = resolvedInstrumentRoot();
    std::vector<FindDataT> entries;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // A host name holding the instrument's separator would be split
        // again on its way back (folder + "\\" + name) and reach another
        // entry, through whatever folder its first part names: not listed.
        if (name == "." || name == ".." || name.find('\\') != std::string::npos) {
            continue;
        }
        std::u16string wide = utf8ToUtf16(name);
        if (!matches(leaf, wide)) {
            continue;
        }
        const std::string full = host + "/" + name;
        struct stat st {};
        // lstat describes a link itself; whether its target may be shown is decided below.
        if (::lstat(full.c_str(), &st) != 0) {
            continue; // vanished meanwhile
        }
        uint32_t link = 0;
        if (S_ISLNK(st.st_mode)) {
            // Nothing of an outside target shows, not even its size or time.
            link = FA_REPARSE_POINT;
            struct stat target {};
            if (targetInside(full, root) && ::stat(full.c_str(), &target) == 0) {
                st = target;
            }
        }
        FindDataT item;
        item.name = std::move(wide);
        // For a link leading inside, st is the target's by now, so the link bit has to be added
        // separately.
        item.attributes = hostAttributes(name, st.st_mode) | link;
        item.size = S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        item.lastWriteTime = static_cast<int64_t>(st.st_mtim.tv_sec);
        entries.push_back(std::move(item));
    }
    ::closedir(d);

    if (entries.empty()) {
        return Rc::NotFound;
    }
    // The host can hold "Job" and "job" side by side; the exact comparison breaks that tie and
    // keeps the order fixed.
    std::sort(entries.begin(), entries.end(), [](const FindDataT& a, const FindDataT& b) {
        const int c = compareNoCase(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    m_entries = std::move(entries);
    m_open = true;
    // Entry 0 is handed out here, so findNext goes on with entry 1.
    m_next = 1;
    data = m_entries[0];
    return Rc::Ok;
}

Rc FindFileC::findNext(FindDataT& data)
{
    if (!m_open) {
        return Rc::NotOpen;
    }
    if (m_next >= m_entries.size()) {
        return Rc::NoMoreItems;
    }
    data = m_entries[m_next++];
    return Rc::Ok;
}

void FindFileC::close()
{
    m_entries.clear();
    m_next = 0;
    m_open = false;
}

} // namespace plat
