/*
 * Answers numbered remote requests with "%F1P" replies. registerHandlers() loads the id table and
 * lets two further classes add their entries, and only then can find() turn an id into its
 * handler. A handler receives the table itself, the transaction text and the split arguments; most
 * check the arguments first, then read or write the status pool, the value pool or a manager. The
 * reply leaves through send(), reply() or replyCode(), which share m_channel and fail while it is
 * null. A handler's result therefore tells whether the reply was sent, not whether the request
 * succeeded. Helpers at the top hold the number conversions and stand in for missing managers with
 * zeros or error codes.
 */
#include "devices/remote/RequestTableC.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/remote/BoardRequestsC.h"
#include "devices/remote/RpcAnglesHandlerC.h"
#include "devices/remote/RpcEdmReplyHandlerC.h"
#include "devices/remote/RpcEdmSendHandlerC.h"
#include "devices/remote/UpdateRequestsC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/DisplayDriverC.h"
#include "platform/FileC.h"
#include "platform/LocalTime.h"
#include "torvane/TorvaneRecords.h"

namespace
{
using RqArgsT = RequestTableC::ArgumentsT;

const char* const RQ_SOURCE = "devices/remote/RequestTableC.cpp";
const char* const RQ_CATEGORY = "REMOTE";
// A format for reply(), not for send(): the doubled percent sign becomes one and %s takes the
// transaction text.
const char* const RQ_NOT_READY = "%%F1P,0,%s:0,Key Monitor thread not ready yet\r\n";
// Also the zero-padded width that rqSerialText() prints, so an unset number compares equal to
// seven zeros.
constexpr size_t RQ_SERIAL_DIGITS = 7;
// The block is written whole: the digits lead and the rest stays zero.
constexpr size_t RQ_SERIAL_BLOCK = 128;
constexpr size_t RQ_FLASH_TEXT = 60;
constexpr size_t RQ_TEXT_BUFFER = 512;
constexpr size_t RQ_DISPLAY_TEXT = 33;
// The result of setKeyCapture() that rqKeyCapture() reports as 0; any other result becomes
// DEV_RC_FAILED.
constexpr int RQ_CAPTURE_SWITCHED = 1;

// Ids served only on the wired channels.
// The raw EDM answer (1009) goes with the raw EDM line (1008): off the wire it
// handed a cable client's EDM answer to a radio peer.
constexpr int32_t RQ_WIRED_ONLY[] = {1008,  1009,  11002, 11003, 11005, 11007, 11015, 12005, 12009, 12010,
                                     12011, 12012, 12013, 12014, 12015, 12016, 12017, 12018, 12019, 12020,
                                     12021, 12030, 10098, 10100, 30004, 30006, 30007, 30008, 30021, 30022,
                                     88888};

// ---- pools ------------------------------------------------------------------------------

short rqStatus(unsigned short id, short& value)
{
    // Cleared first, so a caller that ignores the code still prints 0 when there is no pool.
    value = 0;
    StatusPoolIC* pool = StatusPoolIC::instance();
    return pool != nullptr ? pool->getStatus(id, value) : short(DEV_RC_REFUSED);
}

// Without a pool the write is answered with DEV_RC_REFUSED, so handlers can report the code
// without testing for the pool themselves.
short rqSetStatus(unsigned short id, short value)
{
    StatusPoolIC* pool = StatusPoolIC::instance();
    return pool != nullptr ? pool->setStatus(id, value) : short(DEV_RC_REFUSED);
}

// The pool's internal read of the current value: 0 for a value that cannot
// be read (5); the angles come with the measurement manager's sensor state
// as their code, and their value all the same.
short rqValue(unsigned short id, double& value)
{
    // The pool hands back two numbers; the display one is dropped and only the internal one
    // reaches the caller.
    double display = 0.0;
    value = 0.0;
    SPLMgrIC* spl = SPLMgrIC::instance();
    if (spl == nullptr)
        return DEV_RC_OUT_OF_RANGE;
    const short rc = spl->getSysValue(id, display, value, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    if (rc == DEV_RC_OUT_OF_RANGE)
        value = 0.0;
    return rc;
}

// A missing manager gives DEV_RC_OUT_OF_RANGE here, the code rqValue() uses for the same case, and
// not the DEV_RC_REFUSED of the status helpers.
short rqSetValue(unsigned short id, double value)
{
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr ? spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT)
                          : short(DEV_RC_OUT_OF_RANGE);
}

// ---- arguments and fields ---------------------------------------------------------------

long rqInteger(const std::string& text)
{
    // Parsing stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
    // Handlers that must tell a missing argument from 0 test the argument count first.
    return std::strtol(text.c_str(), nullptr, 10);
}

double rqReal(const std::string& text)
{
    // Text that does not start with a number gives 0.0, and a number too large for a double gives
    // infinity, which rqFiniteReals() then refuses.
    return std::strtod(text.c_str(), nullptr);
}

// Every argument read as a real into values (as many as arguments); false
// when one is not a finite number ("nan", "inf", or more digits than a
// double holds), which no setter takes.
bool rqFiniteReals(const RqArgsT& a, double* values)
{
    // One value is written per argument, so the array must hold a.size() of them. Callers test the
    // count first in the same condition, and the short circuit keeps a longer list from writing
    // past their array. Values ahead of a refused one are already stored.
    for (size_t i = 0; i < a.size(); ++i)
    {
        values[i] = rqReal(a[i]);
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// The transaction printed as a number: the decimal conversion as a signed
// 16-bit value (text gives 0).
int rqTransactionNumber(const std::string& transaction)
{
    // Going through the unsigned types keeps the low 16 bits: "70000" gives 4464 and "40000" gives
    // -25536. Replies that echo the transaction as text do not pass through here.
    return int(static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(rqInteger(transaction)))));
}

// The conversions of the reply formats, as the instrument's processor makes
// them: out-of-range values saturate instead of being undefined.
uint32_t rqToUnsigned(double value)
{
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // gives 0.
    if (!(value > 0.0))
        return 0;
    // The limit is tested before the cast, because casting a double that does not fit the integer
    // type is undefined.
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

int32_t rqToSigned(double value)
{
    // NaN would pass both range tests below and reach the cast, so it is sorted out first.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return value >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(value);
}

// 12001: plus 0.5, truncated to 32 bits unsigned, the low 16 bits kept.
int rqLow16(double value)
{
    // For example 70000.0 becomes 70000 and keeps 4464 after the mask, while -3.0 becomes -2.5 and
    // saturates to 0.
    return int(rqToUnsigned(value + 0.5) & 0xFFFFu);
}

std::string rqSerialText()
{
    double serial = 0.0;
    rqValue(12, serial);
    char text[16] = {};
    // Adding 0.5 before the truncation rounds to the nearest whole number, so 1234566.9999 prints
    // as 1234567. Seven is a minimum width: 42 prints as 0000042, and the 16 bytes hold even the
    // ten digits of the largest 32-bit value.
    std::snprintf(text, sizeof text, "%07u", rqToUnsigned(serial + 0.5));
    return text;
}

// The first part of the calculation input: readings and the line's fields.
TmcCalcInputT rqReadings()
{
    // Zeroed, so that without a measurement manager the replies print zeros instead of stack
    // contents.
    TmcCalcInputT input{};
    if (TMCMgrC* tmc = TMCMgrC::existingInstance())
    {
        unsigned char raw[TMCMgrC::RAW_DATA_SIZE] = {};
        tmc->getRawData(raw);
        static_assert(sizeof(TmcCalcInputT) >= TMCMgrC::RAW_DATA_SIZE, "the readings lead the input record");
        // The raw bytes are laid over the front of the record, so the order and types of its
        // leading members must match the manager's raw data. Members beyond RAW_DATA_SIZE stay
        // zero.
        std::memcpy(&input, raw, sizeof raw);
    }
    return input;
}

// Time of day for the six digits that close the measurement replies; 09:05:07 prints as 090507.
struct RqClockT
{
    int hour, minute, second;
};

RqClockT rqClock()
{
    // The clock is read once, so hour, minute and second belong to the same moment even when a
    // minute turns over.
    const plat::SystemTimeT now = plat::getLocalTime();
    return {now.hour, now.minute, now.second};
}

short rqLargest(std::initializer_list<short> codes)
{
    // Folds several result codes into one: {0, 5, 2} gives 5. The list must not be empty. Calls
    // written inside the braces run from left to right, so the reads and writes of the callers
    // keep their written order.
    return std::max(codes);
}

// Blocks the calling thread for the full wait, also when there is no measurement manager to clear.
// Handlers call it before they take readings, otherwise they could report an angle that still
// contains the term.
void rqClearAngleClassTermAndWait()
{
    if (TMCMgrC* tmc = TMCMgrC::existingInstance())
        tmc->clearAngleClassTerm();
    // At least one angle line without the term arrives meanwhile.
    plat::sleepMs(RequestTableC::ANGLE_LINE_WAIT_MS);
}

// ---- RPC twins ---------------------------------------------------------------------------

bool rqAlive(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // The transaction is echoed as the text that came in, and send() does no formatting, hence the
    // single percent sign.
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.send("%F1P,0," + tr + ":0\r\n");
}

bool rqVersion(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    // Zeroed, so a failed query prints its code followed by zeros.
    FwVersionT v{};
    SystemUtilityIC* util = SystemUtilityIC::instance();
    const short rc = util != nullptr ? util->getVersion(0, v) : short(DEV_RC_FAILED);
    return t.reply(255, "%%F1P,0,%d:%d,main %d,sub %d,special %d,buildNo %d,year %d,month %d,day %d\r\n",
                   rqTransactionNumber(tr), int(rc), int(v.main), int(v.sub), int(v.special), int(v.build),
                   int(v.year), int(v.month), int(v.day));
}

bool rqConstant(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.send("%F1P,0," + tr + ":0,1\r\n");
}

bool rqEdmSend(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // Only a single argument is queued. The acknowledgement below does not depend on it and says
    // nothing about what happens to the queued text.
    if (a.size() == 1)
        RpcEdmSendHandlerC::queueQuotedText(a[0]);
    return t.send("%F1P,0," + tr + ":0\r\n");
}

bool rqEdmAnswer(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    // The handler class builds the complete line from the prefix and the transaction; arguments
    // are not looked at.
    return t.send(RpcEdmReplyHandlerC::edmAnswerReply("%F1P", tr));
}

bool rqAcknowledge(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // Serves ids 2006, 3002 and 5002. Exactly one argument must be there, but its value is not
    // read and nothing is changed.
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.send("%F1P,0," + tr + ":0\r\n");
}

bool rqAngles(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    // Ids 2045 and 2105 both come here and get the same line.
    return t.send(RpcAnglesHandlerC::anglesReply("%F1P", tr));
}

bool rqSerialNumber(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    double serial = 0.0;
    const short rc = rqValue(12, serial);
    // The code is printed as unsigned 16 bits, so a negative one such as -1 would appear as 65535.
    // The number is rounded and padded as in rqSerialText(), but with the read code in front of
    // it.
    return t.reply(127, "%%F1P,0,%s:%u,%07u\r\n", tr.c_str(), unsigned(uint16_t(rc)), rqToUnsigned(serial + 0.5));
}

bool rqInstrumentText(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    char text[RQ_TEXT_BUFFER] = {};
    SPLMgrIC* spl = SPLMgrIC::instance();
    const short rc = spl != nullptr ? spl->getSysAscii(13, text, SPLMgrIC::CALLER_INSIDE) : short(DEV_RC_OUT_OF_RANGE);
    // Forces an end to the text, since %s below reads up to the first zero byte.
    text[RQ_TEXT_BUFFER - 1] = '\0';
    return t.reply(63, "%%F1P,0,%s:%u,%s\r\n", tr.c_str(), unsigned(uint16_t(rc)), text);
}

// ---- device and system commands ------------------------------------------------------------

bool rqIllumination(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // Compared as text, so "01" or "1.0" is refused although it would read as 1.
    if (a.size() != 1 || (a[0] != "0" && a[0] != "1"))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const bool on = a[0] == "1";
    rqSetStatus(33, on ? 100 : 0);
    rqSetStatus(37, on ? 66 : 0);
    rqSetStatus(32, on ? 100 : 0);
    // The four statuses switch together, and the reply carries only the code of this last write.
    const short rc = rqSetStatus(208, on ? 66 : 0);
    return t.reply(127, "%%F1P,0,%d:%d\r\n", rqTransactionNumber(tr), int(rc));
}

bool rqBrightness(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const short n = static_cast<short>(static_cast<uint16_t>(static_cast<unsigned long>(rqInteger(a[0]))));
    if (n < 0 || n > 10)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Steps 0 to 10 become 0 to 100, so 7 stores 70. Status 32 is also set by rqIllumination(),
    // and the later request wins.
    const short rc = rqSetStatus(32, short(n * 10));
    return t.reply(127, "%%F1P,0,%d:%d\r\n", rqTransactionNumber(tr), int(rc));
}

bool rqKeyCapture(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    EventMgrC* events = EventMgrC::getInstance();
    if (events == nullptr)
        return t.reply(127, RQ_NOT_READY, tr.c_str());
    // A missing or surplus argument becomes -1 and falls into the refusal below together with
    // every other value but 0 and 1.
    const long on = a.size() == 1 ? rqInteger(a[0]) : -1;
    if (on != 0 && on != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const int switched = events->setKeyCapture(on == 1);
    // The interface keeps its own key check flag, which has to follow the capture state; without
    // the interface only the event manager is switched.
    if (CDunvInterface* dunv = CDunvInterface::GetInstance())
        dunv->SetKeyCheckFlag(on == 1);
    // Switching off drops the keys still waiting, so a later capture does not start with old ones.
    if (on == 0)
        events->clearCapturedKeys();
    return t.reply(127, "%%F1P,0,%s:%d\r\n", tr.c_str(), switched == RQ_CAPTURE_SWITCHED ? 0 : int(DEV_RC_FAILED));
}

bool rqCapturedKey(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    EventMgrC* events = EventMgrC::getInstance();
    if (events == nullptr)
        return t.reply(127, RQ_NOT_READY, tr.c_str());
    // Starts at 0, which is what the reply shows if the call stores no key.
    unsigned short key = 0;
    events->takeCapturedKey(key);
    return t.reply(127, "%%F1P,0,%s:0,%d\r\n", tr.c_str(), int(key));
}

bool rqBoardTemperature(RequestTableC& t, const std::string& tr, const RqArgsT&)
{
    short value = 0;
    rqStatus(91, value);
    // The low byte is taken as a signed number: a status of 0x00F6 is 246 and becomes -10. The one
    // value fills both fields of the reply.
    const int celsius = int(static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)));
    return t.reply(127, "%%F1P,0,%s:0,%d,%d\r\n", tr.c_str(), celsius, celsius);
}

bool rqFactorySerial(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // Exactly seven characters from 0 to 9. The explicit range keeps signs and blanks out, which a
    // numeric conversion would accept.
    if (a.size() != 1 || a[0].size() != RQ_SERIAL_DIGITS ||
        !std::all_of(a[0].begin(), a[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // The factory sets the number once; a set number stays.
    if (rqSerialText() != std::string(RQ_SERIAL_DIGITS, '0'))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    uint8_t block[RQ_SERIAL_BLOCK] = {};
    // Copies the digits without a terminating zero; the zeros already in the block follow them.
    std::memcpy(block, a[0].data(), RQ_SERIAL_DIGITS);
    const bool ok = DataFlashMgr::getInstance()->write(block, sizeof block);
    plat::debugOutput(RQ_SOURCE, RQ_CATEGORY,
                      ok ? "KernelIoControl IOCTL_HAL_SET_DEVUUID(%d) Success!\r\n"
                         : "KernelIoControl IOCTL_HAL_SET_DEVUUID(%d) Failed!\r\n",
                      ok ? 0 : int(DEV_RC_FAILED));
    return t.reply(127, "%%F1P,0,%s:%u\r\n", tr.c_str(), ok ? 0u : unsigned(DEV_RC_REFUSED));
}

// The transaction parameter is unnamed because the reply carries a fixed 0 in its place, as in
// many of the handlers below.
bool rqGetTime(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const plat::SystemTimeT now = plat::getLocalTime();
    return t.reply(127, "%%F1P,0,0:0,%04u,%02u,%02u,%02u,%02u,%02u\r\n", unsigned(now.year), unsigned(now.month),
                   unsigned(now.day), unsigned(now.hour), unsigned(now.minute), unsigned(now.second));
}

// The instrument's own clock; the host's is never touched. A date or time
// that does not exist is refused rather than acknowledged.
bool rqSetTime(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 6)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    long fields[6] = {};
    for (size_t i = 0; i < 6; ++i)
    {
        // The range is tested while the number is still a long. Narrowed first, 65537 would turn
        // into 1 and pass as a valid month or day.
        fields[i] = rqInteger(a[i]);
        if (fields[i] < 0 || fields[i] > 0xFFFF)
            return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    }
    plat::SystemTimeT time;
    // The arguments come in the order in which rqGetTime() prints them: year, month, day, hour,
    // minute, second.
    time.year = uint16_t(fields[0]);
    time.month = uint16_t(fields[1]);
    time.day = uint16_t(fields[2]);
    time.hour = uint16_t(fields[3]);
    time.minute = uint16_t(fields[4]);
    time.second = uint16_t(fields[5]);
    // The validity test stands first, so the clock is not touched by a date such as 30 February.
    if (!plat::isValidSystemTime(time) || !plat::setLocalTime(time))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.send("%F1P,0,0:0\r\n");
}

bool rqPanelFlag(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Any number other than 0 counts as on, and the driver sees just 0 or 1.
    const uint32_t flag = rqInteger(a[0]) != 0 ? 1u : 0u;
    // A result of 0 or less means the driver did not carry out the escape, which the client sees
    // as RC_NO_ANSWER.
    if (plat::DisplayDriverC::instance().extEscape(plat::DisplayDriverC::ESCAPE_PANEL_FLAG, &flag, sizeof flag,
                                                   nullptr, 0) <= 0)
        return t.replyCode(RequestTableC::RC_NO_ANSWER);
    return t.send("%F1P,0,0:0\r\n");
}

bool rqBeep(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    // Without exactly one argument the kind is 0, which the range test refuses.
    const long kind = a.size() == 1 ? rqInteger(a[0]) : 0;
    if (kind < 1 || kind > 4)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    if (SystemUtilityIC* util = SystemUtilityIC::instance())
    {
        switch (kind)
        {
        case 1: util->beepShort(); break;
        case 2: util->beepNormal(); break;
        case 3: util->beepLong(); break;
        // Only kind 4 can get here, because the range test above has removed everything outside 1
        // to 4.
        default: util->beepAlarm(); break;
        }
    }
    return t.send("%F1P,0,0:0\r\n");
}

bool rqPowerOff(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // The client has its reply before the instrument goes.
    const bool sent = t.send("%F1P,0,0:0\r\n");
    // Holds the handler, and with it the calling thread, between the reply and the power-off.
    plat::sleepMs(RequestTableC::POWER_OFF_DELAY_MS);
    plat::debugOutput(RQ_SOURCE, RQ_CATEGORY, "power-off by remote request\n");
    if (SystemUtilityIC* util = SystemUtilityIC::instance())
        util->powerOff();
    // The result was taken before the delay, and a failed send does not stop the power-off.
    return sent;
}

bool rqKeyMonitor(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    // An instance that is already registered is preferred; getInstance() is the fallback, and only
    // when both give null is the not-ready line sent.
    KeyMonitorIC* monitor = KeyMonitorIC::instance();
    if (monitor == nullptr)
        monitor = KeyMonitorC::getInstance();
    if (monitor == nullptr)
        return t.reply(127, RQ_NOT_READY, tr.c_str());
    const long on = a.size() == 1 ? rqInteger(a[0]) : -1;
    if (on != 0 && on != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.reply(127, "%%F1P,0,%s:%d\r\n", tr.c_str(), int(DEV_RC_FAILED));
}

bool rqFlashText(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Zeroed, so a missing utility leaves nothing but zero bytes for factoryText() to convert.
    uint8_t text[RQ_FLASH_TEXT] = {};
    SystemUtilityIC* util = SystemUtilityIC::instance();
    const short rc = util != nullptr ? util->readFlashInfo(reinterpret_cast<char*>(text), long(RQ_FLASH_TEXT))
                                     : short(DEV_RC_READ_FAILED);
    return t.reply(119, "%%F1P,0,%s:%u,%s\r\n", tr.c_str(), unsigned(uint16_t(rc)),
                   DataFlashMgr::factoryText(text, RQ_FLASH_TEXT).c_str());
}

bool rqFactoryBlockText(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE] = {};
    if (!DataFlashMgr::getInstance()->read(block))
        return t.reply(191, "%%F1P,0,%s:%u\r\n", tr.c_str(), unsigned(DEV_RC_OUT_OF_RANGE));
    // The length runs from BLOCK_TEXT_AT up to, but not including, the last byte of the block. A
    // failed read has already been answered with a bare code and no text.
    return t.reply(191, "%%F1P,0,%s:%u,%s\r\n", tr.c_str(), 0u,
                   DataFlashMgr::factoryText(block + DataFlashMgr::BLOCK_TEXT_AT,
                                             DataFlashMgr::FACTORY_BLOCK_SIZE - 1 - DataFlashMgr::BLOCK_TEXT_AT)
                       .c_str());
}

bool rqTransactionOnly(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.reply(127, "%%F1P,0,%s:0\r\n", tr.c_str());
}

bool rqCountry(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.send("%F1P,0,0:CN\r\n");
}

// Writes the serial number to the stick and reads it back; no stick (no
// "\Hard Disk") means the file cannot be opened, a mismatch.
bool rqUsbStick(RequestTableC& t, const std::string&, const RqArgsT&)
{
    // The number is taken once, so the text written and the text compared cannot differ through a
    // change in the pool.
    const std::string serial = rqSerialText();
    // Stays false unless every step below succeeds, so a failed open, write, close or read gives
    // the same answer as a difference in content.
    bool same = false;
    {
        plat::FileC file;
        // The writer is closed inside the condition, before the reader opens the same file, and a
        // failed close counts as a failed check.
        if (file.open(RequestTableC::USB_CHECK_FILE, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) ==
                plat::Rc::Ok &&
            file.write(serial.data(), serial.size()) == plat::Rc::Ok && file.close() == plat::Rc::Ok)
        {
            // Holds exactly the seven digits without a terminator, which is why the comparison
            // uses memcmp and demands a full count.
            char back[RQ_SERIAL_DIGITS] = {};
            size_t got = 0;
            plat::FileC reader;
            same = reader.open(RequestTableC::USB_CHECK_FILE, plat::FileAccessT::Read,
                               plat::FileCreateT::OpenExisting) == plat::Rc::Ok &&
                   reader.read(back, sizeof back, got) == plat::Rc::Ok && got == RQ_SERIAL_DIGITS &&
                   std::memcmp(back, serial.data(), RQ_SERIAL_DIGITS) == 0;
        }
    }
    return t.send(same ? "%F1P,0,0:0" : "%F1P,0,0:100");
}

bool rqModuleVersion(RequestTableC& t, const std::string&, const RqArgsT&)
{
    char text[256] = {};
    // A failed query is not reported: the text is then empty or partial.
    if (BTEspMgrIC* esp = BTEspMgrIC::instance())
        esp->queryVersion(text, sizeof text);
    text[sizeof text - 1] = '\0';
    return t.reply(255, "%%F1P,0,0:0,%s\r\n", text);
}

// ---- radio and information commands -------------------------------------------------------

bool rqLaserPointer(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Any number other than 0 switches on. The result of the write is dropped and the request
    // acknowledged in either case.
    rqSetStatus(36, rqInteger(a[0]) != 0 ? 1 : 0);
    return t.send("%F1P,0,0:0\r\n");
}

bool rqWifiText(const std::string& text)
{
    // The explicit length 3 brings the zero byte into the search set; as a plain literal the set
    // would end before it. A zero inside the text matters because the texts are passed on with
    // c_str(), which would cut them there.
    return text.size() <= RequestTableC::WIFI_TEXT_MAX && text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool rqJoinAccessPoint(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    // The first of the three arguments is required but not read; the second is the network name
    // and the third the password.
    if (a.size() != 3 || !rqWifiText(a[1]) || !rqWifiText(a[2]))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // The password is never traced.
    plat::debugOutput(RQ_SOURCE, RQ_CATEGORY, "joining access point \"%s\" by remote request\n", a[1].c_str());
    BTEspMgrIC* esp = BTEspMgrIC::instance();
    WifiConnectionT connection;
    // Only a result of 1 counts as joined. The signal in the reply below comes from the record
    // this call receives.
    if (esp == nullptr || esp->joinAccessPoint(a[1].c_str(), a[2].c_str(), connection) != 1)
        return t.replyCode(RequestTableC::RC_ACTION_FAILED);
    return t.reply(127, "%%F1P,0,0:0,%d\r\n", connection.signal);
}

bool rqDeviceName(RequestTableC& t, const std::string&, const RqArgsT&)
{
    char name[64] = {};
    if (SystemUtilityIC* util = SystemUtilityIC::instance())
        util->getDeviceName(name);
    name[sizeof name - 1] = '\0';
    return t.reply(63, "%%F1P,0,0:%u,%d,%d,%s\r\n", 0u, 1, 1, name);
}

// Switches between Bluetooth and Wi-Fi, with status 127 recording whether Wi-Fi runs. Asking for
// the state that status already shows changes nothing and is acknowledged at once. A real change
// blocks for WIFI_SWITCH_WAIT_MS.
bool rqWifiSwitch(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const bool on = rqInteger(a[0]) != 0;
    short wifi = 0;
    rqStatus(127, wifi);
    BTEspMgrIC* esp = BTEspMgrIC::instance();
    if (on && wifi != 1)
    {
        // Both statuses are cleared and BLE is stopped before the wait, so Wi-Fi starts only after
        // the other radio mode has had time to go down.
        rqSetStatus(74, 0);
        rqSetStatus(127, 0);
        if (esp != nullptr)
            esp->stopBle();
        plat::sleepMs(RequestTableC::WIFI_SWITCH_WAIT_MS);
        if (esp == nullptr || esp->startWifi(1) != 1)
            return t.replyCode(RequestTableC::RC_ACTION_FAILED);
        // Set only after a successful start. A failed one leaves status 127 at 0, so repeating the
        // request tries again instead of being taken as done.
        rqSetStatus(127, 1);
    }
    else if (!on && wifi == 1)
    {
        if (esp != nullptr)
            esp->stopWifi();
        // Cleared even without a radio manager, so the status does not go on claiming that Wi-Fi
        // runs.
        rqSetStatus(127, 0);
        plat::sleepMs(RequestTableC::WIFI_SWITCH_WAIT_MS);
    }
    return t.send("%F1P,0,0:0\r\n");
}

bool rqPlainZero(RequestTableC& t, const std::string&, const RqArgsT&)
{
    return t.send("%F1P,0,0:0\r\n");
}

bool rqVersionList(RequestTableC& t, const std::string&, const RqArgsT&)
{
    // Only main, sub and build number are filled in; the remaining fields are fixed text. The
    // zeroed record gives zeros when there is no utility.
    FwVersionT v{};
    if (SystemUtilityIC* util = SystemUtilityIC::instance())
        util->getVersion(0, v);
    return t.reply(255,
                   "%%F1P,0,0:0,main %d;sub %d;special 0;buildNo %d;year 0;month 0;day 0;0.0.0;0.0.0;0.0.0,0;0;0;0;"
                   "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0;0;0\r\n",
                   int(v.main), int(v.sub), int(v.build));
}

// ---- measurement and calibration values ----------------------------------------------------

bool rqAnglesAfterClear(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Has to come before the reads below, which then see angles measured without the term.
    rqClearAngleClassTermAndWait();
    double v = 0.0, first = 0.0, second = 0.0;
    // One code stands for all three reads, the largest of them; the values are printed whatever it
    // is.
    const short rc = rqLargest({rqValue(22, v), rqValue(61, first), rqValue(62, second)});
    const TmcCalcInputT readings = rqReadings();
    TMCMgrC* tmc = TMCMgrC::existingInstance();
    // The horizontal angle comes straight from the measurement manager and has no code of its own,
    // whereas rqAnglesAndTilts() reads it from the pool as value 21.
    const double hz = tmc != nullptr ? tmc->getHz() : 0.0;
    const RqClockT c = rqClock();
    return t.reply(127, "%%F1P,0,0:%d,%.6f,%.6f,%.6f,%.6f,%d,%02d%02d%02d\r\n", int(rc), hz, v, first, second,
                   int(readings.lineField8), c.hour, c.minute, c.second);
}

bool rqReadingsAfterClear(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    rqClearAngleClassTermAndWait();
    // All readings in the reply come from this one copy, so they belong together; the pool is not
    // asked.
    const TmcCalcInputT r = rqReadings();
    const RqClockT c = rqClock();
    // The first three line fields are padded to four digits and the next two are not: 7.2 prints
    // as 0007 in the first group and as 7 in the second.
    return t.reply(255, "%%F1P,0,0:0,%.6f,%.6f,%d,%04d,%04d,%04d,%d,%d,%02d%02d%02d\r\n", r.hzReading, r.vReading,
                   rqLow16(r.lineFields[0]), rqLow16(r.lineFields[1]), rqLow16(r.lineFields[2]),
                   rqLow16(r.lineFields[3]), rqLow16(r.lineFields[4]), int(r.lineField8), c.hour, c.minute,
                   c.second);
}

// Reads the tilts as they stand, without the clearing and waiting of rqAnglesAfterClear(), so it
// answers at once.
bool rqTilts(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double first = 0.0, second = 0.0;
    const short rc = rqLargest({rqValue(61, first), rqValue(62, second)});
    const TmcCalcInputT readings = rqReadings();
    const RqClockT c = rqClock();
    return t.reply(255, "%%F1P,0,0:%d,%.6f,%.6f,%d,%02d%02d%02d\r\n", int(rc), first, second,
                   int(readings.lineField8), c.hour, c.minute, c.second);
}

bool rqFace(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    short face = 0;
    // The code is dropped: a status that cannot be read shows whatever value the call left, which
    // is 0 without a pool.
    rqStatus(170, face);
    return t.reply(127, "%%F1P,0,0:0,%d\r\n", int(face));
}

// The order is part of the protocol: field i of the reply and argument i of the setter both belong
// to entry i.
const unsigned short RQ_COMPENSATOR_STATUSES[4] = {173, 176, 178, 179};

bool rqCompensatorModes(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    short v[4] = {};
    for (int i = 0; i < 4; ++i)
        rqStatus(RQ_COMPENSATOR_STATUSES[i], v[i]);
    return t.reply(127, "%%F1P,0,0:0,%d,%d,%d,%d\r\n", int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

bool rqSetCompensatorModes(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 4)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    short rc = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        // The low 16 bits are kept as a signed number, so "65535" and "-1" both store -1.
        const short value = static_cast<short>(static_cast<uint16_t>(static_cast<unsigned long>(rqInteger(a[i]))));
        // A refused status does not stop the loop. All four are written and the largest code is
        // reported, so an error code may mean that some of them did change.
        rc = std::max(rc, rqSetStatus(RQ_COMPENSATOR_STATUSES[i], value));
    }
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(rc));
}

bool rqHzOffset(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    TMCMgrC* tmc = TMCMgrC::existingInstance();
    // Without a measurement manager the offset reads 0.0 and the reply code is still 0.
    return t.reply(127, "%%F1P,0,0:0,%.6f\r\n", tmc != nullptr ? tmc->getHzOffset() : 0.0);
}

bool rqSetHz(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    double angle = 0.0;
    // The count is tested first because rqFiniteReals() fills one value per argument and there is
    // room for only one here. Ids 12007 and 12022 both use this handler.
    if (a.size() != 1 || !rqFiniteReals(a, &angle))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
        tmc->setHzAngle(angle);
    return t.send("%F1P,0,0:0\r\n");
}

// Shared by the three getters below. The value is printed together with the read code, so the
// client must look at the code to tell a true 0 from a failed read.
bool rqReadError(RequestTableC& t, const RqArgsT& a, unsigned short id)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double value = 0.0;
    const short rc = rqValue(id, value);
    return t.reply(127, "%%F1P,0,0:%d,%.6f\r\n", int(rc), value);
}

// An instrument error out of its range is refused as the pool refuses a
// value (2), and nothing is written.
short rqSetInstrumentError(unsigned short id, double value)
{
    return CalPointSetsC::accepts(id, value) ? rqSetValue(id, value) : short(DEV_RC_INVALID);
}

// Counterpart of rqReadError(). A wrong count or a number that is not finite is a bad argument,
// while a finite number outside the range of that id is answered with DEV_RC_INVALID.
bool rqWriteError(RequestTableC& t, const RqArgsT& a, unsigned short id)
{
    double value = 0.0;
    if (a.size() != 1 || !rqFiniteReals(a, &value))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(rqSetInstrumentError(id, value)));
}

// Getter and setter of a pair must name the same pool id, or a client would read back something
// other than what it wrote.
bool rqGetVIndex(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqReadError(t, a, 946); }
bool rqSetVIndex(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqWriteError(t, a, 946); }
bool rqGetCollimation(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqReadError(t, a, 934); }
bool rqSetCollimation(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqWriteError(t, a, 934); }
bool rqGetTiltingAxis(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqReadError(t, a, 935); }
bool rqSetTiltingAxis(RequestTableC& t, const std::string&, const RqArgsT& a) { return rqWriteError(t, a, 935); }

bool rqGetAngleConstant(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double constant = 0.0;
    // The read code is dropped and the reply reports 0, unlike the three errors above.
    rqValue(4000, constant);
    return t.reply(127, "%%F1P,0,0:0,%.6f\r\n", constant);
}

// The write results of the value setters are reported (the largest code),
// so a refused write is not acknowledged as done.
bool rqSetAngleConstant(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    double constant = 0.0;
    if (a.size() != 1 || !rqFiniteReals(a, &constant))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(CalPointSetsC::getInstance()->setAngleConstant(constant)));
}

