#include "devices/TMCMgr/CalPointSetsC.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/TMCMgr/TmcRecords.h"
#include "platform/ClockC.h"
#include "platform/CoreTypes.h"
#include "torvane/Torvane.h"

namespace
{
constexpr double CALPOINTSETS_TWO_PI = 6.28318530717958647692;
constexpr long LAST_ACCEPTED_MS = 299999;

enum : unsigned short
{
    CAL_ST_FACE = 122,
    CAL_ST_ANGLE_FACE = 170,
    CAL_SV_COLLIMATION = 934,
    CAL_SV_TILTING_AXIS = 935,
    CAL_SV_V_INDEX = 946,
    CAL_SV_TILT_INDEX_SECOND = 963,
    CAL_SV_TILT_INDEX_FIRST = 964,
    SV_ANGLE_CONSTANT = 4000,
    SV_PAIR_SECOND = 4001,
    SV_PAIR_FIRST = 4002,
    SV_FOUR_FIRST = 4003,
};

short readValue(unsigned short id, double& value)
{
    // With no SPLMgrIC instance, value keeps what the caller put in, so callers preset it, as
    // computeAndAdd does with 0.0.
    double display = value;
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr ? spl->getSysValue(id, display, value, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT)
                          : short(DEV_RC_FAILED);
}

short writeValue(unsigned short id, double value)
{
    // Checked here, ahead of the manager, so each setter of this class is bound by the same
    // limits.
    if (!CalPointSetsC::accepts(id, value))
        return DEV_RC_INVALID;
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr ? spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT)
                          : short(DEV_RC_FAILED);
}

void copyFace()
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
    {
        short face = 0;
        pool->getStatus(CAL_ST_ANGLE_FACE, face);
        pool->setStatus(CAL_ST_FACE, face);
    }
}

short callCalibration(int ordinal, const TmcCalSetT& set, double& value, double& second)
{
    // The cast checks nothing: a procedure called through here must have exactly the signature
    // TorvaneCalibrationProcT.
    const auto proc = reinterpret_cast<TorvaneCalibrationProcT>(TorvaneGetProc(ordinal));
    return proc(&set, &value, &second);
}

std::mutex g_CalPointSetsInstanceMutex;
std::atomic<CalPointSetsC*> g_CalPointSetsInstance{nullptr};
} // namespace

bool CalPointSetsC::accepts(unsigned short id, double value)
{
    if (!std::isfinite(value) || !(std::fabs(value) < INVALID_DOUBLE))
        return false;
    switch (id)
    {
    case CAL_SV_COLLIMATION:
    case CAL_SV_TILTING_AXIS:
    case CAL_SV_V_INDEX:
        // The limit holds for both signs and includes its end: -0.01 passes, 0.0101 is refused.
        return std::fabs(value) <= MAX_ANGLE_ERROR;
    case CAL_SV_TILT_INDEX_SECOND:
    case CAL_SV_TILT_INDEX_FIRST:
        return std::fabs(value) <= TORVANE_COMPENSATOR_RANGE;
    default:
        return true;
    }
}

CalPointSetsC* CalPointSetsC::getInstance()
{
    // The lock spans the test and the creation, so two first callers cannot build two instances.
    std::lock_guard<std::mutex> lock(g_CalPointSetsInstanceMutex);
    CalPointSetsC* sets = g_CalPointSetsInstance.load();
    if (sets == nullptr)
    {
        sets = new CalPointSetsC();
        g_CalPointSetsInstance.store(sets);
        CalPointSetsIC::install(sets);
    }
    return sets;
}

void CalPointSetsC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_CalPointSetsInstanceMutex);
    CalPointSetsC* sets = g_CalPointSetsInstance.exchange(nullptr);
    // The provider slot is cleared before the delete, and only if it still holds this object;
    // another provider installed meanwhile stays.
    if (sets != nullptr && CalPointSetsIC::instance() == sets)
        CalPointSetsIC::install(nullptr);
    delete sets;
}

short CalPointSetsC::savePointSets(bool faceOne, short set, long& window)
{
    window = 0;
    if (set < 0 || set >= SET_COUNT)
        return TMC_RC_SET_OUT_OF_RANGE;
    TMCMgrC* tmc = TMCMgrC::getInstance();
    const uint64_t now = plat::ClockC::monotonicMs();
    if (faceOne)
    {
        m_faceOneTime = now;
        tmc->getAngles(m_sets[set].face[0]);
        // The computations read m_sets[m_current], so this choice decides what they work on until
        // the next face I.
        m_current = set;
        window = WINDOW_MS;
    }
    else
    {
        // A face II needs its face I, taken within the window.
        if (m_faceOneTime == 0 || now - m_faceOneTime > uint64_t(LAST_ACCEPTED_MS))
            return TMC_RC_NO_DISTANCE;
        m_faceTwoTime = now;
        tmc->getAngles(m_sets[set].face[1]);
    }
    copyFace();
    // The answer is the state of the latest angle line, and the record stays stored whatever that
    // state is.
    short state = 0;
    tmc->getSensorState(state, false);
    return state;
}

short CalPointSetsC::getPointSets(bool faceOne, short set, double& hz, double& v)
{
    if (set < 0 || set >= SET_COUNT)
        return TMC_RC_SET_OUT_OF_RANGE;
    // A set not yet taken reads as zeros, because the sets start zero-filled.
    const TmcAngleRecordT& r = m_sets[set].face[faceOne ? 0 : 1];
    hz = r.hz;
    v = r.v;
    return DEV_RC_OK;
}

