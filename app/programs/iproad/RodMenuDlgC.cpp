/*
 * Maps a menu's softkeys and numbered entries to one selection index. Both kinds of adget send the
 * same command, so onCommand tells them apart by the sender, turns an entry into its softkey and
 * looks that up among the choices. The caller reads getSelection() once the menu has answered
 * VALUE_CHOSEN.
 */
#include "app/programs/iproad/RodMenuDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"

// Choices past 8 and entries past 4 are dropped. Unused entry slots stay null, so the destructor
// can delete the whole array.
RodMenuDlgC::RodMenuDlgC(std::int16_t dialogId, std::int16_t softkeyBar, std::int16_t commandDialogId,
                         const ChoiceT* choices, int choiceCount, const std::int16_t* entries, int entryCount)
    : RodDataDlgC(dialogId), m_command(static_cast<std::uint16_t>(commandDialogId), -1), m_softkeys(nullptr),
      m_entries{}, m_choices{}, m_choiceCount(choiceCount < MAX_SOFTKEYS ? choiceCount : MAX_SOFTKEYS),
      m_entryCount(entryCount < MAX_ENTRIES ? entryCount : MAX_ENTRIES), m_selection(-1)
{
    m_softkeys = new SoftkeysAdgC(softkeyBar);
    for (int i = 0; i < m_choiceCount; ++i)
    {
        m_choices[i] = choices[i];
        m_softkeys->addSoftkey(choices[i].softkey, &m_command);
    }
    for (int i = 0; i < m_entryCount; ++i)
        m_entries[i] = new AutoNumTextAdgC(entries[i], &m_command);
}

RodMenuDlgC::~RodMenuDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (AutoNumTextAdgC*& entry : m_entries)
    {
        delete entry;
        entry = nullptr;
    }
    delete m_softkeys;
    m_softkeys = nullptr;
}

bool RodMenuDlgC::areAdgetsUsable() const
{
    if (m_softkeys == nullptr || !m_softkeys->isUsable())
        return false;
    for (int i = 0; i < m_entryCount; ++i)
        if (m_entries[i] == nullptr || !m_entries[i]->isUsable())
            return false;
    return true;
}

void RodMenuDlgC::onCommand(CommandC*& command)
{
    // The cast needs a non-null user dialog command.
    auto* answerCommand = static_cast<UserDlgCmdC*>(command);
    if (answerCommand->getDialogValue() == VALUE_BACK)
        return;
    // The sender: an entry stands for its softkey.
    EventHandlerC* from = command->getTarget();
    std::int16_t softkey = 0;
    if (from != nullptr && from == m_softkeys)
        softkey = m_softkeys->getPressedSoftkey();
    // Softkey 0 means not found yet; an entry that no choice names leaves it 0 and its command
    // passes unchanged.
    for (int i = 0; i < m_entryCount && softkey == 0; ++i)
        if (from != nullptr && from == m_entries[i])
            for (int k = 0; k < m_choiceCount; ++k)
                if (m_choices[k].entry == m_entries[i]->getId())
                    softkey = m_choices[k].softkey;
    const ChoiceT* choice = nullptr;
    for (int k = 0; k < m_choiceCount && softkey != 0; ++k)
        if (m_choices[k].softkey == softkey)
            choice = &m_choices[k];
    if (choice == nullptr)
        return; // another sender: passed on unchanged
    if (choice->index == NO_FUNCTION)
    {
        delete command;
        command = nullptr;
        return;
    }
    // Runs before the selection is stored, so getSelection() still gives the previous value
    // meanwhile.
    beforeChoice(choice->softkey);
    m_selection = choice->index;
    answerCommand->setDialogValue(VALUE_CHOSEN);
    // The answer now comes from the menu, not from the adget pressed.
    answerCommand->setTarget(this);
}