bool rqGetTiltIndexes(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double first = 0.0, second = 0.0;
    // Value 964 travels first and 963 second, the reverse of their numbers; rqSetTiltIndexes()
    // takes its arguments in the same order.
    rqValue(964, first);
    rqValue(963, second);
    return t.reply(127, "%%F1P,0,0:0,%.6f,%.6f\r\n", first, second);
}

bool rqSetTiltIndexes(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    double v[2] = {};
    // The pair is checked for count and finiteness before either range is looked at, so a
    // malformed second argument also keeps the first from being written.
    if (a.size() != 2 || !rqFiniteReals(a, v))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Both indexes or neither.
    const short rc = !CalPointSetsC::accepts(964, v[0]) || !CalPointSetsC::accepts(963, v[1])
                         ? short(DEV_RC_INVALID)
                         : rqLargest({rqSetValue(964, v[0]), rqSetValue(963, v[1])});
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(rc));
}

bool rqGetConstantPair(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double first = 0.0, second = 0.0;
    // As with the tilt indexes, the higher id comes first: 4002, then 4001.
    rqValue(4002, first);
    rqValue(4001, second);
    // Rounded and padded to four digits: 12.6 becomes 13.1, is cut to 13 and prints as 0013.
    // rqToSigned() keeps values outside 32 bits from overflowing.
    return t.reply(127, "%%F1P,0,0:0,%04d,%04d\r\n", int(rqToSigned(first + 0.5)), int(rqToSigned(second + 0.5)));
}

