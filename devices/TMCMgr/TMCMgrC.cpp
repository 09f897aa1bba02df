/*
 * Turns the main board's text lines into corrected angles, distances and coordinates, and queues
 * requests for distances and EDM texts. parseAngleLine is the centre: it reads a line, takes a
 * waiting reply, gathers the corrections, runs the Torvane computation and publishes the results
 * as system values and statuses. Requests enter a ring queue and leave it through takeRequest;
 * deliverReply puts each result in a slot, which the next angle line picks up. m_stateLock guards
 * the last input, output and state codes, m_queueLock the queue and m_slotLock the slot records.
 * m_work is the line path's own copy, moved to m_input under the lock.
 */
#include "devices/TMCMgr/TMCMgrC.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemMgr/SystemMgrIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/interface/TSAngleMeasEventC.h"
#include "devices/sensors/SMMCtrlIC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "platform/ClockC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/LocalTime.h"
#include "platform/Wait.h"
#include "torvane/Torvane.h"

namespace
{
constexpr const char* TMCMGR_SOURCE = ".\\TMCMgr\\TMCMgr.cpp";
constexpr const char* TMCMGR_CATEGORY = "TMCMgrC";
constexpr double TMCMGR_PI = 3.14159265358979323846;
constexpr double TMCMGR_TWO_PI = 2.0 * TMCMGR_PI;
// Half a circle has 180 * 3600 = 648000 arc seconds.
constexpr double ARC_SECOND = TMCMGR_PI / 648000.0;
// About half an arc second; computed angles below it are set to zero.
constexpr double SMALL_ANGLE = 2.4e-6;
// A tilt strictly between these two limits, such as 0.001745, is published as TILT_TENTH_DEGREE,
// which is 0.1 degree in radians.
constexpr double TILT_SNAP_LOW = 0.00174499;
constexpr double TILT_SNAP_HIGH = 0.00174501;
constexpr double TILT_TENTH_DEGREE = 0.001745329;
constexpr int TRACE_LINE = 920;
constexpr int BEEP_PATTERN = 1;
constexpr int MESSAGE_TILT = 4;

// Status ids.
enum : unsigned short
{
    ST_SECTOR_BEEP = 34,
    ST_BOARD_TEMPERATURE = 91,
    ST_HZ_FACE = 121,
    ST_FACE = 122,
    ST_NO_COMPENSATION = 158,
    ST_DISTANCE_VALID = 160,
    ST_EDM_MODE = 161,
    ST_EDM_ACTIVITY = 167,
    ST_OFFSET_STORED = 168,
    ST_ANGLE_FACE = 170,
    ST_COMPENSATOR = 173,
    ST_TILT = 174,
    ST_176 = 176,
    ST_178 = 178,
    ST_179 = 179,
};
// System value ids.
enum : unsigned short
{
    SV_HZ = 21,
    SV_V = 22,
    SV_SLOPE = 31,
    SV_HORIZONTAL = 32,
    SV_HEIGHT_DIFF = 33,
    SV_PRISM = 58,
    SV_59 = 59,
    SV_TILT_SECOND = 61,
    SV_TILT_FIRST = 62,
    SV_TARGET_E = 81,
    SV_TARGET_N = 82,
    SV_TARGET_H = 83,
    SV_STATION_E = 84,
    SV_STATION_N = 85,
    SV_STATION_H = 86,
    SV_REFLECTOR_H = 87,
    SV_INSTRUMENT_H = 88,
    SV_PPM_ATMOSPHERE = 522,
    SV_PPM_523 = 523,
    SV_PPM_524 = 524,
    SV_PPM_INDIVIDUAL = 525,
    SV_534 = 534,
    SV_536 = 536,
    SV_537 = 537,
    SV_REFRACTION = 538,
    SV_OFFSET_1 = 570,
    SV_OFFSET_2 = 571,
    SV_OFFSET_3 = 572,
    SV_COLLIMATION = 934,
    SV_TILTING_AXIS = 935,
    SV_V_INDEX = 946,
    SV_TILT_INDEX_SECOND = 963,
    SV_TILT_INDEX_FIRST = 964,
    SV_CONSTANT_0 = 4000,
    SV_CONSTANT_1 = 4001,
    SV_HZ_OFFSET = 5000,
};

short tmcStatus(unsigned short id)
{
    // Without a status pool every status reads as 0, so a test for a particular nonzero value
    // fails.
    short value = 0;
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->getStatus(id, value);
    return value;
}

void tmcSetStatus(unsigned short id, short value)
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->setStatus(id, value);
}

// The angle line's eighth field, a 16-bit word passed on as it is: a value
// beyond 16 bits (a garbled line) is cut to the nearest end, "nan" gives 0.
int16_t lineWord(double value)
{
    // The tests must come before the cast, because converting a double outside the range of
    // int16_t is undefined in C++. 40000.0 gives 32767, and -1.9 gives -1.
    if (std::isnan(value))
        return 0;
    if (value <= -32768.0)
        return INT16_MIN;
    if (value >= 32767.0)
        return INT16_MAX;
    return int16_t(value);
}

