#include "devices/sensors/EDMCtrlC.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/channels/SerialPortC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/LocalTime.h"
#include "platform/RegistryC.h"
#include "platform/Text.h"
#include "platform/Wait.h"

namespace
{
const char* const EDM_SOURCE = "devices/sensors/EDMCtrlC.cpp";
const char* const EDM_CATEGORY = "EDMCtrlC";

const char* const EDM_CONTACT = "a\r\n";
const char* const EDM_VERSION_QUERY = "EDM,GET,MAFV:0\r\n";
const char* const EDM_END_DISTANCE = "EDM,SET,DIST:0\r\n";
const char* const EDM_TRACK_PRISM = "EDM,GET,DISP:2\r\n";
const char* const EDM_TRACK_REFLECTORLESS = "EDM,GET,DISN:2\r\n";
const char* const EDM_SIGNAL_2 = "EDM,GET,SLRV:2\r\n";
const char* const EDM_SIGNAL_1 = "EDM,GET,SLRV:1\r\n";
const char* const EDM_SIGNAL_END = "EDM,GET,SLRV:0\r\n";
const char* const EDM_PRISM_ON = "EDM,SET,PRIS:1\r\n";
const char* const EDM_DIMM = "EDM,SET,DIMM:9\r\n";
const char* const EDM_ABANDONED = "%E999\r\n";
const char* const EDM_TIMED_OUT = "%E1000\r\n";

const size_t EDM_DISTANCE_MIN_LENGTH = 17;
const size_t EDM_SIGNAL_MIN_LENGTH = 17;
const size_t EDM_VERSION_MIN_LENGTH = 25;
const size_t EDM_ERROR_REPLY_LENGTH = 8;
const size_t EDM_REGISTRY_TEXT_MAX = 38;
const int EDM_REGISTRY_ATTEMPTS = 5;
const unsigned short EDM_SV_SIGNAL = 528;
const unsigned short EDM_SV_VERSION = 595;
const unsigned char EDM_ACK = 6;

// Status ids the EDM side writes or reads.
enum : unsigned short
{
    EDM_ST_DISTANCE_VALID = 160,
    EDM_ST_MODE = 161,
    EDM_ST_ACTIVITY = 167,
    EDM_ST_OFFSET = 168,
};

std::mutex g_edmInstanceMutex;
std::atomic<EDMCtrlC*> g_edmInstance{nullptr};

std::unique_ptr<ComPortC> makeEdmPort()
{
    SerialSettingsT settings;
    settings.baud = 115200;
    settings.dataBits = 8;
    settings.parity = 0;
    plat::SerialTimeoutsT timeouts;
    timeouts.readInterval = 30;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = 40;
    return std::make_unique<SerialPortC>(u"COM3:", settings, timeouts);
}

void edmSetStatus(unsigned short id, short value)
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->setStatus(id, value);
}

short edmStatus(unsigned short id)
{
    short value = 0;
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->getStatus(id, value);
    return value;
}

void edmSetSysValue(unsigned short id, double value)
{
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
}

bool edmStartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Characters [from, from + count) of the reply as a plain decimal number
// (digits, a point, a leading minus) that fills them completely; false for
// anything else. No exponent, "inf" or "nan": a garbled line must not give a
// distance or level beyond what the digits can hold.
bool edmNumberAt(const char* reply, size_t from, size_t count, double& value)
{
    std::string field(reply + from, count);
    if (field.empty() || field[0] == ' ' || field[0] == '+' ||
        field.find_first_not_of("0123456789.-") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    return end == field.c_str() + field.size();
}

// The last line feed in [text, text + length), none when there is none.
const char* edmLastLineFeed(const char* text, size_t length)
{
    for (size_t i = length; i > 0; --i)
        if (text[i - 1] == '\n')
            return text + i - 1;
    return nullptr;
}

TMCMgrC* edmManager()
{
    TMCMgrC* tmc = TMCMgrC::existingInstance();
    return tmc != nullptr ? tmc : TMCMgrC::getInstance();
}
} // namespace

// ---- life cycle -----------------------------------------------------------------------

EDMCtrlC* EDMCtrlC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_edmInstanceMutex);
    EDMCtrlC* ctrl = g_edmInstance.load();
    if (ctrl == nullptr)
    {
        ctrl = new EDMCtrlC();
        g_edmInstance.store(ctrl);
        EDMCtrlIC::install(ctrl);
    }
    return ctrl;
}