bool rqSetConstantPair(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (a.size() != 2)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // The arguments are read as whole numbers, so "12.7" is passed on as 12. They go to the point
    // sets in the order received.
    const short rc =
        CalPointSetsC::getInstance()->setConstantPair(double(rqInteger(a[0])), double(rqInteger(a[1])));
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(rc));
}

// 4003 to 4006 travel in the order 4004, 4003, 4005, 4006. The constants are
// read like any value (0 when a read fails) and written through the
// calibration point sets, which own them.
bool rqGetFourConstants(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Index i holds value 4003 + i, so printing v[1] ahead of v[0] below puts 4004 first.
    double v[4] = {};
    for (int i = 0; i < 4; ++i)
        rqValue(static_cast<unsigned short>(4003 + i), v[i]);
    return t.reply(127, "%%F1P,0,0:0,%.10f,%.10f,%.10f,%.10f\r\n", v[1], v[0], v[2], v[3]);
}

bool rqSetFourConstants(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    double sent[4] = {};
    if (a.size() != 4 || !rqFiniteReals(a, sent))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Undoes the swap of the getter: arguments 1, 2, 3, 4 become 2, 1, 3, 4, which is ascending
    // order from 4003 again. A client can thus send back the line it read without rearranging it.
    const double v[4] = {sent[1], sent[0], sent[2], sent[3]};
    return t.reply(127, "%%F1P,0,0:%d\r\n", int(CalPointSetsC::getInstance()->setFourConstants(v)));
}

