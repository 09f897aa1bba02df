/*
 * Drives a radio module with AT commands over a serial port and carries a peer's data over BLE or
 * TCP. A caller parks a request in one shared record; the update thread sends its command, cuts
 * the bytes that the reader thread put in a ring into lines and payloads, and wakes the caller
 * when the answer is complete. Payloads pass through the event callback into a queue that the data
 * thread empties into the channel. One recursive lock guards the record and the parser state; a
 * turn event, a semaphore and a send window keep commands apart. Operations that talk to the
 * module need btCommStart to have succeeded.
 */
#include "devices/wireless/BTEspMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "devices/wireless/EspSerialPortC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"

namespace
{
const char* const ESPMGR_SOURCE = "devices/wireless/BTEspMgr.cpp";
const char* const ESPMGR_CATEGORY = "BTEspMgr";

BTEspMgr* g_espMgr = nullptr;
// The manager the event callback and the threads serve (set by init and by
// the module start).
std::atomic<BTEspMgr*> g_activeEspMgr{nullptr};

// The values from 0 on index m_groupState. ESP_GROUP_NONE is no index: endRequest tests for a
// group of at least 0 before it uses it as one.
enum EspGroupT
{
    ESP_GROUP_NONE = -1,
    ESP_GROUP_BASIC = 0,
    ESP_GROUP_SYSTEM = 1,
    ESP_GROUP_BLE = 2,
    ESP_GROUP_WIFI = 3,
    ESP_GROUP_TCPIP = 4
};

// Sorts a request code into blocks of 256. Code 1100 lies in 1024 to 1279 and gives 2; code 300
// lies between two blocks and gives -1. The caller has to rule out -1 before it uses the result as
// an index.
int espGroupOf(uint16_t code)
{
    if (code >= 1 && code <= 255)
        return ESP_GROUP_BASIC;
    if (code >= 512 && code <= 767)
        return ESP_GROUP_SYSTEM;
    if (code >= 1024 && code <= 1279)
        return ESP_GROUP_BLE;
    if (code >= 1536 && code <= 1791)
        return ESP_GROUP_WIFI;
    if (code >= 1792 && code <= 2047)
        return ESP_GROUP_TCPIP;
    return ESP_GROUP_NONE;
}

bool espBegins(const char* line, const char* prefix)
{
    // A line shorter than the prefix differs at its NUL, so nothing behind the line is read; an
    // empty prefix matches any line.
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// After "NAME:" at the start of the line; null when the line is another record.
const char* espRecordBody(const char* line, const char* name)
{
    size_t n = std::strlen(name);
    // The ':' must follow the name at once, which keeps "+BLECONN" from matching a
    // "+BLECONNPARAM:" record. line[n] is read after n characters have matched, so at worst it is
    // the line's NUL.
    if (std::strncmp(line, name, n) != 0 || line[n] != ':')
        return nullptr;
    return line + n + 1;
}

// A decimal number that ends at the first non-digit (a sign allowed for
// signal strengths), then past one comma. Bounded, so no text overflows it.
long espNumber(const char*& p)
{
    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // A digit is taken while the value is below 100000000, so the largest result is 999999999
        // and fits a 32-bit long. Further digits are passed over without being added, and p still
        // ends behind the number.
        if (value < 100000000L)
            value = value * 10 + (*p - '0');
        ++p;
    }
    // An empty field reads as 0 and its comma is passed too, so the fields after it keep their
    // places: "0,,5" gives 0, 0 and 5.
    if (*p == ',')
        ++p;
    return negative ? -value : value;
}

// A hexadecimal number as the module writes UUIDs and properties ("0xA002").
unsigned long espHex(const char*& p)
{
    // The prefix is optional: "0xA002" and "A002" both give 40962.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    unsigned long value = 0;
    int digits = 0;
    for (;; ++p)
    {
        int d = -1;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        if (d < 0)
            break;
        // Eight digits fill 32 bits. The ones after them are passed over, so that p still ends
        // behind the number.
        if (digits++ < 8)
            value = value * 16 + unsigned(d);
    }
    if (*p == ',')
        ++p;
    return value;
}

// A field up to the next comma (or the line end) as text; past the comma.
void espField(const char*& p, char* out, size_t size)
{
    size_t n = 0;
    while (*p != '\0' && *p != ',' && *p != '\r' && *p != '\n')
    {
        // The text is cut to size - 1 characters, but p walks on to the end of the field;
        // otherwise the next field would begin with the rest of this one.
        if (n + 1 < size)
            out[n++] = *p;
        ++p;
    }
    if (size > 0)
        out[n] = '\0';
    if (*p == ',')
        ++p;
}

// The characters between two double quotes, cut to the buffer; past the
// closing quote and a comma.
void copyQuotedText(const char*& p, char* out, size_t size)
{
    // A field that does not open with a quote is read up to its comma, so records are understood
    // whether or not the module quotes a value.
    if (*p != '"')
    {
        espField(p, out, size);
        return;
    }
    ++p;
    size_t n = 0;
    // A comma between the quotes belongs to the text. If the closing quote is missing, the rest of
    // the line is taken and p stops at its NUL.
    while (*p != '\0' && *p != '"')
    {
        if (n + 1 < size)
            out[n++] = *p;
        ++p;
    }
    if (size > 0)
        out[n] = '\0';
    if (*p == '"')
        ++p;
    if (*p == ',')
        ++p;
}

// Appends to a NUL-terminated text without passing its capacity.
void espAppend(char* text, size_t capacity, const char* line, size_t length)
{
    if (text == nullptr || capacity == 0)
        return;
    // One byte is kept for the NUL: with a capacity of 10 and 6 characters in use, at most 3 more
    // are copied and the rest of the line is dropped. The text has to be set to empty before the
    // first append, as atVersion does.
    size_t used = strnlen(text, capacity - 1);
    size_t n = length < capacity - 1 - used ? length : capacity - 1 - used;
    std::memcpy(text + used, line, n);
    text[used + n] = '\0';
}

// The SSID or password with '"', ',' and '\' escaped.
bool espEscaped(const char* text, char* out, size_t size)
{
    size_t n = 0;
    // A null text counts as an empty one, which gives a pair of quotes with nothing between them
    // in the command.
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p)
    {
        bool special = *p == '"' || *p == ',' || *p == '\\';
        // Room is needed for the character, its backslash and the NUL. With size 80 and n at 78, a
        // plain character fits (80) and a quote does not (81). A text that does not fit is refused
        // whole, since a shortened SSID or password would be a different one.
        if (n + (special ? 2 : 1) + 1 > size)
            return false;
        if (special)
            out[n++] = '\\';
        out[n++] = *p;
    }
    out[n] = '\0';
    return true;
}

// snprintf's length, -2 when it did not fit.
int espFitted(int n, size_t size)
{
    // A length equal to the size already counts as too long, because snprintf then gave up the
    // last character for the NUL. A cut command must not go out: it could still be a valid one
    // with another meaning.
    return n < 0 || size_t(n) >= size ? -2 : n;
}

const char* espText(const EspParamsT& p, int i)
{
    // Keeps a null pointer away from the %s of the commands; the command then carries an empty
    // text.
    return p.text[i] != nullptr ? p.text[i] : "";
}
} // namespace

// ---- the module and its singleton -------------------------------------------------------------

BTEspMgr* BTEspMgr::getInstance()
{
    // There is no lock here, so the first call has to be over before a second thread asks for the
    // instance.
    if (g_espMgr == nullptr)
        g_espMgr = new BTEspMgr();
    return g_espMgr;
}

// The provider slot is emptied before the object is deleted, so that nobody gets a pointer to it
// from there afterwards. A slot that holds another provider is left alone, and without an instance
// the delete does nothing.
void BTEspMgr::destroyInstance()
{
    if (BTEspMgrIC::instance() == g_espMgr)
        BTEspMgrIC::install(nullptr);
    delete g_espMgr;
    g_espMgr = nullptr;
}

BTEspMgr::BTEspMgr()
{
    std::memset(m_ringStorage, 0, sizeof m_ringStorage);
    std::memset(m_line, 0, sizeof m_line);
    // Zero bytes stand for an idle record: code 0, no callback, no open link. openModule clears a
    // record in the same way, so EspRequestT may hold only members for which all zero bytes are a
    // valid value.
    std::memset(static_cast<void*>(&m_ownRequest), 0, sizeof m_ownRequest);
}

// The connect thread goes first: it may be inside a request, and the update thread has to be alive
// to end that request. The update thread follows once no thread of this object asks it for
// anything.
BTEspMgr::~BTEspMgr()
{
    stopConnectThread();
    m_dataThread.requestStop();
    m_dataThread.join();
    stopUpdateThread();
    stop();
    setReceiveRing(nullptr);
    BTEspMgr* self = this;
    // The pointer is cleared only if it still names this object; another manager may have made
    // itself the active one since, and its entry has to stay.
    g_activeEspMgr.compare_exchange_strong(self, nullptr);
}

bool BTEspMgr::writeCommand(const char* text, uint32_t length)
{
    // AT text goes out unchanged whatever the radio mode. Straight to the
    // module's port: the channel's raw flag is shared, and a reply written by
    // another thread meanwhile went out raw as a command (the module answered
    // ERROR and the peer never got it).
    return writeRawBytes(text, length);
}

// Switches the power on, then prepares and starts the channel. A failure after the power came on
// leaves it on; openModule answers a false result with closeModule, which switches it off again.
bool BTEspMgr::powerOnChannel()
{
    if (!controlDevice().deviceIoControl(POWER_ON, nullptr, 0, nullptr, 0))
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT Esp open failed.\r\n");
        return false;
    }
    init();
    if (!start())
        return false;
    // The ring is attached last. Until then toRing finds none and drops what arrives, so whatever
    // the module sends before the channel runs does not reach the parser.
    setReceiveRing(&m_ring);
    return true;
}

// Restarts the module by cutting its power. The calling thread sleeps through both waits. The
// results of the two control calls are not looked at: a module that did not come back shows as an
// unanswered "AT" in openModule.
void BTEspMgr::resetModule()
{
    controlDevice().deviceIoControl(POWER_OFF, nullptr, 0, nullptr, 0);
    plat::sleepMs(RESET_OFF_MS);
    controlDevice().deviceIoControl(POWER_ON, nullptr, 0, nullptr, 0);
    plat::sleepMs(RESET_ON_MS);
}

// Takes a module from no power to answering: clear the record, power and start the channel,
// restart the module, create the waiting objects, then test it. The update thread has to run
// already, as it sends the test commands and reads their answers; btCommStart starts it first. The
// request must outlive the opening, because m_request keeps pointing to it.
int BTEspMgr::openModule(EspRequestT* request, uint32_t baudRate, EspEventCallbackT callback)
{
    if (request == nullptr)
        return RC_FAILED;
    {
        // Record, ring and line state change under one lock, because the update thread works on
        // all of them as soon as m_request is set. A half line or a payload count left from an
        // earlier session would shift the reading of the first answers.
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        m_request = request;
        std::memset(static_cast<void*>(request), 0, sizeof *request);
        enterAtMode();
        request->callback = callback;
        request->creationTime = plat::getTickCount();
        request->baudRate = baudRate;
        ringInit(&m_ring, RING_BYTES, m_ringStorage);
        m_lineLength = 0;
        m_line[0] = '\0';
        m_dropping = false;
        m_gattSkip = 0;
        m_payloadHold = false;
    }
    if (!powerOnChannel())
    {
        closeModule();
        request->lastResult = RC_NO_POWER;
        return RC_NO_POWER;
    }
    resetModule();
    if (createRequestSem(&m_sync) != 0 || giveRequestSem(&m_sync) != 0 || createResponseEvent(&m_sync) != 0)
    {
        request->lastResult = RC_NO_EVENTS;
        return RC_NO_EVENTS;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        // A state left at 1 would tell runRequest that a command of that group is already out, and
        // the next one would not be sent.
        for (uint16_t& s : m_groupState)
            s = 0;
        request->state |= EspRequestT::STATE_CALLER_WAITS;
        request->timeout = DEFAULT_TIMEOUT_MS;
        m_params = EspParamsT{};
    }
    // "AT" shows that the module answers at all. "ATE0" then turns off its echo, so that commands
    // do not come back as received lines. Each of them gets OPEN_TRIES tries of OPEN_TRY_MS.
    if (requestWithRetries(request, AT_TEST, OPEN_TRY_MS, OPEN_TRIES) == RC_NO_ANSWER ||
        requestWithRetries(request, AT_ECHO_OFF, OPEN_TRY_MS, OPEN_TRIES) == RC_NO_ANSWER)
        return RC_NO_ANSWER;
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    request->state &= uint8_t(~EspRequestT::STATE_CALLER_WAITS);
    giveRequestSem(&m_sync);
    request->code = 0;
    for (uint16_t& s : m_groupState)
        s = 0;
    m_params = EspParamsT{};
    request->lastResult = request->error;
    return request->error;
}

// Without a successful power-off the ring stays attached and the function fails; btCommStop then
// keeps the module marked as started, so that the call can be repeated.
int BTEspMgr::closeModule()
{
    if (!controlDevice().deviceIoControl(POWER_OFF, nullptr, 0, nullptr, 0))
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT Esp close failed.\r\n");
        return RC_FAILED;
    }
    // The channel keeps reading; what the powered-off module would send is dropped.
    setReceiveRing(nullptr);
    // Released after it was taken off the channel: a write of the reader that starts now finds no
    // ring instead of one being released.
    ringRelease(&m_ring);
    return RC_OK;
}

// Used while the module is being opened. Each try takes the semaphore, and the update thread gives
// it back in endRequest, also when it ends the try for lack of an answer, so the next try can take
// it again. RC_TIMEOUT means that the semaphore did not come free; RC_NO_ANSWER means that the
// tries are used up.
int BTEspMgr::requestWithRetries(EspRequestT* request, uint16_t code, uint32_t timeoutMs, int tries)
{
    for (int i = 0; i < tries; ++i)
    {
        if (takeRequestSem(&m_sync, LOCK_WAIT_MS) != 0)
        {
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "requestSemSyn timeout\n");
            return RC_TIMEOUT;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_requestLock);
            // On an idle record the event of the try before is cleared, or its late signal would
            // pass for the answer to this one.
            if (request->code == 0)
            {
                resetResponseEvent(&m_sync);
                request->startTime = plat::getTickCount();
            }
            request->timeout = timeoutMs;
            request->code = code;
        }
        const bool answered = waitResponseEvent(&m_sync, timeoutMs) == 0;
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        // Without a signal the field still holds whatever an earlier try left there, so it is
        // overwritten before it is read.
        if (!answered)
            request->error = RC_TIMEOUT;
        request->lastResult = request->error;
        if (request->error == RC_OK)
            return RC_OK;
    }
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "6-1- Init_GetPara failed: %d.\r\n", int(code));
    return RC_NO_ANSWER;
}

// ---- threads ---------------------------------------------------------------------------------

bool BTEspMgr::startModuleReader()
{
    if (m_readerThread.isRunning())
        return true;
    // The interrupt that stopModuleReader left on the port is taken back before the new thread
    // starts, or it could cut short that thread's first wait.
    if (port() != nullptr)
        port()->clearInterrupt();
    return m_readerThread.start([this](plat::ThreadC& t) { runReader(t); });
}

