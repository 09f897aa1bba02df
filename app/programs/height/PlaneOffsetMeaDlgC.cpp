/*
 * Measures one point of the plane method and puts it into the plane data under the number chosen
 * in the input dialog. activate() reads that number from the application, so it has to be set
 * first. The softkey methods differ in whether they measure, record or just take, but those that
 * take end in takeAndClose(), which marks the point as taken and closes the dialog. A refused step
 * leaves a no-operation and keeps the dialog open.
 */
#include "app/programs/height/PlaneOffsetMeaDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/services/CheckDist1DlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t PLANEMEA_CODE = OcnPlaneOffsetDataC::PROGRAM_CODE;
constexpr unsigned short PLANEMEA_REFLECTOR_HEIGHT = 87;
constexpr unsigned short PLANEMEA_DISTANCE_MEASURED = 160;
constexpr unsigned short PLANEMEA_HZ = 21;

double planeMeaValue(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}

bool planeMeaDistance()
{
    // Asks the device itself; with the fallback of 0, a status that cannot be read counts as not
    // measured.
    return devGetStatusOr(PLANEMEA_DISTANCE_MEASURED, 0) == 1;
}

void planeMeaNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

PlaneOffsetMeaDlgC::PlaneOffsetMeaDlgC(ChineseOffsetMeasureApplC* application)
    : MeasPointBaseDlgC(TITLE_TEXT, application, PLANEMEA_CODE, EDM_PROGRAM_CODE, false), m_app(application),
      m_distanceMeasured(0)
{
}

PlaneOffsetMeaDlgC::~PlaneOffsetMeaDlgC()
{
    hide();
}

void PlaneOffsetMeaDlgC::activate()
{
    m_reflectorHeight = planeMeaValue(PLANEMEA_REFLECTOR_HEIGHT, VALUE_CURRENT);
    m_pointId.assign(m_app->getPlaneData().pointId(m_app->getPickIndex()));
    m_reading.hz = planeMeaValue(PLANEMEA_HZ, VALUE_CURRENT);
    fillInfoTexts();
    refreshLive();
    refreshMeasured();
    devMeasAngle();
    // A distance from before this activation does not count for take(); measure() has to run
    // again.
    m_distanceMeasured = 0;
    UserDialogAdgC::activate();
}

void PlaneOffsetMeaDlgC::refreshLive()
{
    m_reading.refreshLive();
}

void PlaneOffsetMeaDlgC::refreshMeasured()
{
    m_reading.refreshMeasured();
}

void PlaneOffsetMeaDlgC::takeAndClose(CommandC*& command)
{
    const std::int32_t selected = m_app->getPickIndex();
    const bool inRange = selected >= 1 && selected <= OcnPlaneOffsetDataC::POINT_COUNT;
    // A number outside 1 to 4 counts as taken.
    if (inRange && !m_app->getPlaneData().takeMeasuredPoint(selected))
    {
        planeMeaNop(command);
        return;
    }
    // Set before closing: the input dialog's activate() reads it to move on to the next field.
    m_app->setPointTaken(true);
    close(command);
}

void PlaneOffsetMeaDlgC::measure(CommandC*& command)
{
    runDistanceMeasurement(PLANEMEA_CODE);
    refreshLive();
    refreshMeasured();
    // Set whatever the outcome: Take then reads what the device holds.
    m_distanceMeasured = 1;
    if (command == nullptr)
        command = new NopCmdC();
}

void PlaneOffsetMeaDlgC::measureRecordTake(CommandC*& command)
{
    // The id is checked first, so an unusable one stops the step before a distance is measured.
    if (!checkPointIdUsable(m_pointId, true) || runDistanceMeasurement(PLANEMEA_CODE) != 1)
    {
        planeMeaNop(command);
        refreshLive();
        refreshMeasured();
        return;
    }
    refreshMeasured();
    recordMeasurement(PLANEMEA_CODE, 0, false, m_pointId, nullptr, true, true);
    takeAndClose(command);
}

void PlaneOffsetMeaDlgC::take(CommandC*& command)
{
    if (m_distanceMeasured == 0)
    {
        planeMeaNop(command);
        CheckDist1DlgC box;
        box.run();
        return;
    }
    if (!checkPointIdUsable(m_pointId, true))
    {
        planeMeaNop(command);
        return;
    }
    checkDoublePointId(m_pointId, 0, false, false);
    takeAndClose(command);
}

void PlaneOffsetMeaDlgC::recordTake(CommandC*& command)
{
    // Unlike take(), this asks the device rather than m_distanceMeasured, so it does not depend on
    // measure() having run in this dialog.
    if (!planeMeaDistance())
    {
        // Without a distance the target position is an older one (or
        // none): nothing is recorded or taken and the dialog stays.
        planeMeaNop(command);
        CheckDist1DlgC box;
        box.run();
        refreshMeasured();
        return;
    }
    recordMeasurement(PLANEMEA_CODE, 0, false, m_pointId, nullptr, true, true);
    // The check gets a copy, so m_pointId stays as it was recorded.
    FixStringT copy(m_pointId);
    checkDoublePointId(copy, 0, false, false);
    takeAndClose(command);
    refreshMeasured();
}

void PlaneOffsetMeaDlgC::markNothingTaken()
{
    // With the flag down, activate() of the input dialog returns before it moves the focus.
    m_app->setPointTaken(false);
}
