#include "app/programs/traverse/traverse/TraCalcResultT.h"

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
constexpr std::uint8_t TRACALCRESULT_PROGRAM_CODE = 89;
constexpr unsigned short TRACALCRESULT_JOB = 913;

void traCalcResultText(const FixStringT& text, char (&out)[FS_TEXT_CAPACITY])
{
    char narrow[64] = {};
    for (char& c : out)
        c = '\0';
    if (!text.toNarrow(narrow, sizeof narrow))
        return;
    for (int i = 0; i < FS_TEXT_MAX && narrow[i] != '\0'; ++i)
        out[i] = narrow[i];
}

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
    char text[FS_TEXT_CAPACITY];
    traCalcResultText(m_text1, text);
    record.setText1(text);
    traCalcResultText(m_text2, text);
    record.setText2(text);
    traCalcResultText(m_text3, text);
    record.setText3(text);
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRACALCRESULT_JOB, job) != 0)
        return 1;
    record.setJobName(job);
    if (!record.store())
    {
        // The traverse stays open; nothing is lost.
        IntMemoryFullDlgC box;
        box.run();
    }
    return 1;
}

bool TraCalcResultT::loadFromJob()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRACALCRESULT_JOB, job) != 0)
        return false;
    FSUserIteratorC results;
    results.setJobName(job);
    results.addItemType(FS_ITEM_TRAVERSE_RESULT);
    results.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!results.start(false) || results.getCount() <= 0)
        return false;
    FSRecordRefT ref;
    results.getCurrentRef(ref);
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