double sysValue(unsigned short id, double fallback = 0.0)
{
    // The fallback is the answer when no manager is installed; getHzOffset and measIncl use it to
    // keep the value they already have.
    double display = fallback;
    double system = fallback;
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->getSysValue(id, display, system, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    return system;
}

short setSysValue(unsigned short id, double value, VALUE_RELATION relation = VALUE_CURRENT)
{
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr ? spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, relation) : short(DEV_RC_FAILED);
}

void queueBoard(const char* text)
{
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
        smm->queueCommand(text, 0);
}

short callAngleComputation(const TmcCalcInputT& in, TmcCalcOutputT& out, int compensate)
{
    // The procedure is looked up once, on the first call, and reused for every later line.
    static const auto proc = reinterpret_cast<TorvaneAngleProcT>(TorvaneGetProc(TORVANE_ORD_ANGLE_COMPUTATION));
    return proc(&in, &out, compensate);
}

std::mutex g_TMCMgrInstanceMutex;
std::atomic<TMCMgrC*> g_TMCMgrInstance{nullptr};
} // namespace

// ---- life cycle -----------------------------------------------------------------------

TMCMgrC::TMCMgrC() : m_slots{TmcReplySlotC(true), TmcReplySlotC(false)}
{
    // Start temperatures for the time before real ones arrive. m_input gets them too, so that
    // getRawData and getAngles work from the same start values before the first angle line.
    m_work.boardTemperature = 24;
    m_work.boardTemperatureCopy = 24;
    m_work.lineTemperature = 24;
    m_input = m_work;
}

TMCMgrC* TMCMgrC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_TMCMgrInstanceMutex);
    TMCMgrC* mgr = g_TMCMgrInstance.load();
    if (mgr == nullptr)
    {
        mgr = new TMCMgrC();
        g_TMCMgrInstance.store(mgr);
        TMCMgrIC::install(mgr);
    }
    return mgr;
}

TMCMgrC* TMCMgrC::existingInstance()
{
    // Unlike getInstance this creates nothing: it answers null before the first creation and after
    // destroyInstance.
    return g_TMCMgrInstance.load();
}

void TMCMgrC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_TMCMgrInstanceMutex);
    TMCMgrC* mgr = g_TMCMgrInstance.exchange(nullptr);
    // The provider slot is emptied before the delete, unless another provider has taken it over.
    if (mgr != nullptr && TMCMgrIC::instance() == mgr)
        TMCMgrIC::install(nullptr);
    delete mgr;
}

void TMCMgrC::destroy()
{
    destroyInstance();
}

bool TMCMgrC::init()
{
    // Read before the lock is taken, so m_stateLock is not held during a call into another
    // manager.
    const double offset = sysValue(SV_HZ_OFFSET);
    short property19 = 0;
    short property18 = 0;
    if (SystemUtilityIC* su = SystemUtilityIC::instance())
    {
        property19 = su->getPropertyValue(19);
        property18 = su->getPropertyValue(18);
    }
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        m_hzOffset = offset;
    }
    // The property counts in steps of 50: a value of 3 gives a limit of 150. parseAngleLine
    // applies it to distances in reflectorless modes.
    m_rangeLimit = 50.0 * property19;
    // Hundreds: the factor; the rest: the amplitude in arc seconds.
    m_classFactor = property18 / 100;
    m_classAmplitude = (property18 % 100) * ARC_SECOND;
    return true;
}

// ---- requests -------------------------------------------------------------------------

int32_t TMCMgrC::nextId()
{
    // Callers hold m_queueLock, so ids are unique and rise in the order of the queue.
    return m_counter++;
}

void TMCMgrC::enqueue(const TmcRequestT& request)
{
    // The caller must hold m_queueLock. When the ring is full, moving the head on frees one cell,
    // and the index computed below then lands on that cell.
    if (m_queueCount == QUEUE_CAPACITY)
    {
        m_queueHead = (m_queueHead + 1) % QUEUE_CAPACITY;
        --m_queueCount;
        plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "request queue full, oldest request dropped\n");
    }
    m_queue[(m_queueHead + m_queueCount) % QUEUE_CAPACITY] = request;
    ++m_queueCount;
    m_requestEvent.set();
}

short TMCMgrC::measDist(TMC_MEASURE_PRG program, bool wait)
{
    return measDist(int(program), wait, SLOT_MEASUREMENT);
}