short CalPointSetsC::computeAndAdd(int ordinal, unsigned short id, bool store, double& value, double& second)
{
    // The recorded angles already contain the stored error, so the library finds only what is
    // left. With 0.0010 stored and 0.0002 found, the new value is 0.0012.
    double old = 0.0;
    readValue(id, old);
    value = 0.0;
    second = 0.0;
    const short rc = callCalibration(ordinal, m_sets[m_current], value, second);
    value += old;
    // A result the store refuses is reported, not taken as stored.
    if (rc == 0 && store)
        return writeValue(id, value);
    // Without store the sum is still checked, so a preview answers DEV_RC_INVALID for a value that
    // could not be stored. An error of the library goes first.
    return rc != 0 || accepts(id, value) ? rc : short(DEV_RC_INVALID);
}

short CalPointSetsC::hzCollimationSets(bool store, double& value, double& second)
{
    return computeAndAdd(TORVANE_ORD_HZ_COLLIMATION, CAL_SV_COLLIMATION, store, value, second);
}

// The library sees angles already corrected with the tilting-axis value in
// force, so what it finds is the change to it, as for the other errors.
short CalPointSetsC::tiltAxisSets(bool store, double& value, double& second)
{
    return computeAndAdd(TORVANE_ORD_TILTING_AXIS, CAL_SV_TILTING_AXIS, store, value, second);
}

short CalPointSetsC::verticalIndexSets(bool store, double& value, double& second)
{
    return computeAndAdd(TORVANE_ORD_VERTICAL_INDEX, CAL_SV_V_INDEX, store, value, second);
}

short CalPointSetsC::inclineIndexSets(bool store, double& first, double& second, double&, double&)
{
    double old963 = 0.0;
    double old964 = 0.0;
    readValue(CAL_SV_TILT_INDEX_SECOND, old963);
    readValue(CAL_SV_TILT_INDEX_FIRST, old964);
    first = 0.0;
    second = 0.0;
    const short rc = callCalibration(TORVANE_ORD_COMPENSATOR_INDEX, m_sets[m_current], first, second);
    // The ids run against the order of the results: first belongs to 964, second to 963.
    first += old964;
    second += old963;
    if (rc != 0)
        return rc;
    // Both indexes or neither.
    if (!accepts(CAL_SV_TILT_INDEX_SECOND, second) || !accepts(CAL_SV_TILT_INDEX_FIRST, first))
        return DEV_RC_INVALID;
    if (!store)
        return rc;
    // Both writes run, whatever either returns, and the larger code is the answer.
    return std::max(writeValue(CAL_SV_TILT_INDEX_SECOND, second), writeValue(CAL_SV_TILT_INDEX_FIRST, first));
}

double CalPointSetsC::getAngleConstant()
{
    readValue(SV_ANGLE_CONSTANT, m_angleConstant);
    return m_angleConstant;
}

short CalPointSetsC::setAngleConstant(double value)
{
    // fmod keeps the sign: 7.0 becomes about 0.717 and -7.0 about -0.717. An infinite input
    // becomes NaN, which writeValue refuses.
    const double reduced = std::fmod(value, CALPOINTSETS_TWO_PI);
    const short rc = writeValue(SV_ANGLE_CONSTANT, reduced);
    // The member follows only a successful write, so it does not run ahead of the stored value.
    if (rc == DEV_RC_OK)
        m_angleConstant = reduced;
    return rc;
}

short CalPointSetsC::getConstantPair(double& first, double& second)
{
    readValue(SV_PAIR_FIRST, m_constantPair[0]);
    const short rc = readValue(SV_PAIR_SECOND, m_constantPair[1]);
    first = m_constantPair[0];
    second = m_constantPair[1];
    return rc;
}

short CalPointSetsC::setConstantPair(double first, double second)
{
    // Both values are checked before either is kept, so a bad second value cannot leave half a new
    // pair.
    if (!accepts(SV_PAIR_FIRST, first) || !accepts(SV_PAIR_SECOND, second))
        return DEV_RC_INVALID;
    m_constantPair[0] = first;
    m_constantPair[1] = second;
    const short rc = writeValue(SV_PAIR_FIRST, first);
    const short rc2 = writeValue(SV_PAIR_SECOND, second);
    // The largest code, so a failed write shows through a successful one.
    return std::max(rc, rc2);
}

short CalPointSetsC::getFourConstants(double (&values)[4])
{
    short rc = 0;
    for (int i = 0; i < 4; ++i)
    {
        // The index runs through ids 4003 to 4006, and each value read is kept in the member as
        // well.
        rc = readValue(static_cast<unsigned short>(SV_FOUR_FIRST + i), m_fourConstants[i]);
        values[i] = m_fourConstants[i];
    }
    return rc;
}

short CalPointSetsC::setFourConstants(const double (&values)[4])
{
    // A separate pass ahead of the writes: one refused value leaves all four constants as they
    // were.
    for (int i = 0; i < 4; ++i)
        if (!accepts(static_cast<unsigned short>(SV_FOUR_FIRST + i), values[i]))
            return DEV_RC_INVALID;
    short result = 0;
    for (int i = 0; i < 4; ++i)
    {
        m_fourConstants[i] = values[i];
        const short rc = writeValue(static_cast<unsigned short>(SV_FOUR_FIRST + i), values[i]);
        result = std::max(result, rc);
    }
    return result;
}
