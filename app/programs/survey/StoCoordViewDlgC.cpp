/*
 * Shows the current target through adgets bound to the application's calculation and leaves by one
 * command, KIND_COORD_VIEW with result 1. ESC and Enter build that command in handleEvent(), while
 * the back softkey sends its own; filterCommand() brings both to the same result.
 */
#include "app/programs/survey/StoCoordViewDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "platform/CoreTypes.h"

StoCoordViewDlgC::StoCoordViewDlgC(StakeOutApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_appl(application), m_softkeyCommand(StoCmdC::KIND_COORD_VIEW, 0), m_result(0),
      m_calc(&application->getCalc())
{
    StakeoutCalcC& calc = *m_calc;
    m_pointIdField = new PointNoAdgC(4401, &calc.m_targetId, nullptr);
    m_sourceField = new StringAdgC(4402, &calc.m_coordSourceText, nullptr);
    m_eastingField = new CoordinateAdgC(4403, &calc.m_target.e, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(4404, &calc.m_target.n, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(4405, &calc.m_target.h, nullptr, 0, INVALID_DOUBLE);
    // Date and time are two views of the same m_targetTime.
    m_dateField = new DateAdgC(4406, &calc.m_targetTime, nullptr);
    m_timeField = new TimeAdgC(4407, &calc.m_targetTime, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_BACK, &m_softkeyCommand);
}

StoCoordViewDlgC::~StoCoordViewDlgC()
{
    // Must come before the deletes, since the widgets still point at the adgets.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_sourceField;
    delete m_pointIdField;
}

bool StoCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && m_heightField->isUsable() &&
           m_softkeys->isUsable();
}

void StoCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER)
    {
        // The next handler may have made a command for the same key; it is freed here because the
        // new one replaces it.
        delete command;
        auto* back = new StoCmdC(StoCmdC::KIND_COORD_VIEW, 0);
        m_result = 1;
        back->setResult(m_result);
        // filterCommand() lets only commands from the softkeys through, so with another target
        // this one would end as a NopCmdC.
        back->setTarget(m_softkeys);
        command = back;
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void StoCoordViewDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != StoCmdC::KIND_COORD_VIEW)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    StoCmdC* sto = StoCmdC::fromCommand(command);
    // Two ways to qualify: a key command already carries result 1, whatever softkey was pressed
    // last, while the softkey's command starts with result 0 and is known by KEY_BACK.
    if (sto != nullptr && command->getTarget() == m_softkeys &&
        (sto->getResult() == 1 || m_softkeys->getPressedSoftkey() == KEY_BACK))
    {
        m_result = 1;
        sto->setResult(m_result);
        return;
    }
    // Other commands of this kind stop here, so that they cannot reach the application as a
    // request to change state.
    delete command;
    command = new NopCmdC();
}
