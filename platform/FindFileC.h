#pragma once
#include "platform/InstrumentRoot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat
{

struct FindDataT
{
    std::u16string name;       // the entry's name, without its folder
    uint32_t attributes = 0;   // FileAttrT bits (see FileSystem.h)
    uint64_t size = 0;         // 0 for folders
    int64_t lastWriteTime = 0; // seconds since 1970-01-01 UTC
};

// Wildcard search in one folder: "\Internal Memory\job-*-??.db".
//
// The folder part is an instrument path (mapped, with its refusals) and holds
// no wildcards; the last component is the pattern. '*' matches any run of
// characters, '?' exactly one, case-insensitively. As on Windows, a pattern
// ending in ".*" also matches names without a dot ("*.*" matches everything).
// "." and ".." are never returned, nor a host name holding a backslash (it
// cannot be reached again by its instrument path). Entries come sorted by name (ignoring
// case) so the order is the same on every run.
class FindFileC
{
public:
    FindFileC() = default;
    FindFileC(const FindFileC&) = delete;
    FindFileC& operator=(const FindFileC&) = delete;

    // NotFound when the folder is missing or nothing matches.
    Rc findFirst(std::u16string_view pattern, FindDataT& data);
    // NoMoreItems after the last entry.
    Rc findNext(FindDataT& data);
    void close();

    static bool matches(std::u16string_view pattern, std::u16string_view name);

private:
    std::vector<FindDataT> m_entries;
    size_t m_next = 0;
    bool m_open = false;
};

} // namespace plat
