#pragma once
#include <cstdint>

// Watches the job storage while a lookup decides what an action deletes,
// overwrites or skips: a read that failed for a cause of the file or the
// medium (another program holds it, I/O, memory, damaged) answers "none"
// as a missing record does, and only this tells them apart. An action
// whose lookup failed changes nothing and says so.
class FSReadWatchC
{
public:
    FSReadWatchC();
    FSReadWatchC(const FSReadWatchC&) = delete;
    FSReadWatchC& operator=(const FSReadWatchC&) = delete;

    // A statement of the storage failed so since the watch began, or the
    // storage is not open: what was looked for may be there.
    bool failed() const;

private:
    static std::uint64_t failures();

    std::uint64_t m_start;
};