EDMCtrlC* EDMCtrlC::existingInstance()
{
    return g_edmInstance.load();
}

void EDMCtrlC::destroyInstance()
{
    EDMCtrlC* ctrl = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_edmInstanceMutex);
        ctrl = g_edmInstance.exchange(nullptr);
        if (ctrl != nullptr && EDMCtrlIC::instance() == ctrl)
            EDMCtrlIC::install(nullptr);
    }
    if (ctrl != nullptr)
    {
        ctrl->stop();
        delete ctrl;
    }
}

EDMCtrlC::EDMCtrlC() : m_port(makeEdmPort())
{
}

EDMCtrlC::~EDMCtrlC()
{
    if (m_port != nullptr)
        m_port->close();
}

void EDMCtrlC::destroy()
{
    destroyInstance();
}

void EDMCtrlC::setPort(std::unique_ptr<ComPortC> port)
{
    if (!m_thread.isRunning() && port != nullptr)
        m_port = std::move(port);
}

bool EDMCtrlC::isPortOpen() const
{
    return m_port->isOpen();
}

bool EDMCtrlC::init()
{
    if (m_port->isOpen())
        return true;
    return m_port->open();
}

bool EDMCtrlC::startThread()
{
    if (m_thread.isRunning())
        return true;
    if (!init())
    {
        // No EDM to talk to: a thread on a closed port would pause 10 s per
        // read and hold every request.
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "no EDM port: EDM thread not started\n");
        return true;
    }
    m_stop.store(false);
    m_wake.reset();
    m_port->clearInterrupt();
    m_loaderHolds.store(false);
    return m_thread.start([this](plat::ThreadC&) { pollThreadProc(); });
}

bool EDMCtrlC::stop()
{
    m_stop.store(true);
    m_wake.set();
    m_port->interrupt();
    // A thread that already ended is joined too (at once), so none is left unjoined.
    if (!m_thread.join(STOP_WAIT_MS))
    {
        // Threads are not ended from outside: it ends at its next look at
        // the stop flag.
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "EDM thread did not end in time\n");
        m_thread.requestStop();
        return true;
    }
    // The port stays open for the loader.
    m_port->clearInterrupt();
    return true;
}

bool EDMCtrlC::writeRaw(const void* bytes, unsigned long length, unsigned long& count)
{
    count = 0;
    if (m_thread.isRunning())
        return false;
    m_loaderHolds.store(true);
    return m_port->write(bytes, length, count);
}

bool EDMCtrlC::waitForAck(uint32_t ms)
{
    if (m_thread.isRunning())
        return false;
    m_loaderHolds.store(true);
    const uint32_t start = plat::getTickCount();
    for (;;)
    {
        // One byte a read: the read ends with the acknowledgement instead of
        // after the port's gap time-out.
        unsigned char byte = 0;
        unsigned long got = 0;
        m_port->read(&byte, 1, got);
        if (got == 1 && byte == EDM_ACK)
            return true;
        if (plat::tickElapsed(start, plat::getTickCount()) >= ms)
            return false;
        // The wait is measured on the instrument's clock: let it move
        // between reads that found nothing.
        if (got == 0)
            plat::sleepMs(1);
    }
}

bool EDMCtrlC::applyPortSettings(uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    SerialPortC* serial = dynamic_cast<SerialPortC*>(m_port.get());
    return serial != nullptr && serial->setLineSettings(baud, dataBits, parity);
}

// ---- the EDM thread -------------------------------------------------------------------

void EDMCtrlC::pollThreadProc()
{
    TMCMgrC* tmc = edmManager();
    TmcRequestT startup;
    startup.timeoutMs = STARTUP_TIMEOUT_MS;
    startup.kind = TMC_KIND_STARTUP;
    request(EDM_CONTACT, std::strlen(EDM_CONTACT), startup);
    startup.kind = TMC_KIND_VERSION;
    if (!m_stop.load())
        request(EDM_VERSION_QUERY, std::strlen(EDM_VERSION_QUERY), startup);
    while (!m_stop.load())
    {
        TmcRequestT next;
        if (!tmc->takeRequest(next))
        {
            // The queue also wakes the thread, so a request need not wait
            // out the poll.
            const plat::WaitHandleC handles[] = {m_wake, tmc->requestEvent()};
            plat::waitForMultiple(handles, 2, false, IDLE_POLL_MS);
            continue;
        }
        runRequest(next);
    }
    clearBuffer();
}