bool rqDisplayInfo(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    char first[RQ_DISPLAY_TEXT] = {}, second[RQ_DISPLAY_TEXT] = {};
    if (SystemUtilityIC* util = SystemUtilityIC::instance())
        util->getDisplayInfo(first, second);
    // Both texts get an end in their last byte, so at most 32 characters of each are printed.
    // Without the utility both are empty.
    first[RQ_DISPLAY_TEXT - 1] = second[RQ_DISPLAY_TEXT - 1] = '\0';
    return t.reply(127, "%%F1P,0,0:%s,%s\r\n", first, second);
}

bool rqAnglesAndTilts(RequestTableC& t, const std::string&, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    double hz = 0.0, v = 0.0, first = 0.0, second = 0.0;
    // All four numbers come from the pool and without clearing the angle term first, so they can
    // differ from those of rqAnglesAfterClear().
    const short rc = rqLargest({rqValue(21, hz), rqValue(22, v), rqValue(61, first), rqValue(62, second)});
    const TmcCalcInputT readings = rqReadings();
    const RqClockT c = rqClock();
    return t.reply(127, "%%F1P,0,0:%d,%.6f,%.6f,%.6f,%.6f,%d,%02d%02d%02d\r\n", int(rc), hz, v, first, second,
                   int(readings.lineField8), c.hour, c.minute, c.second);
}

