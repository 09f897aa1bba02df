#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// The trace lines a script may wait on, numbered in the order they came:
// the starter's own (whether or not ORLA_STARTER_TRACE prints them) and
// every library's, which reach the one log that is current through the
// program's line observer (plat::DEBUG_LINE_OBSERVER). Any thread adds;
// the script's loop searches.
class StarterTraceLogC
{
public:
    // The most lines kept; older ones are forgotten first.
    static constexpr std::size_t MAX_LINES = 20000;

    StarterTraceLogC() = default;
    ~StarterTraceLogC();
    StarterTraceLogC(const StarterTraceLogC&) = delete;
    StarterTraceLogC& operator=(const StarterTraceLogC&) = delete;

    // Makes this log (or none) the one the line observer adds to.
    static void setCurrent(StarterTraceLogC* log);
    static void addToCurrent(const char* line);

    void add(const std::string& line);
    // The number of the newest line; 0 before the first.
    std::uint64_t last() const;
    // The first line after `after` that holds `text`: true with its number.
    bool find(const std::string& text, std::uint64_t after, std::uint64_t& found) const;
    // Lines up to `upTo` are no longer looked at.
    void forget(std::uint64_t upTo);

private:
    mutable std::mutex m_lock;
    std::deque<std::string> m_lines;
    // The number of m_lines.front().
    std::uint64_t m_first = 1;
};