void EDMCtrlC::runRequest(TmcRequestT& req)
{
    if (req.text[0] != '\0')
    {
        purge();
        write(req.text);
        // The command's own answer is read before a newer request may take
        // the line: left there, it would be read as the newer request's
        // answer (an "EOK" taken for a distance without a value).
        if (!m_stop.load())
            readReply(req, false);
        while (!m_stop.load() && readReply(req) != RESULT_ABANDONED)
        {
        }
        return;
    }
    switch (req.kind)
    {
    case TMC_KIND_END:
        edmSetStatus(EDM_ST_ACTIVITY, 0);
        request(EDM_END_DISTANCE, std::strlen(EDM_END_DISTANCE), req);
        break;
    case TMC_KIND_ALIVE_MEASURE:
    {
        edmSetStatus(EDM_ST_ACTIVITY, 0);
        edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
        edmSetStatus(EDM_ST_OFFSET, 0);
        // The alive check's own answer is no result: a kind without
        // delivery carries it (an error reply still reaches the caller).
        TmcRequestT check = req;
        check.kind = TMC_KIND_PAUSE;
        if (request(EDM_VERSION_QUERY, std::strlen(EDM_VERSION_QUERY), check) == RESULT_REPLY)
            measureByMode(req);
        break;
    }
    case TMC_KIND_CLEAR:
        edmSetStatus(EDM_ST_ACTIVITY, 0);
        edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
        edmSetStatus(EDM_ST_OFFSET, 0);
        request(EDM_VERSION_QUERY, std::strlen(EDM_VERSION_QUERY), req);
        break;
    case TMC_KIND_SIGNAL_4:
        signalLevel(EDM_SIGNAL_2, req);
        break;
    case TMC_KIND_SIGNAL_5:
        signalLevel(EDM_SIGNAL_1, req);
        break;
    case TMC_KIND_SIGNAL_END:
        edmSetStatus(EDM_ST_ACTIVITY, 0);
        request(EDM_SIGNAL_END, std::strlen(EDM_SIGNAL_END), req);
        break;
    case TMC_KIND_PAUSE:
        pause(IDLE_POLL_MS);
        break;
    case TMC_KIND_SINGLE:
        measureByMode(req);
        break;
    case TMC_KIND_TRACKING:
        track(EDM_TRACK_PRISM, req);
        break;
    case TMC_KIND_VERSION:
        request(EDM_VERSION_QUERY, std::strlen(EDM_VERSION_QUERY), req);
        break;
    default:
        break;
    }
}

void EDMCtrlC::measureByMode(TmcRequestT& req)
{
    edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
    const char* command = nullptr;
    switch (edmStatus(EDM_ST_MODE))
    {
    case 0:
        command = "EDM,GET,DISP:0\r\n";
        break;
    case 1:
        command = "EDM,GET,DISP:3\r\n";
        break;
    case 5:
        track(EDM_TRACK_PRISM, req);
        return;
    case 6:
    case 10:
        command = "EDM,GET,DISN:0\r\n";
        break;
    case 7:
        command = "EDM,GET,DISN:3\r\n";
        break;
    case 9:
        track(EDM_TRACK_REFLECTORLESS, req);
        return;
    default:
        // No command for this mode: the caller's wait runs out.
        return;
    }
    edmSetStatus(EDM_ST_ACTIVITY, 1);
    const int result = request(command, std::strlen(command), req);
    if (result == RESULT_REPLY)
    {
        if (SystemUtilityIC* su = SystemUtilityIC::instance())
            su->beepShort();
    }
    else
    {
        // Ends whatever the EDM may still be doing.
        write(EDM_VERSION_QUERY);
        waitForLine(ABORT_LINE_MS);
        edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
        edmSetStatus(EDM_ST_OFFSET, 0);
        if (result == RESULT_ABANDONED)
            return;
    }
    edmSetStatus(EDM_ST_ACTIVITY, 0);
}

