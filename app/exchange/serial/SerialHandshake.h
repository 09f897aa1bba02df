#pragma once
#include <cstdint>

// Framing and handshake of the lines the instrument sends on the serial
// interface: which checksum a line carries (the line format), what counts as
// an acknowledgement and how many lines may go unanswered. One state for the
// whole program, used on the application thread only.

// The byte a sender writes where the framing puts a checksum.
inline constexpr char SERIAL_CHECKSUM_PLACEHOLDER = static_cast<char>(0xA7);
inline constexpr char SERIAL_ACK = 0x06;
inline constexpr char SERIAL_NAK = 0x15;
inline constexpr char SERIAL_ETX = 0x03;

enum SerialLineFormatT : std::uint8_t
{
    SERIAL_LINE_PLAIN = 0,
    // One character: 32 plus the byte sum modulo 64.
    SERIAL_LINE_SUM6 = 2,
    // Three decimal digits: the exclusive or of the bytes.
    SERIAL_LINE_XOR = 3,
};

enum SerialHandshakeModeT : std::uint8_t
{
    SERIAL_HANDSHAKE_PLAIN = 0,
    SERIAL_HANDSHAKE_CAD = 1,
    SERIAL_HANDSHAKE_SETOUT = 2,
};

struct SerialHandshakeStateT
{
    // The countdown an acknowledgement restores.
    std::uint16_t reload = 0;
    // Lines still tolerated without an acknowledgement.
    std::uint16_t countdown = 0;
    std::uint8_t lineFormat = SERIAL_LINE_PLAIN;
    std::uint8_t mode = SERIAL_HANDSHAKE_PLAIN;
};

// The one state.
SerialHandshakeStateT& serialHandshakeState();

// Plain mode: no checksum, no countdown.
void resetSerialHandshake();
// The acknowledged CAD mode: 60 lines, the one-character checksum.
void enterCadHandshake();
// The acknowledged mode of the other maker's set-out protocol: 10 lines,
// the three-digit checksum.
void enterSetoutHandshake();
// True when the received line acknowledges; in the acknowledged modes any
// other line lowers the countdown.
bool acceptHandshakeReply(const char* line);
bool isHandshakeAlive();
// Fills the checksum placeholders of the line in place by the line format;
// a line without placeholders stays as it is.
void frameOutputLine(char* line);
// True when the checksum of a received line is right in the line format;
// lines always pass without one.
bool verifyLineChecksum(const char* line);
