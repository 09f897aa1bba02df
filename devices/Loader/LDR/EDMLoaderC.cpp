/*
 * Sends an EDM firmware image over the EDM port in the manner of a YMODEM transfer: a block with
 * name and size, data blocks counted from 1, EOT and a closing zero block, each waiting for its
 * acknowledgement. startLoader reads the body, and send runs the transfer through block, write and
 * waitAck. The port is looked up anew on every use, so a missing one shows as a failed try.
 */
#include "devices/Loader/LDR/EDMLoaderC.h"

#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/sensors/EDMCtrlC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <string>

#define EDM_TRACE(...) plat::debugOutput("devices/Loader/LDR/EDMLoaderC.cpp", "LDR", __VA_ARGS__)

// Polynomial 0x1021, start value 0, high bit first, no final XOR; the single byte 0x01 gives
// 0x1021.
uint16_t EDMLoaderC::crcXmodem(const uint8_t* data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= uint16_t(data[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) != 0 ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

std::vector<uint8_t> EDMLoaderC::block(uint32_t number, const uint8_t* data, size_t length, size_t size, uint8_t fill)
{
    std::vector<uint8_t> out;
    out.reserve(size + 5);
    out.push_back(size == 1024 ? STX : SOH);
    // The number wraps after 255: block 256 is sent as 0 with the complement 255.
    out.push_back(uint8_t(number));
    out.push_back(uint8_t(~number));
    const size_t start = out.size();
    out.insert(out.end(), data, data + length);
    out.resize(start + size, fill);
    // The CRC covers the data with its padding but not the three leading bytes, and goes out high
    // byte first.
    const uint16_t crc = crcXmodem(out.data() + start, size);
    out.push_back(uint8_t(crc >> 8));
    out.push_back(uint8_t(crc));
    return out;
}

void EDMLoaderC::pause(uint32_t ms)
{
    plat::sleepMs(ms);
}

void EDMLoaderC::prepare()
{
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
        tmc->measDist(TMC_MEASURE_PRG(0), false);
    pause(1000);
    if (EDMCtrlC* edm = EDMCtrlC::existingInstance())
        edm->stop();
    pause(2000);
    KeyMonitorC::getInstance()->prepareEdmUpdate();
    pause(5000);
}

bool EDMLoaderC::write(const uint8_t* bytes, size_t length)
{
    EDMCtrlC* edm = EDMCtrlC::existingInstance();
    unsigned long count = 0;
    // A partly written block counts as a failure.
    return edm != nullptr && edm->writeRaw(bytes, length, count) && count == length;
}

bool EDMLoaderC::waitAck(uint32_t ms)
{
    EDMCtrlC* edm = EDMCtrlC::existingInstance();
    if (edm == nullptr)
    {
        // Without a port nothing answers; the wait still takes its time.
        pause(ms);
        return false;
    }
    return edm->waitForAck(ms);
}

bool EDMLoaderC::sendWithTries(const std::vector<uint8_t>& bytes, int tries, uint32_t ms)
{
    // tries counts all sends, not just repeats; a failed write uses up a try without waiting for
    // an answer.
    for (int i = 0; i < tries; ++i)
        if (write(bytes.data(), bytes.size()) && waitAck(ms))
            return true;
    return false;
}

short EDMLoaderC::send(const std::vector<uint8_t>& body)
{
    prepare();
    const std::string command = std::string("EDM,") + UPDATE_GUARD + ",SET,UPDT:0\r\n";
    write(reinterpret_cast<const uint8_t*>(command.data()), command.size());
    pause(1000);

    uint8_t head[128] = {};
    std::memcpy(head, HEADER_NAME, sizeof HEADER_NAME - 1);
    const std::string digits = std::to_string(body.size());
    // The name is copied without its terminator; the zeroed buffer supplies it, and the size
    // digits start right after it.
    std::memcpy(head + sizeof HEADER_NAME, digits.data(), digits.size());
    if (!sendWithTries(block(0, head, sizeof head, 128, 0), 2, HEADER_WAIT_MS))
        return LDR::RC_FATAL;
    EDM_TRACE("send firtst package ok\r\n");

    uint32_t number = 1;
    for (size_t at = 0; at < body.size(); ++number)
    {
        const size_t left = body.size() - at;
        // A body of 1500 bytes goes as one block of 1024 and four of 128, the last holding 92
        // bytes and fill.
        const size_t size = left >= 1024 ? 1024 : 128;
        const size_t n = std::min(left, size);
        if (!sendWithTries(block(number, body.data() + at, n, size), 2, BLOCK_WAIT_MS))
        {
            EDM_TRACE("receive data ack error\r\n");
            return LDR::RC_FATAL;
        }
        at += n;
    }
    if (!sendWithTries({EOT}, 3, BLOCK_WAIT_MS))
        return LDR::RC_FATAL;
    EDM_TRACE("receive EOT ack ok\r\n");
    const uint8_t zero[128] = {};
    // The acknowledged EOT already decides the result, so a missing answer to this closing block
    // only leaves out the trace.
    if (sendWithTries(block(0, zero, sizeof zero, 128, 0), 2, BLOCK_WAIT_MS))
        EDM_TRACE("receive last ack ok\r\n");
    return LDR::RC_OK;
}

short EDMLoaderC::startLoader(const uint8_t*& cursor, const uint8_t* end)
{
    short rc = SubLoaderC::startLoader(cursor, end);
    if (rc != LDR::RC_OK)
        return rc;
    std::vector<uint8_t> body;
    rc = readBody(body);
    if (rc == LDR::RC_FATAL)
        EDM_TRACE("EDMLoaderC::startLoader(): lenRead != m_CommonPhyHdr.ulBodyLength\r\n");
    if (rc != LDR::RC_OK)
        return rc;
    rc = send(body);
    EDM_TRACE(rc == LDR::RC_OK ? "Upload EDM successfully\r\n" : "Upload EDM failed\r\n");
    return rc;
}