void EDMCtrlC::track(const char* command, TmcRequestT& req)
{
    write(command);
    if (waitForLine(TRACK_FIRST_LINE_MS))
        edmSetStatus(EDM_ST_ACTIVITY, 2);
    else
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "EDM no answer\r\n");
    req.timeoutMs = TRACK_TIMEOUT_MS;
    m_lastBeep = plat::getTickCount();
    while (!m_stop.load())
    {
        const int result = request(command, std::strlen(command), req);
        if (plat::tickElapsed(m_lastBeep, plat::getTickCount()) > TRACK_BEEP_MS)
        {
            beep();
            m_lastBeep = plat::getTickCount();
        }
        if (result == RESULT_ABANDONED || result == RESULT_TIMEOUT)
            break;
    }
    edmSetStatus(EDM_ST_ACTIVITY, 0);
}

void EDMCtrlC::signalLevel(const char* command, TmcRequestT& req)
{
    edmSetStatus(EDM_ST_ACTIVITY, 3);
    const short mode = edmStatus(EDM_ST_MODE);
    if (mode == 0 || mode == 1 || mode == 5)
    {
        write(EDM_PRISM_ON);
        pause(PRISM_SETTLE_MS);
        write(EDM_DIMM);
        pause(DIMM_SETTLE_MS);
    }
    while (!m_stop.load())
        if (request(command, std::strlen(command), req) == RESULT_ABANDONED)
            break;
    edmSetStatus(EDM_ST_ACTIVITY, 0);
}

void EDMCtrlC::beep()
{
    if (SystemUtilityIC* su = SystemUtilityIC::instance())
        su->beepShort();
}

bool EDMCtrlC::pause(uint32_t ms)
{
    return plat::waitForSingle(m_wake, ms) != plat::WAIT_OBJECT_0;
}

bool EDMCtrlC::isContinuousCommand(const char* command)
{
    return std::strcmp(command, EDM_SIGNAL_2) == 0 || std::strcmp(command, EDM_SIGNAL_1) == 0 ||
           std::strcmp(command, EDM_TRACK_PRISM) == 0 || std::strcmp(command, EDM_TRACK_REFLECTORLESS) == 0;
}

int EDMCtrlC::request(const char* command, size_t length, const TmcRequestT& req)
{
    const uint32_t start = plat::getTickCount();
    purge();
    const bool continuous = isContinuousCommand(command);
    if (!continuous || !m_continuous.exchange(true))
    {
        unsigned long written = 0;
        m_port->write(command, static_cast<unsigned long>(length), written);
    }
    int result = RESULT_NO_LINE;
    do
    {
        result = readReply(req);
        // Only reads that wait for an answer count: a text request's reads
        // after its answer (until a newer request) are idle.
        if (result == RESULT_NO_LINE)
            noteSilence(false);
    } while (result == RESULT_NO_LINE && !m_stop.load() &&
             plat::tickElapsed(start, plat::getTickCount()) < static_cast<uint32_t>(req.timeoutMs));
    if (result == RESULT_NO_LINE)
    {
        const plat::SystemTimeT now = plat::getLocalTime();
        std::string shown(command, length);
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "~~~%s reqEDMData %dms time out! %02d:%02d:%02d\r\n",
                          shown.c_str(), int(req.timeoutMs), now.hour, now.minute, now.second);
        clearBuffer();
        purge();
        // Not a line in a whole wait: the EDM does not answer (until it does).
        if (!m_stop.load() && req.timeoutMs >= SILENT_AFTER_MS)
        {
            m_readsWithoutLine = SILENT_AFTER_READS - 1;
            noteSilence(false);
        }
        dispatchReply(EDM_TIMED_OUT, req);
        // A continuous command that ran out is over too: otherwise the next
        // tracking or signal-level readout would never be written.
        if (continuous)
            m_continuous.store(false);
        return RESULT_TIMEOUT;
    }
    if (result == RESULT_ABANDONED)
        m_continuous.store(false);
    return result;
}