short TMCMgrC::measDist(int kind, bool wait, int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return DEV_RC_INVALID;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        if (m_sensorState == TMC_RC_LINE_UNREADABLE)
            return TMC_RC_LINE_UNREADABLE;
    }
    TmcRequestT request;
    request.kind = kind;
    request.slot = slot;
    // A caller that waits and one that only queues give the request different time limits.
    request.timeoutMs = wait ? TIMEOUT_WAITING_MS : TIMEOUT_QUEUED_MS;
    {
        plat::CriticalSectionLockC lock(m_queueLock);
        request.id = nextId();
        // The slot learns the id and its event is cleared before the request can be taken, all
        // under m_queueLock. In the other order a fast reply could be signalled first and then
        // wiped by the reset.
        m_slots[slot].expect(request.id);
        m_slots[slot].event().reset();
        enqueue(request);
    }
    return wait ? waitOnDist(0, slot) : short(DEV_RC_OK);
}

short TMCMgrC::waitOnDist(long ms)
{
    return waitOnDist(ms, SLOT_MEASUREMENT);
}

short TMCMgrC::waitOnDist(long, int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return DEV_RC_INVALID;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        if (m_sensorState == TMC_RC_LINE_UNREADABLE)
            return TMC_RC_LINE_UNREADABLE;
    }
    // Checked before the wait, so a board already known to be silent costs the caller no 15
    // seconds.
    if (isBoardSilent())
    {
        plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "waitOnDist: a board does not answer\r\n");
        return DEV_RC_NOTHING_PENDING;
    }
    // Whatever the caller asks, a distance gets 15 s, unless a board is
    // found silent meanwhile.
    TmcReplySlotC& s = m_slots[slot];
    // The order of the handles fixes the meaning of the result: index 0 is the reply, index 1 the
    // silent board.
    const plat::WaitHandleC handles[] = {s.event(), m_boardSilentEvent};
    const uint32_t woke = plat::waitForMultiple(handles, 2, false, WAIT_MS);
    if (woke == plat::WAIT_OBJECT_0 + 1)
    {
        plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "waitOnDist: a board does not answer\r\n");
        return DEV_RC_NOTHING_PENDING;
    }
    if (woke != plat::WAIT_OBJECT_0)
    {
        const plat::SystemTimeT now = plat::getLocalTime();
        plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "~~~ waitOnDist->WaitForSingleObject 15s time out! %02d:%02d:%02d\r\n",
                          now.hour, now.minute, now.second);
        return TMC_RC_NO_DISTANCE;
    }
    // Cleared so that the next wait on this slot does not end at once on the reply just used.
    s.event().reset();
    int32_t kind = 0;
    short stored = 0;
    {
        plat::CriticalSectionLockC lock(m_slotLock);
        kind = s.m_record.request.kind;
        stored = s.m_record.result.rc;
    }
    // Other kinds answer with the code stored in the slot. The two distance kinds go on to
    // m_distanceRc, because parseAngleLine may have turned a good reply into a range error that
    // the slot record does not show.
    if (kind != TMC_KIND_ALIVE_MEASURE && kind != TMC_KIND_SINGLE)
        return stored;
    plat::CriticalSectionLockC lock(m_stateLock);
    if (m_distanceRc != 0)
        return m_distanceRc;
    // With the compensator off, a tilt state must not spoil a good distance.
    return m_input.compensatorMode != 0 ? m_sensorState : short(0);
}

void TMCMgrC::setBoardSilent(int board, bool silent)
{
    if (board != BOARD_MAIN && board != BOARD_EDM)
        return;
    // exchange returns the previous state, so a repeated report of the same state ends here and
    // neither traces nor touches the event.
    if (m_boardSilent[board].exchange(silent) == silent)
        return;
    plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "%s %s\r\n", board == BOARD_MAIN ? "main board" : "EDM",
                      silent ? "does not answer" : "answers again");
    // The event stands for both boards together: if both are silent and the EDM answers again, it
    // stays set because of the main board.
    if (isBoardSilent())
        m_boardSilentEvent.set();
    else
        m_boardSilentEvent.reset();
}

bool TMCMgrC::isBoardSilent() const
{
    return m_boardSilent[BOARD_MAIN].load() || m_boardSilent[BOARD_EDM].load();
}

short TMCMgrC::queueEdmText(const char* text, int replySlot)
{
    if (replySlot < 0 || replySlot >= SLOT_COUNT)
        return false;
    TmcRequestT request;
    request.kind = TMC_KIND_TEXT;
    request.slot = replySlot;
    request.timeoutMs = TIMEOUT_QUEUED_MS;
    if (text != nullptr)
    {
        // strncpy writes no terminator when the text fills the space, hence the explicit one.
        // Longer texts are cut to TEXT_SIZE - 1 characters.
        std::strncpy(request.text, text, TmcRequestT::TEXT_SIZE - 1);
        request.text[TmcRequestT::TEXT_SIZE - 1] = '\0';
    }
    plat::CriticalSectionLockC lock(m_queueLock);
    request.id = nextId();
    m_slots[replySlot].expect(request.id);
    m_slots[replySlot].event().reset();
    enqueue(request);
    return true;
}

