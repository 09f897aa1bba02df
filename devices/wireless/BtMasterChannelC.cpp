/*
 * Runs the serial side of the Bluetooth master module. A reader thread waits on the port, appends
 * what arrives to m_received and lets takeReceived decide how many of those bytes are used up; the
 * rest stays at the front for the next read. In command mode received text goes to the command
 * ring, otherwise complete lines are split between that ring and the remote command dispatcher.
 * init has to come before start, since it creates the port that start opens. Received text passes
 * through maskPin before it is traced.
 */
#include "devices/wireless/BtMasterChannelC.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "devices/channels/SerialPortC.h"
#include "devices/wireless/ByteRingT.h"
#include "platform/DebugOutput.h"
#include "platform/LocalTime.h"

namespace
{
const char* const BTMCH_SOURCE = "devices/wireless/BtMasterChannelC.cpp";
const char* const BTMCH_CATEGORY = "BTMaster";

// The end of the first line end in [text, text + count), or null.
const char* btmchLineEnd(const char* text, size_t count)
{
    // The bound leaves room for the pair, so a '\r' as the last byte is no line end until its '\n'
    // has arrived.
    for (size_t i = 0; i + 1 < count; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n')
            return text + i + 2;
    return nullptr;
}
} // namespace

BtMasterChannelC* BtMasterChannelC::getInstance()
{
    // call_once makes one channel even when several threads ask first at the same time. It is not
    // deleted here, so it lasts as long as the process.
    static std::once_flag s_once;
    static BtMasterChannelC* s_channel = nullptr;
    std::call_once(s_once, [] { s_channel = new BtMasterChannelC(); });
    return s_channel;
}

BtMasterChannelC::BtMasterChannelC()
    : ComChannelC(nullptr, "BtMasterChannel buffer overloaded\r\n", false), m_receiveEvent(false, false)
{
    m_control.open(u"BTM1:");
}

BtMasterChannelC::~BtMasterChannelC()
{
    // The reader works on the port and on m_received, so it is stopped before the device and the
    // members go.
    stop();
    m_control.close();
}

bool BtMasterChannelC::init()
{
    if (m_initialised)
        return true;
    // Later calls return early, so a second port never replaces one the reader may be using.
    m_initialised = true;
    SerialSettingsT settings;
    settings.parity = 0;
    settings.dataBits = 8;
    settings.baud = BAUD;
    plat::SerialTimeoutsT timeouts;
    timeouts.readTotalConstant = READ_CONSTANT_MS;
    // A read also ends at a line end, as on the cable port: a line does not
    // wait out the 5 ms read constant.
    setPort(new SerialPortC(u"COM8:", settings, timeouts, '\n'));
    msgHandler().setReplyChannels(this);
    return true;
}

bool BtMasterChannelC::start()
{
    // Before init this gives false; on a running channel it gives true without opening the port
    // again.
    if (!m_initialised || m_started.load())
        return m_started.load();
    if (port() == nullptr || !port()->open())
        return false;
    m_started.store(true);
    // stop leaves this flag set. It must be down before the reader starts, or the new thread would
    // leave its loop on the first check.
    m_stopFlag.store(false);
    startReader();
    return true;
}

bool BtMasterChannelC::stop()
{
    if (m_initialised && m_started.load())
    {
        // The flag goes up before the reader is woken, and the base class is stopped only after
        // the wait for the reader.
        m_stopFlag.store(true);
        m_started.store(false);
        stopReader();
        ComChannelC::stop();
    }
    return true;
}

bool BtMasterChannelC::setLineSpeed(uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    // The cast gives null both without a port and for a port of another kind; either way the
    // answer is false.
    SerialPortC* serial = dynamic_cast<SerialPortC*>(port());
    return serial != nullptr && serial->isOpen() && serial->setLineSettings(baud, dataBits, parity);
}

bool BtMasterChannelC::startReader()
{
    if (!m_reader.isRunning())
    {
        // Takes back the interrupt of an earlier stopReader before the new thread waits on the
        // port.
        if (port() != nullptr)
            port()->clearInterrupt();
        m_reader.start([this](plat::ThreadC& t) { readerThreadProc(t); });
    }
    return m_reader.isRunning() && m_receiveEvent.isValid();
}

void BtMasterChannelC::stopReader()
{
    if (!m_reader.isRunning())
        return;
    // The request comes before the interrupt, so a reader woken from waitForInput finds it at once
    // and does not wait again.
    m_reader.requestStop();
    if (port() != nullptr)
        port()->interrupt();
    if (!m_reader.join(STOP_WAIT_MS))
        plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "BT Master reader did not end within %u ms\n", STOP_WAIT_MS);
}

void BtMasterChannelC::timePrefix(char* out, size_t size)
{
    const plat::SystemTimeT t = plat::getLocalTime();
    std::snprintf(out, size, "%2d:%2d:%2d:%3d-", t.hour, t.minute, t.second, t.milliseconds);
}