void BTEspMgr::stopModuleReader()
{
    if (!m_readerThread.isRunning())
        return;
    // The stop request comes before the interrupt: a reader woken by the interrupt then finds it
    // and leaves. In the other order the reader could look too early and go back to waiting.
    m_readerThread.requestStop();
    if (port() != nullptr)
        port()->interrupt();
    if (!m_readerThread.join(STOP_WAIT_MS))
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "module reader did not end within %u ms\n", STOP_WAIT_MS);
}

void BTEspMgr::runReader(plat::ThreadC& thread)
{
    uint8_t chunk[256];
    while (!thread.stopRequested() && !stopRequested())
    {
        if (port() == nullptr || !port()->waitForInput())
            continue;
        if (thread.stopRequested())
            break;
        unsigned long count = 0;
        read(chunk, sizeof chunk, count);
        if (count == 0)
            continue;
        if (count > sizeof chunk)
            count = sizeof chunk;
        // A read that brought bytes clears the auto-off idle, so traffic over the radio counts as
        // activity.
        if (SystemUtilityIC* util = SystemUtilityIC::instance())
            util->clearAutoOffIdle();
        readerTakes(chunk, count);
    }
    // Half a line of data mode is dropped here, so that the next reader does not join it to the
    // start of new text.
    m_readerLength = 0;
}

bool BTEspMgr::startUpdateThread()
{
    if (m_updateThread.isRunning())
        return true;
    // Cleared before the start, because runUpdate ends as soon as it sees the flag, and both init
    // and stopUpdateThread set it.
    m_updateStop.store(0);
    if (!m_updateThread.start([this](plat::ThreadC& t) { runUpdate(t); }))
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BTEspMgr_Update_Thread create failed.\r\n");
        return false;
    }
    return true;
}

// Sets the flag besides the thread's own stop request, since toRing looks at it to give up waiting
// for room. The join has no limit, so the caller must not hold the request lock: a pass in
// progress needs that lock to finish.
void BTEspMgr::stopUpdateThread()
{
    m_updateStop.store(1);
    m_updateThread.requestStop();
    m_updateThread.join();
}

// Makes a pass when bytes arrive, and after UPDATE_WAIT_MS without any. The timed pass is needed:
// startRequest sets no event, so with a silent module this is how a new command gets sent and how
// deadlines are noticed.
void BTEspMgr::runUpdate(plat::ThreadC& thread)
{
    while (m_updateStop.load() == 0 && !thread.stopRequested())
    {
        const plat::WaitHandleC waits[] = {event(EVENT_DATA_ARRIVED), thread.stopEvent()};
        // The arrival event may not exist yet; until it does, the stop event alone is waited for.
        if (waits[0].isValid())
            plat::waitForMultiple(waits, 2, false, UPDATE_WAIT_MS);
        else
            plat::waitForSingle(thread.stopEvent(), UPDATE_WAIT_MS);
        // Asked again after the wait, so that a stop is not followed by one more pass, which could
        // still send a command.
        if (m_updateStop.load() != 0 || thread.stopRequested())
            break;
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        if (m_request != nullptr)
            processReceived(m_request);
    }
}

// ---- requests --------------------------------------------------------------------------------

uint32_t BTEspMgr::requestTimeout(uint16_t code)
{
    // The caller's wait in milliseconds. processReceived ends the request ENGINE_MARGIN_MS
    // earlier, so that in the normal case the record is idle again before the caller gives up.
    switch (code)
    {
    case BLE_ADVSTART:
    case GATTS_SRVSTART:
        return 20000;
    case GATTS_NTFY:
        return 50000;
    case WIFI_JOIN:
        return 15000;
    case WIFI_LIST:
        return 30000;
    case STATION_ADDR_QUERY:
        return 3000;
    case AT_TEST:
    case AT_ECHO_OFF:
        return OPEN_TRY_MS;
    default:
        return DEFAULT_TIMEOUT_MS;
    }
}

// Takes the caller's turn around one request. RC_TIMEOUT can mean that the turn or the semaphore
// did not come free or that the answer did not come.
int BTEspMgr::startRequest(EspRequestT* r, uint16_t code, const EspParamsT& params, uint8_t wait)
{
    if (r == nullptr)
        return RC_FAILED;
    // A caller keeps its turn until it has its result: a request of another
    // thread (the connect thread re-starting the services after the phone
    // left, say) waits for it, as long as for the lock, instead of meeting
    // the record busy. A request still pending after its caller left (one
    // that does not wait) is refused at once, as before.
    if (plat::waitForSingle(m_callerTurn, LOCK_WAIT_MS) != plat::WAIT_OBJECT_0)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "requestSemSyn timeout\n");
        return RC_TIMEOUT;
    }
    const int result = startRequestInTurn(r, code, params, wait);
    // startRequestInTurn has several returns; the turn is given back here once for all of them.
    // Without it the next callers would each wait LOCK_WAIT_MS and fail.
    m_callerTurn.set();
    return result;
}

// Parks code and parameters in the record and, when asked to wait, sleeps until endRequest
// signals. The parameters hold the caller's pointers, not copies of what they point to: with wait
// 0 the caller's texts, tables and values have to live until isRequestPending gives 0.
int BTEspMgr::startRequestInTurn(EspRequestT* r, uint16_t code, const EspParamsT& params, uint8_t wait)
{
    uint32_t timeout = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        // A code other than 0 means that the record is in use, by a request nobody waits for or by
        // a payload that holdForPayload keeps commands away from.
        if (r->code != 0)
        {
            r->lastResult = RC_BUSY;
            return RC_BUSY;
        }
    }
    // Waited for without the request lock: the update thread needs that lock to end the pending
    // request, and that end gives the semaphore back.
    if (takeRequestSem(&m_sync, LOCK_WAIT_MS) != 0)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "requestSemSyn timeout\n");
        return RC_TIMEOUT;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        m_request = r;
        // A request without a waiting caller leaves its signal standing. It has to go, or this
        // caller would wake before its command was even sent.
        resetResponseEvent(&m_sync);
        r->startTime = plat::getTickCount();
        m_params = params;
        r->timeout = requestTimeout(code);
        timeout = r->timeout;
        // The code last: the update thread starts sending once it sees it.
        r->code = code;
        if (wait == 0)
        {
            r->state &= uint8_t(~EspRequestT::STATE_CALLER_WAITS);
            r->lastResult = RC_OK;
            return RC_OK;
        }
        r->state |= EspRequestT::STATE_CALLER_WAITS;
    }
    const bool answered = waitResponseEvent(&m_sync, timeout) == 0;
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    // No signal came, so the field may hold an older result.
    if (!answered)
        r->error = RC_TIMEOUT;
    r->lastResult = r->error;
    // A result handed to the caller is cleared from the record. A time-out stays there for
    // takeRequestResult.
    if (r->error != RC_TIMEOUT)
    {
        int result = r->error;
        r->error = 0;
        return result;
    }
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "return timeout: 0x%x\n", unsigned(code));
    return RC_TIMEOUT;
}

// The waiting half for a request started with wait 0. The error stays in the record;
// takeRequestResult clears it. The new time-out also moves the engine's own deadline, which still
// counts from the start of the request and not from this call.
int BTEspMgr::awaitRequest(uint32_t timeoutMs)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        if (m_request == nullptr)
            return RC_FAILED;
        m_request->timeout = timeoutMs;
    }
    const bool answered = waitResponseEvent(&m_sync, timeoutMs) == 0;
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    if (!answered)
        m_request->error = RC_TIMEOUT;
    return m_request->error;
}

// A payload being received counts as pending too, because it occupies the same code field.
int BTEspMgr::isRequestPending() const
{
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    return m_request != nullptr && m_request->code != 0 ? 1 : 0;
}

// Reading clears the error, so a second call gives 0 until another request has ended.
int BTEspMgr::takeRequestResult()
{
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    if (m_request == nullptr)
        return RC_FAILED;
    int error = m_request->error;
    m_request->error = 0;
    return error;
}

void BTEspMgr::pauseRequest(uint32_t ms)
{
    plat::sleepMs(ms);
}

// Takes neither the turn nor the semaphore and leaves m_params as it is, so the caller has to know
// that the record is idle and the parameters suit the code.
void BTEspMgr::startRequestRecord(uint16_t code)
{
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    if (m_request == nullptr)
        return;
    m_request->startTime = plat::getTickCount();
    m_request->error = 0;
    m_request->code = code;
}

namespace
{
// This helper and the two after it start from a zeroed block, so whatever a request does not set
// reads as 0 or null in buildCommand and parseAnswer.
EspParamsT espParams(uint32_t p1 = 0, uint32_t p2 = 0)
{
    EspParamsT p{};
    p.p[0] = p1;
    p.p[1] = p2;
    return p;
}

EspParamsT espTextParams(const char* a, const char* b = nullptr)
{
    EspParamsT p{};
    p.text[0] = a;
    p.text[1] = b;
    return p;
}

// One block carries both inputs and result buffers, which is why const is cast away. buildCommand
// reads the inputs through const pointers; parseAnswer writes into the result buffers.
EspParamsT espDataParams(const void* a, const void* b = nullptr, uint32_t p1 = 0)
{
    EspParamsT p{};
    p.data[0] = const_cast<void*>(a);
    p.data[1] = const_cast<void*>(b);
    p.p[0] = p1;
    return p;
}
} // namespace

// Like the wrappers that follow, packs its arguments and leaves the work to startRequest. With
// wait 0 it returns once the request is parked, otherwise with the outcome of the answer.
int BTEspMgr::atTest(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, AT_TEST, espParams(), wait);
}
int BTEspMgr::atEchoOff(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, AT_ECHO_OFF, espParams(), wait);
}
int BTEspMgr::atReset(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, AT_RESET, espParams(), wait);
}
int BTEspMgr::atRestore(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, AT_RESTORE, espParams(), wait);
}
int BTEspMgr::atVersion(EspRequestT* r, char* text, uint32_t capacity, uint8_t wait)
{
    // The version comes in several lines that parseAnswer appends one after the other, so the text
    // has to start empty.
    if (text != nullptr && capacity > 0)
        text[0] = '\0';
    return startRequest(r, AT_VERSION, espDataParams(text, nullptr, capacity), wait);
}
int BTEspMgr::uartQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, UART_QUERY, espParams(), wait);
}
int BTEspMgr::uartSet(EspRequestT* r, const EspUartT* uart, uint8_t wait)
{
    EspParamsT p{};
    if (uart != nullptr)
    {
        p.p[0] = uart->baud;
        // p[0] is the baud rate and p[1] to p[4] are the settings, in the order in which UART_SET
        // prints them.
        for (int i = 0; i < 4; ++i)
            p.p[i + 1] = uart->settings[i];
    }
    return startRequest(r, UART_SET, p, wait);
}
int BTEspMgr::sleepSet(EspRequestT* r, uint32_t mode, uint8_t wait)
{
    return startRequest(r, SLEEP_SET, espParams(mode), wait);
}
int BTEspMgr::rfPowerSet(EspRequestT* r, const int32_t* powers, uint8_t wait)
{
    EspParamsT p{};
    for (int i = 0; i < 4 && powers != nullptr; ++i)
        p.p[i] = uint32_t(powers[i]);
    return startRequest(r, RFPOWER_SET, p, wait);
}
int BTEspMgr::sysLogSet(EspRequestT* r, uint32_t on, uint8_t wait)
{
    return startRequest(r, SYSLOG_SET, espParams(on), wait);
}
int BTEspMgr::bleInitQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_INIT_QUERY, espParams(), wait);
}
int BTEspMgr::bleInitSet(EspRequestT* r, uint32_t role, uint8_t wait)
{
    return startRequest(r, BLE_INIT_SET, espParams(role), wait);
}
int BTEspMgr::bleAddrQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_ADDR_QUERY, espParams(), wait);
}
int BTEspMgr::bleAddrSet(EspRequestT* r, const char* address, uint8_t wait)
{
    return startRequest(r, BLE_ADDR_SET, espTextParams(address), wait);
}
int BTEspMgr::bleNameQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_NAME_QUERY, espParams(), wait);
}
int BTEspMgr::bleNameSet(EspRequestT* r, const char* name, uint8_t wait)
{
    return startRequest(r, BLE_NAME_SET, espTextParams(name), wait);
}
int BTEspMgr::bleScanParamQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_SCANPARAM_QUERY, espParams(), wait);
}
int BTEspMgr::bleScanParamSet(EspRequestT* r, const int32_t* values, uint8_t wait)
{
    EspParamsT p{};
    for (int i = 0; i < 5 && values != nullptr; ++i)
        p.p[i] = uint32_t(values[i]);
    // The scan window may not exceed its interval.
    if (values == nullptr || values[3] < values[4])
    {
        // Refused before anything goes to the module: an interval of 50 with a window of 100 ends
        // here, equal values pass. The result is also noted in the record, as startRequest does
        // for a busy one.
        if (r != nullptr)
            r->lastResult = RC_FAILED;
        return RC_FAILED;
    }
    return startRequest(r, BLE_SCANPARAM_SET, p, wait);
}
// The result is filled while the request is open and scanning was switched on; a later report
// overwrites an earlier one. With enable 0 the result stays untouched.
int BTEspMgr::bleScan(EspRequestT* r, uint32_t enable, EspScanResultT* result, uint8_t wait)
{
    EspParamsT p = espDataParams(result);
    p.p[0] = enable;
    return startRequest(r, BLE_SCAN, p, wait);
}
int BTEspMgr::bleScanRspData(EspRequestT* r, const char* hex, uint8_t wait)
{
    return startRequest(r, BLE_SCANRSPDATA, espTextParams(hex), wait);
}
int BTEspMgr::bleAdvParamQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_ADVPARAM_QUERY, espParams(), wait);
}
int BTEspMgr::bleAdvParamSet(EspRequestT* r, const EspAdvParamT* param, uint8_t wait)
{
    return startRequest(r, BLE_ADVPARAM_SET, espDataParams(param), wait);
}
int BTEspMgr::bleAdvData(EspRequestT* r, const char* hex, uint8_t wait)
{
    return startRequest(r, BLE_ADVDATA, espTextParams(hex), wait);
}
int BTEspMgr::bleAdvStart(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_ADVSTART, espParams(), wait);
}
int BTEspMgr::bleAdvStop(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_ADVSTOP, espParams(), wait);
}
int BTEspMgr::bleConnQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_CONN_QUERY, espParams(), wait);
}
int BTEspMgr::bleConnSet(EspRequestT* r, const EspBleConnT* conn, uint8_t wait)
{
    return startRequest(r, BLE_CONN_SET, espDataParams(conn), wait);
}
int BTEspMgr::bleConnParamQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_CONNPARAM_QUERY, espParams(), wait);
}
int BTEspMgr::bleDisconnect(EspRequestT* r, uint32_t index, const char* address, uint8_t wait)
{
    EspParamsT p = espTextParams(address);
    p.p[0] = index;
    return startRequest(r, BLE_DISCONN, p, wait);
}
int BTEspMgr::bleDataLen(EspRequestT* r, uint32_t index, uint32_t length, uint8_t wait)
{
    return startRequest(r, BLE_DATALEN, espParams(index, length), wait);
}
int BTEspMgr::bleMtuQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_MTU_QUERY, espParams(), wait);
}
int BTEspMgr::bleMtuSet(EspRequestT* r, uint32_t index, uint32_t mtu, uint8_t wait)
{
    return startRequest(r, BLE_MTU_SET, espParams(index, mtu), wait);
}
int BTEspMgr::gattsServiceCreate(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, GATTS_SRVCRE, espParams(), wait);
}
int BTEspMgr::gattsServiceStart(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, GATTS_SRVSTART, espParams(), wait);
}
int BTEspMgr::gattsServiceStop(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, GATTS_SRVSTOP, espParams(), wait);
}
// count is the number of entries in the table. parseAnswer leaves out services whose index lies
// above it.
int BTEspMgr::gattsServiceQuery(EspRequestT* r, EspServiceT* table, uint32_t count, uint8_t wait)
{
    return startRequest(r, GATTS_SRV_QUERY, espDataParams(table, nullptr, count), wait);
}
// No size is passed, so the table must have 20 entries: parseAnswer writes to any index from 1 to
// 20.
int BTEspMgr::gattsCharQuery(EspRequestT* r, EspCharacteristicT* table, uint8_t wait)
{
    return startRequest(r, GATTS_CHAR_QUERY, espDataParams(table), wait);
}
int BTEspMgr::gattsNotify(EspRequestT* r, const EspValueT* value, uint8_t wait)
{
    return startRequest(r, GATTS_NTFY, espDataParams(value), wait);
}
int BTEspMgr::gattsIndicate(EspRequestT* r, const EspValueT* value, uint8_t wait)
{
    return startRequest(r, GATTS_IND, espDataParams(value), wait);
}
int BTEspMgr::gattsSetAttr(EspRequestT* r, const EspValueT* value, uint8_t wait)
{
    return startRequest(r, GATTS_SETATTR, espDataParams(value), wait);
}
int BTEspMgr::bleSppConfig(EspRequestT* r, uint32_t enable, const uint16_t* values, uint8_t wait)
{
    EspParamsT p{};
    // With enable 0 the short form of the command goes out and the four values are not used.
    p.p[0] = enable;
    for (int i = 0; i < 4 && values != nullptr; ++i)
        p.p[i + 1] = values[i];
    return startRequest(r, BLE_SPPCFG, p, wait);
}
int BTEspMgr::bleSpp(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, BLE_SPP, espParams(), wait);
}
int BTEspMgr::wifiModeQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, WIFI_MODE_QUERY, espParams(), wait);
}
int BTEspMgr::wifiModeSet(EspRequestT* r, uint32_t mode, uint8_t wait)
{
    return startRequest(r, WIFI_MODE_SET, espParams(mode), wait);
}
int BTEspMgr::wifiJoinQuery(EspRequestT* r, WifiConnectionT* connection, uint8_t wait)
{
    return startRequest(r, WIFI_JOIN_QUERY, espDataParams(connection), wait);
}
int BTEspMgr::wifiJoin(EspRequestT* r, const char* ssid, const char* password, uint8_t wait)
{
    return startRequest(r, WIFI_JOIN, espTextParams(ssid, password), wait);
}
int BTEspMgr::wifiListOptions(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, WIFI_LISTOPT, espParams(), wait);
}
// The capacity has to stay at or below 255, because the count has 8 bits and is compared with it
// before an entry is written. searchWifi limits it that way.
int BTEspMgr::wifiList(EspRequestT* r, EspApEntryT* entries, uint32_t capacity, uint8_t* count, uint8_t wait)
{
    if (count != nullptr)
        *count = 0;
    return startRequest(r, WIFI_LIST, espDataParams(entries, count, capacity), wait);
}
int BTEspMgr::wifiFind(EspRequestT* r, const char* ssid, EspApEntryT* entry, uint8_t* count, uint8_t wait)
{
    if (count != nullptr)
        *count = 0;
    // A capacity of 1 keeps the first access point that answers to the name; further ones are
    // passed over.
    EspParamsT p = espDataParams(entry, count, 1);
    p.text[0] = ssid;
    return startRequest(r, WIFI_FIND, p, wait);
}
int BTEspMgr::softApQuery(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, SOFTAP_QUERY, espParams(), wait);
}
int BTEspMgr::softApSet(EspRequestT* r, const EspSoftApT* ap, uint8_t wait)
{
    return startRequest(r, SOFTAP_SET, espDataParams(ap), wait);
}
// Both buffers must have capacity bytes, since one size is used for the two of them.
int BTEspMgr::softApStations(EspRequestT* r, char* first, char* second, uint32_t capacity, uint8_t wait)
{
    return startRequest(r, SOFTAP_STATIONS, espDataParams(first, second, capacity), wait);
}
int BTEspMgr::ipStatus(EspRequestT* r, uint8_t wait)
{
    return startRequest(r, IP_STATUS, espParams(), wait);
}
int BTEspMgr::stationAddrQuery(EspRequestT* r, EspStationAddressT* address, char* text, uint32_t capacity,
                               uint8_t wait)
{
    if (text != nullptr && capacity > 0)
        text[0] = '\0';
    // The structure receives all three addresses, the text a copy of the station's own. Either
    // pointer may be null, but without the structure the text stays empty as well.
    return startRequest(r, STATION_ADDR_QUERY, espDataParams(address, text, capacity), wait);
}
int BTEspMgr::stationAddrSet(EspRequestT* r, const char* address, uint8_t wait)
{
    EspParamsT p = espTextParams(address);
    // The length travels in p[0], where buildCommand uses it as the precision of its %.*s.
    p.p[0] = address != nullptr ? uint32_t(std::strlen(address)) : 0;
    return startRequest(r, STATION_ADDR_SET, p, wait);
}
int BTEspMgr::ipMux(EspRequestT* r, uint32_t mode, uint8_t wait)
{
    return startRequest(r, IP_MUX, espParams(mode), wait);
}
int BTEspMgr::ipServer(EspRequestT* r, const EspServerT* server, uint8_t wait)
{
    return startRequest(r, IP_SERVER, espDataParams(server), wait);
}
int BTEspMgr::ipServerTimeout(EspRequestT* r, uint32_t seconds, uint8_t wait)
{
    return startRequest(r, IP_SERVER_TIMEOUT, espParams(seconds), wait);
}
int BTEspMgr::ipDinfo(EspRequestT* r, uint32_t mode, uint8_t wait)
{
    return startRequest(r, IP_DINFO, espParams(mode), wait);
}

