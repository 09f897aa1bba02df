#include "starter/StarterTraceLogC.h"

namespace
{
StarterTraceLogC* s_current = nullptr;
std::mutex s_currentLock;
} // namespace

// Each library's copy of the platform's debug output finds this function by
// name and hands it every line (platform/DebugOutput.h); the starter's
// build exports it.
extern "C" __attribute__((visibility("default"))) void orlaDebugLineObserver(const char* line)
{
    StarterTraceLogC::addToCurrent(line);
}

StarterTraceLogC::~StarterTraceLogC()
{
    std::lock_guard<std::mutex> guard(s_currentLock);
    if (s_current == this)
        s_current = nullptr;
}

void StarterTraceLogC::setCurrent(StarterTraceLogC* log)
{
    std::lock_guard<std::mutex> guard(s_currentLock);
    s_current = log;
}

void StarterTraceLogC::addToCurrent(const char* line)
{
    // Held while adding, so the log cannot go away under a tracing thread.
    std::lock_guard<std::mutex> guard(s_currentLock);
    if (s_current != nullptr && line != nullptr)
        s_current->add(line);
}

void StarterTraceLogC::add(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line);
    if (m_lines.size() > MAX_LINES) {
        m_lines.pop_front();
        ++m_first;
    }
}

std::uint64_t StarterTraceLogC::last() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_first + m_lines.size() - 1;
}

bool StarterTraceLogC::find(const std::string& text, std::uint64_t after, std::uint64_t& found) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::uint64_t from = after + 1 > m_first ? after + 1 : m_first;
    for (std::uint64_t n = from; n < m_first + m_lines.size(); ++n) {
        if (m_lines[static_cast<std::size_t>(n - m_first)].find(text) != std::string::npos) {
            found = n;
            return true;
        }
    }
    return false;
}

void StarterTraceLogC::forget(std::uint64_t upTo)
{
    std::lock_guard<std::mutex> guard(m_lock);
    while (!m_lines.empty() && m_first <= upTo) {
        m_lines.pop_front();
        ++m_first;
    }
}