// Copies the text and, where a line starts with one of the two prefixes, keeps the prefix and
// replaces the rest of the line: "+PIN=1234\r\n" becomes "+PIN=***\r\n". The query "AT+PIN\r\n"
// stays as it is because nothing follows the prefix. Output is cut at size - 1 characters and
// terminated; with size 0 nothing is written.
void BtMasterChannelC::maskPin(const char* text, char* out, size_t size)
{
    if (size == 0)
        return;
    size_t o = 0;
    const char* p = text;
    while (*p != '\0' && o + 1 < size)
    {
        // The test for the first character comes first, so p[-1] is not read in front of the text.
        const bool lineStart = p == text || p[-1] == '\n';
        size_t prefix = 0;
        if (lineStart && std::strncmp(p, "AT+PIN", 6) == 0)
            prefix = 6;
        else if (lineStart && std::strncmp(p, "+PIN=", 5) == 0)
            prefix = 5;
        if (prefix == 0)
        {
            out[o++] = *p++;
            continue;
        }
        for (size_t i = 0; i < prefix && o + 1 < size; ++i)
            out[o++] = *p++;
        if (*p != '\r' && *p != '\n' && *p != '\0')
            for (const char* star = "***"; *star != '\0' && o + 1 < size; ++star)
                out[o++] = *star;
        while (*p != '\r' && *p != '\n' && *p != '\0')
            ++p;
    }
    out[o] = '\0';
}

void BtMasterChannelC::toRing(const char* text, size_t length)
{
    if (ByteRingT* ring = m_ring.load())
        if (ringWrite(ring, text, uint32_t(length)) < length)
            plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "BT Master command ring full\n");
    // Signalled after the write, so a woken waiter finds the bytes in the ring, and also when only
    // part of the text fitted.
    if (m_receiveEvent.isValid())
        m_receiveEvent.set();
}

// Without a line end it returns 0 and the reader offers the same bytes again with more behind
// them. For "OK\r\n+NA" command mode takes all 7 bytes, the unfinished tail included; when
// connected it takes 4 and "+NA" stays in the buffer.
size_t BtMasterChannelC::takeReceived(const char* bytes, size_t count)
{
    const char* lastEnd = nullptr;
    for (const char* e = btmchLineEnd(bytes, count); e != nullptr;
         e = btmchLineEnd(e, count - size_t(e - bytes)))
        lastEnd = e;
    if (lastEnd == nullptr)
        return 0;
    ComChannelHolderC::getInstance()->setChannel(this);
    char prefix[32];
    timePrefix(prefix, sizeof prefix);
    char text[TEXT_BYTES];
    // Masking can lengthen a text, since a one-character PIN becomes three stars; maskPin cuts
    // whatever exceeds the spare room.
    char masked[TEXT_BYTES + 8];
    if (m_commandMode.load())
    {
        // Everything goes to the manager; it assembles the lines itself.
        if (count >= TEXT_BYTES)
        {
            // A text of TEXT_BYTES or more leaves no place for the terminator. Returning count
            // empties the reader's buffer of it.
            plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "%sBT Master %u bytes before a line end dropped\n",
                              prefix, unsigned(count));
            return count;
        }
        std::memcpy(text, bytes, count);
        text[count] = '\0';
        toRing(text, count);
        maskPin(text, masked, sizeof masked);
        plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "%sBT Master rcvDate:%s\n", prefix, masked);
        return count;
    }
    // Connected: each whole line on its own; a partial line waits for its end.
    const char* line = bytes;
    // The search is bounded by lastEnd, not by count, so it ends there and does not touch the
    // partial line behind it.
    for (const char* end = btmchLineEnd(line, size_t(lastEnd - line)); end != nullptr;
         end = btmchLineEnd(line, size_t(lastEnd - line)))
    {
        const size_t length = size_t(end - line);
        if (length >= TEXT_BYTES)
        {
            plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "%sBT line of %u bytes dropped\n", prefix,
                              unsigned(length));
            line = end;
            continue;
        }
        std::memcpy(text, line, length);
        text[length] = '\0';
        maskPin(text, masked, sizeof masked);
        plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "%sBT Date rcvDate:%s\n", prefix, masked);
        // Lines with '+' still reach the manager while a peripheral is connected; the others are
        // taken as remote commands.
        if (text[0] == '+')
            toRing(text, length);
        else
            msgHandler().dispatchLine(text);
        line = end;
    }
    return size_t(lastEnd - bytes);
}

void BtMasterChannelC::readerThreadProc(plat::ThreadC& thread)
{
    while (!thread.stopRequested() && !m_stopFlag.load())
    {
        if (port() == nullptr || !port()->waitForInput())
            continue;
        // The wait can also end because of stopReader's interrupt, so the stop request is checked
        // again before reading.
        if (thread.stopRequested())
            break;
        unsigned long got = 0;
        // At this point m_fill is below TEXT_BYTES, so at least 3073 - 1023 = 2050 bytes are free
        // for the read.
        read(m_received + m_fill, (unsigned long)(RECEIVE_BYTES - m_fill), got);
        if (got == 0)
            continue;
        if (got > RECEIVE_BYTES - m_fill)
            got = (unsigned long)(RECEIVE_BYTES - m_fill);
        m_fill += got;
        if (SystemUtilityIC* util = SystemUtilityIC::instance())
            util->clearAutoOffIdle();
        // A line end alone takes two bytes, so a single byte cannot complete a line.
        if (m_fill < 2)
            continue;
        const size_t taken = takeReceived(m_received, m_fill);
        // Source and target can overlap, hence memmove. The unused tail moves to the front, where
        // the next read continues it.
        std::memmove(m_received, m_received + taken, m_fill - taken);
        m_fill -= taken;
        // A full buffer without a line end can never become a line.
        if (m_fill >= TEXT_BYTES)
        {
            plat::debugOutput(BTMCH_SOURCE, BTMCH_CATEGORY, "BtMasterChannel buffer overloaded\r\n");
            m_fill = 0;
        }
    }
    // An unfinished line must not be joined to the first bytes after the next start.
    m_fill = 0;
}