// ---- commands --------------------------------------------------------------------------------

int BTEspMgr::buildCommand(uint16_t code, const EspParamsT& prm, char* out, size_t size)
{
    // Writes the command without its line end and returns its length, -2 when it does not fit or a
    // structure it needs is null, and -1 for a code without a text. runRequest treats the two
    // apart: -2 ends the request at once, -1 is left to the time-out.
    const uint32_t* p = prm.p;
    auto plain = [&](const char* name) { return espFitted(std::snprintf(out, size, "%s", name), size); };
    auto query = [&](const char* name) { return espFitted(std::snprintf(out, size, "%s?", name), size); };
    auto one = [&](const char* name) { return espFitted(std::snprintf(out, size, "%s=%u", name, p[0]), size); };
    auto two = [&](const char* name) {
        return espFitted(std::snprintf(out, size, "%s=%u,%u", name, p[0], p[1]), size);
    };
    auto quoted = [&](const char* name) {
        return espFitted(std::snprintf(out, size, "%s=\"%s\"", name, espText(prm, 0)), size);
    };
    // Builds the head of the command only. The bytes themselves follow once the module asks for
    // them with '>'.
    auto value = [&](const char* name) {
        const EspValueT* v = static_cast<const EspValueT*>(prm.data[0]);
        if (v == nullptr)
            return -2;
        return espFitted(std::snprintf(out, size, "%s=%u,%u,%u,%u", name, unsigned(v->connection),
                                       unsigned(v->service), unsigned(v->characteristic), unsigned(v->length)),
                         size);
    };
    switch (code)
    {
    case AT_TEST:
        return plain("AT");
    case AT_ECHO_OFF:
        return plain("ATE0");
    case AT_RESET:
        return plain("AT+RST");
    case AT_RESTORE:
        return plain("AT+RESTORE");
    case AT_VERSION:
        return plain("AT+GMR");
    case UART_QUERY:
        return query("AT+UART_DEF");
    case UART_SET:
        return espFitted(
            std::snprintf(out, size, "AT+UART_DEF=%u,%u,%u,%u,%u", p[0], p[1], p[2], p[3], p[4]), size);
    case SLEEP_SET:
        return one("AT+SLEEP");
    case RFPOWER_SET:
        return espFitted(std::snprintf(out, size, "AT+RFPOWER=%u,%u,%u,%u", p[0], p[1], p[2], p[3]), size);
    case SYSLOG_SET:
        return one("AT+SYSLOG");
    case BLE_INIT_QUERY:
        return query("AT+BLEINIT");
    case BLE_INIT_SET:
        return one("AT+BLEINIT");
    case BLE_ADDR_QUERY:
        return query("AT+BLEADDR");
    case BLE_ADDR_SET:
        return espFitted(std::snprintf(out, size, "AT+BLEADDR=1,\"%s\"", espText(prm, 0)), size);
    case BLE_NAME_QUERY:
        return query("AT+BLENAME");
    case BLE_NAME_SET:
        return quoted("AT+BLENAME");
    case BLE_SCANPARAM_QUERY:
        return query("AT+BLESCANPARAM");
    case BLE_SCANPARAM_SET:
        return espFitted(
            std::snprintf(out, size, "AT+BLESCANPARAM=%u,%u,%u,%u,%u", p[0], p[1], p[2], p[3], p[4]), size);
    case BLE_SCAN:
        return one("AT+BLESCAN");
    case BLE_SCANRSPDATA:
        return quoted("AT+BLESCANRSPDATA");
    case BLE_ADVPARAM_QUERY:
        return query("AT+BLEADVPARAM");
    case BLE_ADVPARAM_SET:
    {
        const EspAdvParamT* a = static_cast<const EspAdvParamT*>(prm.data[0]);
        if (a == nullptr)
            return -2;
        // The copy has one zero byte more than the field, so %s stops there even if the field is
        // full to its last byte.
        char peer[sizeof a->peer + 1] = {};
        std::memcpy(peer, a->peer, sizeof a->peer);
        return espFitted(std::snprintf(out, size, "AT+BLEADVPARAM=%u,%u,%u,%u,%u,%u,%u,\"%s\"",
                                       unsigned(a->values[0]), unsigned(a->values[1]), unsigned(a->values[2]),
                                       unsigned(a->values[3]), unsigned(a->values[4]), unsigned(a->values[5]),
                                       unsigned(a->values[6]), peer),
                         size);
    }
    case BLE_ADVDATA:
        return quoted("AT+BLEADVDATA");
    case BLE_ADVSTART:
        return plain("AT+BLEADVSTART");
    case BLE_ADVSTOP:
        return plain("AT+BLEADVSTOP");
    case BLE_CONN_QUERY:
        return query("AT+BLECONN");
    case BLE_CONN_SET:
    {
        const EspBleConnT* c = static_cast<const EspBleConnT*>(prm.data[0]);
        if (c == nullptr)
            return -2;
        // Closed with an extra zero byte for the same reason as the peer field of the advertising
        // parameters.
        char address[sizeof c->address + 1] = {};
        std::memcpy(address, c->address, sizeof c->address);
        return espFitted(
            std::snprintf(out, size, "AT+BLECONN=%u,\"%s\",%u", unsigned(c->index), address, unsigned(c->type)),
            size);
    }
    case BLE_CONNPARAM_QUERY:
        return query("AT+BLECONNPARAM");
    case BLE_DISCONN:
        return espFitted(std::snprintf(out, size, "AT+BLEDISCONN=%u,\"%s\"", p[0], espText(prm, 0)), size);
    case BLE_DATALEN:
        return two("AT+BLEDATALEN");
    case BLE_MTU_QUERY:
        return query("AT+BLECFGMTU");
    case BLE_MTU_SET:
        return two("AT+BLECFGMTU");
    case GATTS_SRVCRE:
        return plain("AT+BLEGATTSSRVCRE");
    case GATTS_SRVSTART:
        return plain("AT+BLEGATTSSRVSTART");
    case GATTS_SRVSTOP:
        return plain("AT+BLEGATTSSRVSTOP");
    case GATTS_SRV_QUERY:
        return query("AT+BLEGATTSSRV");
    case GATTS_CHAR_QUERY:
        return query("AT+BLEGATTSCHAR");
    case GATTS_NTFY:
        return value("AT+BLEGATTSNTFY");
    case GATTS_IND:
        return value("AT+BLEGATTSIND");
    case GATTS_SETATTR:
        return value("AT+BLEGATTSSETATTR");
    case BLE_SPPCFG:
        // Switching off takes no further parameters; the long form is for switching on.
        if (p[0] == 0)
            return plain("AT+BLESPPCFG=0");
        return espFitted(
            std::snprintf(out, size, "AT+BLESPPCFG=%u,%u,%u,%u,%u", p[0], p[1], p[2], p[3], p[4]), size);
    case BLE_SPP:
        return plain("AT+BLESPP");
    case WIFI_MODE_QUERY:
        return query("AT+CWMODE");
    case WIFI_MODE_SET:
        return one("AT+CWMODE");
    case WIFI_JOIN_QUERY:
        return query("AT+CWJAP");
    case WIFI_JOIN:
    {
        // Sized for the escaped texts. An SSID of 32 characters that all need a backslash grows to
        // 64, a password of 64 to 128, so both fit with their NUL. Longer results are refused with
        // -2.
        char ssid[80];
        char password[140];
        if (!espEscaped(prm.text[0], ssid, sizeof ssid) || !espEscaped(prm.text[1], password, sizeof password))
            return -2;
        return espFitted(std::snprintf(out, size, "AT+CWJAP=\"%s\",\"%s\"", ssid, password), size);
    }
    case WIFI_LISTOPT:
        return plain("AT+CWLAPOPT=1,7");
    case WIFI_LIST:
        return plain("AT+CWLAP");
    case WIFI_FIND:
        return quoted("AT+CWLAP");
    case SOFTAP_QUERY:
        return query("AT+CWSAP");
    case SOFTAP_SET:
    {
        const EspSoftApT* a = static_cast<const EspSoftApT*>(prm.data[0]);
        if (a == nullptr)
            return -2;
        // The precisions bound how much is read from each field, so an SSID of 32 characters needs
        // no NUL behind it.
        return espFitted(std::snprintf(out, size, "AT+CWSAP=\"%.32s\",\"%.64s\",%u,%u,%u,%u", a->ssid, a->password,
                                       unsigned(a->channel), unsigned(a->encryption), unsigned(a->maxConnections),
                                       unsigned(a->hidden)),
                         size);
    }
    case SOFTAP_STATIONS:
        return plain("AT+CWLIF");
    case IP_STATUS:
        return plain("AT+CIPSTATUS");
    case STATION_ADDR_QUERY:
        return query("AT+CIPSTA");
    case STATION_ADDR_SET:
        // The precision is the length that stationAddrSet measured; a null address gives length 0
        // and an empty pair of quotes.
        return espFitted(
            std::snprintf(out, size, "AT+CIPSTA=\"%.*s\"", int(p[0]), espText(prm, 0)), size);
    case IP_MUX:
        return one("AT+CIPMUX");
    case IP_SERVER:
    {
        const EspServerT* s = static_cast<const EspServerT*>(prm.data[0]);
        if (s == nullptr)
            return -2;
        // Mode 1 carries a port; other modes send the mode alone.
        if (s->mode == 1)
            return espFitted(std::snprintf(out, size, "AT+CIPSERVER=1,%u", unsigned(s->port)), size);
        return espFitted(std::snprintf(out, size, "AT+CIPSERVER=%u", unsigned(s->mode)), size);
    }
    case IP_SERVER_TIMEOUT:
        return one("AT+CIPSTO");
    case IP_DINFO:
        return one("AT+CIPDINFO");
    default:
        return -1;
    }
}

