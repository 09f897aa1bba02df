/*
 * Edits how staked points are named and whether the stake-out beep is on. The constructor loads
 * the stored values into members, the lists and the affix field change only those members, and OK
 * writes them back, so ESC has nothing to undo. Keys pass down the handler chain before onKey sees
 * them. Commands of KIND_SETTINGS end in onSettingsCommand, where result 1 stands for saved and 2
 * for ESC. applyMode keeps the mode list and the affix field in step with m_mode.
 */
#include "app/programs/survey/StoSettingsDlgC.h"

#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"

namespace
{
const unsigned short STOSETTINGS_MODE_STATUS = 301;
const unsigned short STOSETTINGS_BEEP_STATUS = 345;
const std::size_t STOSETTINGS_AFFIX_MAX = 5;
} // namespace

StoSettingsDlgC::StoSettingsDlgC(StakeOutApplC*)
    : UserDialogAdgC(DIALOG_ID), m_mode(0), m_softkeyCommand(StoCmdC::KIND_SETTINGS, 0), m_result(0),
      m_beepOn(true)
{
    m_modeList = new SelectionListAdgC(MODE_LIST);
    // The order of the items gives the stored mode: 0 for the id only, 1 for prefix, 2 for suffix.
    for (TEXT_ID id : {MODE_ID_ONLY, MODE_PREFIX, MODE_SUFFIX})
        m_modeList->addItemTextId(id, &m_softkeyCommand);
    m_affixField = new StringAdgC(AFFIX, &m_affix, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_OK, &m_softkeyCommand);
    m_beepList = new SelectionListAdgC(BEEP_LIST);
    // On must stay the first item: index 0 is read as on, both below and in onSettingsCommand.
    m_beepList->addItemTextId(BEEP_ON, &m_softkeyCommand);
    m_beepList->addItemTextId(BEEP_OFF, &m_softkeyCommand);

    // If the status cannot be read, m_mode stays 0, the plain id. The list itself is set later, by
    // applyMode on activation.
    short mode = 0;
    if (StatusSettingsC::getInstance().getStatus301(mode) == 0)
        m_mode = mode;
    char affix[STOSETTINGS_AFFIX_MAX + 1] = {};
    StatusSettingsC::getInstance().getText405(affix);
    m_affix.format("%s", affix);
    // The beep counts as on when its status cannot be read.
    m_beepOn = devGetStatusOr(STOSETTINGS_BEEP_STATUS, 1) != 0;
    m_beepList->setSelectionAndInitial(m_beepOn ? 0 : 1);
}

StoSettingsDlgC::~StoSettingsDlgC()
{
    hide();
    delete m_beepList;
    delete m_softkeys;
    delete m_affixField;
    delete m_modeList;
}

bool StoSettingsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_modeList->isUsable() && m_affixField->isUsable() &&
           m_softkeys->isUsable() && m_beepList->isUsable();
}

void StoSettingsDlgC::applyMode()
{
    // A stored mode outside 0 to 2 has no list item; list and affix field are then left as they
    // are.
    if (m_mode < 0 || m_mode > 2)
        return;
    m_modeList->setSelectionAndInitial(static_cast<std::uint16_t>(m_mode));
    const bool editable = m_mode != 0;
    // Asked before the field stops being focusable, as that change may take the focus away.
    const bool hadFocus = m_affixField->isWidgetFocused();
    m_affixField->setFocusableFlag(editable);
    // Going from prefix to id only while the affix field has the focus would leave the focus on a
    // field that no longer takes it, so it moves to the mode list.
    if (!editable && hadFocus)
        focusById(MODE_LIST);
}

void StoSettingsDlgC::activate()
{
    applyMode();
    UserDialogAdgC::activate();
}

void StoSettingsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void StoSettingsDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // ESC counts only if nothing in the handler chain has answered it with a command.
    if (key == nullptr || command != nullptr || key->getKeyCode() != KEY_ESC)
        return;
    // Back to the set-up, nothing saved.
    auto* back = new StoCmdC(StoCmdC::KIND_SETTINGS, 0);
    // The result is set before filterCommand sees the command; onSettingsCommand lets a result of
    // 2 pass and would otherwise swallow it.
    m_result = 2;
    back->setResult(m_result);
    back->setTarget(this);
    command = back;
}

void StoSettingsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == StoCmdC::KIND_SETTINGS)
        onSettingsCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void StoSettingsDlgC::onSettingsCommand(CommandC*& command)
{
    StoCmdC* sto = StoCmdC::fromCommand(command);
    if (sto != nullptr && sto->getResult() == 2)
        return; // the ESC answer
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_OK && sto != nullptr)
    {
        StatusSettingsC& settings = StatusSettingsC::getInstance();
        settings.setStatus301(static_cast<short>(m_mode));
        // Room for four bytes for each of five characters and the end mark: 5 * 4 + 1 = 21.
        char affix[STOSETTINGS_AFFIX_MAX * 4 + 1] = {};
        // If the conversion fails, an empty affix is saved and not a partial one.
        if (!m_affix.toNarrow(affix, sizeof affix))
            affix[0] = '\0';
        affix[sizeof affix - 1] = '\0';
        settings.setText405(affix);
        devSetStatus(STOSETTINGS_BEEP_STATUS, m_beepOn ? 1 : 0);
        m_result = 1;
        sto->setResult(m_result);
        return;
    }
    if (from == m_modeList)
    {
        // A fixed status may not be changed here: the user is told and m_mode keeps its value.
        if (isStatusFixed(STOSETTINGS_MODE_STATUS))
        {
            InfoFixDlgC box;
            box.run();
        }
        else
            m_mode = m_modeList->getSelection();
        // Also runs after a refused change, to put the list back on the mode that still holds.
        applyMode();
    }
    else if (from == m_beepList)
        m_beepOn = m_beepList->getSelection() == 0;
    // A choice in a list changes only the members; its command ends here.
    delete command;
    command = new NopCmdC();
}
