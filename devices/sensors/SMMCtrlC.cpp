#include "devices/sensors/SMMCtrlC.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/channels/SerialPortC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/remote/SplitFields.h"
#include "platform/DebugOutput.h"
#include "platform/EnvironmentMs.h"
#include "platform/RegistryC.h"
#include "platform/Text.h"
#include "platform/Wait.h"

namespace
{
const char* const SMMCTRL_SOURCE = "devices/sensors/SMMCtrlC.cpp";
const char* const SMMCTRL_CATEGORY = "SMMCtrlC";
const char* const ANGLE_QUERY = "AT:0\r\n";
const char* const REPLY_OK = "@OK\r\n";
const size_t REPLY_CODE_DIGITS = 15;

std::mutex g_SMMCtrlInstanceMutex;
std::atomic<SMMCtrlC*> g_SMMCtrlInstance{nullptr};

std::unique_ptr<ComPortC> makeBoardPort()
{
    SerialSettingsT settings;
    settings.baud = 115200;
    settings.dataBits = 8;
    settings.parity = 0;
    plat::SerialTimeoutsT timeouts;
    timeouts.readInterval = 5;
    timeouts.readTotalMultiplier = 0;
    // Silence and the start-up's attempts are counted in reads of this
    // length; a test run of silent boards may shorten it, the counts stay.
    timeouts.readTotalConstant =
        plat::environmentMs(SMMCtrlC::READ_MS_ENV, SMMCtrlC::READ_MIN_MS, SMMCtrlC::READ_MS, SMMCtrlC::READ_MS);
    return std::make_unique<SerialPortC>(u"COM2:", settings, timeouts);
}

bool startsWith(const char* line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// A whole decimal number and nothing else.
bool wholeNumber(const char* text, long& value)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

// The line without its CR LF (or up to the first of them).
std::string withoutLineEnd(const char* text)
{
    std::string s = text;
    size_t end = s.find("\r\n");
    if (end != std::string::npos)
        s.erase(end);
    return s;
}
} // namespace

// ---- life cycle -----------------------------------------------------------------------

SMMCtrlC* SMMCtrlC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_SMMCtrlInstanceMutex);
    SMMCtrlC* ctrl = g_SMMCtrlInstance.load();
    if (ctrl == nullptr)
    {
        ctrl = new SMMCtrlC();
        g_SMMCtrlInstance.store(ctrl);
        SMMCtrlIC::install(ctrl);
    }
    return ctrl;
}

SMMCtrlC* SMMCtrlC::existingInstance()
{
    return g_SMMCtrlInstance.load();
}

void SMMCtrlC::destroyInstance()
{
    SMMCtrlC* ctrl = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_SMMCtrlInstanceMutex);
        ctrl = g_SMMCtrlInstance.exchange(nullptr);
        if (ctrl != nullptr && SMMCtrlIC::instance() == ctrl)
            SMMCtrlIC::install(nullptr);
    }
    if (ctrl != nullptr)
    {
        ctrl->stop();
        delete ctrl;
    }
}

SMMCtrlC::SMMCtrlC() : m_port(makeBoardPort())
{
}

SMMCtrlC::~SMMCtrlC() = default;

void SMMCtrlC::destroy()
{
    destroyInstance();
}

void SMMCtrlC::setPort(std::unique_ptr<ComPortC> port)
{
    if (!m_reader.isRunning() && port != nullptr)
        m_port = std::move(port);
}

bool SMMCtrlC::init()
{
    if (m_port->isOpen())
        return true;
    return m_port->open();
}

bool SMMCtrlC::isPortOpen() const
{
    return m_port->isOpen();
}

bool SMMCtrlC::startReader()
{
    if (m_reader.isRunning())
        return true;
    if (!init())
    {
        plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "no main-board port: reader not started\n");
        return true;
    }
    m_stop.store(false);
    m_port->clearInterrupt();
    // Early callers wait for the start-up exchange.
    m_ready.reset();
    m_done.reset();
    m_readerGone.reset();
    if (!m_reader.start([this](plat::ThreadC&) { readerThreadProc(); }))
    {
        m_readerGone.set();
        return false;
    }
    return true;
}