int EDMCtrlC::readReply(const TmcRequestT& req, bool yieldToNewer)
{
    if (yieldToNewer && edmManager()->hasPendingRequest())
    {
        purge();
        clearBuffer();
        dispatchReply(EDM_ABANDONED, req);
        return RESULT_ABANDONED;
    }
    if (m_length >= BUFFER_CAPACITY)
    {
        clearBuffer();
        EventMgrC::getInstance()->SendEvent(TSMirtMsgEventC(EVENT_RX_OVERFLOW));
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "EDM buffer overloaded\r\n");
        return RESULT_NO_LINE;
    }
    unsigned long got = 0;
    m_port->read(m_buffer + m_length, static_cast<unsigned long>(BUFFER_CAPACITY - m_length), got);
    if (m_length + got <= BUFFER_CAPACITY)
        m_length += got;
    m_buffer[m_length] = '\0';
    if (m_length < 2 || std::strstr(m_buffer, "\r\n") == nullptr)
        return RESULT_NO_LINE;
    const size_t textLength = std::strlen(m_buffer);
    if (textLength == 0)
    {
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "empty buff\r\n");
        return RESULT_NO_LINE;
    }
    // The last complete line; earlier ones in the same read are stale.
    const char* last = edmLastLineFeed(m_buffer, textLength);
    const char* from = m_buffer;
    if (last > m_buffer)
    {
        const char* earlier = edmLastLineFeed(m_buffer, size_t(last - m_buffer));
        if (earlier != nullptr)
            from = earlier + 1;
    }
    const std::string reply(from, size_t(last + 1 - from));
    noteSilence(true);
    const size_t rest = m_length - size_t(last + 1 - m_buffer);
    std::memmove(m_buffer, last + 1, rest);
    m_length = rest;
    m_buffer[m_length] = '\0';
    dispatchReply(reply.c_str(), req);
    return RESULT_REPLY;
}

bool EDMCtrlC::waitForLine(uint32_t ms)
{
    const uint32_t start = plat::getTickCount();
    bool found = false;
    while (!m_stop.load())
    {
        if (m_length >= BUFFER_CAPACITY)
        {
            found = true;
            break;
        }
        unsigned long got = 0;
        m_port->read(m_buffer + m_length, static_cast<unsigned long>(BUFFER_CAPACITY - m_length), got);
        m_length += got;
        m_buffer[m_length] = '\0';
        const bool line = std::strstr(m_buffer, "\r\n") != nullptr;
        noteSilence(line);
        if (line)
        {
            found = true;
            break;
        }
        if (plat::tickElapsed(start, plat::getTickCount()) >= ms)
            break;
    }
    clearBuffer();
    return found;
}

void EDMCtrlC::noteSilence(bool line)
{
    m_readsWithoutLine = line ? 0 : m_readsWithoutLine + 1;
    const bool silent = m_readsWithoutLine >= SILENT_AFTER_READS;
    if (silent != m_silent)
    {
        m_silent = silent;
        edmManager()->setBoardSilent(TMCMgrC::BOARD_EDM, silent);
    }
}

bool EDMCtrlC::write(const char* text)
{
    unsigned long written = 0;
    const unsigned long size = static_cast<unsigned long>(std::strlen(text));
    return m_port->write(text, size, written) && written == size;
}

void EDMCtrlC::clearBuffer()
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_length = 0;
}

void EDMCtrlC::purge()
{
    m_port->purge();
}

// ---- replies --------------------------------------------------------------------------

void EDMCtrlC::dispatchReply(const char* reply, const TmcRequestT& req)
{
    if (reply == nullptr || *reply == '\0')
        return;
    if (req.slot == TMCMgrC::SLOT_MEASUREMENT)
        onMeasureReply(reply, req);
    else if (req.slot == TMCMgrC::SLOT_TEXT)
        onTextReply(reply, req);
}