bool rqSavePool(RequestTableC& t, const std::string& tr, const RqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    // Saving is done through the concrete manager. The cast gives null both when there is no
    // instance and when it is of another class, so one test covers the two cases.
    SPLMgrC* spl = dynamic_cast<SPLMgrC*>(SPLMgrIC::instance());
    if (spl == nullptr || spl->saveToFile() != DEV_RC_OK)
        return t.replyCode(RequestTableC::RC_ACTION_FAILED);
    return t.reply(127, "%%F1P,0,%s:0\r\n", tr.c_str());
}

struct RqEntryT
{
    int32_t id;
    RequestTableC::HandlerT handler;
};

// Adding a request takes a line here. If it must stay off the radio, its id also has to go into
// RQ_WIRED_ONLY, as nothing ties the two lists together. Of two lines with the same id the later
// one would win.
const RqEntryT RQ_ENTRIES[] = {
    {0, rqAlive},
    {110, rqVersion},
    {113, rqConstant},
    {1008, rqEdmSend},
    {1009, rqEdmAnswer},
    {2006, rqAcknowledge},
    {3002, rqAcknowledge},
    {5002, rqAcknowledge},
    {2045, rqAngles},
    {2105, rqAngles},
    {5003, rqSerialNumber},
    {5004, rqInstrumentText},
    {11000, rqIllumination},
    {11001, rqBrightness},
    {11002, rqKeyCapture},
    {11003, rqCapturedKey},
    {11004, rqBoardTemperature},
    {11005, rqFactorySerial},
    {11006, rqGetTime},
    {11007, rqSetTime},
    {11008, rqPanelFlag},
    {11011, rqBeep},
    {11015, rqPowerOff},
    {11016, rqKeyMonitor},
    {11017, rqFlashText},
    {11019, rqFactoryBlockText},
    {11024, rqTransactionOnly},
    {11025, rqCountry},
    {11026, rqUsbStick},
    {11027, rqModuleVersion},
    {50004, rqLaserPointer},
    {50082, rqJoinAccessPoint},
    {50084, rqDeviceName},
    {50085, rqWifiSwitch},
    {50094, rqPlainZero},
    {50100, rqVersionList},
    {12000, rqAnglesAfterClear},
    {12001, rqReadingsAfterClear},
    {12002, rqTilts},
    {12003, rqFace},
    {12004, rqCompensatorModes},
    {12005, rqSetCompensatorModes},
    {12006, rqHzOffset},
    {12007, rqSetHz},
    {12008, rqGetVIndex},
    {12009, rqSetVIndex},
    {12010, rqGetAngleConstant},
    {12011, rqSetAngleConstant},
    {12012, rqGetCollimation},
    {12013, rqSetCollimation},
    {12014, rqGetTiltingAxis},
    {12015, rqSetTiltingAxis},
    {12016, rqGetTiltIndexes},
    {12017, rqSetTiltIndexes},
    {12018, rqGetConstantPair},
    {12019, rqSetConstantPair},
    {12020, rqGetFourConstants},
    {12021, rqSetFourConstants},
    {12022, rqSetHz},
    {12023, rqDisplayInfo},
    {12024, rqAnglesAndTilts},
    {12030, rqSavePool},
};
} // namespace