bool SMMCtrlC::stop()
{
    m_stop.store(true);
    m_readerGone.set();
    m_port->interrupt();
    // A reader that already ended is joined too (at once), so none is left unjoined.
    if (!m_reader.join(STOP_WAIT_MS))
    {
        // Threads are not ended from outside: it keeps the port and ends on
        // its own at its next read.
        plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "main-board reader did not end in time\n");
        m_reader.requestStop();
        return true;
    }
    m_readerId.store(0);
    {
        // Their callers were let go; their reply channels may not outlive them.
        plat::CriticalSectionLockC lock(m_lock);
        m_callerQueue.clear();
    }
    m_ownQueue.clear();
    m_port->close();
    return true;
}

bool SMMCtrlC::onReaderThread() const
{
    uint32_t reader = m_readerId.load();
    return reader != 0 && reader == plat::ThreadC::currentId();
}

int32_t SMMCtrlC::commandCounter()
{
    plat::CriticalSectionLockC lock(m_lock);
    return m_counter;
}

// ---- callers ----------------------------------------------------------------------------

short SMMCtrlC::queueCommand(const char* text, unsigned long waitMs)
{
    SmmCommandT command;
    command.text = text != nullptr ? text : "";
    command.mode = SmmCommandT::MODE_STREAM;
    return short(sendQueued(std::move(command), waitMs));
}

uint32_t SMMCtrlC::sendQueued(SmmCommandT command, unsigned long waitMs)
{
    if (onReaderThread())
    {
        // Waiting here would wait for this very thread.
        command.id = -1;
        m_ownQueue.push_back(std::move(command));
        return RESULT_TIMEOUT;
    }
    if (waitMs == 0)
    {
        // Nobody waits for it: queued at once, behind the waiting caller's
        // command if there is one. Waiting for admission here held the
        // application thread (a pool hook) for as long as a silent board
        // kept the reader in its start-up, a minute.
        if (m_readerGone.isSet())
            return RESULT_TIMEOUT;
        // No number of its own: the waiting caller's command stays the
        // newest, so its reply is still forwarded.
        plat::CriticalSectionLockC lock(m_lock);
        command.id = -1;
        command.posted = true;
        m_callerQueue.push_back(std::move(command));
        return RESULT_TIMEOUT;
    }
    // One caller's command at a time; nobody waits for a reader that is gone.
    const plat::WaitHandleC admit[] = {m_ready, m_readerGone};
    if (plat::waitForMultiple(admit, 2, false, plat::INFINITE) != plat::WAIT_OBJECT_0)
        return RESULT_TIMEOUT;
    m_done.reset();
    {
        plat::CriticalSectionLockC lock(m_lock);
        command.id = ++m_counter;
        m_callerQueue.push_back(std::move(command));
    }
    const plat::WaitHandleC finished[] = {m_done, m_readerGone};
    if (plat::waitForMultiple(finished, 2, false, uint32_t(waitMs)) != plat::WAIT_OBJECT_0)
        return RESULT_TIMEOUT;
    // A board that stayed silent (or a write that failed) built no reply:
    // the caller must not take the exchange for an answer.
    plat::CriticalSectionLockC lock(m_lock);
    return m_callerAnswered ? RESULT_DONE : RESULT_TIMEOUT;
}

// ---- the reader ---------------------------------------------------------------------------

void SMMCtrlC::readerThreadProc()
{
    m_readerId.store(plat::ThreadC::currentId());
    m_readsWithoutLine = 0;
    sendCommand("PM:2\r\n");
    sendCommand("TS:1\r\n");
    SmmCommandT version;
    version.text = "FV:0\r\n";
    sendQueued(std::move(version), 0);
    m_ready.set();

    SmmCommandT angles;
    angles.text = ANGLE_QUERY;
    while (!m_stop.load())
    {
        SmmCommandT command;
        bool fromCaller = false;
        {
            plat::CriticalSectionLockC lock(m_lock);
            if (!m_callerQueue.empty())
            {
                command = std::move(m_callerQueue.front());
                m_callerQueue.pop_front();
                fromCaller = true;
            }
        }
        if (fromCaller)
        {
            const bool answered = exchange(command, CALLER_READS);
            if (command.posted)
                continue;
            {
                plat::CriticalSectionLockC lock(m_lock);
                m_callerAnswered = answered;
            }
            m_done.set();
            m_ready.set();
            continue;
        }
        if (!m_ownQueue.empty())
        {
            command = std::move(m_ownQueue.front());
            m_ownQueue.pop_front();
            exchange(command, STREAM_READS);
        }
        else
        {
            exchange(angles, STREAM_READS);
        }
    }
    clearBuffer();
}

