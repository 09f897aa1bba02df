/*
 * Collects the three points of the reference plane, each measured and recorded or picked from the
 * job. A recorded point is announced through a command that AreaC reads; a found point arrives
 * during activate(), where there is no command, so AreaC::start looks at the stored point and the
 * plane's count instead. The points go straight into the plane inside the calculation, whose
 * results stay as they were until AreaC invalidates them.
 */
#include "app/programs/survey/Area3DMeasDlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short AREA3D_TRACKING = 167;
constexpr std::int32_t AREA3D_STOP_DISTANCE = 3;
} // namespace

Area3DMeasDlgC::Area3DMeasDlgC(AreaC* application) : AreaMeasBaseDlgC(DIALOG_ID, application)
{
    m_counterField = new StringAdgC(COUNTER_TEXT, &m_counter, nullptr);
}

Area3DMeasDlgC::~Area3DMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_counterField;
}

void Area3DMeasDlgC::writeCounter()
{
    // The counter names the point to take next, capped at 3: an empty plane gives "1/3", two
    // points give "3/3", and three still give "3/3".
    const int count = m_calc != nullptr ? m_calc->getPlane().getPointCount() : 0;
    m_counter.format("%d/3", count + 1 > 3 ? 3 : count + 1);
}

void Area3DMeasDlgC::activate()
{
    writeCounter();
    AreaMeasBaseDlgC::activate();
}

void Area3DMeasDlgC::takeRecordedPoint(CommandC*& command)
{
    recordMeasurement(PROGRAM_CODE, 0, false, m_pointId, nullptr, true, true);
    // Reread after recording and before devMeasDist touches the distance: readValues fills the set
    // with INVALID_DOUBLE when no distance is current, and the point would be lost.
    readValues(VALUE_LAST_MEASUREMENT);
    m_point = CoordPointC(getMeasured(82), getMeasured(81), getMeasured(83), 0);
    afterRecord();
    if (devGetStatusOr(AREA3D_TRACKING, 0) == 0)
        devMeasDist(static_cast<TMC_MEASURE_PRG>(AREA3D_STOP_DISTANCE), true);
    if (m_point.isValid3D() && m_calc != nullptr)
    {
        m_calc->getPlane().addPoint(m_point.getEast(), m_point.getNorth(), m_point.getHeight());
        writeCounter();
        // AreaC changes the state only when the plane holds three points; after the first and
        // second the answer becomes a no-operation and this dialog stays.
        answer(AreaC::VALUE_NEXT, command);
        return;
    }
    readBothValueSets();
    command = new NopCmdC();
}

void Area3DMeasDlgC::takeFoundPoint()
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    if (!readFoundPoint(&easting, &northing, &height))
        return;
    m_point = CoordPointC(northing, easting, height, 0);
    if (!m_point.isValid3D() || m_calc == nullptr)
    {
        ErrPtDataInvDlgC box;
        box.run();
        return;
    }
    m_calc->getPlane().addPoint(easting, northing, height);
    writeCounter();
    incrementPointIdString(m_pointId, false);
    checkDoublePointId(m_pointId, 0, true, false);
    clearDistanceMeasurement();
    ArePointSelectedDlgC box;
    box.run();
}

void Area3DMeasDlgC::onEscape(CommandC*& command)
{
    answer(AreaC::VALUE_BACK, command);
}
