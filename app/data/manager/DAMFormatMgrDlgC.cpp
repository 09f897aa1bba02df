/*
 * Shows the user formats one at a time and deletes the current one or all of them. The first
 * activation fills m_entries from a short-lived FormatListC, and showCurrent() turns the entry at
 * m_current into the text the selection field displays. Left and right move m_current, while
 * softkey commands go through filterCommand to onSoftkey, which starts a deletion or returns to
 * the menu. Each entry keeps its index in the format list, since deletion addresses the file by
 * that index and not by name or position here.
 */
#include "app/data/manager/DAMFormatMgrDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamDelFormatDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"

namespace
{
// State given to both delete softkeys when the list is empty.
const std::int32_t DAMFORMATMGR_IDLE = 1;
const std::size_t DAMFORMATMGR_NAME_SIZE = 57;
} // namespace

// The application pointer is null when the object passed is not a DamApplC; onSoftkey tests for
// that before anything uses it.
DAMFormatMgrDlgC::DAMFormatMgrDlgC(ApplicationC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(dynamic_cast<DamApplC*>(&application)), m_entries(), m_current(0),
      m_needsLoading(true), m_shown(), m_command(CMD_KIND_USER, 0), m_formatField(new SelectionListAdgC(FORMAT_FIELD)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // The field is given the address of m_shown, so showCurrent() only has to change that text.
    m_formatField->addItemText(&m_shown, nullptr);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DELETE_ALL, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DELETE, &m_command);
}

DAMFormatMgrDlgC::~DAMFormatMgrDlgC()
{
    // Hidden first, then the fields are deleted while the text and command members they were given
    // still exist.
    hide();
    delete m_softkeys;
    delete m_formatField;
}

std::int32_t DAMFormatMgrDlgC::getSoftkeyState(std::int16_t id) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(id);
    // -1 stands for an id that is not on the softkey bar.
    return entry != nullptr ? entry->state : -1;
}

void DAMFormatMgrDlgC::activate()
{
    // Boxes closing over the dialog activate it again: the list stays.
    if (m_needsLoading)
    {
        // Cleared before loading, so later activations keep the entries and the current position.
        m_needsLoading = false;
        loadFormats();
        showCurrent();
    }
    UserDialogAdgC::activate();
}

void DAMFormatMgrDlgC::loadFormats()
{
    FormatListC formats(false);
    m_entries.clear();
    const std::int32_t count = formats.getFormatCount();
    // The count is itself a valid position, hence the inclusive end. Skipped positions leave gaps:
    // if the second user position is skipped, the second entry here holds the index of the third.
    // m_current is not adjusted, so showCurrent() has to follow.
    for (std::int32_t i = FormatListC::FIRST_USER_POSITION; i <= count; ++i)
    {
        if (!formats.isFormatUsable(i) || formats.isExtraIndex(i))
            continue;
        char name[DAMFORMATMGR_NAME_SIZE] = {};
        formats.getFormatName(i, name, sizeof name);
        m_entries.push_back({name, i});
    }
}

void DAMFormatMgrDlgC::showCurrent()
{
    if (m_entries.empty())
    {
        m_shown.loadText(NONE_TEXT);
        m_softkeys->setSoftkeyState(SOFTKEY_DELETE_ALL, DAMFORMATMGR_IDLE);
        m_softkeys->setSoftkeyState(SOFTKEY_DELETE, DAMFORMATMGR_IDLE);
        return;
    }
    // A position outside the list, such as -1 left by the left key on an empty list or one past a
    // shortened list, falls back to the first entry.
    if (m_current < 0 || m_current >= static_cast<std::int16_t>(m_entries.size()))
        m_current = 0;
    // The name is passed as an argument and not as the format, so a "%" in it is shown as it is.
    m_shown.format("%s", m_entries[static_cast<std::size_t>(m_current)].name.c_str());
}