void BTEspMgr::traceSafeText(const char* text, size_t length, char* out, size_t size)
{
    // Writes a form of the line that may be logged: line end cut, passwords and payloads replaced.
    // `AT+CWJAP="net","word"` becomes `AT+CWJAP="net",***`, and "+WRITE:0,1,5,,12," becomes
    // "+WRITE:0,1,5,,12 (12 bytes)". The text needs a NUL although length bounds what is printed,
    // since the prefix tests run on it.
    if (size == 0)
        return;
    size_t n = strnlen(text, length);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
        --n;
    size_t keep = n;
    const char* suffix = "";
    char counted[48] = {};
    // Passwords: "AT+CWJAP=" and "AT+CWSAP=" (also echoed) and the "+CWSAP:"
    // record keep their first quoted field (the SSID) only.
    if (espBegins(text, "AT+CWJAP=") || espBegins(text, "AT+CWSAP=") || espBegins(text, "+CWSAP:"))
    {
        // strchr finds its character, because the prefix that just matched ends in it.
        size_t i = size_t(std::strchr(text, espBegins(text, "+") ? ':' : '=') - text) + 1;
        if (i < n && text[i] == '"')
        {
            ++i;
            // A backslash takes the next character along, so an escaped quote inside the SSID is
            // not mistaken for the end of the field.
            while (i < n && text[i] != '"')
                i += text[i] == '\\' && i + 1 < n ? 2 : 1;
            if (i < n)
                ++i;
        }
        // Whatever follows the first field is masked. If that field had no opening quote, i still
        // stands right behind the '=' or ':', and the whole rest is masked.
        if (i < n)
        {
            keep = i;
            suffix = ",***";
        }
    }
    // Peer payloads: "+WRITE:" up to its length field, "+IPD" up to its
    // colon, each with the byte count only.
    else if (espBegins(text, "+WRITE:") || espBegins(text, "+IPD"))
    {
        bool write = espBegins(text, "+WRITE:");
        int commas = 0;
        size_t i = 0;
        size_t lengthAt = 0;
        for (; i < n; ++i)
        {
            // In "+IPD,0,20:" the second comma marks the length and the ':' ends the head, which
            // leaves "+IPD,0,20 (20 bytes)". A write has its length behind the fourth comma and
            // ends at the fifth.
            if (!write && text[i] == ':')
                break;
            if (text[i] == ',')
            {
                ++commas;
                if (commas == (write ? 4 : 2))
                    lengthAt = i + 1;
                if (write && commas == 5)
                    break;
            }
        }
        keep = i;
        // A head too short to have a length field is logged with 0 bytes.
        const char* p = lengthAt > 0 ? text + lengthAt : "0";
        long count = espNumber(p);
        std::snprintf(counted, sizeof counted, " (%ld bytes)", count);
        suffix = counted;
    }
    std::snprintf(out, size, "%.*s%s", int(keep), text, suffix);
}

// ---- the state machines ----------------------------------------------------------------------

void BTEspMgr::endRequest(EspRequestT* r, int group)
{
    // Ends the pending request; the lock is held by the caller. A request that ran into the
    // engine's deadline has no DONE_OK and gives RC_FAILED here. RC_TIMEOUT is set by the waiting
    // side, when no signal reached it.
    r->error = (r->done & EspRequestT::DONE_OK) != 0 ? RC_OK : RC_FAILED;
    // The caller's pointers are dropped before the caller is woken: a line that comes late can
    // then no longer write into buffers that may be gone.
    m_params = EspParamsT{};
    r->code = 0;
    m_groupState[ESP_GROUP_BASIC] = 0;
    m_groupState[ESP_GROUP_SYSTEM] = 0;
    if (group >= 0)
        m_groupState[group] = 0;
    // The record is idle and the caller told before the lock is free: a
    // next request that takes the lock at once (a retry whose own wait ran
    // out) must neither see the old code nor be woken by the old signal.
    signalResponseEvent(&m_sync);
    giveRequestSem(&m_sync);
}

void BTEspMgr::releasePayloadHold(EspRequestT* r)
{
    // The counterpart of holdForPayload. The response event is not signalled, since no caller
    // waits for a payload; the semaphore is given back so that the next request can start.
    m_payloadHold = false;
    r->code = 0;
    m_groupState[ESP_GROUP_BASIC] = 0;
    m_groupState[ESP_GROUP_SYSTEM] = 0;
    m_params = EspParamsT{};
    giveRequestSem(&m_sync);
}

int BTEspMgr::runRequest(EspRequestT* r)
{
    // Moves the pending request on by one step: sends its command while its group state is 0, or
    // ends it once a final line or the deadline has set its flags. State 1 means sent and waiting.
    // processReceived calls it under the lock after the bytes are read.
    const uint16_t code = r->code;
    if (code != 0 && m_payloadHold)
    {
        // A payload that stopped coming is given up at the engine's time-out.
        if ((r->done & EspRequestT::DONE_TIMEOUT) != 0)
        {
            // The counts are cleared before the hold is released, so the next bytes are read as
            // lines again and commands may go out.
            r->tcpActive = 0;
            r->gattActive = 0;
            m_gattSkip = 0;
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "payload incomplete, %u bytes not received\n",
                              unsigned(r->tcpRemaining + r->gattRemaining));
            releasePayloadHold(r);
        }
    }
    else if (code != 0)
    {
        const int group = espGroupOf(code);
        if (group == ESP_GROUP_NONE)
        {
            // No group sends it: only the time-out ends it.
            if ((r->done & EspRequestT::DONE_TIMEOUT) != 0)
                endRequest(r, group);
        }
        else if (m_groupState[group] == 0)
        {
            // The module takes what follows a send command as its data: while
            // a send is open the command waits for a later pass.
            std::unique_lock<std::mutex> window(m_windowLock);
            // The window lock is held from this test until the command is written. sendChunk opens
            // its window under the same lock, so neither command can slip between the test and the
            // write of the other.
            if (m_sendWindow.load())
            {
                // The request stays parked and the next pass tries it again.
                window.unlock();
                dispatchEvents(r);
                return r->lastResult;
            }
            char command[COMMAND_BYTES];
            int length = buildCommand(code, m_params, command, sizeof command);
            if (length >= 0)
            {
                // Flags that lines set before the command went out belong to earlier traffic and
                // would end this request at once. The engine's clock restarts as well, so time
                // spent waiting for a send to finish does not shorten the time for the answer.
                r->done = 0;
                r->extra = 0;
                r->startTime = plat::getTickCount();
                r->error = 0;
                char safe[COMMAND_BYTES + 32];
                traceSafeText(command, size_t(length), safe, sizeof safe);
                plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "---%s\n", safe);
                if (group == ESP_GROUP_BASIC)
                {
                    writeCommand(command, uint32_t(length));
                    writeCommand("\r\n", 2);
                    // The code changes once the reset is out; buildCommand has no text for the new
                    // one.
                    if (code == AT_RESET)
                        r->code = AT_RESET_SENT;
                }
                else
                {
                    std::memcpy(command + length, "\r\n", 3);
                    writeCommand(command, uint32_t(length + 2));
                }
                m_groupState[group] = 1;
            }
            else if (length == -2)
            {
                plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "command 0x%x does not fit\n", unsigned(code));
                // Such a command will not fit on a later pass either, so the request ends now.
                // DONE_ERROR without DONE_OK makes the caller's result RC_FAILED.
                r->done = EspRequestT::DONE_ERROR;
                endRequest(r, group);
            }
            else if ((r->done & EspRequestT::DONE_TIMEOUT) != 0)
            {
                // Not a command of its group (a stray code): ended by the time-out.
                endRequest(r, group);
            }
        }
        else if ((r->done & (EspRequestT::DONE_OK | EspRequestT::DONE_ERROR)) != 0)
        {
            // A time-out ends here too, because processReceived sets DONE_ERROR together with
            // DONE_TIMEOUT.
            endRequest(r, group);
        }
    }
    // Comes after a possible end of the request: the code is then 0, and events held back while it
    // was pending go out in the same pass.
    dispatchEvents(r);
    return r->lastResult;
}

// ---- receiving -------------------------------------------------------------------------------

bool BTEspMgr::holdForPayload(EspRequestT* r, uint16_t code)
{
    // Occupies an idle record while a payload comes in, so that no command goes out in between. If
    // a caller's request is already pending, it does that itself: its code stays, m_payloadHold
    // stays false, and nothing is released at the payload's end.
    if (r->code != 0)
        return true;
    if (takeRequestSem(&m_sync, LOCK_WAIT_MS) != 0)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "requestSemSyn timeout\n");
        return false;
    }
    resetResponseEvent(&m_sync);
    r->startTime = plat::getTickCount();
    // Bounds a payload that stops halfway; runRequest then gives it up.
    r->timeout = DEFAULT_TIMEOUT_MS;
    r->done = 0;
    m_payloadHold = true;
    r->code = code;
    r->state |= EspRequestT::STATE_CALLER_WAITS;
    return true;
}

int BTEspMgr::processReceived(EspRequestT* r)
{
    // One pass of the engine: note a missed deadline, give up a stalled value, sort the waiting
    // bytes, then move the request on. The lock is held throughout, callbacks included.
    if (r == nullptr)
        return RC_FAILED;
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    // Whatever this pass reads makes room for a reader waiting on a full ring.
    struct RoomT
    {
        plat::SyncEventC& room;
        ~RoomT() { room.set(); }
    } room{m_ringRoom};
    const uint32_t now = plat::getTickCount();
    // The engine's deadline lies ENGINE_MARGIN_MS before the caller's, so that the record is freed
    // first. A time-out that is not above the margin gets no engine deadline, because the unsigned
    // subtraction would wrap to a huge value.
    if (r->code != 0 && r->timeout > ENGINE_MARGIN_MS &&
        plat::tickElapsed(r->startTime, now) > r->timeout - ENGINE_MARGIN_MS)
        r->done |= EspRequestT::DONE_TIMEOUT | EspRequestT::DONE_ERROR;
    // Only with nothing unread: bytes waiting in the ring came in time,
    // however late this pass runs.
    if (gattValueDue(r) && ringUsed(&m_ring) == 0 && plat::tickElapsed(m_valueTick, now) > VALUE_QUIET_MS)
        endGattValue(r);
    bool valueBytes = false;
    uint8_t byte = 0;
    // What is still due decides where a byte goes: TCP payload, GATT value, value to skip, and
    // otherwise the line. Counts and not characters decide, because a payload may itself contain a
    // line feed or a '>'.
    while (ringRead(&m_ring, &byte, 1) == 1)
    {
        if (r->tcpActive != 0 && r->tcpRemaining > 0)
        {
            if (!holdForPayload(r, TCP_PAYLOAD))
                return RC_TIMEOUT;
            takeTcpByte(r, byte);
        }
        else if (r->gattActive != 0 && r->gattRemaining > 0)
        {
            if (!holdForPayload(r, GATTS_NTFY))
                return RC_TIMEOUT;
            takeGattByte(r, byte);
            valueBytes = true;
        }
        else if (m_gattSkip > 0)
        {
            // The value of a write that is not for us, held as one that is:
            // no command goes out while it comes, so no answer is passed
            // over with it.
            if (!holdForPayload(r, GATTS_NTFY))
                return RC_TIMEOUT;
            --m_gattSkip;
            valueBytes = true;
            // A caller's own notify request has the same code; m_payloadHold tells the two apart,
            // so such a request is not ended by someone else's value.
            if (m_gattSkip == 0 && r->code == GATTS_NTFY && m_payloadHold)
                releasePayloadHold(r);
        }
        else
        {
            takeLineByte(r, byte);
        }
    }
    // The quiet time is counted from the last pass that brought bytes of the value, so a slow
    // value is not given up while it still moves.
    if (valueBytes && gattValueDue(r))
        m_valueTick = plat::getTickCount();
    return runRequest(r);
}

bool BTEspMgr::gattValueDue(const EspRequestT* r) const
{
    // True both for a value being gathered and for one that is counted off unread, so the quiet
    // time covers either.
    return (r->gattActive != 0 && r->gattRemaining > 0) || m_gattSkip > 0;
}

void BTEspMgr::endGattValue(EspRequestT* r)
{
    // What was gathered of it is no value: not handed on.
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "write value incomplete, %u bytes not received\n",
                      unsigned(r->gattActive != 0 ? r->gattRemaining : m_gattSkip));
    // With the counts at 0 the next byte is taken as the start of a line, which brings the parser
    // back into step after a value that broke off.
    r->gattActive = 0;
    r->gattRemaining = 0;
    r->gattGathered = 0;
    m_gattSkip = 0;
    if (r->code == GATTS_NTFY && m_payloadHold)
        releasePayloadHold(r);
}

void BTEspMgr::takeTcpByte(EspRequestT* r, uint8_t byte)
{
    // Gathers the payload in the link's own buffer and hands it on in pieces. The count left over,
    // and not a line end, tells when the payload is complete.
    EspLinkT* link = r->tcpLink;
    if (link == nullptr)
    {
        r->tcpActive = 0;
        return;
    }
    link->data[r->tcpGathered] = byte;
    ++r->tcpGathered;
    --r->tcpRemaining;
    if (r->tcpRemaining == 0)
    {
        r->tcpActive = 0;
        // Released before the last piece is handed on, so the callback finds the record idle.
        if (r->code == TCP_PAYLOAD && m_payloadHold)
            releasePayloadHold(r);
    }
    // A piece goes out once it is above CHUNK_LIMIT, that is with CHUNK_LIMIT + 1 bytes, and
    // link->data has to hold that many.
    if (r->tcpGathered > CHUNK_LIMIT || r->tcpRemaining == 0)
    {
        r->event = EspEventRecordT{link, link->data, r->tcpGathered};
        link->length = r->tcpGathered;
        // Handed on at once, the end of a payload as its chunks: held for the
        // event pass, it was overwritten by the next payload of the link when
        // a peer's lines came in one read (one reply for a burst of them).
        if (r->callback != nullptr)
            r->callback(ESP_EVENT_DATA, &r->event);
        // The data has just been delivered; a set flag would make dispatchEvents deliver the same
        // buffer again.
        link->events &= uint8_t(~EspLinkT::EVENT_DATA);
        r->tcpGathered = 0;
    }
}

void BTEspMgr::takeGattByte(EspRequestT* r, uint8_t byte)
{
    // Cuts a written value into pieces just as a TCP payload is cut. The gathered count goes on
    // from what handleGattWrite already took out of the line.
    r->gattBuffer[r->gattGathered] = byte;
    ++r->gattGathered;
    --r->gattRemaining;
    if (r->gattRemaining == 0)
    {
        r->gattActive = 0;
        if (r->code == GATTS_NTFY && m_payloadHold)
            releasePayloadHold(r);
    }
    if (r->gattGathered > CHUNK_LIMIT || r->gattRemaining == 0)
    {
        deliver(r, nullptr, r->gattBuffer, r->gattGathered);
        r->gattGathered = 0;
    }
}

// A null link marks data that came over BLE. The callback runs on the update thread with the
// request lock held, so it must not wait for a request of its own: the thread that would have to
// end that request is the one waiting.
void BTEspMgr::deliver(EspRequestT* r, EspLinkT* link, uint8_t* data, uint32_t length)
{
    r->event = EspEventRecordT{link, data, length};
    if (r->callback != nullptr)
        r->callback(ESP_EVENT_DATA, &r->event);
}