void TMCMgrC::requestEdmVersion()
{
    TmcRequestT request;
    request.kind = TMC_KIND_VERSION;
    request.slot = SLOT_MEASUREMENT;
    // The slot is not told to expect this request and its event is not reset, so a distance
    // awaited in the same slot is not disturbed.
    plat::CriticalSectionLockC lock(m_queueLock);
    enqueue(request);
}

bool TMCMgrC::takeRequest(TmcRequestT& request)
{
    plat::CriticalSectionLockC lock(m_queueLock);
    if (m_queueCount == 0)
        return false;
    // Requests leave in the order they came. The copy lets the caller work on the request after
    // the lock is released.
    request = m_queue[m_queueHead];
    m_queueHead = (m_queueHead + 1) % QUEUE_CAPACITY;
    --m_queueCount;
    return true;
}

bool TMCMgrC::hasPendingRequest()
{
    plat::CriticalSectionLockC lock(m_queueLock);
    return m_queueCount != 0;
}

// ---- reply slots ----------------------------------------------------------------------

void TMCMgrC::deliverReply(const TmcSlotRecordT& record)
{
    const int slot = record.request.slot;
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    {
        plat::CriticalSectionLockC lock(m_slotLock);
        TmcReplySlotC& s = m_slots[slot];
        // Flag, record and state change together under m_slotLock, so pendingSlot and takeSlot
        // cannot meet a half-written reply.
        s.m_pending = true;
        s.m_record = record;
        switch (record.request.kind)
        {
        case TMC_KIND_END:
        case TMC_KIND_CLEAR:
        case TMC_KIND_SIGNAL_4:
        case TMC_KIND_SIGNAL_5:
        case TMC_KIND_PAUSE_11:
        case TMC_KIND_STARTUP:
        case TMC_KIND_TEXT:
            // These kinds carry no distance. The state keeps parseAngleLine from reading
            // result.value as one; any kind not listed counts as a distance.
            s.m_state = TmcReplySlotC::STATE_OTHER;
            break;
        default:
            s.m_state = TmcReplySlotC::STATE_DISTANCE;
            break;
        }
    }
    m_slots[slot].onStored(record);
}

bool TMCMgrC::pendingSlot(int& index)
{
    plat::CriticalSectionLockC lock(m_slotLock);
    // The measurement slot goes first. If both slots hold a reply, one angle line takes the
    // distance and the following one the text.
    if (m_slots[SLOT_MEASUREMENT].m_pending)
        index = SLOT_MEASUREMENT;
    else if (m_slots[SLOT_TEXT].m_pending)
        index = SLOT_TEXT;
    else
        return false;
    return m_slots[index].m_state != TmcReplySlotC::STATE_EMPTY;
}

bool TMCMgrC::takeSlot(TmcSlotRecordT& record, int slot, int& state)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return false;
    plat::CriticalSectionLockC lock(m_slotLock);
    TmcReplySlotC& s = m_slots[slot];
    record = s.m_record;
    state = s.m_state;
    // Emptying in the same locked step as the copy lets a reply be taken once only. The record
    // itself stays in the slot, where waitOnDist still reads its kind and code.
    s.m_state = TmcReplySlotC::STATE_EMPTY;
    s.m_pending = false;
    return state != TmcReplySlotC::STATE_EMPTY;
}

bool TMCMgrC::takeSlotResult(TmcSlotRecordT& record, int slot)
{
    int state = 0;
    return takeSlot(record, slot, state);
}

// ---- simple operations ----------------------------------------------------------------

short TMCMgrC::measAngle()
{
    // The main board streams angles on its own; the first request only
    // marks the stream as asked for.
    m_streamStarted.store(true);
    // Nothing is waited for: the face and the state answered are those of the last angle line.
    tmcSetStatus(ST_FACE, tmcStatus(ST_ANGLE_FACE));
    plat::CriticalSectionLockC lock(m_stateLock);
    return m_sensorState;
}

short TMCMgrC::measIncl(double& first, double& second)
{
    first = sysValue(SV_TILT_SECOND, first);
    second = sysValue(SV_TILT_FIRST, second);
    plat::CriticalSectionLockC lock(m_stateLock);
    return m_tiltState;
}

short TMCMgrC::offsetDist(bool store, double a, double b, double c)
{
    if (!store)
        return DEV_RC_OK;
    // The chain stops at the first failed write, and values written before it stay. The status is
    // set only once all three are stored.
    if (setSysValue(SV_OFFSET_1, a) != DEV_RC_OK || setSysValue(SV_OFFSET_2, b) != DEV_RC_OK ||
        setSysValue(SV_OFFSET_3, c) != DEV_RC_OK)
        return TMC_RC_NOT_STORED;
    tmcSetStatus(ST_OFFSET_STORED, 1);
    return DEV_RC_OK;
}

void TMCMgrC::getSensorState(short& code, bool reported)
{
    plat::CriticalSectionLockC lock(m_stateLock);
    // m_sensorState describes the last angle line alone; m_reportedState also takes into account
    // whether there is a valid distance.
    code = reported ? m_reportedState : m_sensorState;
}

