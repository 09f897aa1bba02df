#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The simulated temperature sensors "TMP1:". The query answers four 32-bit
// words: valid 1, value 1, valid 2, value 2 (degrees Celsius).
class TemperatureDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_QUERY = 0x372000;

    static TemperatureDriverC& instance();

    // Initially both sensors valid at 20 and 21 degrees.
    void setReading(bool valid1, int value1, bool valid2, int value2);
    int queryCount() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override;

private:
    int32_t m_words[4] = {1, 20, 1, 21};
    int m_queries = 0;
};

} // namespace plat
