/*
 * Lets the user pick which of the chosen packages gets its activate mark before a firmware upload.
 * It works on its own copy of the entries: m_shown is the index of the candidate, and showEntry()
 * must follow each change of it so that m_name agrees. Confirming hands the marked copy to the
 * upload dialog, which takes this dialog's place.
 */
#include "app/settings/FWUActiveLangDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/FWULangDlgC.h"
#include "app/settings/FWUUploadDlgC.h"
#include "app/settings/FWUploadApplC.h"

FWUActiveLangDlgC::FWUActiveLangDlgC(FWUploadApplC& application, const std::vector<LanguageEntryT>& entries)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, DIALOG_ID), m_list(new SelectionListAdgC(LIST)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_application(application), m_entries(entries), m_shown(0),
      m_firstActivation(true)
{
    // The list has a single item, on m_name; step() changes that text and leaves the list's
    // selection alone.
    m_list->addItemText(&m_name, &m_command);
    m_list->setSelectionAndInitial(0);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONFIRM, &m_command);
}

FWUActiveLangDlgC::~FWUActiveLangDlgC()
{
    hide();
    delete m_softkeys;
    delete m_list;
}

bool FWUActiveLangDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_list->isUsable() && m_softkeys->isUsable();
}

// An index at or past the end, as when no entry is chosen, gives an empty name.
void FWUActiveLangDlgC::showEntry()
{
    if (m_shown < m_entries.size())
        m_name = FWULangDlgC::tailOf(m_entries[m_shown].displayName, NAME_CHARS);
    else
        m_name.clear();
}

void FWUActiveLangDlgC::activate()
{
    // The search for the first chosen entry runs once, so a later activation keeps the entry the
    // user stepped to. If none is chosen, m_shown ends equal to the entry count.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        m_shown = 0;
        while (m_shown < m_entries.size() && m_entries[m_shown].selected == 0)
            ++m_shown;
        showEntry();
    }
    UserDialogAdgC::activate();
}

void FWUActiveLangDlgC::step(bool forward)
{
    const std::size_t count = m_entries.size();
    if (count == 0)
        return;
    std::size_t index = m_shown;
    // At most one full round, so a lone chosen entry is found again and stays shown.
    for (std::size_t tried = 0; tried < count; ++tried)
    {
        // Adding count before taking 1 keeps the unsigned index from passing below zero: from 0 of
        // 4 entries, back gives (0 + 4 - 1) % 4 = 3.
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        if (m_entries[index].selected != 0)
        {
            m_shown = index;
            break;
        }
    }
    showEntry();
}

CommandC* FWUActiveLangDlgC::onConfirm()
{
    // The questions come first; a refusal, or no entry to show, leads back to the upload menu.
    if (!FWUUploadDlgC::confirm() || m_shown >= m_entries.size())
        return FWUploadApplC::backToMenuCommand();
    m_entries[m_shown].activate = 1;
    auto* replace = new DlgCmdC();
    replace->setOperation(new FWUUploadDlgC(m_application, FWUUploadDlgC::RUN_FIRMWARE, m_entries), DLG_OP_REPLACE);
    replace->setTarget(this);
    return replace;
}

void FWUActiveLangDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command already present makes the key count as KEY_NONE, so the event goes to the base
    // class and that command is not overwritten here.
    const std::int32_t code = key != nullptr && command == nullptr ? key->getKeyCode() : KEY_NONE;
    if (code == KEY_LEFT || code == KEY_RIGHT)
    {
        step(code == KEY_RIGHT);
        command = new NopCmdC();
        return;
    }
    // Esc leaves for the upload menu, while the back softkey closes just this dialog.
    if (code == KEY_ESC)
    {
        command = FWUploadApplC::backToMenuCommand();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void FWUActiveLangDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == SOFTKEY_CONFIRM || pressed == SOFTKEY_BACK)
        {
            // The softkey's command is replaced by another, so it is deleted here; the pressed key
            // has been read by then.
            delete command;
            if (pressed == SOFTKEY_CONFIRM)
            {
                command = onConfirm();
                return;
            }
            auto* close = new DlgCmdC();
            close->setOperation(nullptr, DLG_OP_CLOSE);
            close->setTarget(this);
            command = close;
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}