short TMCMgrC::setHzAngle(double angle)
{
    // An offset that is not finite would stay so through every later set.
    if (!std::isfinite(angle))
        return DEV_RC_INVALID;
    // Lets the reading of the moment reach the output first.
    plat::sleepMs(SET_HZ_DELAY_MS);
    double offset = 0.0;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        // Adding the old offset back to the output gives the bare circle reading. With output 1.0,
        // offset 0.5 and a wanted angle of 0.2, the new offset is 1.3. For a wanted 2.0 it is
        // -0.5, and since fmod keeps the sign, a full circle is added, giving about 5.783.
        offset = std::fmod(m_output.hz + m_hzOffset - angle, TMCMGR_TWO_PI);
        if (offset < 0.0)
            offset += TMCMGR_TWO_PI;
        m_hzOffset = offset;
    }
    setSysValue(SV_HZ_OFFSET, offset);
    // The circle reads the set angle from now on: a reader right after the
    // set (recording the orientation's measurement) must not get the
    // reading of the old circle that the stream published while we waited.
    setSysValue(SV_HZ, angle);
    const short face = tmcStatus(ST_ANGLE_FACE);
    tmcSetStatus(ST_FACE, face);
    // Setters of the horizontal circle keep the face it was set in.
    tmcSetStatus(ST_HZ_FACE, face);
    return DEV_RC_OK;
}

double TMCMgrC::getHzOffset()
{
    double current = 0.0;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        current = m_hzOffset;
    }
    // The system value wins over the member, which serves only as the fallback. The lock is
    // released during the read, so another manager is not called while it is held.
    const double offset = sysValue(SV_HZ_OFFSET, current);
    plat::CriticalSectionLockC lock(m_stateLock);
    m_hzOffset = offset;
    return offset;
}

short TMCMgrC::getAngles(TmcAngleRecordT& record)
{
    TmcCalcInputT in{};
    // The corrections are read afresh, so an error or constant changed since the last line already
    // counts here.
    fillCalcInput(in);
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        // Copied after the fill, so the leading RAW_DATA_SIZE bytes come from the last angle line.
        // This depends on the raw fields standing first in TmcCalcInputT.
        std::memcpy(&in, &m_input, RAW_DATA_SIZE);
        in.hzOffset = m_hzOffset;
    }
    in.newDistance = 0;
    TmcCalcOutputT out{};
    // Compensation is requested here whatever status 158 says, unlike in parseAngleLine. The
    // record is filled even when the code is not zero, so the caller has to look at it.
    const short rc = callAngleComputation(in, out, 1);
    record.hz = out.hz;
    record.v = out.v;
    record.tiltFirst = out.tiltFirst;
    record.tiltSecond = out.tiltSecond;
    return rc;
}

void TMCMgrC::getRawData(unsigned char (&out)[RAW_DATA_SIZE])
{
    plat::CriticalSectionLockC lock(m_stateLock);
    std::memcpy(out, &m_input, RAW_DATA_SIZE);
}

double TMCMgrC::getHz()
{
    plat::CriticalSectionLockC lock(m_stateLock);
    return m_output.hz;
}

void TMCMgrC::clearAngleClassTerm()
{
    m_classTerm.store(false);
}

void TMCMgrC::setBoardTemperature(int value)
{
    // Only kept here; the next angle line copies it into the computation's input.
    m_lineTemperature.store(value);
}

void TMCMgrC::setElectricBubbleMode(bool on)
{
    // Set before the command is queued, so that checkBubbleMode, which sends no mode commands
    // while the flag is on, already sees it.
    m_bubbleForced.store(on);
    queueBoard(on ? "MD:2\r\n" : "MD:1\r\n");
}

// ---- the angle computation ------------------------------------------------------------

