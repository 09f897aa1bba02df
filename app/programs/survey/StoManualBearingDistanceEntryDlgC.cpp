/*
 * Takes a target typed as point id, bearing and distance. The fields are bound straight to the
 * polar members of the application's StakeoutCalcC, so the typed values live there and not in the
 * dialog. Key events go down the handler chain first, then to onKey and filterCommand, which
 * passes the entry's own command kind to onEntryCommand. That method tells fields and softkeys
 * apart by the command's target. A complete entry becomes the target with result 2, back gives
 * result 1, and an incomplete one is swallowed as a NopCmdC.
 */
#include "app/programs/survey/StoManualBearingDistanceEntryDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "app/programs/survey/StoErrorManualEntryDlgC.h"
#include "platform/CoreTypes.h"

StoManualBearingDistanceEntryDlgC::StoManualBearingDistanceEntryDlgC(StakeOutApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_appl(application), m_result(0), m_firstActivation(true), m_inActivation(false),
      m_secondFlag(false), m_softkeyCommand(StoCmdC::KIND_BEARING_DISTANCE, 0)
{
    StakeoutCalcC& calc = m_appl->getCalc();
    // The polar members may still hold an earlier entry. They are emptied before the fields bind
    // them; INVALID_DOUBLE marks a missing number.
    calc.m_polarPointId.clear();
    calc.m_polarBearing = INVALID_DOUBLE;
    calc.m_polarDistance = INVALID_DOUBLE;
    m_pointIdField = new PointNoAdgC(POINT_ID, &calc.m_polarPointId, &m_softkeyCommand);
    m_pointIdField->addOptions(1);
    m_bearingField = new AngleAdgC(BEARING, &calc.m_polarBearing, &m_softkeyCommand, 0);
    m_distanceField = new DistanceAdgC(DISTANCE, &calc.m_polarDistance, &m_softkeyCommand, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_BACK, &m_softkeyCommand);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_softkeyCommand);
}

StoManualBearingDistanceEntryDlgC::~StoManualBearingDistanceEntryDlgC()
{
    // Hidden first, while the adgets it shows still exist.
    hide();
    delete m_softkeys;
    delete m_distanceField;
    delete m_bearingField;
    delete m_pointIdField;
}

bool StoManualBearingDistanceEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_appl != nullptr && m_pointIdField->isUsable() &&
           m_bearingField->isUsable() && m_distanceField->isUsable() && m_softkeys->isUsable();
}

bool StoManualBearingDistanceEntryDlgC::isPointReady() const
{
    return m_appl->getCalc().isPolarPointReady();
}

void StoManualBearingDistanceEntryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    // Only a missing target is filled in. One set by a field or the softkeys must survive, as
    // onEntryCommand finds the source by it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void StoManualBearingDistanceEntryDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command already made further down the chain wins, and the key is not looked at again.
    if (key == nullptr || command != nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    // Nothing is measured and no menu opens while the entry is shown.
    if (code >= KEY_USER1 && code <= KEY_SYSTEM)
    {
        devBeepAlarm();
        command = new NopCmdC();
    }
}

void StoManualBearingDistanceEntryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == StoCmdC::KIND_BEARING_DISTANCE)
        onEntryCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void StoManualBearingDistanceEntryDlgC::acceptPolarEntry(CommandC*& command)
{
    StakeoutCalcC& calc = m_appl->getCalc();
    // All three must be there: an id and a bearing of 1.5 with the distance still INVALID_DOUBLE
    // are refused.
    if (!calc.m_polarPointId.isEmpty() && calc.m_polarBearing < INVALID_DOUBLE &&
        calc.m_polarDistance < INVALID_DOUBLE)
    {
        calc.m_targetId.assign(calc.m_polarPointId);
        calc.m_coordSourceText.clear();
        // A direction taken from an orientation result is not this target's.
        calc.m_azimuthGiven = false;
        calc.setTargetFromPolar();
        m_result = 2;
        if (StoCmdC* sto = StoCmdC::fromCommand(command))
            sto->setResult(m_result);
        command->setTarget(this);
        return;
    }
    // The refusal shows in the changed command kind, which onEntryCommand tests after the accept
    // softkey.
    delete command;
    command = new NopCmdC();
}

void StoManualBearingDistanceEntryDlgC::onEntryCommand(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    // Committing a field tries to accept at once. A refusal stays silent here, since the user may
    // still have fields to fill.
    if (from == m_pointIdField || from == m_bearingField)
    {
        acceptPolarEntry(command);
        return;
    }
    if (from == m_distanceField)
    {
        StakeoutCalcC& calc = m_appl->getCalc();
        // A negative distance is beeped at and set to zero, then the entry goes on: -12.5 is taken
        // as 0.0.
        if (calc.m_polarDistance < INVALID_DOUBLE && calc.m_polarDistance < 0.0)
        {
            devBeepAlarm();
            calc.m_polarDistance = 0.0;
        }
        acceptPolarEntry(command);
        return;
    }
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_ACCEPT)
    {
        acceptPolarEntry(command);
        // Another kind means acceptPolarEntry refused and replaced the command. The user asked for
        // acceptance, so this refusal is shown.
        if (command->getKind() != StoCmdC::KIND_BEARING_DISTANCE)
        {
            devBeepAlarm();
            StoErrorManualEntryDlgC box;
            box.run();
        }
        return;
    }
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_BACK)
    {
        // Back leaves the target as it was; the typed polar values stay in the calculation.
        m_result = 1;
        if (StoCmdC* sto = StoCmdC::fromCommand(command))
            sto->setResult(m_result);
        command->setTarget(this);
        return;
    }
    delete command;
    command = new NopCmdC();
}

void StoManualBearingDistanceEntryDlgC::activate()
{
    // The calls below can lead back into activate or deactivate. While the flag is set both return
    // at once.
    if (m_inActivation)
        return;
    m_inActivation = true;
    m_appl->getCalc().updateAndCompute(0);
    m_firstActivation = false;
    m_secondFlag = false;
    UserDialogAdgC::activate();
    m_inActivation = false;
}

void StoManualBearingDistanceEntryDlgC::deactivate()
{
    if (m_inActivation)
        return;
    UserDialogAdgC::deactivate();
}
