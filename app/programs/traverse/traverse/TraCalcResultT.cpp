/*
 * Clears the figures of a traverse computation and moves them to and from a result record of the
 * current job. Storing stamps the record with time, program code and job name, and turns the sign
 * of the three coordinate errors. Loading copies the stored values back without turning them
 * again. A block that was loaded therefore carries those errors as computed minus known, opposite
 * to a freshly computed one.
 */
#include "app/programs/traverse/traverse/TraCalcResultT.h"

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr std::uint8_t TRACALCRESULT_PROGRAM_CODE = 89;
constexpr unsigned short TRACALCRESULT_JOB = 913;

// INVALID_DOUBLE marks a missing value and lies above the real ones, so it is passed through
// unchanged; negated, it would look like a real figure. An error of 0.012 becomes -0.012.
double traCalcNegated(double value)
{
    return value < INVALID_DOUBLE ? -value : value;
}
} // namespace

void TraCalcResultT::reset()
{
    m_stationCount = 0;
    m_totalLength = m_heightRatio = m_planRatio = m_linearMisclosure = m_angularMisclosure = INVALID_DOUBLE;
    m_eastMisclosure = m_northMisclosure = m_heightMisclosure = m_scale = INVALID_DOUBLE;
    m_sumAbsEast = m_sumAbsNorth = INVALID_DOUBLE;
    m_planAdjustable = 1;
    m_heightAdjustable = 1;
    m_text1.clear();
    m_text2.clear();
    m_text3.clear();
}

int TraCalcResultT::storeToJob() const
{
    FSTraCalcResultC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(TRACALCRESULT_PROGRAM_CODE);
    // The record holds the count in 16 bits, so it must stay within the range of std::int16_t.
    record.setStationCount(static_cast<std::int16_t>(m_stationCount));
    record.setLength(m_totalLength);
    record.setHeightPrecision(m_heightRatio);
    record.setPlanPrecision(m_planRatio);
    record.setLinearMisclosure(m_linearMisclosure);
    record.setAngularMisclosure(m_angularMisclosure);
    // Computed minus known: the sign the result dialog shows.
    record.setEastingCorrection(traCalcNegated(m_eastMisclosure));
    record.setNorthingCorrection(traCalcNegated(m_northMisclosure));
    record.setHeightCorrection(traCalcNegated(m_heightMisclosure));
    record.setRatio(m_scale);
    // Each TraRecordTextT is a temporary that lives until the end of its statement, so its buffer
    // is valid during the setter call only.
    record.setText1(TraRecordTextT(m_text1).buffer);
    record.setText2(TraRecordTextT(m_text2).buffer);
    record.setText3(TraRecordTextT(m_text3).buffer);
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A failed read and an empty name are treated alike: without a job the filled record is
    // dropped and success is reported.
    if (devGetSysAscii(TRACALCRESULT_JOB, job) != 0 || job[0] == '\0')
        return 1;
    record.setJobName(job);
    if (!record.store())
    {
        // The traverse stays open; nothing is lost.
        IntMemoryFullDlgC box;
        box.run();
        return 0;
    }
    return 1;
}

bool TraCalcResultT::loadFromJob()
{
    const FSRecordRefT ref = traFindRecord(FS_ITEM_TRAVERSE_RESULT, true);
    if (!ref.isValid())
        return false;
    // Loaded into a local record first, so a failed load leaves the members untouched. The leg
    // count, the sums of absolute differences and the two adjustable flags are not restored and
    // keep their present values.
    FSTraCalcResultC record;
    if (!record.load(ref))
        return false;
    m_stationCount = record.getStationCount();
    m_totalLength = record.getLength();
    m_heightRatio = record.getHeightPrecision();
    m_planRatio = record.getPlanPrecision();
    m_linearMisclosure = record.getLinearMisclosure();
    m_angularMisclosure = record.getAngularMisclosure();
    m_eastMisclosure = record.getEastingCorrection();
    m_northMisclosure = record.getNorthingCorrection();
    m_heightMisclosure = record.getHeightCorrection();
    m_scale = record.getRatio();
    m_text1.assignNarrow(record.getText1());
    m_text2.assignNarrow(record.getText2());
    m_text3.assignNarrow(record.getText3());
    return true;
}