void BTEspMgr::writeValueData(EspRequestT* r)
{
    // Second half of an indicate or set-attribute request: its head has gone out and the module
    // has asked for the bytes. The caller's value is still reachable, because m_params keeps it
    // until the request ends.
    const EspValueT* v = static_cast<const EspValueT*>(m_params.data[0]);
    if (v != nullptr && v->data != nullptr && v->length > 0)
    {
        writeRawBytes(v->data, v->length);
    }
    (void)r;
}

void BTEspMgr::takeLineByte(EspRequestT* r, uint8_t byte)
{
    // Gathers a line until one of four ends: a line feed, the prompt '>', the ':' of an "+IPD"
    // head, or the comma that closes a write's head. The last three have no line end of their own,
    // so waiting for one would swallow the payload behind them.
    if (m_dropping)
    {
        // The rest of an overlong line is passed over up to its line feed, so that its tail is not
        // read as a record.
        if (byte == '\n')
            m_dropping = false;
        return;
    }
    if (byte != '\n' && m_lineLength >= LINE_LIMIT)
    {
        // The length is an 8-bit count: the line goes, up to its line feed.
        // Its head only, masked like any received line.
        char head[64];
        traceSafeText(m_line, 16, head, sizeof head);
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "line over %u characters dropped: %s...\n",
                          unsigned(LINE_LIMIT), head);
        m_dropping = true;
        m_lineLength = 0;
        m_line[0] = '\0';
        return;
    }
    // A line feed is accepted even at the limit, so m_line needs room for LINE_LIMIT + 1
    // characters and the NUL. The text is terminated after each byte, because the prefix tests
    // below run on the unfinished line.
    m_line[m_lineLength] = char(byte);
    ++m_lineLength;
    m_line[m_lineLength] = '\0';
    if (byte == '\n')
    {
        handleResponse(r, m_lineLength, m_line);
        m_lineLength = 0;
        m_line[0] = '\0';
    }
    else if (byte == '>')
    {
        // The module waits for the data of a send.
        if ((r->code == GATTS_IND || r->code == GATTS_SETATTR) && m_groupState[ESP_GROUP_BLE] != 0)
            writeValueData(r);
        else
            notifySendPrompt();
        // The prompt is complete in itself; what follows starts a new line.
        m_lineLength = 0;
        m_line[0] = '\0';
    }
    else if (byte == ':' && m_lineLength > 4 && espBegins(m_line, "+IPD"))
    {
        // Handled at once, since the payload starts with the very next byte: the call sets
        // tcpRemaining, and processReceived then sends the bytes to takeTcpByte.
        handleResponse(r, m_lineLength, m_line);
        m_lineLength = 0;
        m_line[0] = '\0';
    }
    else if (byte == ',' && espBegins(m_line, "+WRITE:") &&
             std::count(m_line, m_line + m_lineLength, ',') == GATT_HEAD_COMMAS)
    {
        // A write's head ends at the comma after its length: its value is
        // read by that length, as a payload, never as (part of) a line. Read
        // as a line, a value that made the record longer than a line may be
        // was dropped unanswered, and a value with a line end in it ended
        // the record early.
        handleResponse(r, m_lineLength, m_line);
        m_lineLength = 0;
        m_line[0] = '\0';
    }
}

void BTEspMgr::handleResponse(EspRequestT* r, uint32_t length, const char* line)
{
    // Judges one complete record. A final OK, or a record that completes the pending answer, sets
    // DONE_OK; ERROR and FAIL set DONE_ERROR. The request itself is ended later by runRequest,
    // after the pass has read its bytes.
    if (r == nullptr || line == nullptr)
        return;
    length = uint32_t(strnlen(line, length));
    bool blank = true;
    for (uint32_t i = 0; i < length; ++i)
        if (line[i] != '\r' && line[i] != '\n')
            blank = false;
    if (blank)
        return;
    char safe[LINE_BYTES + 32];
    traceSafeText(line, length, safe, sizeof safe);
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "^^^ %s\n", safe);
    // Busy and carrier notices end nothing.
    if (espBegins(line, "busy") || espBegins(line, "BUSY") || espBegins(line, "NO CARRIER"))
        return;
    // "SEND OK" completes a send, never a request.
    const bool sendRecord = espBegins(line, "SEND OK") || espBegins(line, "SEND FAIL");
    // The search finds an OK at the end of a line that has other text before it. "SEND OK" would
    // match as well and has to be ruled out first, or a finished send would end a pending request.
    const bool ok = !sendRecord && std::strstr(line, "OK\r\n") != nullptr;
    const bool error = espBegins(line, "ERROR") || espBegins(line, "FAIL\r\n");
    const uint16_t code = r->code;
    // After this OK the module passes the peer's bytes through, so the mode has to change here for
    // readerTakes to treat them as text of the peer.
    if (code == BLE_SPP && ok)
        enterDataMode();
    int kept = ok ? 1 : 0;
    // While a payload is held, the code belongs to the hold and not to a caller, so lines are not
    // matched against it as answers.
    if (!ok && !error && code != 0 && !m_payloadHold)
        kept = parseAnswer(r, line, length);
    // A record taken as the answer is not handled a second time as news. "+BLECONN" in reply to a
    // query is read by parseAnswer; the same record without a query arrives here.
    if (line[0] == '+' && !error && kept == 0)
        handleUnsolicited(r, line, length);
    if (std::strcmp(line, "WIFI CONNECTED\r\n") == 0)
    {
        // The first bit lasts and is what isBtConnected reads; the second is taken back once
        // dispatchEvents has reported it.
        r->state |= EspRequestT::STATE_WIFI_CONNECTED | EspRequestT::STATE_WIFI_CONNECTED_EVENT;
        if (code == WIFI_JOIN)
            r->extra |= EspRequestT::EXTRA_JOIN_CONNECTED;
    }
    else if (std::strcmp(line, "WIFI DISCONNECT\r\n") == 0)
    {
        r->state = uint8_t((r->state & ~EspRequestT::STATE_WIFI_CONNECTED) | EspRequestT::STATE_WIFI_DISCONNECTED_EVENT);
        if (code == WIFI_JOIN)
            r->extra |= EspRequestT::EXTRA_JOIN_DISCONNECTED;
    }
    else if (std::strcmp(line, "WIFI GOT IP\r\n") == 0)
    {
        r->state |= EspRequestT::STATE_GOT_IP;
        if (code == WIFI_JOIN)
            r->extra |= EspRequestT::EXTRA_JOIN_GOT_IP;
    }
    handleLinkRecord(r, line);
    // The last verdict stands: a line that sets one of the two flags clears the other.
    if (kept != 0)
        r->done = uint8_t((r->done | EspRequestT::DONE_OK) & ~EspRequestT::DONE_ERROR);
    else if (error)
        r->done = uint8_t((r->done & ~EspRequestT::DONE_OK) | EspRequestT::DONE_ERROR);
}

void BTEspMgr::handleLinkRecord(EspRequestT* r, const char* line)
{
    // Link records are a digit and a word, such as "2,CONNECT" for link 2. The first character is
    // tested for NUL so that line + 1 is still inside the text.
    if (line[0] != '\0' && (std::strncmp(line + 1, ",CONNECT", 8) == 0 || std::strncmp(line + 1, ",CLOSED", 7) == 0))
    {
        if (line[0] < '0' || line[0] > '4')
            return;
        EspLinkT& link = r->links[line[0] - '0'];
        // Tested before ",CONNECT", which is also the beginning of this record; in the other order
        // a failed connection would count as open.
        if (std::strncmp(line + 1, ",CONNECT FAIL", 13) == 0)
        {
            link.id = uint8_t(line[0] - '0');
            link.state &= uint8_t(~EspLinkT::STATE_CONNECTED);
            link.events |= EspLinkT::EVENT_CLOSED;
        }
        else if (std::strncmp(line + 1, ",CONNECT", 8) == 0)
        {
            link.id = uint8_t(line[0] - '0');
            link.state |= EspLinkT::STATE_CONNECTED;
            // A new connection takes back a close that was not reported yet, since the link is
            // open again.
            link.events = uint8_t((link.events | EspLinkT::EVENT_CONNECTED) & ~EspLinkT::EVENT_CLOSED);
        }
        else
        {
            link.state &= uint8_t(~EspLinkT::STATE_CONNECTED);
            link.events |= EspLinkT::EVENT_CLOSED;
        }
        return;
    }
    if (espBegins(line, "SEND OK"))
    {
        r->done |= EspRequestT::DONE_SEND_OK;
        // Wakes the thread that waits in sendChunk; the flag alone would not reach it.
        notifySendResult(true);
    }
    else if (espBegins(line, "SEND FAIL"))
    {
        r->extra |= EspRequestT::EXTRA_SEND_FAIL;
        notifySendResult(false);
    }
}

void BTEspMgr::handleUnsolicited(EspRequestT* r, const char* line, uint32_t length)
{
    if (espBegins(line, "+BLECONN"))
    {
        r->state |= EspRequestT::STATE_BLE_PEER;
        if (line[8] == ':')
        {
            // An index and an address follow when ':' comes at once after the eight characters of
            // "+BLECONN".
            const char* p = line + 9;
            r->connIndex = uint16_t(espNumber(p));
            copyQuotedText(p, r->peerAddress, sizeof r->peerAddress);
        }
    }
    else if (espBegins(line, "+BLEDISCONN"))
    {
        // Indications go with the peer, so the next one has to switch them on again.
        r->state &= uint8_t(~(EspRequestT::STATE_BLE_PEER | EspRequestT::STATE_INDICATIONS));
    }
    else if (const char* p = espRecordBody(line, "+BLECFGMTU"))
    {
        // Read only to get past the connection index; the MTU is the second number. setMtu passes
        // it to the channel, where sendThroughModule takes it to size its chunks.
        espNumber(p);
        r->mtu = uint16_t(espNumber(p));
        setMtu(r->mtu);
    }
    else if (espBegins(line, "+WRITE:"))
    {
        handleGattWrite(r, line, length);
    }
    else if (espBegins(line, "+IPD"))
    {
        handleIpdHeader(r, line);
    }
}

void BTEspMgr::handleGattWrite(EspRequestT* r, const char* line, uint32_t length)
{
    // A record reads "+WRITE:connection,service,characteristic,descriptor,length,value".
    // Characteristic 5 on connection 0 brings the peer's data; other writes are counted off.
    // Remains of an earlier value are dropped first, because a new head means that no more of it
    // will come.
    r->gattActive = 0;
    r->gattRemaining = 0;
    r->gattGathered = 0;
    m_gattSkip = 0;
    m_valueTick = plat::getTickCount();
    const char* p = line + 7;
    const long connection = espNumber(p);
    espNumber(p); // service
    const long characteristic = espNumber(p);
    // The descriptor (may be empty).
    while (*p != '\0' && *p != ',')
        ++p;
    if (*p == ',')
        ++p;
    const char* digits = p;
    const long valueLength = espNumber(p);
    // The length counts if a comma follows its digits and it lies between 1 and 65535, the range
    // of the 16-bit counters it goes into.
    const bool lengthRead = p != digits && p[-1] == ',' && valueLength > 0 && valueLength <= 65535;
    const uint32_t offset = uint32_t(p - line);
    if (connection != 0 || characteristic != 5)
    {
        // Any write to characteristic 7 sets the flag; the value written is not looked at.
        if (connection == 0 && characteristic == 7)
            r->state |= EspRequestT::STATE_INDICATIONS;
        // What of the value is still to come is no line.
        if (lengthRead && offset + uint32_t(valueLength) > length)
            m_gattSkip = uint16_t(offset + uint32_t(valueLength) - length);
        return;
    }
    // Without a usable length nothing can be counted off, so the bytes that follow are read as
    // lines.
    if (!lengthRead)
        return;
    // The whole value is already in the line. It is cut to the buffer and delivered without
    // touching the counters.
    if (offset + uint32_t(valueLength) <= length)
    {
        const uint32_t n = uint32_t(valueLength) < EspRequestT::PAYLOAD_BYTES ? uint32_t(valueLength)
                                                                             : EspRequestT::PAYLOAD_BYTES;
        std::memcpy(r->gattBuffer, p, n);
        deliver(r, nullptr, r->gattBuffer, n);
        return;
    }
    // takeLineByte hands over the head alone, so usually nothing is present: "+WRITE:0,1,5,,12,"
    // is 17 characters long, the value starts at offset 17, and 17 + 12 - 17 leaves 12 bytes to
    // come.
    const uint32_t present = length - offset;
    std::memcpy(r->gattBuffer, p, present);
    r->gattGathered = uint16_t(present);
    r->gattRemaining = uint16_t(offset + uint32_t(valueLength) - length);
    r->gattActive = 1;
}

void BTEspMgr::handleIpdHeader(EspRequestT* r, const char* line)
{
    // Reads the head of a TCP payload: "+IPD,0,20:" means 20 bytes on link 0. A head that does not
    // parse leaves tcpActive at 0, and what follows is then read as lines.
    r->tcpActive = 0;
    r->tcpRemaining = 0;
    r->tcpGathered = 0;
    r->tcpLink = nullptr;
    const char* p = line + 4;
    if (*p != ',')
        return;
    ++p;
    const char* digits = p;
    const long link = espNumber(p);
    if (p == digits || p[-1] != ',' || link < 0 || link >= EspRequestT::LINKS)
        return;
    digits = p;
    const long length = espNumber(p);
    // The length ends at ':' or at a comma. The comma is the form with the peer's address and port
    // behind it, which ipDinfo switches on; those fields are not read.
    if (p == digits || length < 0 || length > 65535 || (*p != ':' && p[-1] != ','))
        return;
    EspLinkT& l = r->links[link];
    l.id = uint8_t(link);
    r->tcpLink = &l;
    r->tcpRemaining = uint16_t(length);
    // A length of 0 must not count as active, since no byte would come to end it.
    r->tcpActive = length > 0 ? 1 : 0;
}

// ---- answers ---------------------------------------------------------------------------------