void SMMCtrlC::clearBuffer()
{
    m_length = 0;
    m_buffer[0] = '\0';
}

bool SMMCtrlC::readMore()
{
    if (m_length >= BUFFER_CAPACITY)
    {
        // A full buffer without a line end holds nothing usable.
        plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "receive buffer full without a line end: dropped\n");
        clearBuffer();
    }
    unsigned long got = 0;
    m_port->read(m_buffer + m_length, static_cast<unsigned long>(BUFFER_CAPACITY - m_length), got);
    m_length += got;
    m_buffer[m_length] = '\0';
    const bool line = got > 0 && std::strstr(m_buffer, "\r\n") != nullptr;
    noteSilence(line);
    return line;
}

void SMMCtrlC::noteSilence(bool line)
{
    // Counted in reads, each a real wait of the port's (not on the clock, so
    // a test's clock that jumps makes no board silent).
    m_readsWithoutLine = line ? 0 : m_readsWithoutLine + 1;
    const bool silent = m_readsWithoutLine >= SILENT_AFTER_READS;
    if (silent != m_silent)
    {
        m_silent = silent;
        if (TMCMgrC* tmc = TMCMgrC::existingInstance())
            tmc->setBoardSilent(TMCMgrC::BOARD_MAIN, silent);
    }
}

bool SMMCtrlC::sendCommand(const char* text)
{
    const unsigned long size = static_cast<unsigned long>(std::strlen(text));
    for (int attempt = 0; attempt < START_ATTEMPTS && !m_stop.load(); ++attempt)
    {
        clearBuffer();
        m_port->purge();
        unsigned long written = 0;
        if (!m_port->write(text, size, written) || written != size)
            continue;
        for (int read = 0; read < START_READS && !m_stop.load(); ++read)
        {
            if (!readMore())
                continue;
            const bool accepted = std::strcmp(m_buffer, REPLY_OK) == 0;
            clearBuffer();
            if (accepted)
                return true;
            break;
        }
    }
    clearBuffer();
    if (m_stop.load())
        return false;
    plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "main board did not acknowledge %s", text);
    EventMgrC::getInstance()->SendEvent(TSMirtMsgEventC(EVENT_TYPE(MESSAGE_NOT_ACKNOWLEDGED)));
    return false;
}

bool SMMCtrlC::exchange(const SmmCommandT& command, int reads)
{
    clearBuffer();
    m_port->purge();
    unsigned long written = 0;
    const unsigned long size = static_cast<unsigned long>(command.text.size());
    // A port that failed pauses in the write; nothing can answer.
    if (!m_port->write(command.text.data(), size, written) || written != size)
        return false;
    for (int read = 0; read < reads && !m_stop.load(); ++read)
    {
        if (readMore())
        {
            dispatchLine(m_buffer, command);
            clearBuffer();
            return true;
        }
    }
    clearBuffer();
    return false;
}

// ---- lines ------------------------------------------------------------------------------

void SMMCtrlC::dispatchLine(const char* line, const SmmCommandT& command)
{
    if (line == nullptr)
        return;
    if (command.mode == SmmCommandT::MODE_STREAM)
        onStreamLine(line);
    else if (command.mode == SmmCommandT::MODE_COMMAND)
        onCommandReply(line, command);
}

void SMMCtrlC::onStreamLine(const char* line)
{
    if (startsWith(line, "$AT:") || startsWith(line, "$AD:") || startsWith(line, "$TD:") ||
        startsWith(line, "$RD:"))
    {
        if (TMCMgrC* tmc = TMCMgrC::existingInstance())
            tmc->parseAngleLine(line);
        return;
    }
    if (startsWith(line, "$T1:"))
    {
        char digits[5] = {};
        std::strncpy(digits, line + 4, 4);
        int value = std::atoi(digits);
        if (value > 127)
            value -= 256;
        if (TMCMgrC* tmc = TMCMgrC::existingInstance())
            tmc->setBoardTemperature(value);
        if (StatusPoolIC* pool = StatusPoolIC::instance())
            pool->setStatus(STATUS_BOARD_TEMPERATURE, short(value));
        return;
    }
    if (startsWith(line, "$FV:"))
    {
        if (std::strlen(line) < 8)
            return;
        std::string text = withoutLineEnd(line + 8);
        long numbers[4] = {};
        size_t count = 0;
        size_t from = 0;
        while (count < 4)
        {
            size_t dot = text.find('.', from);
            std::string piece = text.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
            if (!wholeNumber(piece.c_str(), numbers[count]))
                break;
            ++count;
            if (dot == std::string::npos)
                break;
            from = dot + 1;
        }
        if (count < 4)
        {
            plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "firmware version not readable: %s", line);
            return;
        }
        char version[80] = {};
        std::snprintf(version, sizeof version, "SMM.%ld.%ld.%ld.%ld", numbers[0], numbers[1], numbers[2],
                      numbers[3]);
        plat::RegistryC key;
        if (key.createKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda") != plat::Rc::Ok ||
            key.setString(u"SMM", plat::ansiToWide(version)) != plat::Rc::Ok)
            plat::debugOutput(SMMCTRL_SOURCE, SMMCTRL_CATEGORY, "main-board version not stored\n");
    }
    // "$ST:" and anything else: nothing to do.
}