void DAMFormatMgrDlgC::onKey(std::int32_t key, CommandC*& command)
{
    const auto count = static_cast<std::int16_t>(m_entries.size());
    if (key == KEY_LEFT)
    {
        // With three entries, left goes from 0 to 2 and then to 1; right goes from 2 to 0, since 2
        // + 1 reaches the count. An empty list gives -1 for left and 0 for right, and
        // showCurrent() then shows the text for no entries.
        if (count == 0)
            m_current = -1;
        else
            m_current = m_current <= 0 ? static_cast<std::int16_t>(count - 1) : static_cast<std::int16_t>(m_current - 1);
    }
    else if (key == KEY_RIGHT)
    {
        m_current = m_current + 1 >= count ? 0 : static_cast<std::int16_t>(m_current + 1);
    }
    else
    {
        // Other keys leave both the position and the command as they were.
        return;
    }
    showCurrent();
    delete command;
    command = new NopCmdC();
}

void DAMFormatMgrDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Keys are offered to onKey through the helper; the base gets the event only when the helper
    // reports it as not handled.
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DAMFormatMgrDlgC::filterCommand(CommandC*& command)
{
    // User commands from this softkey bar end here and do not reach the base.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        onSoftkey(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void DAMFormatMgrDlgC::onSoftkey(CommandC*& command)
{
    // Without the application there is no way back to the menu, so every softkey is swallowed.
    if (m_application == nullptr)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_BACK:
        returnToMenu(command);
        return;
    case SOFTKEY_DELETE_ALL:
        deleteAll(command);
        return;
    case SOFTKEY_DELETE:
        deleteCurrent(command);
        return;
    default:
        delete command;
        command = new NopCmdC();
        return;
    }
}

void DAMFormatMgrDlgC::returnToMenu(CommandC*& command)
{
    // The name id 0 would be needed only for a null dialog, which new does not return.
    m_application->replaceByProvided(new DamDMDlgC(*m_application), 0, command);
}

void DAMFormatMgrDlgC::deleteAll(CommandC*& command)
{
    // The slot holds a valid command from here on, so each early return below simply keeps the
    // dialog open.
    delete command;
    command = new NopCmdC();
    // Nothing listed, nothing to delete (the softkey is idle then).
    if (m_entries.empty())
        return;
    {
        // The block ends the question box before the work starts; an answer other than 1 deletes
        // nothing.
        DamDelFormatDlgC question(FixStringT(), true);
        if (question.run() != 1)
            return;
    }
    bool deleted = true;
    {
        // The busy state and the format list both end with this block, before a result box is
        // shown.
        BusyStateGuardC busy;
        FormatListC formats(false);
        // In list order; the first file that cannot be deleted stops it and
        // keeps the ones after it.
        for (const EntryT& entry : m_entries)
            if (formats.deleteFormatFile(entry.index) != 1)
            {
                deleted = false;
                break;
            }
    }
    if (!deleted)
    {
        DamDataNotDeletedDlgC box;
        box.run();
        return;
    }
    {
        DamDataDeletedDlgC box;
        box.run();
    }
    // Everything listed is gone, so the dialog gives way to the menu; this replaces the NopCmdC
    // set above.
    returnToMenu(command);
}

void DAMFormatMgrDlgC::deleteCurrent(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    // Covers the empty list too, where no position is valid.
    if (m_current < 0 || m_current >= static_cast<std::int16_t>(m_entries.size()))
        return;
    const EntryT entry = m_entries[static_cast<std::size_t>(m_current)];
    {
        FixStringT name;
        name.format("%s", entry.name.c_str());
        DamDelFormatDlgC question(name, false);
        if (question.run() != 1)
            return;
    }
    BusyStateGuardC busy;
    bool deleted = false;
    {
        // This list is dropped before loadFormats() builds another, which then reads the folder
        // after the deletion.
        FormatListC formats(false);
        deleted = formats.deleteFormatFile(entry.index) == 1;
    }
    if (deleted)
    {
        DamDataDeletedDlgC box;
        box.run();
    }
    else
    {
        DamDataNotDeletedDlgC box;
        box.run();
    }
    // Moves to the entry before. With three entries and position 2, a deletion leaves two entries
    // and position 1; at 0 it stays and shows the entry that moved up.
    if (m_current > 0)
        --m_current;
    // Reloading also renews the stored indexes, which may no longer fit once a file is gone.
    loadFormats();
    showCurrent();
}

bool DAMFormatMgrDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_formatField->isUsable() && m_softkeys->isUsable();
}