int BTEspMgr::parseAnswer(EspRequestT* r, const char* line, uint32_t length)
{
    // Matches a line with the pending request and stores its fields. 1 means that this record
    // completes the answer; 0 means that it is no answer or that more may follow, and then the OK
    // line ends the request. Results go through m_params into the caller's buffers.
    const char* p = nullptr;
    switch (r->code)
    {
    case AT_VERSION:
        // The whole line is kept, line end included. Every line that is neither OK nor ERROR is
        // taken while the request is pending, up to the capacity in p[0].
        espAppend(static_cast<char*>(m_params.data[0]), m_params.p[0], line, length);
        return 0;
    case UART_QUERY:
        if ((p = espRecordBody(line, "+UART_DEF")) == nullptr)
            return 0;
        r->uart.baud = uint32_t(espNumber(p));
        for (uint8_t& s : r->uart.settings)
            s = uint8_t(espNumber(p));
        return 1;
    case BLE_INIT_QUERY:
        if ((p = espRecordBody(line, "+BLEINIT")) == nullptr)
            return 0;
        r->bleRole = int32_t(espNumber(p));
        return 1;
    case BLE_ADDR_QUERY:
        if ((p = espRecordBody(line, "+BLEADDR")) == nullptr)
            return 0;
        copyQuotedText(p, r->bleAddress, sizeof r->bleAddress);
        return 1;
    case BLE_NAME_QUERY:
        if ((p = espRecordBody(line, "+BLENAME")) == nullptr)
            return 0;
        copyQuotedText(p, r->bleName, sizeof r->bleName);
        return 1;
    case BLE_SCANPARAM_QUERY:
        if ((p = espRecordBody(line, "+BLESCANPARAM")) == nullptr)
            return 0;
        // Each read moves p on by one field, so the values have to be read in the order of the
        // record.
        for (int32_t& v : r->scanParam)
            v = int32_t(espNumber(p));
        return 1;
    case BLE_SCAN:
    {
        if ((p = espRecordBody(line, "+BLESCAN")) == nullptr)
            return 0;
        EspScanResultT* s = static_cast<EspScanResultT*>(m_params.data[0]);
        // A report that arrives while scanning is being switched off still completes the request,
        // but is not stored.
        if (m_params.p[0] != 0 && s != nullptr)
        {
            copyQuotedText(p, s->address, sizeof s->address);
            s->rssi = int32_t(espNumber(p));
            copyQuotedText(p, s->advData, sizeof s->advData);
            copyQuotedText(p, s->scanRspData, sizeof s->scanRspData);
            s->addressType = int32_t(espNumber(p));
        }
        return 1;
    }
    case BLE_ADVPARAM_QUERY:
        if ((p = espRecordBody(line, "+BLEADVPARAM")) == nullptr)
            return 0;
        for (int32_t& v : r->advParam.values)
            v = int32_t(espNumber(p));
        copyQuotedText(p, r->advParam.peer, sizeof r->advParam.peer);
        return 1;
    case BLE_CONN_QUERY:
        if ((p = espRecordBody(line, "+BLECONN")) == nullptr)
            return 0;
        r->connIndex = uint16_t(espNumber(p));
        copyQuotedText(p, r->peerAddress, sizeof r->peerAddress);
        r->state |= EspRequestT::STATE_BLE_PEER;
        return 1;
    case BLE_CONNPARAM_QUERY:
        if ((p = espRecordBody(line, "+BLECONNPARAM")) == nullptr)
            return 0;
        for (int32_t& v : r->connParam)
            v = int32_t(espNumber(p));
        return 1;
    case BLE_DISCONN:
        return espRecordBody(line, "+BLEDISCONN") != nullptr ? 1 : 0;
    case BLE_MTU_QUERY:
        if ((p = espRecordBody(line, "+BLECFGMTU")) == nullptr)
            return 0;
        espNumber(p);
        r->mtu = uint16_t(espNumber(p));
        setMtu(r->mtu);
        return 1;
    case GATTS_SRV_QUERY:
    {
        if ((p = espRecordBody(line, "+BLEGATTSSRV")) == nullptr)
            return 0;
        EspServiceT* table = static_cast<EspServiceT*>(m_params.data[0]);
        const long index = espNumber(p);
        // The module counts services from 1, so index 1 goes to entry 0, and an index above the
        // table's size is left out.
        if (table != nullptr && index >= 1 && uint32_t(index) <= m_params.p[0])
        {
            EspServiceT& s = table[index - 1];
            s.index = uint8_t(index);
            s.started = uint8_t(espNumber(p));
            espField(p, s.uuid, sizeof s.uuid);
            s.type = uint8_t(espNumber(p));
        }
        // One record comes for each service, so the list is not complete until the OK.
        return 0;
    }
    case GATTS_CHAR_QUERY:
    {
        if ((p = espRecordBody(line, "+BLEGATTSCHAR")) == nullptr)
            return 0;
        EspCharacteristicT* table = static_cast<EspCharacteristicT*>(m_params.data[0]);
        char kind[8];
        copyQuotedText(p, kind, sizeof kind);
        const long service = espNumber(p);
        const long index = espNumber(p);
        if (table == nullptr || index < 1 || index > 20)
            return 0;
        EspCharacteristicT& c = table[index - 1];
        c.serviceIndex = uint8_t(service);
        c.index = uint8_t(index);
        // Two kinds of record fill the same entry: "char" brings the UUID and the properties,
        // "desc" adds a descriptor. With several descriptors the last one stays.
        if (std::strcmp(kind, "char") == 0)
        {
            espField(p, c.uuid, sizeof c.uuid);
            c.properties = uint32_t(espHex(p));
        }
        else if (std::strcmp(kind, "desc") == 0)
        {
            c.descriptorIndex = uint8_t(espNumber(p));
            espField(p, c.descriptorUuid, sizeof c.descriptorUuid);
        }
        return 0;
    }
    case WIFI_MODE_QUERY:
        if ((p = espRecordBody(line, "+CWMODE")) == nullptr)
            return 0;
        r->wifiMode = int32_t(espNumber(p));
        return 1;
    case WIFI_JOIN_QUERY:
    {
        if ((p = espRecordBody(line, "+CWJAP")) == nullptr)
            return 0;
        WifiConnectionT* c = static_cast<WifiConnectionT*>(m_params.data[0]);
        if (c != nullptr)
        {
            copyQuotedText(p, c->ssid, sizeof c->ssid);
            copyQuotedText(p, c->bssid, sizeof c->bssid);
            c->channel = int(uint16_t(espNumber(p)));
            c->signal = int(espNumber(p));
        }
        return 1;
    }
    case WIFI_LIST:
    case WIFI_FIND:
    {
        if ((p = espRecordBody(line, "+CWLAP")) == nullptr)
            return 0;
        EspApEntryT* entries = static_cast<EspApEntryT*>(m_params.data[0]);
        uint8_t* count = static_cast<uint8_t*>(m_params.data[1]);
        // Networks beyond the capacity are passed over, and the OK still ends the request as a
        // success.
        if (entries == nullptr || count == nullptr || *count >= m_params.p[0])
            return 0;
        // The record is written in parentheses: `(3,"net",-60)` gives encryption 3, the name net
        // and a signal of -60, where the closing parenthesis ends the number.
        if (*p == '(')
            ++p;
        EspApEntryT& e = entries[*count];
        e.encryption = uint8_t(espNumber(p));
        copyQuotedText(p, e.ssid, sizeof e.ssid);
        e.rssi = int32_t(espNumber(p));
        ++*count;
        return 0;
    }
    case SOFTAP_QUERY:
        if ((p = espRecordBody(line, "+CWSAP")) == nullptr)
            return 0;
        copyQuotedText(p, r->softAp.ssid, sizeof r->softAp.ssid);
        copyQuotedText(p, r->softAp.password, sizeof r->softAp.password);
        r->softAp.channel = uint32_t(espNumber(p));
        r->softAp.encryption = uint32_t(espNumber(p));
        r->softAp.maxConnections = uint32_t(espNumber(p));
        r->softAp.hidden = uint32_t(espNumber(p));
        return 1;
    case SOFTAP_STATIONS:
        if ((p = espRecordBody(line, "+CWLIF")) == nullptr)
            return 0;
        // The record has two fields, one for each buffer. Since 1 is returned, the first station
        // completes the request.
        if (m_params.data[0] != nullptr && m_params.data[1] != nullptr && m_params.p[0] > 0)
        {
            copyQuotedText(p, static_cast<char*>(m_params.data[0]), m_params.p[0]);
            copyQuotedText(p, static_cast<char*>(m_params.data[1]), m_params.p[0]);
        }
        return 1;
    case STATION_ADDR_QUERY:
    {
        if ((p = espRecordBody(line, "+CIPSTA")) == nullptr)
            return 0;
        EspStationAddressT* a = static_cast<EspStationAddressT*>(m_params.data[0]);
        char* text = static_cast<char*>(m_params.data[1]);
        // The addresses come in separate records, each with the name of its field after the
        // record's own name. None of them returns 1, because the query is complete only with the
        // OK after them.
        char* field = nullptr;
        size_t size = 0;
        if (espBegins(p, "ip:") && a != nullptr)
        {
            p += 3;
            field = a->ip;
            size = sizeof a->ip;
        }
        else if (espBegins(p, "gateway:") && a != nullptr)
        {
            p += 8;
            field = a->gateway;
            size = sizeof a->gateway;
        }
        else if (espBegins(p, "netmask:") && a != nullptr)
        {
            p += 8;
            field = a->netmask;
            size = sizeof a->netmask;
        }
        if (field != nullptr)
        {
            copyQuotedText(p, field, size);
            // The station's own address is also copied into the plain text; strncpy may leave out
            // the NUL, so it is set afterwards.
            if (field == a->ip && text != nullptr && m_params.p[0] > 0)
            {
                std::strncpy(text, a->ip, m_params.p[0] - 1);
                text[m_params.p[0] - 1] = '\0';
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

void BTEspMgr::dispatchEvents(EspRequestT* r)
{
    // Reports what the lines left behind once no request is pending. The code is asked again
    // before each event, because a callback may start a request; the events left over then wait
    // for a later pass.
    auto idle = [r] { return r->code == 0; };
    auto raise = [r](ESP_EVENT e) {
        if (r->callback != nullptr)
            r->callback(e, &r->event);
    };
    if (idle() && (r->state & EspRequestT::STATE_WIFI_DISCONNECTED_EVENT) != 0)
    {
        // Cleared before the callback runs, so an event of the same kind that is noted meanwhile
        // is not lost.
        r->state &= uint8_t(~EspRequestT::STATE_WIFI_DISCONNECTED_EVENT);
        raise(ESP_EVENT_WIFI_DISCONNECTED);
    }
    if (idle() && (r->state & EspRequestT::STATE_WIFI_CONNECTED_EVENT) != 0)
    {
        r->state &= uint8_t(~EspRequestT::STATE_WIFI_CONNECTED_EVENT);
        raise(ESP_EVENT_WIFI_CONNECTED);
    }
    if (idle() && (r->extra & EspRequestT::EXTRA_JOIN_GOT_IP) != 0)
    {
        // This flag is set while a join is pending. An address that the module gets at another
        // time sets STATE_GOT_IP and raises no event here.
        r->extra &= uint8_t(~EspRequestT::EXTRA_JOIN_GOT_IP);
        raise(ESP_EVENT_GOT_IP);
    }
    struct LinkEventT
    {
        uint8_t bit;
        ESP_EVENT event;
    };
    // The order of the table is the order of the reports: a link that connected and closed between
    // two passes is reported as connected first.
    const LinkEventT linkEvents[] = {{EspLinkT::EVENT_DATA, ESP_EVENT_DATA},
                                     {EspLinkT::EVENT_8, ESP_EVENT_LINK_EVENT_8},
                                     {EspLinkT::EVENT_9, ESP_EVENT_LINK_EVENT_9},
                                     {EspLinkT::EVENT_CONNECTED, ESP_EVENT_LINK_CONNECTED},
                                     {EspLinkT::EVENT_CLOSED, ESP_EVENT_LINK_CLOSED}};
    for (EspLinkT& link : r->links)
        for (const LinkEventT& le : linkEvents)
            if (idle() && (link.events & le.bit) != 0)
            {
                link.events &= uint8_t(~le.bit);
                // A data event carries the link's buffer and length, the others the link alone.
                if (le.bit == EspLinkT::EVENT_DATA)
                    r->event = EspEventRecordT{&link, link.data, link.length};
                else
                    r->event = EspEventRecordT{&link, nullptr, 0};
                raise(le.event);
            }
    r->lastResult = 0;
}

// ---- data path -------------------------------------------------------------------------------

void BTEspMgr::toRing(const char* text, uint32_t length)
{
    // Closed: what the module would say is dropped.
    ByteRingT* ring = receiveRing();
    uint32_t done = 0;
    if (ring != nullptr)
    {
        // A record longer than the ring (a peer's long payload) waits for the
        // update thread to make room: a byte dropped from inside it would
        // shift every count the engine reads after it, and the module's
        // answers would be taken for payload.
        done = ringWrite(ring, text, length);
        // The wait ends early when nobody will make room any more, that is when a stop is
        // requested or the update thread is gone. A wake-up before the end of a step counts as a
        // full step, so the total stays below RING_ROOM_WAIT_MS or ends with the bytes dropped.
        for (uint32_t waited = 0; done < length && !stopRequested() && m_updateThread.isRunning() &&
                                  m_updateStop.load() == 0 && waited < RING_ROOM_WAIT_MS;
             waited += RING_ROOM_STEP_MS)
        {
            // The update thread is told that there is something to read; otherwise it might sleep
            // until its own timed pass.
            signalEvent(EVENT_DATA_ARRIVED);
            plat::waitForSingle(m_ringRoom, RING_ROOM_STEP_MS);
            done += ringWrite(ring, text + done, length - done);
        }
        if (done < length)
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BtmChannel buffer overloaded\r\n");
    }
    // Set after the write, so that the pass it starts finds the bytes.
    signalEvent(EVENT_DATA_ARRIVED);
}

void BTEspMgr::readerTakes(const uint8_t* bytes, unsigned long count)
{
    // AT mode: the engine cuts lines itself, and a TCP payload need not end
    // with a line end, so every read goes to the ring at once.
    if (isAtMode())
    {
        // Text still held from data mode has no end any more once the mode has changed, so it is
        // dropped.
        m_readerLength = 0;
        toRing(reinterpret_cast<const char*>(bytes), uint32_t(count));
        return;
    }
    // Data mode: the text is held until a line end or the send prompt.
    for (unsigned long i = 0; i < count; ++i)
    {
        // A text that fills the buffer without a line end is thrown away and gathering starts
        // again with this byte. One place behind the limit is needed for the NUL.
        if (m_readerLength >= READER_TEXT_LIMIT)
            m_readerLength = 0;
        m_readerText[m_readerLength++] = char(bytes[i]);
    }
    m_readerText[m_readerLength] = '\0';
    bool lineEnd = false;
    for (uint32_t i = 0; i + 1 < m_readerLength; ++i)
        if (m_readerText[i] == '\r' && m_readerText[i + 1] == '\n')
            lineEnd = true;
    if (m_readerLength >= 2 && lineEnd)
    {
        // Makes this the current channel before the line is handled, as the peer it came from is
        // on this one.
        ComChannelHolderC::getInstance()->setChannel(this);
        // A module record ("+BLEDISCONN") goes to the engine from its '+' on;
        // the peer's lines to the dispatcher.
        uint32_t plus = 0;
        // The last two characters are not searched. Without a '+' the loop therefore stops at
        // length - 2, which the test below takes as a line of the peer; "ab+BLEDISCONN" stops at 2
        // and goes to the ring from there.
        while (plus + 2 < m_readerLength && m_readerText[plus] != '+')
            ++plus;
        if (plus + 2 < m_readerLength)
            toRing(m_readerText + plus, m_readerLength - plus);
        else
            dispatchModuleLine(m_readerText);
        m_readerLength = 0;
    }
    else if (std::memchr(m_readerText, '>', m_readerLength) != nullptr)
    {
        // A prompt has no line end, so the text is passed on as soon as a '>' is in it; the engine
        // then wakes the waiting send.
        ComChannelHolderC::getInstance()->setChannel(this);
        toRing(m_readerText, uint32_t(strnlen(m_readerText, m_readerLength)));
        m_readerLength = 0;
    }
}

bool BTEspMgr::writeRawBytes(const void* data, unsigned long length)
{
    auto* esp = dynamic_cast<EspSerialPortC*>(port());
    unsigned long written = 0;
    if (esp != nullptr)
        return esp->writeRaw(data, length, written) && written == length;
    // A port of another kind (tests): through the channel, marked raw.
    setRawWrite(true);
    const bool ok = write(data, length, written) && written == length;
    // Taken back after a failed write as well, or later writes of the channel would go out raw.
    setRawWrite(false);
    return ok;
}

// Milliseconds to wait for the module to report a TCP send as done, by the size of the chunk: 100
// bytes get 3000, 200 bytes get 5000.
uint32_t BTEspMgr::sendCompleteWait(uint32_t length)
{
    if (length < 150)
        return 3000;
    if (length < 250)
        return 5000;
    if (length < 350)
        return 7000;
    if (length < 512)
        return 9000;
    return 3000;
}

bool BTEspMgr::sendChunk(int mode, const uint8_t* data, uint32_t length)
{
    // Makes one send: command, wait for the prompt, data, and over TCP the module's report that it
    // is sent. Over BLE it returns once the data is written. The prompt and the report are read by
    // the update thread, so this must run on another one.
    char command[64];
    if (mode == RADIO_WIFI)
        std::snprintf(command, sizeof command, "AT+CIPSEND=%u,%u\r\n", unsigned(replyLink()), unsigned(length));
    else
        std::snprintf(command, sizeof command, "AT+BLEGATTSIND=0,1,7,%u\r\n", unsigned(length));
    char safe[80];
    traceSafeText(command, std::strlen(command), safe, sizeof safe);
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "---%s\n", safe);
    // Both events are cleared before the command goes out. The answer can be there before the wait
    // begins, and clearing later would throw it away.
    resetSendStart();
    resetSendComplete();
    // From the send command until the data is out (over TCP: reported
    // sent) no AT command of the engine may reach the module.
    struct WindowT
    {
        std::atomic<bool>& open;
        // Closes the window on each way out, failures included; a window left open would hold back
        // the commands of the engine for good.
        ~WindowT() { open.store(false); }
    } window{m_sendWindow};
    {
        // Waits for a command that runRequest is just writing, then opens the window before its
        // own goes out.
        std::lock_guard<std::mutex> lock(m_windowLock);
        m_sendWindow.store(true);
        if (!writeRawBytes(command, std::strlen(command)))
            return false;
    }
    const bool prompted = waitSendStart(SEND_START_WAIT_MS);
    // Noted even when no prompt came: if it comes late, the next sendThroughModule has to know how
    // many bytes the module expects.
    setPendingLength(uint8_t(length));
    if (!prompted)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP-Esp get event sendStart error.\r\n");
        return false;
    }
    clearSendStart();
    if (!writeRawBytes(data, length))
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP-Esp send data error.\r\n");
        return false;
    }
    if (mode == RADIO_WIFI && !waitSendComplete(sendCompleteWait(length)))
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP-Esp get event-sendComplete error.\r\n");
        return false;
    }
    return true;
}

bool BTEspMgr::sendThroughModule(int mode, const void* data, unsigned long length, unsigned long& written)
{
    written = 0;
    // Cuts the data into chunks and sends them one by one. written grows with each chunk that went
    // out, so after a failure it tells how far the data got.
    if (data == nullptr || length == 0)
        return false;
    // Replies of several threads go out one after the other.
    std::lock_guard<std::mutex> lock(m_sendLock);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (sendPromptSeen())
    {
        // A prompt no send waited for: the module still expects the data of
        // an earlier send.
        if (length > SEND_BLOCK_LIMIT)
        {
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP-Esp Send data length %d is greater than %d.\r\n",
                              int(length), int(SEND_BLOCK_LIMIT));
            return false;
        }
        const uint32_t pending = pendingLength();
        // The new data does not fit the send that is still open, so that send is filled with zeros
        // to finish it, and the data then goes out below in sends of its own.
        if (length > pending)
        {
            uint8_t zeros[256] = {};
            writeRawBytes(zeros, pending);
            clearSendStart();
        }
        else
        {
            // The data fits the open send and uses it, with zeros behind it up to the length the
            // module waits for: 10 bytes in an open send of 50 go out with 40 zeros. No command is
            // needed.
            uint8_t padded[256] = {};
            std::memcpy(padded, bytes, length);
            const bool ok = writeRawBytes(padded, pending);
            clearSendStart();
            resetSendComplete();
            if (ok)
                written = length;
            return ok;
        }
    }
    uint32_t chunk = SEND_BLOCK_LIMIT;
    if (mode == RADIO_BLE)
    {
        const int mtu = getMtu();
        // Three bytes of each packet are not available for data, so an MTU of 23 carries 20 bytes,
        // and 200 bytes take 10 chunks. An MTU below 4 leaves nothing: the chunk would be 0 or
        // wrap, and the loop below could not do its work.
        if (mtu - 3 < 1)
        {
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BLE mtu error:%d.\r\n", mtu - 3);
            return false;
        }
        chunk = uint32_t(mtu - 3);
    }
    for (unsigned long at = 0; at < length; at += chunk)
    {
        // The last chunk is whatever is left over.
        const uint32_t n = uint32_t(length - at < chunk ? length - at : chunk);
        if (!sendChunk(mode, bytes + at, n))
            return false;
        written += n;
    }
    resetSendComplete();
    return true;
}

