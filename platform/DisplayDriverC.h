#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace plat
{

// The simulated display driver's escape. The identification escape answers,
// for input byte 1 and 2, a text of up to 32 bytes holding the panel's and
// the driver's identification between double quotes. The panel-flag escape
// takes a 32-bit flag, which the driver keeps (what the panel makes of it is
// the panel's business; the desktop screen shows no difference).
class DisplayDriverC
{
public:
    static constexpr uint32_t ESCAPE_IDENTIFICATION = 0x1C2024; // 1843236
    static constexpr uint32_t ESCAPE_PANEL_FLAG = 0x1C2020;     // 1843232
    static constexpr size_t ANSWER_MAX = 32;

    static DisplayDriverC& instance();

    // Like the platform's driver escape: > 0 on success, 0 for an escape the
    // driver does not know, < 0 on failure.
    int extEscape(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize);

    // The last flag the panel-flag escape took (0 at start).
    uint32_t panelFlag() const;

    // Test controls: the two answers (cut to 32 bytes), and refusal.
    void setIdentification(const std::string& first, const std::string& second);
    void setRefusing(bool refusing);
    void reset();

private:
    mutable std::mutex m_mutex;
    std::string m_answers[2];
    bool m_refusing = false;
    uint32_t m_panelFlag = 0;
};

} // namespace plat
