/*
 * Drives a Bluetooth master module with AT commands and lets callers wait for each answer as if it
 * were a plain function call. A caller's thread leaves a request code and its parameters in the
 * shared block and sleeps on the response event. The update thread sends the command, collects
 * answer bytes from the ring into lines, sets the response flags and wakes the caller. The same
 * lines also carry unasked state changes, which the search and connect methods watch in the block.
 * The update thread must run before the module is configured, and configuration must succeed
 * before a search. Once a peer is connected, payload goes straight to the channel and no longer
 * through the request engine.
 */
#include "devices/wireless/BTMasterMgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/Wait.h"

namespace
{
const char* const BTM_SOURCE = "devices/wireless/BTMasterMgr.cpp";
const char* const BTM_CATEGORY = "BTMaster";
// The AT+BIND answer that start() takes as "no device bound", so that it skips the reconnect.
const char* const BTM_NO_BOUND = "00:00:00:00:00:00";
// Both step functions share these two states: IDLE means the command is still to be sent, WAITING
// that it is out and its answer is awaited.
const uint16_t BTM_STEP_IDLE = 0;
const uint16_t BTM_STEP_WAITING = 1;
const unsigned short BTM_SYS_TYPE = 13;
const unsigned short BTM_SYS_SECOND = 14;

bool btmBegins(const char* line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The text after prefix up to CR, LF or the end, at most size - 1 characters.
void btmTakeText(const char* line, size_t prefix, char* out, size_t size)
{
    // The test on n + 1 keeps one byte for the terminator, so size must be at least 1.
    // "+NAME=abc\r\n" with prefix 6 gives "abc".
    size_t n = 0;
    for (const char* p = line + prefix; *p != '\0' && *p != '\r' && *p != '\n' && n + 1 < size; ++p)
        out[n++] = *p;
    out[n] = '\0';
}

uint32_t btmNumber(const char* line, size_t prefix)
{
    // The conversion stops at the first character that is no digit, so the line end does no harm:
    // "+ROLE=1\r\n" with prefix 6 gives 1. Without digits the result is 0.
    return uint32_t(std::strtoul(line + prefix, nullptr, 10));
}

void btmCopy(char* out, size_t size, const char* text)
{
    // size must be at least 1, since size - 1 would wrap at 0. Longer text is cut and still
    // terminated.
    const size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The set-requests and queries with the prefix of the line that completes them.
const char* btmAnswerPrefix(uint16_t code)
{
    // A set-request and its query share one case because the same answer line completes both.
    // Codes that end in nullptr are completed by a plain OK or by their own rule in
    // parseAnswerLine.
    switch (code)
    {
    case BTM_REQ_SET_NAME:
    case BTM_REQ_NAME:
        return "+NAME=";
    case BTM_REQ_VERSION:
        return "+BOLUTEK Firmware";
    case BTM_REQ_SET_ROLE:
    case BTM_REQ_ROLE:
        return "+ROLE=";
    case BTM_REQ_SET_PIN:
    case BTM_REQ_PIN:
        return "+PIN=";
    case BTM_REQ_SET_BAUD:
    case BTM_REQ_BAUD:
        return "+BAUD=";
    case BTM_REQ_LOCAL_ADDRESS:
        return "+LADDR=";
    case BTM_REQ_STATE:
        return "+STATE=";
    case BTM_REQ_INQUIRY_MODE:
        return "+INQM=";
    case BTM_REQ_AUTO_INQUIRY:
        return "+AUTOINQ=";
    case BTM_REQ_AUTO_CONNECT:
        return "+AUTOCONN=";
    case BTM_REQ_BIND:
        return "+BIND=";
    default:
        return nullptr;
    }
}
} // namespace

BTMasterMgr* BTMasterMgr::getInstance()
{
    // The manager is created once, on whichever thread comes first, and this function never
    // deletes it. The provider slot is looked at on every call, but filled only when empty, so a
    // provider installed earlier stays in place.
    static std::once_flag s_once;
    static BTMasterMgr* s_mgr = nullptr;
    std::call_once(s_once, [] { s_mgr = new BTMasterMgr(); });
    if (BTMasterMgrIC::instance() == nullptr)
        BTMasterMgrIC::install(s_mgr);
    return s_mgr;
}

BTMasterMgr::BTMasterMgr()
{
    m_ownBlock.clear();
    m_ownBlock.setFlag(BtmRequestT::FLAG_COMMAND_MODE);
    // The block pointer refers to the manager's own block from the start, so methods can use it
    // before configureModule has chosen one.
    m_block = &m_ownBlock;
}

BTMasterMgr::~BTMasterMgr()
{
    // The update thread ends first, because its passes use the ring, the line buffer and the block
    // of this object. Only then does the channel lose its ring.
    m_update.requestStop();
    m_update.join();
    if (BtMasterChannelC* active = m_active.load())
        active->setCommandRing(nullptr);
    // Another provider may have taken the slot meanwhile; it is emptied only when it still points
    // here.
    if (BTMasterMgrIC::instance() == this)
        BTMasterMgrIC::install(nullptr);
}

BtMasterChannelC& BTMasterMgr::masterChannel()
{
    return *BtMasterChannelC::getInstance();
}

void BTMasterMgr::trace(const char* format, ...)
{
    char prefix[32];
    timePrefix(prefix, sizeof prefix);
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text is passed as an argument and not as the format, so a percent sign in a
    // module answer is printed as it stands. Text over 511 characters is cut.
    plat::debugOutput(BTM_SOURCE, BTM_CATEGORY, "%s%s", prefix, text);
}

bool BTMasterMgr::init()
{
    // Nothing is powered or opened here; that happens in start().
    plat::debugOutput(BTM_SOURCE, BTM_CATEGORY, "BT Master init. \r\n");
    return true;
}

// ---- requests ------------------------------------------------------------------------------

void BTMasterMgr::clearParams()
{
    // Both text pointers belong to callers, so they are forgotten when a request ends and cannot
    // be used for a later one.
    m_text = nullptr;
    m_textOut = nullptr;
    std::memset(m_address, 0, sizeof m_address);
    std::memset(m_requestedAddress, 0, sizeof m_requestedAddress);
    std::memset(m_number, 0, sizeof m_number);
}

int BTMasterMgr::issue(uint16_t code, uint32_t timeoutMs, const char* text, const char* address, uint32_t number)
{
    // Runs one request from the caller's side and blocks until it is answered or the wait ends.
    // The result is an RC_ code when the request was never handed over, otherwise its status: 0
    // for an accepted answer, 1 for an error or a silent module, STATUS_WAIT_TIMEOUT when not even
    // the engine reported back.
    BtmRequestT* r = m_block;
    if ((code == BTM_REQ_SET_NAME || code == BTM_REQ_SET_PIN) && text == nullptr)
        return RC_NO_TEXT;
    // A pending request is refused at once instead of waiting for the semaphore; waitReady relies
    // on RC_BUSY to try again.
    if (r->code.load() != 0)
        return RC_BUSY;
    if (takeRequestSem(&m_sync, LOCK_WAIT_MS) != 0)
        return RC_TIMEOUT;
    // A signal left over from an earlier request would otherwise end the wait below before this
    // request was even sent.
    resetResponseEvent(&m_sync);
    r->start = plat::getTickCount();
    // Only the pointer is kept. The update thread reads the text later, in buildCommand, so it
    // must stay valid while the request is under way.
    m_text = text;
    m_number[0] = number;
    if (address != nullptr)
    {
        // The address is kept in two forms: unchanged, to find the peer again in parseRemoteName,
        // and with commas for the command. "11:22:33" becomes "11,22,33".
        btmCopy(m_requestedAddress, sizeof m_requestedAddress, address);
        btmCopy(m_address, sizeof m_address, address);
        for (char& c : m_address)
            if (c == ':')
                c = ',';
    }
    if (code == BTM_REQ_INQUIRY_MODE)
    {
        // The three inquiry values come from the block and not from the arguments;
        // searchPeripheral fills them in beforehand.
        m_number[0] = r->inquiryMode;
        m_number[1] = r->inquiryMaximum;
        m_number[2] = r->inquiryTime;
    }
    r->timeout = timeoutMs;
    // The code last: the update thread takes the request once it is set.
    r->code = code;
    // Normally the engine ends a silent request a little earlier than this wait, so the wait
    // running out means that the update thread did not complete it.
    if (waitResponseEvent(&m_sync, timeoutMs) != 0)
        r->status = BtmRequestT::STATUS_WAIT_TIMEOUT;
    const uint32_t status = r->status.load();
    // An ordinary status is consumed by reading it, while a wait time-out stays visible in the
    // block.
    if (status != BtmRequestT::STATUS_WAIT_TIMEOUT)
        r->status = 0;
    return int(status);
}

int BTMasterMgr::retryRequest(uint16_t code, int tries)
{
    // Sends the same request up to tries times and treats every status other than 0 as a failed
    // try. It sets no text, address or number, so it suits plain queries. RC_TIMEOUT means the
    // semaphore was not obtained, RC_NO_ANSWER that all tries failed.
    BtmRequestT* r = m_block;
    for (int i = 0; i < tries; ++i)
    {
        if (takeRequestSem(&m_sync, LOCK_WAIT_MS) != 0)
            return RC_TIMEOUT;
        resetResponseEvent(&m_sync);
        r->start = plat::getTickCount();
        r->timeout = REQUEST_TIMEOUT_MS;
        r->code = code;
        if (waitResponseEvent(&m_sync, REQUEST_TIMEOUT_MS) != 0)
            r->status = BtmRequestT::STATUS_WAIT_TIMEOUT;
        const uint32_t status = r->status.load();
        if (status != BtmRequestT::STATUS_WAIT_TIMEOUT)
            r->status = 0;
        if (status == 0)
            return RC_OK;
    }
    return RC_NO_ANSWER;
}

int BTMasterMgr::requestReset() { return issue(BTM_REQ_RESET, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestSetName(const char* name) { return issue(BTM_REQ_SET_NAME, REQUEST_TIMEOUT_MS, name, nullptr, 0); }
int BTMasterMgr::requestName() { return issue(BTM_REQ_NAME, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestVersion() { return issue(BTM_REQ_VERSION, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestSetRole(uint32_t role) { return issue(BTM_REQ_SET_ROLE, REQUEST_TIMEOUT_MS, nullptr, nullptr, role); }
int BTMasterMgr::requestRole() { return issue(BTM_REQ_ROLE, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestSetPin(const char* pin) { return issue(BTM_REQ_SET_PIN, REQUEST_TIMEOUT_MS, pin, nullptr, 0); }
int BTMasterMgr::requestPin() { return issue(BTM_REQ_PIN, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestSetBaud(uint32_t code) { return issue(BTM_REQ_SET_BAUD, REQUEST_TIMEOUT_MS, nullptr, nullptr, code); }
int BTMasterMgr::requestBaud() { return issue(BTM_REQ_BAUD, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestLocalAddress() { return issue(BTM_REQ_LOCAL_ADDRESS, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestState() { return issue(BTM_REQ_STATE, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestRemoteName(const char* address)
{
    // The address must be written as in the peer list, because parseRemoteName stores the name
    // under the peer whose address matches exactly.
    return issue(BTM_REQ_REMOTE_NAME, REMOTE_NAME_TIMEOUT_MS, nullptr, address, 0);
}
int BTMasterMgr::requestInquiry() { return issue(BTM_REQ_INQUIRY, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestInquiryCancel() { return issue(BTM_REQ_INQUIRY_CANCEL, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestInquiryMode() { return issue(BTM_REQ_INQUIRY_MODE, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestAutoInquiry(uint32_t on) { return issue(BTM_REQ_AUTO_INQUIRY, REQUEST_TIMEOUT_MS, nullptr, nullptr, on); }
int BTMasterMgr::requestAutoConnect(uint32_t on) { return issue(BTM_REQ_AUTO_CONNECT, REQUEST_TIMEOUT_MS, nullptr, nullptr, on); }
int BTMasterMgr::requestClear() { return issue(BTM_REQ_CLEAR, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0); }
int BTMasterMgr::requestConnect(const char* address)
{
    return issue(BTM_REQ_CONNECT, REQUEST_TIMEOUT_MS, nullptr, address, 0);
}
int BTMasterMgr::requestBind(char* address)
{
    // The buffer must hold BtmPeerT::TEXT bytes, the size parseAnswerLine writes up to. It is set
    // before issue(), since the update thread may take the request as soon as the code is visible.
    m_textOut = address;
    const int rc = issue(BTM_REQ_BIND, REQUEST_TIMEOUT_MS, nullptr, nullptr, 0);
    return rc;
}

// ---- engine --------------------------------------------------------------------------------

int BTMasterMgr::buildCommand(uint16_t code, char* out, size_t size) const
{
    // Keeps a null pointer away from the %s conversions below.
    const char* text = m_text != nullptr ? m_text : "";
    int n = -1;
    switch (code)
    {
    case BTM_REQ_RESET: n = std::snprintf(out, size, "AT+RESET"); break;
    case BTM_REQ_TEST: n = std::snprintf(out, size, "AT"); break;
    case BTM_REQ_SET_NAME: n = std::snprintf(out, size, "AT+NAME%s", text); break;
    case BTM_REQ_NAME: n = std::snprintf(out, size, "AT+NAME"); break;
    case BTM_REQ_VERSION: n = std::snprintf(out, size, "AT+VERSION"); break;
    case BTM_REQ_SET_ROLE: n = std::snprintf(out, size, "AT+ROLE%u", m_number[0]); break;
    case BTM_REQ_ROLE: n = std::snprintf(out, size, "AT+ROLE"); break;
    case BTM_REQ_SET_PIN: n = std::snprintf(out, size, "AT+PIN%s", text); break;
    case BTM_REQ_PIN: n = std::snprintf(out, size, "AT+PIN"); break;
    case BTM_REQ_SET_BAUD: n = std::snprintf(out, size, "AT+BAUD%u", m_number[0]); break;
    case BTM_REQ_BAUD: n = std::snprintf(out, size, "AT+BAUD"); break;
    case BTM_REQ_LOCAL_ADDRESS: n = std::snprintf(out, size, "AT+LADDR"); break;
    case BTM_REQ_STATE: n = std::snprintf(out, size, "AT+STATE"); break;
    // Uses the form of the address with commas that issue() prepared.
    case BTM_REQ_REMOTE_NAME: n = std::snprintf(out, size, "AT+RNAME%s", m_address); break;
    case BTM_REQ_INQUIRY: n = std::snprintf(out, size, "AT+INQ"); break;
    case BTM_REQ_INQUIRY_CANCEL: n = std::snprintf(out, size, "AT+INQC"); break;
    case BTM_REQ_INQUIRY_MODE:
        n = std::snprintf(out, size, "AT+INQM%u,%u,%u", m_number[0], m_number[1], m_number[2]);
        break;
    case BTM_REQ_AUTO_INQUIRY: n = std::snprintf(out, size, "AT+AUTOINQ%u", m_number[0]); break;
    case BTM_REQ_AUTO_CONNECT: n = std::snprintf(out, size, "AT+AUTOCONN%u", m_number[0]); break;
    case BTM_REQ_CLEAR: n = std::snprintf(out, size, "AT+CLEAR"); break;
    case BTM_REQ_CONNECT: n = std::snprintf(out, size, "AT+CONNECT%s", m_address); break;
    case BTM_REQ_BIND: n = std::snprintf(out, size, "AT+BIND"); break;
    default: return -1;
    }
    // The longest command fits; a longer text is cut, never written past.
    return n < 0 ? -1 : int(size_t(n) < size ? size_t(n) : size - 1);
}

int BTMasterMgr::sendText(const char* text, size_t length)
{
    // The trace gets a copy that went through maskPin, while the channel below gets the original
    // text.
    char masked[COMMAND_BYTES + 8];
    maskPin(text, masked, sizeof masked);
    // The line end is cut from the copy so that the trace stays on one line. The separate "\r\n"
    // write of a basic command therefore shows up as an empty send.
    size_t shown = std::strlen(masked);
    while (shown > 0 && (masked[shown - 1] == '\r' || masked[shown - 1] == '\n'))
        masked[--shown] = '\0';
    trace("BT Master send:%s\n", masked);
    // The pointer is loaded once, so the check and the write work on the same channel even if
    // another thread changes it. The result is 1 without a channel or after a short write.
    BtMasterChannelC* active = m_active.load();
    if (active == nullptr)
        return 1;
    ComChannelHolderC::getInstance()->setChannel(active);
    unsigned long written = 0;
    return active->write(text, (unsigned long)length, written) && written == length ? 0 : 1;
}

void BTMasterMgr::completeRequest()
{
    BtmRequestT* r = m_block;
    // Everything but an accepted answer becomes 1; a time-out ends here as well, because pollOnce
    // turns it into an error flag.
    r->status = (r->response.load() & BtmRequestT::RESPONSE_OK) != 0 ? 0u : 1u;
    // The parameters are cleared while the semaphore is still held, so the values of the next
    // request cannot be wiped.
    clearParams();
    // The code goes back to 0 before the caller wakes. Otherwise a caller that issues its next
    // request at once would be told RC_BUSY.
    r->code = 0;
    m_basicStep = BTM_STEP_IDLE;
    m_commandStep = BTM_STEP_IDLE;
    // The caller is told before the lock is free for the next request.
    signalResponseEvent(&m_sync);
    giveRequestSem(&m_sync);
}

void BTMasterMgr::stepBasicRequest()
{
    // Called once per pass while a basic code is pending. The first call sends the command, and it
    // or a later one finds a response flag and completes the request; nothing here blocks for the
    // answer.
    BtmRequestT* r = m_block;
    const uint16_t code = r->code.load();
    if (m_basicStep.load() == BTM_STEP_IDLE)
    {
        char command[COMMAND_BYTES];
        if (buildCommand(code, command, sizeof command) < 0)
        {
            m_basicStep = BTM_STEP_IDLE;
            return;
        }
        // pollOnce has read the ring just before this, so flags set by then come from lines older
        // than the command. They are dropped before anything is sent.
        r->response = 0;
        // Basic commands go out as two writes: the command, then its line end.
        sendText(command, std::strlen(command));
        sendText("\r\n", 2);
        r->status = 0;
        // Restarting the clock makes the engine's limit count from the sending and not from the
        // moment the caller issued the request.
        r->start = plat::getTickCount();
        m_basicStep = BTM_STEP_WAITING;
    }
    if (m_basicStep.load() != BTM_STEP_WAITING)
    {
        m_basicStep = BTM_STEP_IDLE;
        return;
    }
    if ((r->response.load() & (BtmRequestT::RESPONSE_OK | BtmRequestT::RESPONSE_ERROR)) != 0)
        completeRequest();
}

void BTMasterMgr::stepCommandRequest()
{
    // Works through the same two states as stepBasicRequest, but sends command and line end in a
    // single write.
    BtmRequestT* r = m_block;
    const uint16_t code = r->code.load();
    if (m_commandStep.load() == BTM_STEP_IDLE)
    {
        // buildCommand returns at most COMMAND_BYTES - 1, so the CR lands at that index at the
        // latest and the LF at COMMAND_BYTES, inside the two extra bytes.
        char command[COMMAND_BYTES + 2];
        const int n = buildCommand(code, command, COMMAND_BYTES);
        if (n < 0)
        {
            m_commandStep = BTM_STEP_IDLE;
            return;
        }
        r->response = 0;
        command[n] = '\r';
        command[n + 1] = '\n';
        sendText(command, size_t(n) + 2);
        r->status = 0;
        r->start = plat::getTickCount();
        m_commandStep = BTM_STEP_WAITING;
    }
    if (m_commandStep.load() != BTM_STEP_WAITING)
    {
        m_commandStep = BTM_STEP_IDLE;
        return;
    }
    if ((r->response.load() & (BtmRequestT::RESPONSE_OK | BtmRequestT::RESPONSE_ERROR)) != 0)
        completeRequest();
}

void BTMasterMgr::pollOnce()
{
    // One pass of the engine: mark an overdue request, drain the ring into lines, then advance the
    // pending request. As answers are parsed before the step, an answer can complete its request
    // in the same pass.
    BtmRequestT* r = m_block;
    const uint16_t pending = r->code.load();
    // The margin lets the engine finish before the caller's own wait runs out. With a timeout of
    // 1000 ms and a margin of 20 ms the request fails once more than 980 ms have passed. The error
    // flag makes the step function complete it, and the time-out flag tells searchPeripheral why.
    if (pending != 0 && plat::tickElapsed(r->start.load(), plat::getTickCount()) > r->timeout.load() - ENGINE_MARGIN_MS)
        r->response.fetch_or(BtmRequestT::RESPONSE_TIMEOUT | BtmRequestT::RESPONSE_ERROR);
    uint8_t byte = 0;
    // The ring may end in the middle of a line; the beginning then stays in m_line and is
    // continued in the next pass.
    while (ringRead(&m_ring, &byte, 1) == 1)
    {
        if (m_lineCount >= LINE_LIMIT)
        {
            // A line over 255 characters is no answer: dropped up to its end.
            if (!m_dropping)
                plat::debugOutput(BTM_SOURCE, BTM_CATEGORY, "BT Master answer over %u characters dropped\n",
                                  LINE_LIMIT);
            m_dropping = true;
            m_lineCount = 0;
        }
        m_line[m_lineCount++] = char(byte);
        // Terminating after each byte keeps m_line a valid string at any moment. The count can
        // reach LINE_LIMIT here, so the buffer needs one byte more than that.
        m_line[m_lineCount] = '\0';
        // Only LF ends a line. The CR stays in it, which is why parseAnswerLine compares with
        // "OK\r\n".
        if (byte == '\n')
        {
            if (!m_dropping)
                parseAnswerLine(m_line, m_lineCount);
            m_dropping = false;
            m_lineCount = 0;
            m_line[0] = '\0';
        }
    }
    // The code is read again because a caller may have set it while the ring was drained; such a
    // request is then started in this pass. Codes from 1 to 255 go out as two writes, codes from
    // 1024 to 1279 as one.
    const uint16_t code = r->code.load();
    if (code >= 1 && code <= 255)
        stepBasicRequest();
    else if (code >= 1024 && code <= 1279)
        stepCommandRequest();
}

void BTMasterMgr::parseInquiryLine(const char* line)
{
    // Stores one found device from a line of the form "+INQ:address,second,number". The address
    // may contain colons itself, so it runs from the first colon to the first comma after it:
    // "+INQ:11:22:33,ab,-60" gives "11:22:33", "ab" and -60.
    BtmRequestT* r = m_block;
    const char* colon = std::strchr(line, ':');
    const char* comma = colon != nullptr ? std::strchr(colon, ',') : nullptr;
    if (colon == nullptr || comma == nullptr)
        return;
    char address[BtmPeerT::TEXT] = {};
    const size_t length = size_t(comma - colon - 1);
    std::memcpy(address, colon + 1, length < sizeof address ? length : sizeof address - 1);
    BtmPeerT* freePeer = nullptr;
    // Slots fill from the front, and an empty second field marks a free one. A device already
    // stored is met before the first free slot, so a repeated line changes nothing.
    for (BtmPeerT& p : r->peers)
    {
        if (p.second[0] == '\0')
        {
            freePeer = &p;
            break;
        }
        if (std::strcmp(p.address, address) == 0)
            return;
    }
    // An eighth device finds no free slot and is not stored.
    if (freePeer == nullptr)
        return;
    *freePeer = BtmPeerT{};
    btmCopy(freePeer->address, sizeof freePeer->address, address);
    const char* second = std::strchr(comma + 1, ',');
    // Without a second comma the slot keeps its address but still counts as free, so the next new
    // device takes it over.
    if (second == nullptr)
        return;
    const size_t secondLength = size_t(second - comma - 1);
    std::memcpy(freePeer->second, comma + 1,
                secondLength < sizeof freePeer->second ? secondLength : sizeof freePeer->second - 1);
    // Read as a signed number, so a negative value keeps its sign.
    freePeer->number = int32_t(std::strtol(second + 1, nullptr, 10));
}

bool BTMasterMgr::parseRemoteName(const char* line)
{
    // The result says whether the line is a name answer at all, not whether a peer was found. A
    // name for an unknown address thus still completes the request.
    if (!btmBegins(line, "+RNAME="))
        return false;
    BtmRequestT* r = m_block;
    for (BtmPeerT& p : r->peers)
    {
        if (p.address[0] == '\0' || std::strcmp(p.address, m_requestedAddress) != 0)
            continue;
        // A name with any byte of 0x80 or above, such as a UTF-8 umlaut, is not stored; the peer
        // shows its address instead.
        bool highBit = false;
        for (const char* c = line + 7; *c != '\0' && *c != '\r' && *c != '\n'; ++c)
            if ((static_cast<unsigned char>(*c) & 0x80) != 0)
                highBit = true;
        if (highBit)
            btmCopy(p.name, sizeof p.name, p.address);
        else
            btmTakeText(line, 7, p.name, sizeof p.name);
        break;
    }
    return true;
}

void BTMasterMgr::parseAnswerLine(const char* line, size_t length)
{
    // Judges one complete line in two stages: first as the answer to the pending request, then as
    // a state message that may come at any time. The flags set at the end are what the step
    // functions wait for.
    BtmRequestT* r = m_block;
    if (length >= 2 && line[0] == '\r' && line[1] == '\n')
        return;
    const uint16_t code = r->code.load();
    // For a remote name or a connect a plain OK is not enough. Those two wait for "+RNAME=" and
    // "+CONNECTING>>", so their caller does not continue before that line has arrived.
    bool ok = std::strcmp(line, "OK\r\n") == 0 && code != BTM_REQ_REMOTE_NAME && code != BTM_REQ_CONNECT;
    const bool error = btmBegins(line, "ERROR");
    if (!ok && !error && code >= 1024 && code <= 1279)
    {
        const char* prefix = btmAnswerPrefix(code);
        const size_t n = prefix != nullptr ? std::strlen(prefix) : 0;
        const bool begins = prefix != nullptr && btmBegins(line, prefix);
        switch (code)
        {
        case BTM_REQ_NAME:
            if (begins)
                btmTakeText(line, n, r->name, sizeof r->name);
            ok = begins;
            break;
        case BTM_REQ_PIN:
            if (begins)
                btmTakeText(line, n, r->pin, sizeof r->pin);
            ok = begins;
            break;
        case BTM_REQ_VERSION:
            // Taking the text from index 1 skips the plus sign but keeps the "BOLUTEK Firmware"
            // wording as part of the version.
            if (begins)
                btmTakeText(line, 1, r->version, sizeof r->version);
            ok = begins;
            break;
        case BTM_REQ_ROLE:
            if (begins)
                r->role = btmNumber(line, n);
            ok = begins;
            break;
        case BTM_REQ_BAUD:
            if (begins)
                r->baud = btmNumber(line, n);
            ok = begins;
            break;
        case BTM_REQ_STATE:
            if (begins)
                r->state = btmNumber(line, n);
            ok = begins;
            break;
        case BTM_REQ_LOCAL_ADDRESS:
            // The prefix takes 7 characters and the line end 2, so a line of 27 leaves 18 for the
            // address, which with its terminator fills the 19 bytes. A longer line does not
            // complete the request.
            ok = begins && length <= 27;
            if (ok)
                btmTakeText(line, n, r->localAddress, 19);
            break;
        case BTM_REQ_BIND:
            // The target is null unless the request came through requestBind.
            if (begins && m_textOut != nullptr)
                btmTakeText(line, n, m_textOut, BtmPeerT::TEXT);
            ok = begins;
            break;
        case BTM_REQ_INQUIRY:
            // Any line that is neither blank nor an error completes the inquiry request, because
            // devices may be reported from the first line on. The search itself goes on and is
            // followed through the state.
            ok = true;
            // A "+INQ:" line stored here is parsed once more in the block below; the duplicate
            // check in parseInquiryLine keeps it from taking a second slot.
            if (btmBegins(line, "+INQS"))
                r->state = BTM_STATE_INQUIRING;
            else if (const char* colon = std::strchr(line, ':'))
                if (std::strchr(colon, ',') != nullptr)
                    parseInquiryLine(line);
            break;
        default:
            // Set-requests are also complete when the module echoes the new value, without waiting
            // for an OK.
            ok = begins;
            break;
        }
    }
    // This part runs whatever code is pending, even 0, since the module reports state changes
    // unasked.
    if (line[0] == '+' && !error)
    {
        if (code == BTM_REQ_REMOTE_NAME && parseRemoteName(line))
            ok = true;
        // This line says only that the attempt has begun. Its outcome arrives later as
        // "+CONNECTED" or "+CONNECTION FAILED", for which connectPeripheral watches the block.
        if (code == BTM_REQ_CONNECT && btmBegins(line, "+CONNECTING>>"))
            ok = true;
        // None of the prefixes in this chain is the beginning of another, so their order does not
        // matter: "+CONNECTING", "+CONNECTED" and "+CONNECTION FAILED" already differ within their
        // last letters.
        if (btmBegins(line, "+READY"))
            r->state = BTM_STATE_READY;
        else if (btmBegins(line, "+INQUIRING"))
            r->state = BTM_STATE_INQUIRING;
        else if (btmBegins(line, "+PAIRABLE"))
            r->state = BTM_STATE_PAIRABLE;
        else if (btmBegins(line, "+CONNECTING"))
            r->state = BTM_STATE_CONNECTING;
        else if (btmBegins(line, "+CONNECTED"))
        {
            r->state = BTM_STATE_CONNECTED;
            r->connection = BtmRequestT::CONNECTION_UP;
        }
        else if (btmBegins(line, "+CONNECTION FAILED"))
            r->connection = BtmRequestT::CONNECTION_FAILED;
        else if (btmBegins(line, "+DISC:"))
        {
            r->connection = BtmRequestT::CONNECTION_NONE;
            // After a disconnect the block and the channel both return to command mode, so payload
            // is refused and incoming lines can be read as answers again.
            r->setFlag(BtmRequestT::FLAG_COMMAND_MODE);
            if (BtMasterChannelC* active = m_active.load())
                active->setCommandMode(true);
        }
        else if (btmBegins(line, "+INQ:"))
            parseInquiryLine(line);
    }
    if (ok)
    {
        // Each verdict removes the opposite one, so the latest line decides. An answer read in the
        // very pass that marked the time-out still wins: the error flag goes and completeRequest
        // reports 0.
        r->response.fetch_or(BtmRequestT::RESPONSE_OK);
        r->response.fetch_and(~BtmRequestT::RESPONSE_ERROR);
    }
    else if (error)
    {
        r->response.fetch_and(~BtmRequestT::RESPONSE_OK);
        r->response.fetch_or(BtmRequestT::RESPONSE_ERROR);
    }
}

// ---- update thread -----------------------------------------------------------------------

bool BTMasterMgr::startUpdateThread()
{
    // The lock keeps a start and a stop from overlapping, so neither sees the thread half started
    // or half ended.
    std::lock_guard<std::mutex> lock(m_updateLock);
    // One update thread per manager: a start after a stop finds it running.
    if (m_update.isRunning())
        return true;
    // The update thread reads the ring from its first pass: the ring is set
    // up before the thread runs, never under it.
    ringInit(&m_ring, RING_BYTES, m_ringStorage);
    if (!m_update.start([this](plat::ThreadC& t) { updateThreadProc(t); }))
        return false;
    // Counts real starts; a call that found the thread running has returned above.
    ++m_updateStarts;
    return true;
}

void BTMasterMgr::stopUpdateThread()
{
    // Waits for the thread to end, so it must not be called from the update thread itself. Holding
    // the lock meanwhile is possible because the thread procedure never takes it.
    std::lock_guard<std::mutex> lock(m_updateLock);
    m_update.requestStop();
    m_update.join();
}

void BTMasterMgr::updateThreadProc(plat::ThreadC& thread)
{
    while (!thread.stopRequested())
    {
        // Loaded anew in each pass, because the thread is started before openModule sets the
        // channel. Until then the thread waits on its stop event alone.
        BtMasterChannelC* active = m_active.load();
        if (active != nullptr && active->receiveEvent().isValid())
        {
            const plat::WaitHandleC waits[] = {active->receiveEvent(), thread.stopEvent()};
            // Neither a new request nor an overdue one signals an event here. The limited wait is
            // what gets them noticed, after UPDATE_WAIT_MS at the latest when no data arrives.
            plat::waitForMultiple(waits, 2, false, UPDATE_WAIT_MS);
        }
        else
        {
            plat::waitForSingle(thread.stopEvent(), UPDATE_WAIT_MS);
        }
        // A stop that came during the wait ends the loop without another pass over the ring.
        if (thread.stopRequested())
            break;
        pollOnce();
    }
}

// ---- module --------------------------------------------------------------------------------

int BTMasterMgr::openModule(ByteRingT* ring)
{
    // Power comes first; if that fails, the channel is left untouched and the result is 1.
    if (!controlDevice().deviceIoControl(POWER_ON, nullptr, 0, nullptr, 0))
    {
        plat::debugOutput(BTM_SOURCE, BTM_CATEGORY, "BT Master open failed.\r\n");
        return 1;
    }
    BtMasterChannelC& channel = masterChannel();
    m_active = &channel;
    channel.init();
    // The channel gets the ring before it is started, so that it has a place for the first bytes
    // it receives.
    channel.setCommandRing(ring);
    return channel.start() ? 0 : 1;
}

int BTMasterMgr::closeModule()
{
    // If the power cannot be switched off, the method returns 1 and leaves thread, channel and
    // ring as they were.
    if (!controlDevice().deviceIoControl(POWER_OFF, nullptr, 0, nullptr, 0))
    {
        plat::debugOutput(BTM_SOURCE, BTM_CATEGORY, "BT Master close failed.\r\n");
        return 1;
    }
    // The update thread reads the ring: it ends before the ring goes (the
    // next start starts it again).
    stopUpdateThread();
    if (BtMasterChannelC* active = m_active.load())
        active->setCommandRing(nullptr);
    // The ring is released last, when the thread no longer reads it and the channel no longer
    // holds it.
    ringRelease(&m_ring);
    return 0;
}

void BTMasterMgr::resetModule()
{
    // A power cycle that blocks the caller for two pauses, one with the power off and one to let
    // the module start up.
    controlDevice().deviceIoControl(POWER_OFF, nullptr, 0, nullptr, 0);
    plat::sleepMs(POWER_PAUSE_MS);
    controlDevice().deviceIoControl(POWER_ON, nullptr, 0, nullptr, 0);
    plat::sleepMs(POWER_PAUSE_MS);
}

int BTMasterMgr::setPortBaud(uint32_t baud, uint8_t dataBits, uint8_t parity)
{
    // Changes this side of the line only. The module's own rate is changed with requestSetBaud,
    // and the two must match before an answer can be read.
    masterChannel().setLineSpeed(baud, dataBits, parity);
    return 0;
}

int BTMasterMgr::configureModule(BtmRequestT* block)
{
    // Brings the module into a known condition: powered, at the fast rate, in role 1, with
    // automatic connecting and inquiring off, and with its name and PIN read into the block. All
    // requests here are answered by the update thread, so it must already be running.
    m_block = block;
    // The reconnect wish is the caller's, not the module's: it outlives the clear.
    const bool reconnect = block->hasFlag(BtmRequestT::FLAG_RECONNECT);
    block->clear();
    block->setFlag(BtmRequestT::FLAG_COMMAND_MODE);
    if (reconnect)
        block->setFlag(BtmRequestT::FLAG_RECONNECT);
    masterChannel().setCommandMode(true);
    m_lineCount = 0;
    m_dropping = false;
    if (openModule(&m_ring) != 0)
    {
        closeModule();
        return RC_NO_POWER;
    }
    resetModule();
    if (createRequestSem(&m_sync) != 0)
        return RC_NO_EVENTS;
    // Whatever a failed earlier configuration left pending is forgotten.
    resetRequestSem(&m_sync);
    giveRequestSem(&m_sync);
    if (createResponseEvent(&m_sync) != 0)
        return RC_NO_EVENTS;
    m_basicStep = BTM_STEP_IDLE;
    m_commandStep = BTM_STEP_IDLE;
    block->timeout = REQUEST_TIMEOUT_MS;
    clearParams();

    // The role query doubles as a test of the line speed. If it stays unanswered, the port is
    // tried at the slow rate.
    if (retryRequest(BTM_REQ_ROLE, TRIES) == RC_NO_ANSWER)
    {
        trace("Baudrate is 9600.\r\n");
        setPortBaud(SLOW_BAUD, 8, 0);
        if (retryRequest(BTM_REQ_ROLE, TRIES) == RC_NO_ANSWER)
            return RC_NO_ANSWER;
        // The module is told to change while both sides still use the slow rate; then the port
        // follows. The role query after the pause proves that they understand each other again.
        if (requestSetBaud(BAUD_CODE_115200) != 0)
        {
            trace("BT set baud as 115200 failed.\n");
            return RC_NO_ANSWER;
        }
        setPortBaud(BAUD, 8, 0);
        plat::sleepMs(BAUD_PAUSE_MS);
        trace("Baudrate is 115200.\r\n");
        if (retryRequest(BTM_REQ_ROLE, TRIES) == RC_NO_ANSWER)
            return RC_NO_ANSWER;
    }
    // The role was filled in by the query above. Only a module in role 0 is switched over, and it
    // is then power-cycled.
    if (block->role.load() == 0)
    {
        if (requestSetRole(1) != 0)
        {
            trace("BT set master mode failed.\n");
            return RC_NO_ANSWER;
        }
        resetModule();
        trace("BT set master mode success.\n");
    }
    if (requestAutoConnect(0) != 0)
    {
        trace("BT set auto-connect 0 failed.\n");
        return RC_NO_ANSWER;
    }
    if (requestAutoInquiry(0) != 0)
        return RC_NO_ANSWER;
    // The answers are stored in the block, where applyNameAndPin compares them with the wanted
    // values.
    if (retryRequest(BTM_REQ_NAME, TRIES) == RC_NO_ANSWER || retryRequest(BTM_REQ_PIN, TRIES) == RC_NO_ANSWER)
        return RC_NO_ANSWER;
    block->code = 0;
    m_basicStep = BTM_STEP_IDLE;
    m_commandStep = BTM_STEP_IDLE;
    clearParams();
    return int(block->status.load());
}

int BTMasterMgr::applyNameAndPin(const char* name, const char* pin)
{
    // Writes only what differs from the name and PIN read during configuration, so an unchanged
    // module gets no set command.
    BtmRequestT* r = m_block;
    if (std::strncmp(r->name, name, std::strlen(name)) != 0)
    {
        const int rc = requestSetName(name);
        if (rc != 0)
        {
            trace("BT set name status: %d\r\n", rc);
            return rc;
        }
    }
    // Only the length of the wanted PIN is compared. An empty one therefore matches whatever the
    // module has, and the PIN stays as it is.
    if (std::strncmp(r->pin, pin, std::strlen(pin)) != 0)
    {
        const int rc = requestSetPin(pin);
        if (rc != 0)
        {
            trace("BT set pin status: %d\r\n", rc);
            return rc;
        }
    }
    return 0;
}

bool BTMasterMgr::start(const char* pin)
{
    // The thread has to run first, because without it the requests in configureModule would find
    // nobody to answer them.
    if (!startUpdateThread())
    {
        trace("BT Master update thread create fail \r\n");
        return false;
    }
    if (configureModule(&m_ownBlock) != 0)
        return false;
    char type[256] = {};
    char second[256] = {};
    // Without a provider both parts stay empty and the name becomes just "_".
    if (SPLMgrIC* values = SPLMgrIC::instance())
    {
        values->getSysAscii(BTM_SYS_TYPE, type, 2);
        values->getSysAscii(BTM_SYS_SECOND, second, 2);
    }
    // The parts as long as the instrument's buffers take them (20 and 10 bytes).
    type[19] = '\0';
    second[9] = '\0';
    char name[NAME_SLOT];
    // The parts "AB" and "12" give "AB_12". At most 19 + 1 + 9 = 29 characters are asked for, and
    // snprintf cuts them to the slot if needed.
    std::snprintf(name, sizeof name, "%s_%s", type, second);
    char pinText[17] = {};
    // A missing PIN becomes an empty one, which applyNameAndPin leaves unset; a long one is cut to
    // 16 characters.
    btmCopy(pinText, sizeof pinText, pin != nullptr ? pin : "");
    const int rc = applyNameAndPin(name, pinText);
    if (rc != 0)
    {
        trace("BT Master Config status: %d\r\n", rc);
        return false;
    }
    // Set only once name and PIN are in place; searchPeripheral refuses to work without it, and
    // stop() removes it.
    m_block->setFlag(BtmRequestT::FLAG_CONFIGURED);
    trace("BT Master Init successful: %d\r\n", 0);
    if (m_block->hasFlag(BtmRequestT::FLAG_RECONNECT))
    {
        char bound[BtmPeerT::TEXT] = {};
        const int bind = requestBind(bound);
        if (bind != 0)
        {
            trace("BT Master auto-connect fail status: %d\r\n", bind);
            return false;
        }
        // With no bound device the start is complete as it is. Otherwise its result is that of the
        // connection attempt.
        if (std::strcmp(bound, BTM_NO_BOUND) != 0)
            return connectPeripheral(bound, 0);
    }
    return true;
}

bool BTMasterMgr::stop()
{
    // The flags change before the module closes, so a search or a payload begun from now on is
    // refused.
    m_block->clearFlag(BtmRequestT::FLAG_CONFIGURED);
    m_block->setFlag(BtmRequestT::FLAG_COMMAND_MODE);
    masterChannel().setCommandMode(true);
    if (closeModule() == 0)
    {
        trace("Exit BT Master success.\r\n");
        return true;
    }
    trace("Exit BT Master failed.\r\n");
    return false;
}

void BTMasterMgr::enterCommandMode()
{
    // In command mode already, the module is spared the power cycle and its pauses.
    if (m_block->hasFlag(BtmRequestT::FLAG_COMMAND_MODE))
        return;
    masterChannel().setCommandMode(true);
    m_block->setFlag(BtmRequestT::FLAG_COMMAND_MODE);
    resetModule();
    trace("reset BT, enter cmd mode.\n");
}

int BTMasterMgr::waitReady()
{
    int rc = 0;
    do
    {
        // Each answer updates the state in the block. Asking goes on while the module reports
        // another state or the engine is busy; any other result ends the loop and is returned.
        rc = requestState();
    } while (m_block->state.load() != BTM_STATE_READY && (rc == 0 || rc == RC_BUSY));
    return rc;
}

bool BTMasterMgr::searchPeripheral(char* names, unsigned char* count)
{
    // Searches for devices, then asks each one for its name. names must have room for
    // BtmRequestT::PEERS slots of NAME_SLOT bytes; names and count may each be null. The module is
    // brought back to the ready state between the steps, and any failed step ends the search with
    // false.
    BtmRequestT* r = m_block;
    if (!r->hasFlag(BtmRequestT::FLAG_CONFIGURED))
        return false;
    trace("\n****Enter manual search peripheral***\n");
    enterCommandMode();
    if (requestClear() != 0)
    {
        trace("BT set clear failed.\n");
        return false;
    }
    if (waitReady() != 0)
    {
        trace("BT get state failed: %d.\n", int(r->state.load()));
        return false;
    }
    if (requestAutoInquiry(0) != 0)
    {
        trace("BT set autosearch failed.\n");
        return false;
    }
    if (waitReady() != 0)
    {
        trace("BT get state failed.\n");
        return false;
    }
    // issue() copies these three into the command; with room for seven peers it reads
    // "AT+INQM1,7,30".
    r->inquiryMode = 1;
    r->inquiryMaximum = BtmRequestT::PEERS;
    r->inquiryTime = 30;
    if (requestInquiryMode() != 0)
    {
        trace("BT set search mode failed.\n");
        return false;
    }
    if (waitReady() != 0)
    {
        trace("BT get state failed.\n");
        return false;
    }
    if (requestInquiry() != 0)
    {
        trace("BT search peripheral failed.\n");
        return false;
    }
    uint32_t looks = 0;
    // The update thread fills the peers meanwhile. The loop ends when the module reports ready
    // again or when cancelSearch, called from another thread, sets the flag. After INQUIRY_LOOKS
    // pauses it gives up.
    while (!r->hasFlag(BtmRequestT::FLAG_SEARCH_STOPPED) && r->state.load() != BTM_STATE_READY)
    {
        if (++looks > INQUIRY_LOOKS)
            return false;
        plat::sleepMs(LOOK_PAUSE_MS);
    }
    // The stop flag is consumed here, so that it does not cut the next search short.
    r->clearFlag(BtmRequestT::FLAG_SEARCH_STOPPED);
    int visited = 0;
    for (BtmPeerT& p : r->peers)
    {
        // The slots are filled from the front, so the first empty address ends the list.
        if (p.address[0] == '\0')
            break;
        if (waitReady() != 0)
        {
            trace("BT get state failed.\n");
            return false;
        }
        std::memset(p.name, 0, sizeof p.name);
        const int rc = requestRemoteName(p.address);
        // The engine ends a silent request 20 ms before the caller's wait
        // would: that is the time-out a caller sees as well.
        if (rc == RC_TIMEOUT || (rc != 0 && (r->response.load() & BtmRequestT::RESPONSE_TIMEOUT) != 0))
            trace("timeout\n");
        // A device that gave no name is listed under its address, so findPeerByName can still find
        // it when the user picks that entry.
        if (rc != 0)
            btmCopy(p.name, sizeof p.name, p.address);
        ++visited;
        plat::sleepMs(NAME_PAUSE_MS);
    }
    if (waitReady() != 0)
    {
        trace("BT get state failed.\n");
        return false;
    }
    if (count != nullptr)
        *count = static_cast<unsigned char>(visited);
    if (names != nullptr)
        for (int i = 0; i < visited; ++i)
            btmCopy(names + size_t(i) * NAME_SLOT, NAME_SLOT, r->peers[i].name);
    return true;
}

int BTMasterMgr::cancelSearch()
{
    BtmRequestT* r = m_block;
    // Nothing to stop (or stopped already): that is success.
    if (r->hasFlag(BtmRequestT::FLAG_SEARCH_STOPPED) || r->state.load() != BTM_STATE_INQUIRING)
        return 0;
    const int rc = requestInquiryCancel();
    if (rc != 0)
        return rc;
    // Set as soon as the module has accepted the cancel, before waiting for ready, so that a
    // searchPeripheral still looping can move on.
    r->setFlag(BtmRequestT::FLAG_SEARCH_STOPPED);
    if (waitReady() != 0)
    {
        trace("BT get state failed.\n");
        return 1;
    }
    return 0;
}

void BTMasterMgr::enableReconnect(bool on)
{
    // Nothing is connected here. The flag is read at the end of the next start() and survives the
    // clearing of the block in configureModule.
    if (on)
        m_block->setFlag(BtmRequestT::FLAG_RECONNECT);
    else
        m_block->clearFlag(BtmRequestT::FLAG_RECONNECT);
}

const BtmPeerT* BTMasterMgr::findPeerByName(const char* name) const
{
    // The result points into the block, so it is good only until the peers are cleared or
    // refilled. Of several devices with the same name the first found wins, and name must not be
    // null.
    for (const BtmPeerT& p : m_block->peers)
        if (p.address[0] != '\0' && std::strcmp(p.name, name) == 0)
            return &p;
    return nullptr;
}

bool BTMasterMgr::connectPeripheral(char* text, int byName)
{
    // Connects to a device given by its address or, with byName not 0, by a name from the last
    // search. It needs command mode and no existing connection, and on success it leaves the
    // channel in data mode.
    BtmRequestT* r = m_block;
    if (!r->hasFlag(BtmRequestT::FLAG_COMMAND_MODE) || r->connection.load() == BtmRequestT::CONNECTION_UP)
        return false;
    char address[BtmPeerT::TEXT] = {};
    if (text != nullptr && byName != 0)
    {
        if (const BtmPeerT* peer = findPeerByName(text))
            btmCopy(address, sizeof address, peer->address);
    }
    else if (text != nullptr)
    {
        btmCopy(address, sizeof address, text);
    }
    // The result of an earlier attempt is wiped before the request goes out, because the loop
    // below takes anything but NONE as the outcome of this one.
    r->connection = BtmRequestT::CONNECTION_NONE;
    // An unknown name or a null text leaves the address empty, and nothing is sent.
    if (address[0] == '\0')
        return false;
    const int rc = requestConnect(address);
    if (rc != 0)
    {
        trace("Connected failed: %d\n", rc);
        return false;
    }
    uint32_t looks = 0;
    // The update thread records the outcome; this loop looks for it at most CONNECT_LOOKS times,
    // with a pause after each look.
    while (r->state.load() != BTM_STATE_CONNECTED && r->connection.load() == BtmRequestT::CONNECTION_NONE &&
           looks < CONNECT_LOOKS)
    {
        ++looks;
        plat::sleepMs(LOOK_PAUSE_MS);
    }
    if (r->connection.load() == BtmRequestT::CONNECTION_FAILED ||
        (r->state.load() != BTM_STATE_CONNECTED && r->connection.load() == BtmRequestT::CONNECTION_NONE))
    {
        // The connection result: 2 refused, 0 nothing came.
        trace("Connected failed: %d\n", int(r->connection.load()));
        return false;
    }
    // From here on sendToPeripheral accepts data. A "+DISC:" line turns both settings back.
    r->clearFlag(BtmRequestT::FLAG_COMMAND_MODE);
    masterChannel().setCommandMode(false);
    return true;
}

bool BTMasterMgr::sendToPeripheral(const char* text, size_t length)
{
    BtmRequestT* r = m_block;
    BtMasterChannelC* active = m_active.load();
    // Payload goes out only with a channel, outside command mode and while the connection is up;
    // otherwise the text could reach the module as a command.
    if (active == nullptr || r->hasFlag(BtmRequestT::FLAG_COMMAND_MODE) ||
        r->connection.load() != BtmRequestT::CONNECTION_UP)
        return false;
    unsigned long written = 0;
    // The bytes are written as they are, without a line end, a request code or a wait for an
    // answer. A partial write counts as failure.
    return active->write(text, (unsigned long)length, written) && written == length;
}