long SMMCtrlC::onCommandReply(const char* line, const SmmCommandT& command)
{
    std::string payload;
    bool hasPayload = false;
    long code = 0;
    if (command.type == SmmCommandT::TYPE_RAW_REPLY)
    {
        payload = line;
        hasPayload = true;
    }
    else if (line[0] == '@')
    {
        // The line up to its CR LF; what follows is not part of it.
        const std::string reply = withoutLineEnd(line);
        if (reply + "\r\n" == REPLY_OK)
            code = 0;
        else if (reply.size() + 2 < 5)
            code = RC_REPLY_TOO_SHORT;
        else
            code = std::strtol(reply.substr(2, REPLY_CODE_DIGITS).c_str(), nullptr, 10);
    }
    else
    {
        const char* colon = std::strchr(line, ':');
        if (colon == nullptr)
        {
            code = RC_REPLY_NO_COLON;
        }
        else
        {
            const std::string prefix(line, size_t(colon - line) + 1);
            if (prefix == "$RD:" || prefix == "$GF:")
            {
                code = checkFramedPayload(colon + 1);
                if (code == 0)
                {
                    payload = colon + 1;
                    hasPayload = true;
                }
            }
            else
            {
                payload = colon + 1;
                hasPayload = true;
            }
        }
    }
    bool newest = false;
    {
        plat::CriticalSectionLockC lock(m_lock);
        newest = command.id == m_counter;
    }
    if (newest && command.replyChannel != nullptr)
        command.replyChannel->buildReply(hasPayload ? payload.c_str() : nullptr, code);
    return code;
}

long SMMCtrlC::checkFramedPayload(const char* text)
{
    if (text == nullptr)
        return RC_REPLY_NO_COLON;
    std::string work = text;
    if (work.size() < 2)
        return RC_REPLY_NO_COLON;
    work.erase(work.size() - 2);
    FieldListC fields;
    if (splitFields(work.data(), ',', fields) != 0 || fields.size() != 3)
        return RC_REPLY_NO_COLON;
    long length = 0;
    long checksum = 0;
    if (!wholeNumber(fields[0], length) || !wholeNumber(fields[1], checksum))
        return RC_REPLY_NO_COLON;
    const char* data = fields[2];
    if (length != long(std::strlen(data)))
        return RC_REPLY_NO_COLON;
    unsigned char x = 0;
    for (const char* p = data; *p != '\0'; ++p)
        x = static_cast<unsigned char>(x ^ static_cast<unsigned char>(*p));
    return checksum == long(x) ? 0 : RC_PAYLOAD_CHECKSUM;
}

// ---- line splitting -------------------------------------------------------------------------

short SMMCtrlC::splitLine(const char* line, char* prefix, char* work, size_t workSize, FieldListC& fields)
{
    fields.clear();
    if (prefix != nullptr)
        prefix[0] = '\0';
    if (line == nullptr || std::strlen(line) < 4 || line[3] != ':')
        return SPLIT_NO_COLON;
    const size_t length = std::strlen(line);
    if (length < 6 || line[length - 2] != '\r' || line[length - 1] != '\n')
        return SPLIT_NO_LINE_END;
    const size_t body = length - 6;
    if (work == nullptr || body + 1 > workSize)
        return SPLIT_NO_LINE_END;
    if (prefix != nullptr)
    {
        std::memcpy(prefix, line, 4);
        prefix[4] = '\0';
    }
    std::memcpy(work, line + 4, body);
    work[body] = '\0';
    return splitFields(work, ',', fields);
}
