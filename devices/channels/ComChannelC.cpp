#include "devices/channels/ComChannelC.h"

#include <cstring>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "platform/DebugOutput.h"

namespace
{
const char* const COMCHANNEL_SOURCE = "devices/channels/ComChannelC.cpp";
const char* const COMCHANNEL_CATEGORY = "ComChannelC";

bool hasLineEnd(const char* text, unsigned long length)
{
    for (unsigned long i = 0; i + 1 < length; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n')
            return true;
    return false;
}

// How much of the text is its last line: up to the first line end behind the
// last byte that is neither CR nor LF. Line ends further behind are empty
// lines of their own. The whole length when nothing of a line is there or no
// line end follows it.
unsigned long lastLineLength(const char* text, unsigned long length)
{
    unsigned long content = length;
    while (content > 0 && (text[content - 1] == '\r' || text[content - 1] == '\n'))
        --content;
    if (content == 0)
        return length;
    for (unsigned long i = content; i + 1 < length; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n')
            return i + 2;
    return length;
}
} // namespace

ComChannelC::ComChannelC(ComPortC* port, const char* overflowTrace, bool usbReader)
    : m_port(port), m_buffer(new char[RECEIVE_CAPACITY + 1]()), m_overflowTrace(overflowTrace),
      m_usbReader(usbReader), m_linkId(ComChannelHolderC::registerChannel(this))
{
}

ComChannelC::~ComChannelC()
{
    // The reader uses the port: it ends first.
    if (m_reader.isRunning())
        stop();
    // No reply may go to a freed channel.
    ComChannelHolderC::forgetChannel(this);
}

void ComChannelC::setPort(ComPortC* port)
{
    m_port.reset(port);
}

void ComChannelC::addListener(ChannelListenerC* listener)
{
    if (listener != nullptr)
        m_listeners.emplace_back(listener);
}

bool ComChannelC::init()
{
    addListeners();
    return true;
}

bool ComChannelC::start()
{
    return false;
}

bool ComChannelC::startReader()
{
    if (m_reader.isRunning())
        return true;
    m_stop.store(false);
    if (m_port)
        m_port->clearInterrupt();
    return m_reader.start([this](plat::ThreadC&) { runReader(); });
}

bool ComChannelC::stop()
{
    bool ended = true;
    if (m_reader.isRunning() || m_reader.id() != 0)
    {
        m_stop.store(true);
        m_reader.requestStop();
        if (m_port)
            m_port->interrupt();
        ended = m_reader.join(STOP_WAIT_MS);
        if (!ended)
            // A thread is not killed from outside; the port stays open for
            // it (closing it under a running read could hand its descriptor
            // to someone else) and it ends when its request is done.
            plat::debugOutput(COMCHANNEL_SOURCE, COMCHANNEL_CATEGORY, "reader did not end within %u ms\n", STOP_WAIT_MS);
    }
    if (ended && m_port)
        m_port->close();
    return true;
}

void ComChannelC::runReader()
{
    while (!m_stop.load())
    {
        if (!m_port || !m_port->waitForInput())
            continue;
        if (m_stop.load())
            break;
        receiveOnce();
    }
    clearBuffer();
    m_overflowed = false;
}

void ComChannelC::clearBuffer()
{
    std::memset(m_buffer.get(), 0, RECEIVE_CAPACITY + 1);
    m_length = 0;
}

void ComChannelC::receiveOnce()
{
    unsigned long count = 0;
    bool ok = read(m_buffer.get() + m_length, RECEIVE_CAPACITY - m_length, count);
    if (count > RECEIVE_CAPACITY - m_length)
        count = RECEIVE_CAPACITY - m_length;
    m_length += count;
    if (m_usbReader ? ok : count > 0)
        if (SystemUtilityIC* util = SystemUtilityIC::instance())
            util->clearAutoOffIdle();
    if (m_usbReader && !ok)
    {
        clearBuffer();
        return;
    }
    takeReceived();
}

void ComChannelC::takeBytes(const char* bytes, unsigned long count)
{
    // In pieces as the buffer takes them, each looked at as a read.
    while (count > 0)
    {
        const unsigned long room = RECEIVE_CAPACITY - m_length;
        const unsigned long n = count < room ? count : room;
        std::memcpy(m_buffer.get() + m_length, bytes, n);
        m_length += n;
        bytes += n;
        count -= n;
        takeReceived();
    }
}

void ComChannelC::LostBytesT::take(const char* bytes, unsigned long count)
{
    // tailContent follows the line the lost bytes are in; the first line end
    // hands it to headContent.
    for (unsigned long i = 0; i < count; ++i)
    {
        if (bytes[i] == '\n')
        {
            if (!lineEnd)
                headContent = tailContent;
            else if (tailContent)
                ++wholeLines;
            lineEnd = true;
            tailContent = false;
        }
        else if (bytes[i] != '\r')
        {
            tailContent = true;
        }
    }
}

void ComChannelC::takeLost(const LostBytesT& lost)
{
    bool held = false;
    for (unsigned long i = 0; i < m_length; ++i)
        held = held || (m_buffer[i] != '\r' && m_buffer[i] != '\n');
    const bool cut = m_overflowed || held || (lost.lineEnd ? lost.headContent : lost.tailContent);
    clearBuffer();
    // One overflow, one answer, however many lines it swallowed: a flood
    // answered line by line kept the link busy long after it ended. The
    // answer comes at the line end that closes what was lost.
    if (!lost.lineEnd || lost.tailContent)
    {
        m_overflowed = cut || lost.wholeLines > 0 || lost.tailContent;
        return;
    }
    m_overflowed = false;
    if (cut || lost.wholeLines > 0)
        sendText(LINE_TOO_LONG_REPLY);
}

void ComChannelC::takeReceived()
{
    // The rest of a line that overflowed the buffer is no request: it is
    // dropped up to its line end, which gets the answer to a line too long.
    if (m_overflowed)
    {
        unsigned long end = 0;
        while (end < m_length && m_buffer[end] != '\n')
            ++end;
        if (end == m_length)
        {
            if (m_length >= RECEIVE_CAPACITY)
                clearBuffer();
            return;
        }
        m_overflowed = false;
        ++end;
        std::memmove(m_buffer.get(), m_buffer.get() + end, m_length - end);
        m_length -= end;
        std::memset(m_buffer.get() + m_length, 0, RECEIVE_CAPACITY + 1 - m_length);
        sendText(LINE_TOO_LONG_REPLY);
        if (m_length == 0)
            return;
    }
    // Clients clear the line with a line end before a request: line ends in
    // front of anything else are skipped (a line end alone is an empty line).
    unsigned long lead = 0;
    while (lead < m_length && (m_buffer[lead] == '\r' || m_buffer[lead] == '\n'))
        ++lead;
    if (lead > 0 && lead < m_length)
    {
        std::memmove(m_buffer.get(), m_buffer.get() + lead, m_length - lead);
        m_length -= lead;
        std::memset(m_buffer.get() + m_length, 0, RECEIVE_CAPACITY + 1 - m_length);
    }
    // Line ends behind a line are the empty lines that followed it, handed
    // over after it as when they come in a read of their own: a reader that
    // took "?" and the empty line behind it at once handed the application
    // "?" CR LF, which it refused, where each line alone gets no answer.
    const unsigned long line = lastLineLength(m_buffer.get(), m_length);
    if (line < m_length)
    {
        const std::string behind(m_buffer.get() + line, m_length - line);
        std::memset(m_buffer.get() + line, 0, m_length - line);
        m_length = line;
        takeLine();
        std::memcpy(m_buffer.get(), behind.data(), behind.size());
        m_length = behind.size();
    }
    takeLine();
}

void ComChannelC::takeLine()
{
    if (ChannelListenerC* listener = findListener(m_buffer.get(), m_length))
    {
        listener->answer();
        clearBuffer();
        return;
    }
    if (hasLineEnd(m_buffer.get(), m_length))
    {
        ComChannelHolderC::getInstance()->setChannel(this);
        m_handler.dispatchLine(m_buffer.get());
        clearBuffer();
        return;
    }
    if (m_length >= RECEIVE_CAPACITY)
    {
        clearBuffer();
        m_overflowed = true;
        EventMgrC::getInstance()->SendEvent(TSMirtMsgEventC(EVENT_RX_OVERFLOW));
        plat::debugOutput(COMCHANNEL_SOURCE, COMCHANNEL_CATEGORY, "%s", m_overflowTrace);
    }
}

short ComChannelC::sendText(const char* text)
{
    std::string out = text != nullptr ? text : "";
    size_t n = out.size();
    if (n < 3 || out.compare(n - 2, 2, "\r\n") != 0)
        out += "\r\n";
    unsigned long written = 0;
    bool ok = write(out.data(), static_cast<unsigned long>(out.size()), written);
    return ok && written == out.size() ? SEND_OK : SEND_FAILED;
}

void ComChannelC::buildReply(const char* text, long code)
{
    plat::CriticalSectionLockC lock(m_replyLock);
    m_reply = "%F1P,0,0:" + std::to_string(code);
    if (text != nullptr)
    {
        std::string t = text;
        m_reply += ",";
        m_reply += t;
        if (t.size() < 2 || t.compare(t.size() - 2, 2, "\r\n") != 0)
            m_reply += "\r\n";
    }
    else
    {
        m_reply += "\r\n";
    }
}

short ComChannelC::flushReply()
{
    plat::CriticalSectionLockC lock(m_replyLock);
    unsigned long written = 0;
    bool ok = write(m_reply.data(), static_cast<unsigned long>(m_reply.size()), written);
    bool whole = ok && written == m_reply.size();
    m_reply.clear();
    return whole ? SEND_OK : SEND_FAILED;
}

std::string ComChannelC::replyText()
{
    plat::CriticalSectionLockC lock(m_replyLock);
    return m_reply;
}

bool ComChannelC::read(void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    return m_port && m_port->read(buffer, size, count);
}

bool ComChannelC::write(const void* buffer, unsigned long size, unsigned long& count)
{
    count = 0;
    return m_port && m_port->write(buffer, size, count);
}

bool ComChannelC::purge()
{
    return m_port && m_port->purge();
}

bool ComChannelC::isPortOpen()
{
    return m_port && m_port->isOpen();
}

void ComChannelC::addListeners() {}

ChannelListenerC* ComChannelC::findListener(const char* buffer, unsigned long length)
{
    for (const std::unique_ptr<ChannelListenerC>& listener : m_listeners)
        if (listener->accepts(buffer, length))
            return listener.get();
    return nullptr;
}
