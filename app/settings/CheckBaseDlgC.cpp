/*
 * Runs the entry of a code while keeping the rest of the instrument from interfering. Activation
 * saves status 188, sets it to 1 and takes the shared token; deactivation, or the destructor if
 * need be, undoes this. The OK softkey passes through filterCommand and onOk to enterCode, which
 * leaves the check and the counting of failures to the derived class. The mode then decides
 * whether the dialog closes itself or reports an action to its application. Events the dialog
 * swallows are answered with a NopCmdC.
 */
#include "app/settings/CheckBaseDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/PendingChanges.h"
#include "app/services/SharedToken.h"
#include "app/settings/PinCodeAdgC.h"
#include "app/services/StartupPin.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short CHECKBASE_SERIAL_NUMBER = 12;
}

CheckBaseDlgC::CheckBaseDlgC(std::int16_t dialogId, const IdsT& ids, std::int32_t mode)
    : UserDialogAdgC(dialogId), m_savedEntryStatus(0), m_entryStatusRead(false), m_tookToken(false), m_active(false),
      m_mode(mode), m_okId(ids.ok), m_code(INVALID_DOUBLE), m_lockedText(), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId))
{
    m_field = new PinCodeAdgC(ids.field, &m_code, &m_prototype);
    m_softkeys = new SoftkeysAdgC(ids.bar);
    m_softkeys->addSoftkey(ids.ok, &m_prototype);
    m_lockedLine = new StringAdgC(ids.lockedLine, &m_lockedText, nullptr);
}

CheckBaseDlgC::~CheckBaseDlgC()
{
    // A dialog deleted while active still gives back the status and the token. The derived part is
    // already gone here, so the base version is named outright.
    if (m_active)
        CheckBaseDlgC::deactivate();
    hide();
    delete m_lockedLine;
    delete m_softkeys;
    delete m_field;
}

bool CheckBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_field->isUsable() && m_softkeys->isUsable();
}

void CheckBaseDlgC::showLockState()
{
    const bool locked = isLocked();
    if (locked)
        m_lockedText.loadText(LOCKED_TEXT);
    else
        m_lockedText.assignNarrow(" "); // an empty field would show its dashes
    m_field->setFocusableFlag(!locked);
}

CommandC* CheckBaseDlgC::finish(std::int32_t action)
{
    if (m_mode == 1)
    {
        auto* close = new DlgCmdC(static_cast<std::uint16_t>(getId()));
        close->setOperation(this, DLG_OP_CLOSE);
        close->setTarget(this);
        return close;
    }
    // Mode 0 does not close the dialog: the receiver recognises it by the target and acts on the
    // value, as EdmSetupApplC does.
    auto* report = new UserDlgCmdC(static_cast<std::uint16_t>(getId()), action);
    report->setTarget(this);
    return report;
}

bool CheckBaseDlgC::enterCode(const char* text, CommandC*& command)
{
    if (checkCode(text))
    {
        // The state is written before the command that ends the dialog is made.
        markOn();
        command = finish(acceptedAction());
        return true;
    }
    if (isLocked())
    {
        showLockState();
        // Mode 1 stays, locked: the instrument's locked state.
        if (m_mode == 0)
            command = finish(ACTION_LOCKED);
    }
    return false;
}

void CheckBaseDlgC::onOk(CommandC*& command)
{
    // Tested before the code is looked at, so a locked PIN never reaches checkCode from here.
    if (isLocked())
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    char text[32] = {};
    formatPinCode(m_code, text, sizeof text);
    // The field is empty again for the next try.
    m_code = INVALID_DOUBLE;
    if (enterCode(text, command))
        return;
    // Still null means that no lock was reported, so the dialog stays and shows the tries left.
    if (command == nullptr)
    {
        const std::uint8_t state = lockState();
        // State 2 leaves 4 tries and state 5 leaves 1; state 0 shows 0.
        showEntriesLeft(state == 0 ? 0 : 6 - state);
        command = new NopCmdC();
    }
}

void CheckBaseDlgC::filterCommand(CommandC*& command)
{
    // The code field was given the same prototype, so the target and the pressed key tell OK from
    // other commands.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == m_okId)
    {
        delete command;
        command = nullptr;
        onOk(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void CheckBaseDlgC::activate()
{
    UserDialogAdgC::activate();
    // When already active, status 188 must not be saved again: it now reads 1, and deactivate
    // would restore that 1 instead of the original value.
    if (m_active)
    {
        m_code = INVALID_DOUBLE;
        showLockState();
        return;
    }
    m_active = true;
    short value = 0;
    m_entryStatusRead = devGetStatus(ENTRY_STATUS, value) == 0;
    m_savedEntryStatus = m_entryStatusRead ? value : 0;
    // Registered before the 1 is written below; deactivate cancels it once the old value is back.
    applyStatusChange(ENTRY_STATUS, m_savedEntryStatus);
    devSetStatus(ENTRY_STATUS, 1);
    m_code = INVALID_DOUBLE;
    showLockState();
    // A menu that holds the token already keeps it after this dialog.
    m_tookToken = getSharedToken() == nullptr;
    // The test above has to come first: after this call the token is held in either case, and
    // deactivate could not tell whether to release it.
    acquireSharedToken();
}

void CheckBaseDlgC::deactivate()
{
    if (m_active)
    {
        // Cleared at once, so a second call or the destructor does not restore the status or
        // release the token twice.
        m_active = false;
        if (m_tookToken)
            releaseSharedToken();
        m_tookToken = false;
        // A status that could not be read on activation is set to 0.
        devSetStatus(ENTRY_STATUS, m_entryStatusRead ? m_savedEntryStatus : 0);
        cancelStatusChange(ENTRY_STATUS);
    }
    UserDialogAdgC::deactivate();
}

void CheckBaseDlgC::sendSerialNumber()
{
    const double serial = devGetSysValueOr(CHECKBASE_SERIAL_NUMBER, 0.0);
    // The number is padded with zeros to eight digits: 123456 is sent as "12....+00123456 ".
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "12....+%08.0f ", serial);
    writeOutputLine();
}

void CheckBaseDlgC::onSerialLine(const char* line, CommandC*&)
{
    if (line != nullptr && std::strcmp(line, SERIAL_NUMBER_REQUEST) == 0)
        sendSerialNumber();
    else
        sendReplyCode(SERIAL_REPLY_REJECTED);
}

void CheckBaseDlgC::onKey(const KeyEvtC&, CommandC*&)
{
}

void CheckBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (const SerialIOEvtC* line = toSerialIOEvt(event))
    {
        onSerialLine(line->getLine(), command);
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    if (const MirtEvtC* message = MirtEvtC::fromEvent(event))
    {
        // The power-off request leaves command as it came, so the caller can still act on it.
        if (message->getCode() != POWER_OFF_MESSAGE)
            command = new NopCmdC();
        return;
    }
    // The fields and softkeys go first; onKey gets only a key that produced no command, and if it
    // makes none either, the key is swallowed.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    onKey(*key, command);
    if (command == nullptr)
        command = new NopCmdC();
}
