/*
 * Answers driver escapes with two stored identification texts and keeps the last panel flag. One
 * plain mutex guards all state, and each public method takes it for itself. While refusal is on,
 * both known escapes fail, but an unknown code still returns 0.
 */
#include "platform/DisplayDriverC.h"

#include <cstring>

namespace plat
{
namespace
{
const char* const DEFAULT_FIRST = "PANEL=\"ORLA-TFT 320x240\"";
const char* const DEFAULT_SECOND = "DRV=\"1.0.0\"";
} // namespace

DisplayDriverC& DisplayDriverC::instance()
{
    static DisplayDriverC* s_driver = [] {
        DisplayDriverC* d = new DisplayDriverC;
        // The default answers are in place before any caller can get the instance.
        d->reset();
        return d;
    }();
    return *s_driver;
}

int DisplayDriverC::extEscape(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (code == ESCAPE_PANEL_FLAG)
    {
        // The panel flag: a 32-bit input, kept; no answer.
        if (m_refusing || in == nullptr || inSize < sizeof(uint32_t))
            return -1;
        uint32_t flag = 0;
        std::memcpy(&flag, in, sizeof flag);
        m_panelFlag = flag;
        return 1;
    }
    if (code != ESCAPE_IDENTIFICATION)
        return 0;
    if (m_refusing || in == nullptr || inSize < 1 || out == nullptr)
        return -1;
    uint8_t which = *static_cast<const uint8_t*>(in);
    if (which != 1 && which != 2)
        return -1;
    const std::string& answer = m_answers[which - 1];
    // The rest of the buffer is zeroed. The default second answer has 11 characters, so a 32-byte
    // buffer ends in 21 zeros; a smaller buffer gets a cut text with no closing null.
    size_t n = std::min(answer.size(), outSize);
    std::memset(out, 0, outSize);
    std::memcpy(out, answer.data(), n);
    return 1;
}

void DisplayDriverC::setIdentification(const std::string& first, const std::string& second)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[0] = first.substr(0, ANSWER_MAX);
    m_answers[1] = second.substr(0, ANSWER_MAX);
}

uint32_t DisplayDriverC::panelFlag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_panelFlag;
}

void DisplayDriverC::setRefusing(bool refusing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusing = refusing;
}

void DisplayDriverC::reset()
{
    // Both setters lock the mutex themselves, so they must run before the lock below; calling them
    // under it would deadlock.
    setIdentification(DEFAULT_FIRST, DEFAULT_SECOND);
    setRefusing(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_panelFlag = 0;
}

} // namespace plat
