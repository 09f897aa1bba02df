#pragma once
#include "platform/StreamDriverC.h"

#include <array>
#include <vector>

namespace plat
{

// The simulated beeper "BUZ1:". A beep request carries eighteen 32-bit
// words (72 bytes) describing the tone pattern; the volume request one word,
// the device level. Both are remembered for tests; nothing is sounded.
class BeeperDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_BEEP = 0x12000;
    static constexpr uint32_t IOCTL_SET_LEVEL = 0x12004;
    static constexpr size_t PATTERN_WORDS = 18;
    using PatternT = std::array<uint32_t, PATTERN_WORDS>;

    static BeeperDriverC& instance();

    std::vector<PatternT> beeps() const;
    void clearBeeps();
    // The level last set; -1 until one is set.
    int level() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override;

private:
    std::vector<PatternT> m_beeps;
    int m_level = -1;
};

} // namespace plat