void BTEspMgr::onModuleEvent(ESP_EVENT event, EspEventRecordT* record)
{
    // A static function, since the engine's callback carries no object; the active manager is
    // looked up instead. It runs on the update thread under the request lock, so data is only
    // queued here and handled by the data thread.
    BTEspMgr* mgr = g_activeEspMgr.load();
    switch (event)
    {
    case ESP_EVENT_STACK_IDLE:
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Stack is IDLE!\r\n");
        break;
    case ESP_EVENT_DATA:
        if (mgr != nullptr && record != nullptr && record->data != nullptr)
        {
            // TCP data names its link, and replies then go out on the link that sent last. BLE
            // data has none and leaves the reply link as it is.
            if (record->link != nullptr)
                mgr->setReplyLink(record->link->id);
            mgr->queueModuleLine(record->data, record->length);
        }
        break;
    case ESP_EVENT_WIFI_CONNECTED:
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "WifiConnected\r\n");
        break;
    case ESP_EVENT_WIFI_DISCONNECTED:
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "WifiDisconnected\r\n");
        break;
    case ESP_EVENT_LINK_EVENT_9:
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Data Send Error!\r\n");
        break;
    default:
        break;
    }
}

bool BTEspMgr::queueModuleLine(const uint8_t* data, uint32_t length)
{
    {
        // Copies a payload into a circular queue between the update thread and the data thread. A
        // copy is needed because the engine reuses its buffers for the next bytes. False means
        // that the payload was dropped.
        std::lock_guard<std::mutex> lock(m_dispatchLock);
        const auto* bytes = reinterpret_cast<const char*>(data);
        if (m_dispatchCount >= DISPATCH_QUEUE)
        {
            ++m_droppedLines;
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "data queue full: %u bytes dropped\r\n",
                              unsigned(length));
            // The newest payload queued carries the loss: the channel learns
            // of it before it takes what comes after.
            DispatchLineT& newest = m_dispatch[(m_dispatchHead + m_dispatchCount - 1) % DISPATCH_QUEUE];
            newest.cut = true;
            newest.lost.take(bytes, length);
            return false;
        }
        // The next free slot lies count places behind the head, wrapped at the end: with 4 slots,
        // head 3 and 2 entries, the entries are in 3 and 0, and the new one goes to 1.
        DispatchLineT& slot = m_dispatch[(m_dispatchHead + m_dispatchCount) % DISPATCH_QUEUE];
        const uint32_t n = length < DISPATCH_COPY_LIMIT ? length : DISPATCH_COPY_LIMIT;
        std::memcpy(slot.text, data, n);
        std::memset(slot.text + n, 0, sizeof slot.text - n);
        slot.length = n;
        slot.cut = n < length;
        slot.lost = ComChannelC::LostBytesT{};
        // What is beyond the copy limit is recorded as lost with this entry, so runData can report
        // it right after the bytes that were kept.
        if (slot.cut)
            slot.lost.take(bytes + n, length - n);
        ++m_dispatchCount;
    }
    // Set without the lock, so that the woken thread does not run straight into it.
    if (m_dataReady.isValid())
        m_dataReady.set();
    return true;
}

void BTEspMgr::dispatchModuleLine(const char* line)
{
    // Handles a line of the peer in data mode, on the reader thread. A line that a listener
    // recognises is answered by it; otherwise the line goes to the message handler.
    ComChannelHolderC::getInstance()->setChannel(this);
    // "%R1Q," requests go to the channel's listener, as on the cable.
    if (ChannelListenerC* listener = findListener(line, static_cast<unsigned long>(std::strlen(line))))
    {
        listener->answer();
        return;
    }
    msgHandler().dispatchLine(line);
}

void BTEspMgr::runData(plat::ThreadC& thread)
{
    while (!thread.stopRequested())
    {
        const plat::WaitHandleC waits[] = {m_dataReady, thread.stopEvent()};
        // The event may stand for several payloads, since setting it twice wakes once. The inner
        // loop therefore empties the queue before the next wait.
        plat::waitForMultiple(waits, 2, false, plat::INFINITE);
        for (;;)
        {
            // The entry is copied out so that the lock is free while it is handled: handling can
            // send a reply and wait for the module, and the update thread has to be able to queue
            // meanwhile.
            DispatchLineT line;
            {
                std::lock_guard<std::mutex> lock(m_dispatchLock);
                if (m_dispatchCount == 0 || thread.stopRequested())
                    break;
                line = m_dispatch[m_dispatchHead];
                m_dispatchHead = (m_dispatchHead + 1) % DISPATCH_QUEUE;
                --m_dispatchCount;
            }
            // A payload is cut into lines as the cable's reader cuts its
            // reads: a line longer than its buffer gets the cable's answer.
            takeBytes(line.text, line.length < sizeof line.text ? line.length : sizeof line.text - 1);
            // Told after the entry's own bytes, because the lost ones came behind them.
            if (line.cut)
                takeLost(line.lost);
        }
    }
}

void BTEspMgr::startDataThread()
{
    // The event has to exist before the thread that waits for it. queueModuleLine tests for it
    // too, as payloads may come before this call.
    if (!m_dataReady.isValid())
        m_dataReady = plat::SyncEventC(false, false);
    if (!m_dataThread.isRunning())
        m_dataThread.start([this](plat::ThreadC& t) { runData(t); });
}

// "+++" without a line end takes the module out of its pass-through mode. The channel changes to
// AT mode before the pause, so what the module sends meanwhile goes to the engine; the pause gives
// it time before the next command.
void BTEspMgr::exitSppMode()
{
    if (blePeerConnected() && !isAtMode())
    {
        writeCommand("+++", 3);
        enterAtMode();
        plat::sleepMs(SPP_EXIT_WAIT_MS);
    }
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Exit BLE spp mode.\r\n");
}

// ---- radio operations ------------------------------------------------------------------------

bool BTEspMgr::init()
{
    // Once per object: the module's opening initialises the channel again.
    if (!isInitialised())
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT Esp init. \r\n");
        g_activeEspMgr.store(this);
        // The stop flags are raised only for threads that do not run. btCommStart starts the
        // update thread first and reaches this through openModule; raising its flag then would end
        // the thread that has to answer the opening.
        if (!m_updateThread.isRunning())
            m_updateStop.store(1);
        if (!m_connectThread.isRunning())
            m_connectStop.store(1);
    }
    return BtmChannelC::init();
}

bool BTEspMgr::blePeerConnected() const
{
    // False as well before a module was opened, when there is no record yet.
    std::lock_guard<std::recursive_mutex> lock(m_requestLock);
    return m_request != nullptr && (m_request->state & EspRequestT::STATE_BLE_PEER) != 0;
}

// The update thread starts before the module is opened, because the opening waits for answers that
// this thread reads. A second call returns at once.
bool BTEspMgr::btCommStart()
{
    if (m_moduleStarted.load() != 0)
        return true;
    g_activeEspMgr.store(this);
    startUpdateThread();
    const int opened = openModule(&m_ownRequest, 115200, &BTEspMgr::onModuleEvent);
    if (opened != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP Init 115200 fail status: %d\r\n", opened);
        stopUpdateThread();
        return false;
    }
    setSysLog(1);
    // No radio is chosen yet; startBle or startWifi sets the mode.
    setRadioMode(RADIO_NONE);
    startDataThread();
    // Set last, so that the operations that test this flag find a module that answers and a data
    // thread that runs.
    m_moduleStarted.store(1);
    return true;
}

bool BTEspMgr::btCommStop()
{
    if (m_bleStarted.load() != 0)
    {
        // Stopped while the update thread still runs, as the call waits for the module's answer.
        const int rc = gattsServiceStop(&m_ownRequest, 1);
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE stop services: %d\r\n", rc);
    }
    // After a failed power-off the update thread keeps running and the started flag stays set, so
    // the stop can be tried again.
    if (closeModule() != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Exit ESP failed.\r\n");
        return false;
    }
    stopUpdateThread();
    m_moduleStarted.store(0);
    setRadioMode(RADIO_NONE);
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP stop now.\r\n");
    return true;
}

void BTEspMgr::buildBleName(const char* typeText, double serial, char* out, size_t size)
{
    // Makes the name from the device type and the serial number, padded to seven digits. A type
    // text without DEFAULT_MODEL in it, or with EDITION_WORD, is replaced by DEFAULT_MODEL. The
    // array is one longer than the copy, so its last zero ends the text.
    char type[TYPE_TEXT_LIMIT + 1] = {};
    if (typeText != nullptr)
        std::strncpy(type, typeText, TYPE_TEXT_LIMIT);
    if (std::strstr(type, DEFAULT_MODEL) == nullptr || std::strstr(type, EDITION_WORD) != nullptr)
        std::snprintf(type, sizeof type, "%s", DEFAULT_MODEL);
    unsigned number = 0;
    // Rounds to the nearest whole number: 12345.4 gives 12345 and prints as 0012345. The limit is
    // tested before the cast, since converting a double that is too large to unsigned is
    // undefined. A serial that is not above 0 prints as seven zeros.
    if (serial > 0.0)
        number = serial + 0.5 >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(serial + 0.5);
    std::snprintf(out, size, "%s_%07u", type, number);
}

void BTEspMgr::buildAdvertising(const char* name, bool scanResponse, char* out, size_t size)
{
    // Writes the record as hexadecimal text: a fixed head, the name and a tail that depends on the
    // use. The name's length byte counts the type byte 09 too, so "AB" becomes 03094142.
    const size_t n = std::strlen(name);
    int at = std::snprintf(out, size, "020106%02X09", unsigned(n + 1));
    // Each character needs two digits and the NUL, so a name that is too long for the buffer stops
    // here without passing its end.
    for (size_t i = 0; i < n && at > 0 && size_t(at) + 3 <= size; ++i)
        at += std::snprintf(out + at, size - size_t(at), "%02X", unsigned(uint8_t(name[i])));
    if (at > 0 && size_t(at) < size)
        std::snprintf(out + at, size - size_t(at), "%s", scanResponse ? "06FFE502434847" : "030302A003174103");
}