short TMCMgrC::parseAngleLine(const char* line)
{
    const short split = SMMCtrlC::splitLine(line, m_prefix, m_lineFields, sizeof m_lineFields, m_fields);
    const bool noPrefix = m_prefix[0] == '\0';
    const bool noField = m_fields.empty();
    // Fields missing from a short line stay 0.0, and strtod also gives 0.0 for text that is no
    // number.
    double field[8] = {};
    for (size_t i = 0; i < 8 && i < m_fields.size(); ++i)
        field[i] = std::strtod(m_fields[i], nullptr);
    // Readings that are not numbers ("nan", "inf") cannot be read either:
    // the computation would keep the last angles and report them as good.
    const bool angleLine = std::strcmp(m_prefix, "$AT:") == 0;
    const bool noReading = angleLine && (!std::isfinite(field[0]) || !std::isfinite(field[1]));
    if (split != 0 || noPrefix || noField || noReading)
    {
        {
            plat::CriticalSectionLockC lock(m_stateLock);
            // From here measDist and waitOnDist refuse at once, until a readable angle line puts a
            // new state in place.
            m_sensorState = TMC_RC_LINE_UNREADABLE;
        }
        plat::debugOutput(TMCMGR_SOURCE, TMCMGR_CATEGORY, "Fail:%s, %d, %d,(%d,%d)!\n", TMCMGR_SOURCE, TRACE_LINE, split, noPrefix ? 1 : 0,
                          noField ? 1 : 0);
        return TMC_RC_LINE_UNREADABLE;
    }

    EventMgrC* events = EventMgrC::getInstance();
    // Lines with another prefix only wake the listeners; they leave angles, slots and sensor state
    // alone.
    if (!angleLine)
    {
        events->SendEvent(TSAngleMeasEventC());
        return DEV_RC_OK;
    }

    double h = field[0];
    // A periodic term is added, and fabs keeps it from being negative. With factor 4 and 5 arc
    // seconds, a reading of pi/8 gets the full 5, since sin(pi/2) is 1, and a reading of 0 gets
    // nothing.
    if (m_classTerm.load())
        h = field[0] + std::fabs(m_classAmplitude * std::sin(m_classFactor * field[0]));
    m_work.hzReading = h;
    m_work.vReading = field[1];
    for (int i = 0; i < 5; ++i)
        m_work.lineFields[i] = field[2 + i];
    m_work.lineField8 = lineWord(field[7]);
    {
        // setHzAngle may change the offset from another thread, so it is fetched under the lock
        // for each line.
        plat::CriticalSectionLockC lock(m_stateLock);
        m_work.hzOffset = m_hzOffset;
    }

    // Movement is judged on the bare readings, without the class term.
    checkBubbleMode(field[0], field[1]);

    // A result waiting in a slot is taken by this line.
    m_work.newDistance = 0;
    bool completed = false;
    bool rangeError = false;
    bool fromMeasurementSlot = false;
    TmcSlotRecordT taken;
    int index = 0;
    if (pendingSlot(index))
    {
        int state = 0;
        takeSlot(taken, index, state);
        completed = true;
        fromMeasurementSlot = index == SLOT_MEASUREMENT;
        // A new distance needs all three: the measurement slot, a distance kind and a positive
        // value. Any other reply still counts as completed.
        if (fromMeasurementSlot && state == TmcReplySlotC::STATE_DISTANCE && taken.result.value > 0.0)
        {
            m_work.slopeDistance = taken.result.value;
            const short mode = tmcStatus(ST_EDM_MODE);
            // Modes 6, 7, 9 and those from 11 up count as reflectorless. With a limit of 150, a
            // distance of 180 in mode 6 raises the range error and newDistance stays 0; in mode 8
            // it is accepted.
            const bool reflectorless = mode > 5 && mode != 8 && mode != 10;
            if (reflectorless && taken.result.value > m_rangeLimit)
            {
                if (SensorErrorsIC* errors = SensorErrorsIC::instance())
                    errors->setDeviceError(TMC_SENSOR_DEVICE(EDM_DEVICE), EDM_RANGE_ERROR);
                rangeError = true;
            }
            else
            {
                m_work.newDistance = 1;
                tmcSetStatus(ST_FACE, tmcStatus(ST_ANGLE_FACE));
            }
        }
    }

    const int compensate = tmcStatus(ST_NO_COMPENSATION) == 1 ? 0 : 1;
    // Runs before m_stateLock is taken, because it makes dozens of calls into the value and status
    // managers.
    fillCalcInput(m_work);
    m_work.lineTemperature = m_lineTemperature.load();

    TmcCalcOutputT out;
    short library = 0;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        // Input and output are replaced in one locked step, so getAngles, getHz and setHzAngle do
        // not see the reading of one line with the result of another.
        m_input = m_work;
        library = callAngleComputation(m_input, m_output, compensate);
        // A slope distance this short counts as none, so its three derived distances are cleared.
        if (m_input.slopeDistance < 0.001)
        {
            m_output.slopeDistance = 0.0;
            m_output.horizontalDistance = 0.0;
            m_output.heightDifference = 0.0;
        }
        // The comparison also catches negative results, so a tiny angle just below zero becomes
        // 0.0 too.
        if (m_output.v < SMALL_ANGLE)
            m_output.v = 0.0;
        if (m_output.hz < SMALL_ANGLE)
            m_output.hz = 0.0;
        // The copy lets the publishing below run without the lock.
        out = m_output;
    }

    // Values are published before the slot is completed and the event is sent, so listeners find
    // the results of this line.
    publishResults(out, m_work.newDistance != 0, m_work.distanceValid != 0);
    checkSectorBeep(out.hz);
    if (m_work.newDistance != 0)
    {
        // A distance is new for one line only. Its horizontal distance is carried in m_work into
        // the computations that follow.
        m_work.newDistance = 0;
        m_work.lastHorizontalDistance = out.horizontalDistance;
    }
    updateSensorState(library, completed, rangeError);

    m_refreshCounter = (m_refreshCounter + 1) % REFRESH_LINES;
    if (m_refreshCounter == 0)
    {
        queueBoard("MD:1\r\n");
        // Read once in REFRESH_LINES lines. This line is already computed, so the temperature
        // counts from the next one.
        const short temperature = tmcStatus(ST_BOARD_TEMPERATURE);
        m_work.boardTemperature = temperature;
        m_work.boardTemperatureCopy = temperature;
    }

    if (completed)
    {
        {
            plat::CriticalSectionLockC lock(m_stateLock);
            // Set before complete is called, because waitOnDist takes its answer for distance
            // kinds from here.
            m_distanceRc = rangeError ? short(TMC_RC_EDM_ERROR) : taken.result.rc;
        }
        if (fromMeasurementSlot)
            m_slots[SLOT_MEASUREMENT].complete(taken);
    }
    events->SendEvent(TSAngleMeasEventC());
    return DEV_RC_OK;
}

