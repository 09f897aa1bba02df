#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

#include <cstddef>
#include <cstdint>

// The EDM firmware: sent over the EDM's port by YMODEM with 1,024-byte
// blocks and CRC-16/XMODEM, after the update command. The EDM polling stays
// stopped afterwards (the upload ends with a restart or a failure box).
class EDMLoaderC : public SubLoaderC
{
public:
    // Fixed by the EDM firmware: the update command carries it.
    static constexpr char UPDATE_GUARD[] = "EDMUPD01";
    static constexpr char HEADER_NAME[] = "Hesk_EDM.fw";
    static constexpr uint8_t SOH = 0x01;
    static constexpr uint8_t STX = 0x02;
    static constexpr uint8_t EOT = 0x04;
    static constexpr uint8_t FILL = 0x1A;
    static constexpr uint32_t HEADER_WAIT_MS = 10000;
    static constexpr uint32_t BLOCK_WAIT_MS = 5000;

    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;

    // CRC-16/XMODEM: polynomial 0x1021, not reflected, initial 0, no final XOR.
    static uint16_t crcXmodem(const uint8_t* data, size_t length);
    // The block with number (low 8 bits) and complement, size 128 or 1,024
    // data bytes from data (length of them, the rest 0x1A) and the CRC.
    static std::vector<uint8_t> block(uint32_t number, const uint8_t* data, size_t length, size_t size,
                                      uint8_t fill = FILL);

protected:
    // The port, through the running EDM controller; tests stand in for it.
    virtual void prepare();
    virtual bool write(const uint8_t* bytes, size_t length);
    virtual bool waitAck(uint32_t ms);
    // Waits on the current clock.
    virtual void pause(uint32_t ms);

private:
    short send(const std::vector<uint8_t>& body);
    bool sendWithTries(const std::vector<uint8_t>& bytes, int tries, uint32_t ms);
};
