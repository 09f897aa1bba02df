#pragma once
#include <cstdint>
#include <string>

// The simulated GNSS receiver behind a Bluetooth peripheral: it answers the
// proprietary query and set sentences ("$PQRVQ," and "$PQRVS," with a valid
// checksum) with "$PQRVR," answers and writes a "#BESTPOS" position log once
// a second while it is connected. Sentences follow the NMEA 0183 form: the
// checksum is the exclusive or of the characters between '$' and '*'.
class SimGnssC
{
public:
    // Bytes from the instrument; the answers due, in order ("" none).
    std::string take(const char* bytes, size_t count);
    // The answer to one sentence without its line end ("" for none).
    static std::string answer(const std::string& sentence);
    // "#BESTPOS..." log number n with its line end.
    static std::string bestPosLog(uint32_t n);
    // "$" + body + "*HH\r\n".
    static std::string sentence(const std::string& body);
    uint32_t answered() const { return m_answered; }

private:
    std::string m_pending;
    uint32_t m_answered = 0;
};
