#include "app/programs/survey/Area1DlgC.h"

#include <cmath>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/PolygonalAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/programs/survey/AreLackPointsDlgC.h"
#include "app/programs/survey/AreRecordDlgC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/programs/survey/MaxPointsReachedDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/UnitTexts.h"
#include "app/storage/FSAreaResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short AREA1_TRACKING = 167;
constexpr unsigned short AREA1_SERIAL = 76;
constexpr unsigned short AREA1_JOB_TEXT = 913;
} // namespace

Area1DlgC::Area1DlgC(AreaC* application) : AreaMeasBaseDlgC(DIALOG_ID, application), m_perimeter(INVALID_DOUBLE)
{
    addSoftkey(KEY_REMOVE_LAST);
    addSoftkey(KEY_VOLUME);
    addSoftkey(KEY_PLANE);
    FixStringT* texts[] = {&m_countText, &m_areaTexts[0], &m_areaTexts[1], &m_areaTexts[2], &m_volumeText,
                           &m_area3DText};
    const std::int16_t ids[] = {COUNT_TEXT, AREA_TEXT, AREA_TEXT + 1, AREA_TEXT + 2, VOLUME_TEXT, AREA_3D_TEXT};
    for (int i = 0; i < 6; ++i)
        m_texts[i] = new StringAdgC(ids[i], texts[i], nullptr);
    m_perimeterField = new DistanceAdgC(PERIMETER, &m_perimeter, nullptr, 0, INVALID_DOUBLE);
    m_polygon = new PolygonalAdgC(POLYGON, m_calc != nullptr ? m_calc->getPoints() : nullptr,
                                  m_calc != nullptr ? m_calc->getPointCountRef() : nullptr);
}

Area1DlgC::~Area1DlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_polygon;
    delete m_perimeterField;
    for (StringAdgC* text : m_texts)
        delete text;
}

void Area1DlgC::pointsChanged()
{
    if (auto* widget = dynamic_cast<LeafWdgC*>(m_polygon->getWidget()))
        widget->clearContent(0);
    refreshResults();
}

void Area1DlgC::refreshResults()
{
    if (m_calc == nullptr)
        return;
    m_countText.format("%d", static_cast<int>(m_calc->getPointCount()));
    // The 3D area first: the 2D area's hectare and tsubo texts stay.
    formatAreaText(m_calc->getArea3D(), m_area3DText, m_areaTexts[1], m_areaTexts[2]);
    formatAreaText(m_calc->getArea(), m_areaTexts[0], m_areaTexts[1], m_areaTexts[2]);
    m_perimeter = m_calc->getPerimeter();
    formatVolumeText(m_calc->getVolume(), m_volumeText);
}

void Area1DlgC::measureAndRecord(CommandC*& command)
{
    delete command;
    command = nullptr;
    if (m_calc == nullptr || m_calc->isFull())
    {
        MaxPointsReachedDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    if (runDistanceMeasurement(PROGRAM_CODE) != 0)
    {
        readValues(VALUE_LAST_MEASUREMENT);
        m_calc->addPoint(getMeasured(81), getMeasured(82), getMeasured(83));
        pointsChanged();
        recordMeasurement(PROGRAM_CODE, 0, false, m_pointId, nullptr, true, true);
        readValues(VALUE_LAST_MEASUREMENT);
        afterRecord();
        if (devGetStatusOr(AREA1_TRACKING, 0) == 0)
            clearDistanceMeasurement();
    }
    readBothValueSets();
    command = new NopCmdC();
}

void Area1DlgC::recordOnly(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (m_calc == nullptr || m_calc->isFull())
    {
        MaxPointsReachedDlgC box;
        box.run();
        return;
    }
    if (checkCompensatorInRange(true) == 0)
        return;
    autoSwitchEdmToPrism(false);
    if (devGetStatusOr(160, 0) != 1)
    {
        ErrNoDistanceDlgC box;
        box.run();
    }
    else
    {
        recordMeasurement(PROGRAM_CODE, 0, false, m_pointId, nullptr, true, true);
        readValues(VALUE_LAST_MEASUREMENT);
        // The values shown.
        m_calc->addPoint(getLive(81), getLive(82), getLive(83));
        pointsChanged();
        afterRecord();
        if (devGetStatusOr(AREA1_TRACKING, 0) == 0)
            clearDistanceMeasurement();
    }
    readBothValueSets();
}

void Area1DlgC::takeFoundPoint()
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    if (readFoundPoint(&easting, &northing, &height))
    {
        if (easting < INVALID_DOUBLE && northing < INVALID_DOUBLE && m_calc != nullptr && !m_calc->isFull())
        {
            m_calc->addPoint(easting, northing, height);
            pointsChanged();
            incrementPointIdString(m_pointId, false);
            checkDoublePointId(m_pointId, 0, true, false);
            clearDistanceMeasurement();
            ArePointSelectedDlgC box;
            box.run();
        }
        else
        {
            ErrPtDataInvDlgC box;
            box.run();
        }
    }
    clearDistanceMeasurement();
}

void Area1DlgC::onOwnSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case KEY_RECORD_AREA:
        recordArea(command);
        return;
    case KEY_REMOVE_LAST:
        if (m_calc != nullptr)
            m_calc->removeLastPoint();
        pointsChanged();
        command = new NopCmdC();
        return;
    case KEY_VOLUME:
        answer(AreaC::VALUE_VOLUME, command);
        return;
    case KEY_PLANE:
        answer(AreaC::VALUE_PLANE, command);
        return;
    default:
        return;
    }
}

void Area1DlgC::recordArea(CommandC*& command)
{
    if (m_calc == nullptr || m_calc->getPointCount() < 3)
    {
        m_perimeter = 0.0;
        AreLackPointsDlgC box;
        box.run();
        delete command;
        command = new NopCmdC();
        return;
    }
    storeAreaResult();
    answer(AreaC::VALUE_NEXT, command);
}

void Area1DlgC::storeAreaResult()
{
    if (devGetStatusOr(AREA1_SERIAL, 1) != 0)
    {
        // Records go to the serial interface: no area record is written.
        InfoRs232DlgC box;
        box.run();
        return;
    }
    FSAreaResultC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(PROGRAM_CODE);
    record.setAppSubId(0);
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(AREA1_JOB_TEXT, job);
    record.setJobName(job);
    record.setPointCount(m_calc->getPointCount());
    record.setArea(std::fabs(m_calc->getArea()));
    record.setPerimeter(m_calc->getPerimeter());
    record.setVolumeHeight(m_calc->getHeightDifference());
    record.setAreaWithHeights(m_calc->getArea3D());
    record.setPerimeterWithHeights(m_calc->getPerimeter3D());
    if (!record.store())
    {
        IntMemoryFullDlgC box;
        box.run();
        return;
    }
    AreRecordDlgC box;
    box.run();
}
