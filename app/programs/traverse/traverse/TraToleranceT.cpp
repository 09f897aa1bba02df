/*
 * Holds the tolerances in force and moves them between the current job's record, the system values
 * and the defaults. Loading tries these sources in that order and clears the changed mark; the
 * setters set it again, and store uses it together with the remembered record reference to decide
 * whether there is anything to write. Storing replaces the old record instead of adding one, then
 * copies the values to the system, where a job without a record finds them.
 */
#include "app/programs/traverse/traverse/TraToleranceT.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr std::uint8_t TRATOL_PROGRAM_CODE = 89;
constexpr unsigned short TRATOL_JOB = 913;
constexpr unsigned short TRATOL_CHECK = 318;
constexpr unsigned short TRATOL_ANGLE = 1238;
constexpr double TRATOL_ANGLE_STEP = 1e-7;
constexpr double TRATOL_DISTANCE_STEP = 1e-5;

bool traTolRead(unsigned short id, double& value)
{
    double display = 0.0;
    return devGetSysValue(id, static_cast<VALUE_RELATION>(1), display, value) == 0;
}

} // namespace

TraToleranceT::TraToleranceT()
{
    loadFromSystemValues();
}

void TraToleranceT::loadFromJob()
{
    FSTraToleranceC record;
    // The reference is remembered even when the record does not load, so that store can tell a job
    // with a record from one without.
    m_storedRef = traFindRecord(FS_ITEM_TRAVERSE_TOLERANCE, true);
    if (!m_storedRef.isValid() || !record.load(m_storedRef))
    {
        loadFromSystemValues();
        return;
    }
    m_checkOn = record.getSwitch() != 0 ? 1 : 0;
    m_angleTolerance = record.getValue1();
    m_distanceTolerance[0] = record.getValue2();
    m_distanceTolerance[1] = record.getValue3();
    m_distanceTolerance[2] = record.getValue4();
    m_distanceTolerance[3] = record.getValue5();
    m_changed = false;
}

void TraToleranceT::loadFromSystemValues()
{
    m_changed = false;
    if (hasSystemTolerances())
        readSystemValues();
    else
        setDefaults(false);
}

// Five consecutive ids are read: 1238 for the angle, then 1238 + 1 + i for the distances, so i = 3
// reaches 1242. writeSystemValues must keep the same layout.
void TraToleranceT::readSystemValues()
{
    m_checkOn = devGetStatusOr(TRATOL_CHECK, 0) == 1 ? 1 : 0;
    traTolRead(TRATOL_ANGLE, m_angleTolerance);
    for (int i = 0; i < 4; ++i)
        traTolRead(static_cast<unsigned short>(TRATOL_ANGLE + 1 + i), m_distanceTolerance[i]);
}

void TraToleranceT::writeSystemValues() const
{
    devSetStatus(TRATOL_CHECK, m_checkOn != 0 ? 1 : 0);
    devSetSysValue(TRATOL_ANGLE, m_angleTolerance, false);
    for (int i = 0; i < 4; ++i)
        devSetSysValue(static_cast<unsigned short>(TRATOL_ANGLE + 1 + i), m_distanceTolerance[i], false);
}

int TraToleranceT::store()
{
    // Values that came from the system or the defaults are written even when unchanged, since the
    // job has no record of them yet.
    const bool fromRecord = m_storedRef.isValid();
    if (!m_changed && fromRecord)
        return 0;
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRATOL_JOB, job) == 0)
    {
        FSTraToleranceC record;
        TimeStampT now;
        makeCurrentTimeStamp(now);
        record.setTimeStamp(now);
        record.setAppId(TRATOL_PROGRAM_CODE);
        record.setJobName(job);
        record.setSwitch(m_checkOn);
        record.setValue1(m_angleTolerance);
        record.setValue2(m_distanceTolerance[0]);
        record.setValue3(m_distanceTolerance[1]);
        record.setValue4(m_distanceTolerance[2]);
        record.setValue5(m_distanceTolerance[3]);
        // The old record goes only together with the new one in place: a
        // failed insert must not leave the traverse without tolerances.
        // The box follows the commit: a refused delete or commit keeps the
        // old record and says so.
        bool stored = false;
        {
            // The inner braces end the transaction before the box runs, so it does not stay open
            // while the user reads the message.
            FSWriteTransactionC whole(nullptr, {});
            FSTraToleranceC old;
            // An old record that could not be read may be there: no second one.
            const FSReadWatchC watch;
            // A remembered record that does not load counts as gone, and the insert goes ahead,
            // unless the watch saw a read failure.
            stored = (!(fromRecord && old.load(m_storedRef)) || old.deleteStored()) && !watch.failed();
            stored = stored && record.store() && whole.commit();
        }
        if (!stored)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
    }
    writeSystemValues();
    return 0;
}

void TraToleranceT::setDefaults(bool markChanged)
{
    m_checkOn = 1;
    m_angleTolerance = DEFAULT_ANGLE;
    for (double& tolerance : m_distanceTolerance)
        tolerance = DEFAULT_DISTANCE;
    if (markChanged)
        m_changed = true;
}

bool TraToleranceT::hasSystemTolerances()
{
    // Zero counts as not set, so a system value of 0 leads loadFromSystemValues to the defaults.
    double value = 0.0;
    return traTolRead(TRATOL_ANGLE, value) && value != 0.0;
}

bool TraToleranceT::loadNewestOfJob(const char* jobName, FSTraToleranceC& out)
{
    // The storage's look-up of the tolerances in force takes the job from a
    // record.
    FSTraToleranceC naming;
    naming.setJobName(jobName != nullptr ? jobName : "");
    return loadTraToleranceInForce(naming, out);
}

void TraToleranceT::setCheckOn(bool on)
{
    if ((m_checkOn != 0) != on)
        m_changed = true;
    m_checkOn = on ? 1 : 0;
}

// The new value is taken even when the step is too small to mark: from 0.000048 to 0.00004805 is
// 5e-8, below 1e-7, so isChanged stays as it was.
void TraToleranceT::setAngleTolerance(double tolerance)
{
    if (std::fabs(m_angleTolerance - tolerance) > TRATOL_ANGLE_STEP)
        m_changed = true;
    m_angleTolerance = tolerance;
}

void TraToleranceT::setDistance(int index, double tolerance)
{
    if (std::fabs(m_distanceTolerance[index] - tolerance) > TRATOL_DISTANCE_STEP)
        m_changed = true;
    m_distanceTolerance[index] = tolerance;
}

void TraToleranceT::setDistanceTolerance1(double tolerance)
{
    setDistance(0, tolerance);
}

void TraToleranceT::setDistanceTolerance2(double tolerance)
{
    setDistance(1, tolerance);
}

void TraToleranceT::setDistanceTolerance3(double tolerance)
{
    setDistance(2, tolerance);
}

void TraToleranceT::setDistanceTolerance4(double tolerance)
{
    setDistance(3, tolerance);
}

// A missing value or NaN fails the comparison with INVALID_DOUBLE and is never out. With a
// tolerance of 0.05, a value of -0.06 is out, while 0.05 exactly is still within.
bool TraToleranceT::isOutOfTolerance(double tolerance, double value) const
{
    if (m_checkOn == 0 || !(tolerance < INVALID_DOUBLE) || !(value < INVALID_DOUBLE))
        return false;
    return tolerance < std::fabs(value);
}
