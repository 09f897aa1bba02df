#include "app/programs/cogo/COGOMeaDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/services/CheckDist1DlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t COGOMEA_CODE = COGOApplC::PROGRAM_CODE;
constexpr unsigned short COGOMEA_REFLECTOR_HEIGHT = 87;
constexpr unsigned short COGOMEA_DISTANCE_MEASURED = 160;
constexpr unsigned short COGOMEA_TRACKING = 167;

bool cogoMeaTracking()
{
    return devGetStatusOr(COGOMEA_TRACKING, 0) != 0;
}

void cogoMeaNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

COGOMeaDlgC::COGOMeaDlgC(COGOApplC* application)
    : MeasPointBaseDlgC(TITLE_TEXT, application, COGOMEA_CODE, COGOMEA_CODE, true), m_app(application)
{
    // Opened from an input dialog: a distance measured before does not
    // count for this point (unless tracking keeps measuring).
    const DialogAdgC* below = m_app != nullptr ? m_app->getTopDialog() : nullptr;
    if (below != nullptr && below->getId() != FNC_DIALOG)
    {
        if (!cogoMeaTracking())
            clearDistanceMeasurement();
        m_reading.distance[1] = INVALID_DOUBLE;
    }
}

COGOMeaDlgC::~COGOMeaDlgC()
{
    hide();
}

void COGOMeaDlgC::activate()
{
    double display = INVALID_DOUBLE;
    if (devGetSysValue(COGOMEA_REFLECTOR_HEIGHT, VALUE_CURRENT, display, m_reflectorHeight) != 0)
        m_reflectorHeight = INVALID_DOUBLE;
    const DialogAdgC* top = m_app->getTopDialog();
    m_app->setCurrentDialogId(top != nullptr ? top->getId() : DIALOG_ID);
    fillFields();
    devMeasAngle();
    // A distance measured before (or in the EDM settings) does not allow
    // accept.
    m_app->m_distanceMeasured = 0;
    UserDialogAdgC::activate();
}

void COGOMeaDlgC::fillFields()
{
    if (const FixStringT* id = m_app->fieldPointId(m_app->m_searchField))
        m_pointId.assign(*id);
    fillInfoTexts();
    m_reading.refreshLive();
    m_reading.refreshMeasured();
}

void COGOMeaDlgC::takePoint(const FixStringT& id, CommandC*& command)
{
    delete command;
    command = nullptr;
    if (!m_app->takeMeasuredField(m_app->m_searchField))
    {
        // A plane point lacking a coordinate (its box was shown).
        command = new NopCmdC();
        return;
    }
    // The input point is known by the id it was measured under.
    if (FixStringT* fieldId = m_app->fieldPointId(m_app->m_searchField))
        fieldId->assign(id);
    m_app->setPickedPointLoaded(true);
    close(command);
}

void COGOMeaDlgC::measure(CommandC*& command)
{
    runDistanceMeasurement(COGOMEA_CODE);
    m_reading.refreshLive();
    m_reading.refreshMeasured();
    // Set whatever the outcome: accept then reads what the device holds.
    m_app->m_distanceMeasured = 1;
    if (command == nullptr)
        command = new NopCmdC();
}

void COGOMeaDlgC::measureRecordTake(CommandC*& command)
{
    if (!checkPointIdUsable(m_pointId, true) || runDistanceMeasurement(COGOMEA_CODE) != 1)
    {
        cogoMeaNop(command);
        m_reading.refreshLive();
        m_reading.refreshMeasured();
        return;
    }
    m_reading.refreshMeasured();
    const FixStringT recorded(m_pointId);
    recordMeasurement(COGOMEA_CODE, 0, false, m_pointId, nullptr, true, true);
    takePoint(recorded, command);
    m_reading.distance[1] = INVALID_DOUBLE;
    if (!cogoMeaTracking())
        clearDistanceMeasurement();
    // The next free id becomes the current point id.
    checkDoublePointId(m_pointId, 0, true, false);
}

void COGOMeaDlgC::recordTake(CommandC*& command)
{
    if (devGetStatusOr(COGOMEA_DISTANCE_MEASURED, 0) != 1)
    {
        // Without a distance the target position is an older one (or none):
        // nothing is recorded or taken and the dialog stays.
        cogoMeaNop(command);
        CheckDist1DlgC box;
        box.run();
        m_reading.refreshMeasured();
        return;
    }
    // The dialog's field keeps the recorded id; the current id advances.
    FixStringT copy(m_pointId);
    recordMeasurement(COGOMEA_CODE, 0, false, copy, nullptr, true, true);
    checkDoublePointId(copy, 0, true, false);
    takePoint(m_pointId, command);
    m_reading.refreshMeasured();
}

void COGOMeaDlgC::take(CommandC*& command)
{
    if (m_app->m_distanceMeasured == 0)
    {
        cogoMeaNop(command);
        CheckDist1DlgC box;
        box.run();
        return;
    }
    if (!checkPointIdUsable(m_pointId, true))
    {
        // Closes without taking the point (the input dialog still moves its
        // focus on, as the flag says).
        m_app->setPickedPointLoaded(true);
        close(command);
        return;
    }
    checkDoublePointId(m_pointId, 0, true, false);
    takePoint(m_pointId, command);
}

void COGOMeaDlgC::markNothingTaken()
{
    m_app->setPickedPointLoaded(false);
}
