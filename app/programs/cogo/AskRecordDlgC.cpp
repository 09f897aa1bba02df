#include "app/programs/cogo/AskRecordDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/COGOStoDlgC.h"
#include "app/services/COGORecordDlgC.h"
#include "app/services/InfoRs232DlgC.h"

namespace
{
// Records go to the serial interface instead of the job.
constexpr unsigned short ASKRECORD_SERIAL = 76;
} // namespace

AskRecordDlgC::AskRecordDlgC(COGOApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0)
{
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_RECORD_AND_STAKE, &m_command);
    m_softkeys->addSoftkey(KEY_STAKE_ONLY, &m_command);
    setSinglePageTab(false);
}

AskRecordDlgC::~AskRecordDlgC()
{
    hide();
    delete m_softkeys;
}

bool AskRecordDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

bool AskRecordDlgC::recordTaskResult()
{
    COGOApplC& app = *m_application;
    // An intersection with both points computed records both.
    const bool two = isValidDouble(app.m_point3.getEast()) && isValidDouble(app.m_point3.getNorth()) &&
                     isValidDouble(app.m_point4.getEast()) && isValidDouble(app.m_point4.getNorth());
    // Entry, points and result in one transaction, every question asked
    // first.
    return app.recordTask(two);
}

void AskRecordDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // The user keys, the trigger keys and the function-key menu have no
    // part in the question; escape goes on to the application.
    const std::int32_t code = key->getKeyCode();
    if (command == nullptr && code >= KEY_USER1 && code <= KEY_SYSTEM)
        beepAndNop(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void AskRecordDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    delete command;
    command = new NopCmdC();
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == KEY_RECORD_AND_STAKE)
    {
        // A failed store told the operator itself; the question stays.
        if (!recordTaskResult())
            return;
        if (devGetStatusOr(ASKRECORD_SERIAL, 0) != 0)
        {
            // Nothing went into the job: the serial box says so.
            InfoRs232DlgC box;
            box.run();
        }
        else
        {
            COGORecordDlgC box;
            box.run();
        }
    }
    else if (pressed != KEY_STAKE_ONLY)
    {
        return;
    }
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(new COGOStoDlgC(m_application), DLG_OP_REPLACE);
    command = replace;
}