void EDMCtrlC::onMeasureReply(const char* reply, const TmcRequestT& req)
{
    TMCMgrC* tmc = edmManager();
    TmcSlotRecordT record;
    record.request = req;
    const int32_t kind = req.kind;
    if (kind == TMC_KIND_END || kind == TMC_KIND_CLEAR || kind == TMC_KIND_STARTUP || kind == TMC_KIND_TEXT)
    {
        tmc->deliverReply(record);
        return;
    }
    const size_t length = std::strlen(reply);
    if (edmStartsWith(reply, "%E"))
    {
        plat::debugOutput(EDM_SOURCE, EDM_CATEGORY, "\r\nEDM return code: %s", reply);
        record.result.rc = TMC_RC_EDM_ERROR;
        if (length == EDM_ERROR_REPLY_LENGTH)
        {
            const unsigned short code = static_cast<unsigned short>(std::atoi(std::string(reply + 3, 3).c_str()));
            if (SensorErrorsIC* errors = SensorErrorsIC::instance())
                errors->setDeviceError(TMC_SENSOR_DEVICE(TMCMgrC::EDM_DEVICE), code);
        }
        tmc->deliverReply(record);
        return;
    }
    if (reply[0] == 'E')
    {
        record.result.rc = 0;
        tmc->deliverReply(record);
        return;
    }
    if (kind == TMC_KIND_SIGNAL_4 || kind == TMC_KIND_SIGNAL_5)
    {
        double a = 0.0, b = 0.0;
        if (length < EDM_SIGNAL_MIN_LENGTH || std::strncmp(reply + 1, "SLRV", 4) != 0 ||
            !edmNumberAt(reply, 6, 4, a) || !edmNumberAt(reply, 11, 4, b))
            return;
        // Whole unsigned 32-bit numbers: a B above A wraps round.
        const uint32_t level = (static_cast<uint32_t>(static_cast<int64_t>(a)) -
                                static_cast<uint32_t>(static_cast<int64_t>(b))) * 100u / 2400u;
        edmSetSysValue(EDM_SV_SIGNAL, double(level));
        record.result.value = double(level);
        tmc->deliverReply(record);
        return;
    }
    if (kind == TMC_KIND_VERSION)
    {
        const char* mark = length >= EDM_VERSION_MIN_LENGTH && std::strncmp(reply + 1, "MAFV", 4) == 0
                               ? std::strstr(reply, "_F")
                               : nullptr;
        if (mark == nullptr || size_t(mark - reply) + 8 > length)
            return;
        const std::string digits(mark + 4, 4);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            return;
        m_versionKnown.store(true);
        const float version = float(std::atoi(digits.c_str())) / 100.0f;
        edmSetSysValue(EDM_SV_VERSION, double(version));
        plat::RegistryC key;
        if (key.openKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda") == plat::Rc::Ok)
        {
            std::u16string value;
            // Only a read that failed is tried again: a value that is not
            // there, of another type or empty is the store's answer (each
            // attempt reads the whole registry file).
            for (int attempt = 0; attempt < EDM_REGISTRY_ATTEMPTS; ++attempt)
            {
                const plat::Rc rc = key.queryString(u"EDM", value);
                if (rc == plat::Rc::Ok || rc == plat::Rc::NotFound || rc == plat::Rc::TypeMismatch)
                    break;
            }
            const std::string text = plat::wideToAnsi(value);
            const size_t dot = text.rfind('.');
            if (dot != std::string::npos)
            {
                char updated[EDM_REGISTRY_TEXT_MAX + 1] = {};
                std::snprintf(updated, sizeof updated, "EDM.%.02f.%s", double(version), text.c_str() + dot + 1);
                key.setString(u"EDM", plat::ansiToWide(updated));
            }
        }
        tmc->deliverReply(record);
        return;
    }
    // The distance: an alive check's measurement counts as a single one.
    if (kind == TMC_KIND_SINGLE || kind == TMC_KIND_ALIVE_MEASURE)
    {
        double distance = 0.0;
        if (length < EDM_DISTANCE_MIN_LENGTH || std::strncmp(reply + 1, "DIST", 4) != 0 ||
            !edmNumberAt(reply, 6, 9, distance))
        {
            edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
            record.result.rc = TMC_RC_EDM_ERROR;
        }
        else if (distance < MIN_DISTANCE)
        {
            if (SensorErrorsIC* errors = SensorErrorsIC::instance())
                errors->setDeviceError(TMC_SENSOR_DEVICE(TMCMgrC::EDM_DEVICE), ERROR_TOO_SHORT);
            edmSetStatus(EDM_ST_DISTANCE_VALID, 0);
            record.result.rc = TMC_RC_EDM_ERROR;
        }
        else
        {
            edmSetStatus(EDM_ST_DISTANCE_VALID, 1);
            record.result.value = distance;
            record.result.rc = 0;
        }
        tmc->deliverReply(record);
    }
    // Any other kind: consumed.
}

void EDMCtrlC::onTextReply(const char* reply, const TmcRequestT& req)
{
    if (req.kind != TMC_KIND_TEXT)
        return;
    if (reply[0] == 'E' && (edmStartsWith(req.text, "k\r\n") || edmStartsWith(req.text, "s\r\n")))
        return;
    if (std::strcmp(reply, EDM_ABANDONED) == 0)
        return;
    TmcSlotRecordT record;
    record.request = req;
    std::strncpy(record.result.text, reply, TmcRequestT::TEXT_SIZE - 1);
    record.result.text[TmcRequestT::TEXT_SIZE - 1] = '\0';
    edmManager()->deliverReply(record);
}