void TMCMgrC::checkBubbleMode(double h, double v)
{
    // Movement means that either angle changed by more than MOVING_RAD since the previous line, so
    // a slow drift spread over many lines does not count.
    const bool moving = std::fabs(h - m_previousH) > MOVING_RAD || std::fabs(v - m_previousV) > MOVING_RAD;
    if (!m_bubbleForced.load())
    {
        const bool tracking = tmcStatus(ST_EDM_ACTIVITY) == 2;
        // m_mode2Active remembers the last mode sent here, so a command goes out on a change and
        // not with every line.
        if (!m_mode2Active.load())
        {
            if (tracking || moving)
            {
                queueBoard("MD:2\r\n");
                m_mode2Active.store(true);
            }
        }
        else if (!tracking && !moving)
        {
            queueBoard("MD:1\r\n");
            m_mode2Active.store(false);
        }
    }
    if (moving)
    {
        // Turning the instrument counts as use and restarts the idle time, even while the bubble
        // mode is forced.
        if (SystemUtilityIC* su = SystemUtilityIC::instance())
            su->clearAutoOffIdle();
    }
    m_previousH = h;
    m_previousV = v;
}

void TMCMgrC::fillCalcInput(TmcCalcInputT& in)
{
    in.tiltIndexSecond = sysValue(SV_TILT_INDEX_SECOND);
    in.tiltIndexFirst = sysValue(SV_TILT_INDEX_FIRST);
    // constants[0] to constants[5] take ids 4001 to 4006; id 4000 goes separately into
    // instrumentConstant.
    for (int i = 0; i < 6; ++i)
        in.constants[i] = sysValue(static_cast<unsigned short>(SV_CONSTANT_1 + i));
    in.compensatorMode = uint8_t(tmcStatus(ST_COMPENSATOR));
    in.status176 = uint8_t(tmcStatus(ST_176));
    in.status178 = uint8_t(tmcStatus(ST_178));
    in.status179 = uint8_t(tmcStatus(ST_179));
    in.instrumentConstant = sysValue(SV_CONSTANT_0);
    in.collimation = sysValue(SV_COLLIMATION);
    in.tiltingAxis = sysValue(SV_TILTING_AXIS);
    in.vIndex = sysValue(SV_V_INDEX);
    // The sign is turned for the library: a stored 0.0344 goes in as -0.0344.
    in.prismConstant = -sysValue(SV_PRISM);
    in.value59 = sysValue(SV_59);
    in.ppmAtmospheric = sysValue(SV_PPM_ATMOSPHERE);
    in.ppm523 = sysValue(SV_PPM_523);
    in.ppmIndividual = sysValue(SV_PPM_INDIVIDUAL);
    in.ppm524 = sysValue(SV_PPM_524);
    in.value534 = sysValue(SV_534);
    in.value536 = sysValue(SV_536);
    in.value537 = sysValue(SV_537);
    in.refraction = sysValue(SV_REFRACTION);
    in.distanceValid = uint8_t(tmcStatus(ST_DISTANCE_VALID));
    in.status121 = tmcStatus(ST_HZ_FACE);
    in.stationEasting = sysValue(SV_STATION_E);
    in.stationNorthing = sysValue(SV_STATION_N);
    in.stationHeight = sysValue(SV_STATION_H);
    in.reflectorHeight = sysValue(SV_REFLECTOR_H);
    in.instrumentHeight = sysValue(SV_INSTRUMENT_H);
}

