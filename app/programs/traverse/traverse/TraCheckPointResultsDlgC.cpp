/*
 * Loads the newest check-point result of the job when the dialog first becomes active, compares
 * its deviations with the job's tolerances and raises a warning box if one is exceeded. The
 * display fields are tied to this dialog's members, so loading the members is what fills them.
 * Afterwards only Continue produces an answer; the other softkey is swallowed, and keys that lead
 * to no command are given an empty one.
 */
#include "app/programs/traverse/traverse/TraCheckPointResultsDlgC.h"

#include <cmath>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/traverse/traverse/TraCheckPntTolExceededMsgC.h"
#include "app/programs/traverse/traverse/TraRecordText.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"
#include "app/storage/FSTraCheckPointResultC.h"

TraCheckPointResultsDlgC::TraCheckPointResultsDlgC()
    : CommonBaseDlgC(DIALOG_ID), m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE), m_heightDev(INVALID_DOUBLE),
      m_bearing(INVALID_DOUBLE), m_outOfTolerance(false), m_command(CMD_KIND_USER, 0)
{
    m_nameField = new StringAdgC(17231, &m_traverseName, nullptr);
    m_stationField = new StringAdgC(17232, &m_stationId, nullptr);
    m_pointField = new PointNoAdgC(17233, &m_pointId, nullptr);
    m_bearingField = new AngleDifferenceAdgC(17234, &m_bearing, nullptr, 0);
    m_eastField = new DistanceAdgC(17235, &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new DistanceAdgC(17236, &m_north, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(17237, &m_heightDev, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Both softkeys share one command, so filterCommand() has to ask the bar which of them was
    // pressed.
    m_softkeys->addSoftkey(SOFTKEY_BAR, &m_command);
    m_softkeys->addSoftkey(KEY_CONTINUE, &m_command);
}

TraCheckPointResultsDlgC::~TraCheckPointResultsDlgC()
{
    // Hidden while the fields still exist, then they are deleted in the reverse order of their
    // creation.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northField;
    delete m_eastField;
    delete m_bearingField;
    delete m_pointField;
    delete m_stationField;
    delete m_nameField;
}

void TraCheckPointResultsDlgC::loadResult()
{
    FSTraCheckPointResultC result;
    const FSRecordRefT newest = traFindRecord(FS_ITEM_TRAVERSE_CHECK_POINT_RESULT, true);
    // Without a readable record the deviations stay INVALID_DOUBLE and the flag stays false, so no
    // warning box appears.
    if (!newest.isValid() || !result.load(newest))
        return;
    // The record's texts are numbered, not named: 1 is the point, 2 the traverse, 3 the station.
    // The order must match the code that writes the record.
    m_pointId.assignNarrow(result.getText1());
    m_traverseName.assignNarrow(result.getText2());
    m_stationId.assignNarrow(result.getText3());
    m_bearing = result.getValue1();
    m_east = result.getValue2();
    m_north = result.getValue3();
    m_heightDev = result.getValue4();
    // Easting is compared with distance tolerance 2, northing with distance tolerance 3 and the
    // bearing with the angle tolerance; one excess is enough to set the flag.
    TraToleranceT tolerances;
    tolerances.loadFromJob();
    // The height is shown, not judged.
    m_outOfTolerance = tolerances.isOutOfTolerance(tolerances.getDistanceTolerance2(), m_east) ||
                       tolerances.isOutOfTolerance(tolerances.getDistanceTolerance3(), m_north) ||
                       tolerances.isOutOfTolerance(tolerances.getAngleTolerance(), m_bearing);
}

void TraCheckPointResultsDlgC::activate()
{
    DialogAdgC::activate();
    // Coming back to the dialog neither reloads the result nor repeats the warning.
    if (!isFirstActivation())
        return;
    clearFirstActivation();
    // Must come before the test below, which relies on the flag set here.
    loadResult();
    if (m_outOfTolerance)
    {
        TraCheckPntTolExceededMsgC box;
        box.run();
    }
}

void TraCheckPointResultsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    UserDialogAdgC::handleEvent(event, command);
    // A key the base class made no command for still returns a command, one that does nothing; a
    // command it did make is left alone.
    if (key != nullptr && command == nullptr)
        command = new NopCmdC();
}

void TraCheckPointResultsDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The softkey's command is consumed for either key, so a press other than Continue ends with a
    // null command.
    delete command;
    command = nullptr;
    if (m_softkeys->getPressedSoftkey() != KEY_CONTINUE)
        return;
    auto* answer = new UserDlgCmdC(0, 10);
    answer->setTarget(this);
    command = answer;
}