void RequestTableC::registerHandlers()
{
    // Starting from an empty map makes a repeated call rebuild the table instead of adding to it.
    m_handlers.clear();
    for (const RqEntryT& e : RQ_ENTRIES)
        m_handlers[e.id] = e.handler;
    // The two groups add themselves after the entries above are in place, so keep these calls
    // behind the loop.
    BoardRequestsC::addTo(*this);
    UpdateRequestsC::addTo(*this);
}

RequestTableC::HandlerT RequestTableC::find(int32_t id) const
{
    auto it = m_handlers.find(id);
    // An unknown id gives a null handler, which the caller has to test before calling.
    return it == m_handlers.end() ? nullptr : it->second;
}

std::vector<int32_t> RequestTableC::ids() const
{
    std::vector<int32_t> out;
    for (const auto& entry : m_handlers)
        out.push_back(entry.first);
    return out;
}

// Tells about an id but blocks nothing: find() returns wired-only handlers like any other, so the
// caller has to ask here before serving a radio peer. An id that is not in the list counts as
// allowed.
bool RequestTableC::isWiredOnly(int32_t id)
{
    return std::find(std::begin(RQ_WIRED_ONLY), std::end(RQ_WIRED_ONLY), id) != std::end(RQ_WIRED_ONLY);
}

bool RequestTableC::send(const std::string& text)
{
    // The text goes out as it is, with no formatting, so a percent sign is written once here and
    // twice in the formats of reply(). Passing c_str() means a zero byte inside the text ends the
    // line.
    return m_channel != nullptr && m_channel->sendText(text.c_str()) == ComChannelC::SEND_OK;
}

// The limit counts the characters of the whole line, prefix and line ending included; anything
// beyond it is cut off. The arguments after the format are not converted to fit it, which is why
// callers cast codes and fields to int or unsigned and pass strings with c_str().
bool RequestTableC::reply(size_t limit, const char* format, ...)
{
    // One byte more than the limit makes room for the terminating zero: a limit of 127 allocates
    // 128 bytes.
    std::vector<char> text(limit + 1, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return m_channel != nullptr && m_channel->sendText(text.data()) == ComChannelC::SEND_OK;
}

bool RequestTableC::replyCode(int code)
{
    // The code stands where other replies carry the result, and the transaction field is a fixed
    // 0, so a client cannot match a refusal by its transaction. Handlers return this result
    // directly, so a refused request still gives true once the refusal is sent.
    return send("%F1P,0,0:" + std::to_string(code) + "\r\n");
}