// Sets the module up for BLE in a fixed order and stops at the first step that fails, with that
// step's code as the result. The services have to be created here before runConnect can start
// them.
int BTEspMgr::configureBle(const char* name)
{
    EspRequestT* r = &m_ownRequest;
    int rc = bleInitSet(r, 2, 1);
    if (rc != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE init failed: %d\r\n", rc);
        return rc;
    }
    // The record holds a name only after it was queried, and openModule clears it, so after a
    // fresh opening the name is sent.
    if (std::strncmp(name, r->bleName, std::strlen(name)) != 0)
    {
        rc = bleNameSet(r, name, 1);
        if (rc != RC_OK)
        {
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT set name failed: %d\r\n", rc);
            return rc;
        }
    }
    // Two digits for each byte of the name, and 40 for the rest: the fixed parts take 26 at most,
    // and one more byte is the NUL.
    char hex[2 * BLE_NAME_BYTES + 40];
    buildAdvertising(name, false, hex, sizeof hex);
    rc = bleAdvData(r, hex, 1);
    if (rc != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE set Adv data failed: %d\r\n", rc);
        return rc;
    }
    buildAdvertising(name, true, hex, sizeof hex);
    rc = bleScanRspData(r, hex, 1);
    if (rc != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE set Scan RspData failed: %d\r\n", rc);
        return rc;
    }
    rc = gattsServiceCreate(r, 1);
    if (rc != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE create services failed: %d\r\n", rc);
        return rc;
    }
    // Service 1 with characteristic 7, then service 1 with characteristic 5. sendChunk sends on
    // the first and handleGattWrite accepts data on the second, so the three places have to agree.
    const uint16_t spp[4] = {1, 7, 1, 5};
    rc = bleSppConfig(r, 1, spp, 1);
    if (rc != RC_OK)
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE set sppCfg failed: %d\r\n", rc);
    return rc;
}

// Gives 1 when BLE runs, 0 when a step failed. After a failure the started flag is still 0, so
// another call goes through the steps again.
int BTEspMgr::startBle()
{
    if (m_bleStarted.load() != 0)
        return 1;
    if (!btCommStart())
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP start failed.\r\n");
        return 0;
    }
    // Wi-Fi is switched off before BLE is set up; startWifi does the reverse with the BLE role.
    if (wifiModeSet(&m_ownRequest, 0, 1) != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP BLE start failed.\r\n");
        return 0;
    }
    setRadioMode(RADIO_BLE);
    // Without a provider these defaults stay, and the name becomes the default model with a serial
    // of zeros.
    char type[64] = {};
    double serial = 0.0;
    if (SPLMgrIC* spl = SPLMgrIC::instance())
    {
        spl->getSysAscii(13, type, SPLMgrIC::CALLER_INSIDE);
        double display = 0.0;
        spl->getSysValue(12, display, serial, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    }
    type[sizeof type - 1] = '\0';
    buildBleName(type, serial, m_bleName, sizeof m_bleName);
    const int rc = configureBle(m_bleName);
    if (rc != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT Esp Config status: %d\r\n", rc);
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        m_ownRequest.state |= EspRequestT::STATE_BLE_CONFIGURED;
    }
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT Esp Ble start success: %d\r\n", 0);
    // Cleared before the thread starts, as runConnect leaves at once when it is set, and init sets
    // it.
    m_connectStop.store(0);
    m_bleStarted.store(1);
    startConnectThread();
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BLE start success.\r\n");
    return 1;
}

void BTEspMgr::startConnectThread()
{
    if (m_connectThread.isRunning())
        return;
    if (!m_connectThread.start([this](plat::ThreadC& t) { runConnect(t); }))
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BTEspMgr_Connect_Thread create failed.\r\n");
}

// The thread looks for a stop between its requests, so the join can last as long as one of them,
// up to 20 seconds for an advertising start. The request lock must not be held, because those
// requests need it to end.
void BTEspMgr::stopConnectThread()
{
    m_connectStop.store(1);
    m_connectThread.requestStop();
    m_connectThread.join();
}

// Keeps the module open to a peer: with none connected it starts the services, advertises, waits
// for one and reads its MTU. When the peer leaves, the next pass does all this again.
void BTEspMgr::runConnect(plat::ThreadC& thread)
{
    auto stopped = [&] { return m_connectStop.load() != 0 || thread.stopRequested(); };
    while (!stopped())
    {
        if (!blePeerConnected())
        {
            int rc = RC_OK;
            for (int i = 0; i < SERVICE_TRIES && !stopped(); ++i)
                if ((rc = gattsServiceStart(&m_ownRequest, 1)) == RC_OK)
                    break;
            if (rc != RC_OK)
                plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE start services failed: %d\r\n", rc);
            for (int i = 0; i < SERVICE_TRIES && !stopped(); ++i)
                if ((rc = bleAdvStart(&m_ownRequest, 1)) == RC_OK)
                    break;
            if (rc != RC_OK)
                plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE set adv start failed: %d\r\n", rc);
            // Waits on the stop event and not by sleeping, so that a stop ends the wait at once.
            while (!stopped() && !blePeerConnected())
                plat::waitForSingle(thread.stopEvent(), PEER_POLL_MS);
            if (!stopped())
            {
                // The MTU decides the chunk size of replies over BLE, so it is asked for each new
                // peer.
                rc = bleMtuQuery(&m_ownRequest, 1);
                if (rc != RC_OK)
                    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE get MTU failed: %d\r\n", rc);
            }
        }
        plat::waitForSingle(thread.stopEvent(), CONNECT_PASS_MS);
    }
}

int BTEspMgr::stopBle()
{
    m_bleStarted.store(0);
    stopConnectThread();
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        // A peer bit left set would make the next runConnect believe that a peer is there, and it
        // would not advertise.
        m_ownRequest.state &= uint8_t(
            ~(EspRequestT::STATE_BLE_CONFIGURED | EspRequestT::STATE_BLE_PEER | EspRequestT::STATE_INDICATIONS));
    }
    // The module loses its power only when Wi-Fi does not use it either.
    if (m_apStarted.load() == 0 && m_stationStarted.load() == 0)
        btCommStop();
    return 1;
}

// Type 2 opens an access point with a TCP server, type 1 a station that joins a network later. BLE
// is switched off first, since the radio mode decides how replies are sent.
int BTEspMgr::startWifi(int type)
{
    if (m_apStarted.load() != 0)
        return 1;
    if (!btCommStart())
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP start failed.\r\n");
        return 0;
    }
    EspRequestT* r = &m_ownRequest;
    if (bleInitSet(r, 0, 1) != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP Wifi start failed.\r\n");
        return 0;
    }
    setRadioMode(RADIO_WIFI);
    bool ok = true;
    if (type == 2)
    {
        const EspServerT server{1, AP_SERVER_PORT};
        ok = wifiModeSet(r, 2, 1) == RC_OK;
        // The request stands before "&& ok", so it runs even after an earlier step failed, and the
        // failure is still remembered. Multiple connections come before the server, because the
        // module accepts a server only with them.
        ok = ipMux(r, 1, 1) == RC_OK && ok;
        ok = ipServer(r, &server, 1) == RC_OK && ok;
        ok = ipServerTimeout(r, TCP_TIMEOUT_S, 1) == RC_OK && ok;
        m_apStarted.store(1);
    }
    else if (type == 1)
    {
        ok = wifiModeSet(r, 1, 1) == RC_OK;
        ok = ipMux(r, 1, 1) == RC_OK && ok;
        // Adds the peer's address and port to the "+IPD" heads; handleIpdHeader accepts a length
        // with those fields behind it.
        ok = ipDinfo(r, 1, 1) == RC_OK && ok;
        m_stationStarted.store(1);
    }
    if (!ok)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "WIFI start failed.\r\n");
        return 0;
    }
    plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "ESP WIFI start success.\r\n");
    return 1;
}

int BTEspMgr::stopWifi()
{
    m_apStarted.store(0);
    m_stationStarted.store(0);
    // Switches the module off only when BLE is not using it.
    if (m_bleStarted.load() == 0)
        btCommStop();
    return 1;
}

// Fills list with rows of NAME_ENTRY_BYTES, one name in each, and returns how many were filled.
// The caller has to provide capacity rows.
int BTEspMgr::searchWifi(char* list, int capacity)
{
    if (list == nullptr || capacity <= 0 || m_moduleStarted.load() == 0)
        return 0;
    EspApEntryT* entries = new (std::nothrow) EspApEntryT[size_t(capacity)];
    if (entries == nullptr)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Wifi-station malloc tpAP failed.\r\n");
        return 0;
    }
    std::memset(static_cast<void*>(entries), 0, sizeof(EspApEntryT) * size_t(capacity));
    uint8_t count = 0;
    // The count that comes back has 8 bits, so more than 255 entries cannot be asked for.
    const uint32_t limit = capacity > 255 ? 255u : uint32_t(capacity);
    // The options are sent first because they decide which fields each record of the list
    // contains, and parseAnswer reads them by position.
    if (wifiListOptions(&m_ownRequest, 1) != RC_OK || wifiList(&m_ownRequest, entries, limit, &count, 1) != RC_OK)
    {
        delete[] entries;
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Wifi station get list failed.\r\n");
        return 0;
    }
    int listed = 0;
    for (int i = 0; i < int(count) && i < capacity; ++i)
    {
        const EspApEntryT& e = entries[i];
        const size_t n = strnlen(e.ssid, sizeof e.ssid);
        // Networks that hide their name have an empty one and get no row, so the result can be
        // smaller than the count.
        if (n == 0)
            continue;
        char* slot = list + size_t(listed) * NAME_ENTRY_BYTES;
        // Cut so that the name and its NUL stay within one row.
        const size_t kept = n < SSID_LISTED ? n : SSID_LISTED;
        std::memcpy(slot, e.ssid, kept);
        slot[kept] = '\0';
        ++listed;
    }
    delete[] entries;
    return listed;
}

int BTEspMgr::joinAccessPoint(const char* ssid, const char* password, char* address, size_t size)
{
    // Joins, then asks for the address. The text stays empty if the module answers without an
    // address record, and the result is still 1.
    EspRequestT* r = &m_ownRequest;
    if (m_moduleStarted.load() == 0 || wifiJoin(r, ssid, password, 1) != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Trying to connect to AP(%s) failed.\r\n",
                          ssid != nullptr ? ssid : "");
        return 0;
    }
    EspStationAddressT station{};
    char text[sizeof station.ip] = {};
    if (stationAddrQuery(r, &station, text, sizeof text, 1) != RC_OK)
    {
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "Get Station IP failed.\r\n");
        return 0;
    }
    if (address != nullptr && size > 0)
    {
        std::strncpy(address, text, size - 1);
        address[size - 1] = '\0';
    }
    return 1;
}

// Each of the two steps is tried up to TCP_SERVER_TRIES times. The time-out is set after the
// server exists; without it the result is 0 although the server may already run.
int BTEspMgr::startTcpServer(uint16_t port)
{
    EspRequestT* r = &m_ownRequest;
    const EspServerT server{1, port};
    int rc = RC_FAILED;
    for (int i = 0; i < TCP_SERVER_TRIES && rc != RC_OK; ++i)
        if ((rc = ipServer(r, &server, 1)) != RC_OK)
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY,
                              "Enable tcp server failed. res: %d, port:%d, retry:%d.\r\n", rc, int(port),
                              TCP_SERVER_TRIES);
    if (rc != RC_OK)
        return 0;
    rc = RC_FAILED;
    for (int i = 0; i < TCP_SERVER_TRIES && rc != RC_OK; ++i)
        if ((rc = ipServerTimeout(r, TCP_TIMEOUT_S, 1)) != RC_OK)
            plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY,
                              "Problems trying to set TCP server timeout. res: %d, port:%d, retry:%d.\r\n", rc,
                              int(port), TCP_SERVER_TRIES);
    return rc == RC_OK ? 1 : 0;
}

int BTEspMgr::connectWifi(char* ssid, char* password, char* address)
{
    // The caller's address text holds a dotted address.
    if (joinAccessPoint(ssid, password, address, sizeof EspStationAddressT{}.ip) != 1)
        return 0;
    // Gives the connection time to settle before the server is started; the calling thread sleeps
    // meanwhile.
    plat::sleepMs(JOIN_SETTLE_MS);
    return startTcpServer(TCP_SERVER_PORT);
}

bool BTEspMgr::isBtConnected()
{
    // The state byte is copied under the lock because the update thread changes it. Which bit
    // counts depends on what was started: the peer bit for BLE, otherwise the Wi-Fi bit; with
    // nothing started the answer is false whatever the bits say.
    uint8_t state = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_requestLock);
        state = m_ownRequest.state;
    }
    if (m_bleStarted.load() != 0)
        return (state & EspRequestT::STATE_BLE_PEER) != 0;
    if (m_apStarted.load() == 0 && m_stationStarted.load() == 0)
        return false;
    return (state & EspRequestT::STATE_WIFI_CONNECTED) != 0;
}

int BTEspMgr::joinAndGetRssi(const char* ssid, const char* password, int32_t& rssi)
{
    // A closed module would only let the requests run out.
    if (m_moduleStarted.load() == 0)
        return 0;
    WifiConnectionT connection;
    if (wifiJoin(&m_ownRequest, ssid, password, 1) != RC_OK ||
        wifiJoinQuery(&m_ownRequest, &connection, 1) != RC_OK)
        return 0;
    // The signal is written only when both the join and the query succeeded; otherwise the
    // caller's value is unchanged.
    rssi = connection.signal;
    return 1;
}

int BTEspMgr::getModuleVersion(char* text, uint32_t capacity)
{
    if (m_moduleStarted.load() == 0)
        return 0;
    return atVersion(&m_ownRequest, text, capacity, 1) == RC_OK ? 1 : 0;
}

int BTEspMgr::setSysLog(uint32_t value)
{
    return sysLogSet(&m_ownRequest, value, 1) == RC_OK ? 1 : 0;
}

// Waits without a limit until a peer connects, so it belongs on a thread that may block that long.
int BTEspMgr::queryMtuWhenConnected()
{
    while (!blePeerConnected())
        plat::sleepMs(PEER_POLL_MS);
    const int rc = bleMtuQuery(&m_ownRequest, 1);
    if (rc != RC_OK)
        plat::debugOutput(ESPMGR_SOURCE, ESPMGR_CATEGORY, "BT BLE get MTU failed: %d\r\n", rc);
    return rc;
}

int BTEspMgr::notifyPeer(uint32_t length, const uint8_t* data)
{
    // The value lies on this stack frame and the engine reads it through a pointer, so the request
    // is made with waiting switched on. The numbers name connection 0, service 1 and
    // characteristic 7, as in sendChunk.
    const EspValueT value{0, 1, 7, length, data};
    return gattsNotify(&m_ownRequest, &value, 1) == RC_OK ? 1 : 0;
}

short BTEspMgr::queryVersion(char* text, size_t size)
{
    if (text != nullptr && size > 0)
        text[0] = '\0';
    // Only the module started answers; its text is reported whatever came.
    if (m_moduleStarted.load() == 0)
        return RC_TIMEOUT;
    // Every failure is reported as RC_TIMEOUT, whatever the module answered.
    return getModuleVersion(text, uint32_t(size)) == 1 ? short(RC_OK) : short(RC_TIMEOUT);
}

int BTEspMgr::joinAccessPoint(const char* ssid, const char* password, WifiConnectionT& connection)
{
    int32_t rssi = 0;
    if (joinAndGetRssi(ssid, password, rssi) != 1)
        return 0;
    // Only the signal is filled in; the other fields keep what the caller had in them.
    connection.signal = int(rssi);
    // Joined by a remote request, the station serves the remote protocol as
    // one joined through the settings does: nothing else starts its server.
    if (m_stationStarted.load() != 0)
        startTcpServer(TCP_SERVER_PORT);
    // The result says that the network was joined. Whether the server started is not part of it.
    return 1;
}