void TMCMgrC::publishResults(const TmcCalcOutputT& out, bool newDistance, bool distanceValid)
{
    // Vertical angles strictly between 0 and pi give face 0, all others 1: pi/2 gives 0, while 3
    // pi/2 and exactly 0 give 1.
    const short face = out.v > 0.0 && out.v < TMCMGR_PI ? 0 : 1;
    tmcSetStatus(ST_ANGLE_FACE, face);
    tmcSetStatus(ST_FACE, face);
    // ids and values are matched by index, and the two angles must stay in front, because a line
    // without a valid distance writes only the first two.
    const unsigned short ids[] = {SV_HZ,       SV_V,       SV_TARGET_E, SV_TARGET_N,
                                  SV_TARGET_H, SV_SLOPE,   SV_HORIZONTAL, SV_HEIGHT_DIFF};
    const double values[] = {out.hz,           out.v,           out.targetEasting,      out.targetNorthing,
                             out.targetHeight, out.slopeDistance, out.horizontalDistance, out.heightDifference};
    // A result that is not finite (a tilt field of "-inf") is published as
    // the missing value: the pool takes no other, and an old tilt must not
    // stay in its place.
    auto publishable = [](double v) { return std::isfinite(v) ? v : INVALID_DOUBLE; };
    // The last-measurement values change only with a new distance, so the angles streaming in
    // afterwards do not overwrite what was measured.
    if (newDistance)
    {
        for (size_t i = 0; i < 8; ++i)
            setSysValue(ids[i], publishable(values[i]), VALUE_LAST_MEASUREMENT);
    }
    auto snap = [](double tilt) {
        return tilt > TILT_SNAP_LOW && tilt < TILT_SNAP_HIGH ? TILT_TENTH_DEGREE : tilt;
    };
    // The tilts are written for every line, with or without a distance.
    setSysValue(SV_TILT_SECOND, publishable(snap(out.tiltSecond)));
    setSysValue(SV_TILT_FIRST, publishable(snap(out.tiltFirst)));
    // Without a valid distance the six other current values are not written and keep what they
    // had.
    const size_t count = distanceValid ? 8 : 2;
    for (size_t i = 0; i < count; ++i)
        setSysValue(ids[i], publishable(values[i]));
}

void TMCMgrC::checkSectorBeep(double hz)
{
    const uint64_t now = plat::ClockC::monotonicMs();
    // The first call only starts the clock, so the first check comes a full interval later.
    if (!m_beepClockStarted)
    {
        m_beepClockStarted = true;
        m_lastBeepCheck = now;
        return;
    }
    if (now - m_lastBeepCheck < BEEP_INTERVAL_MS)
        return;
    m_lastBeepCheck = now;
    if (tmcStatus(ST_SECTOR_BEEP) != 1)
        return;
    // The remainder is near 0 just past a quarter circle and near pi/2 just before one, hence the
    // two tests. pi/40 is 4.5 degrees: 88 degrees beeps (2 short), 93 beeps (3 past), 45 does not.
    const double r = std::fmod(hz, TMCMGR_PI / 2.0);
    if (std::fabs(r - TMCMGR_PI / 2.0) < TMCMGR_PI / 40.0 || std::fabs(r) < TMCMGR_PI / 40.0)
    {
        if (SystemUtilityIC* su = SystemUtilityIC::instance())
            su->beep(BEEP_PATTERN);
    }
}

void TMCMgrC::updateSensorState(short library, bool completed, bool rangeError)
{
    short tiltStatus = -1;
    bool post = false;
    {
        plat::CriticalSectionLockC lock(m_stateLock);
        m_sensorState = library;
        m_tiltState = library;
        // Leaves before the tilt counter, the tilt status and the reported state are touched, so
        // they keep their values.
        if (library == TMC_RC_LINE_UNREADABLE)
            return;
        // With the compensator off a tilt code means nothing, so the state is good whatever the
        // library said about it.
        if (m_input.compensatorMode == 0)
        {
            m_sensorState = 0;
            tiltStatus = 0;
            m_tiltCounter = 0;
        }
        else if (library == TORVANE_TILT_OUT_OF_RANGE)
        {
            tiltStatus = 2;
            // The counter runs 1, 2, 0, so the message goes out on the third line out of range,
            // then on the sixth, instead of with every line. A line back in range starts the count
            // again.
            m_tiltCounter = (m_tiltCounter + 1) % 3;
            post = m_tiltCounter == 0;
        }
        else if (library == TORVANE_TILT_UNREADABLE)
        {
            // Shows the same tilt status as out of range, but posts no message and restarts the
            // count.
            tiltStatus = 2;
            m_tiltCounter = 0;
        }
        else
        {
            m_sensorState = 0;
            tiltStatus = 1;
            m_tiltCounter = 0;
        }
        // With a valid distance the sensor state is reported as it is. Otherwise a request
        // finished by this line reports its range error or the library's code. With neither, 0
        // becomes TMC_RC_NO_DISTANCE_STATE and any other code is raised by 5 to mark the missing
        // distance.
        if (m_input.distanceValid != 0)
            m_reportedState = m_sensorState;
        else if (completed)
            m_reportedState = rangeError ? short(TMC_RC_EDM_ERROR) : library;
        else
            m_reportedState = library == 0 ? short(TMC_RC_NO_DISTANCE_STATE) : short(library + 5);
    }
    // The status and the message go out after the lock is released, so no other manager is called
    // while it is held.
    tmcSetStatus(ST_TILT, tiltStatus);
    if (post)
    {
        if (SystemMgrIC* sys = SystemMgrIC::instance())
            sys->postDeviceMessage(MESSAGE_TILT);
    }
}
