/*
 * Turns a press on a menu line or on a softkey into one position number and hands it to
 * onPosition. Lines and softkeys share m_command, so filterCommand tells them apart by the
 * command's target, not by its content. ESC takes its own way, through handleEvent to onEscape.
 */
#include "app/programs/traverse/traverse/TraMenuDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/UserDlgCmdC.h"

// A count outside 1 to 4 becomes 4, so 0 and 7 both give four lines. m_lines{} leaves the unused
// entries null, which the destructor can delete without effect.
TraMenuDlgC::TraMenuDlgC(std::int16_t dialogId, std::int16_t firstLine, std::int16_t softkeyBar,
                         std::int16_t firstSoftkey, int count)
    : CommonBaseDlgC(dialogId), m_command(CMD_KIND_USER, 0), m_firstLine(firstLine), m_softkeyBar(softkeyBar),
      m_firstSoftkey(firstSoftkey), m_count(count > 0 && count <= MAX_LINES ? count : MAX_LINES), m_lines{}
{
    // Only the dialog's own lines: the ids after them belong to others (the
    // start option's softkey bar follows its third line).
    for (int i = 0; i < m_count; ++i)
        m_lines[i] = new AutoNumTextAdgC(static_cast<std::int16_t>(m_firstLine + i), &m_command);
    m_softkeys = new SoftkeysAdgC(m_softkeyBar);
    for (int i = 0; i < m_count; ++i)
        m_softkeys->addSoftkey(static_cast<std::int16_t>(m_firstSoftkey + i), &m_command);
}

TraMenuDlgC::~TraMenuDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (AutoNumTextAdgC* line : m_lines)
        delete line;
}

bool TraMenuDlgC::onEscape(CommandC*&)
{
    return false;
}

CommandC* TraMenuDlgC::answer(std::int32_t value)
{
    auto* dialogValue = new UserDlgCmdC(0, value);
    dialogValue->setTarget(this);
    return dialogValue;
}

void TraMenuDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The base handler goes first, so ESC reaches onEscape only when that left no command.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        onEscape(command);
}

void TraMenuDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // With a first line id of 100, target 102 gives position 3. The softkey bar is one target for
    // its softkeys, so there the pressed softkey's id is counted from m_firstSoftkey instead.
    const auto* from = dynamic_cast<const AdgetC*>(command->getTarget());
    std::int16_t id = from != nullptr ? from->getId() : 0;
    int position = 0;
    if (id == m_softkeyBar)
        position = m_softkeys->getPressedSoftkey() - m_firstSoftkey + 1;
    else
        position = id - m_firstLine + 1;
    // onPosition starts with a null command, and a position out of range ends with none.
    delete command;
    command = nullptr;
    if (position >= 1 && position <= m_count)
        onPosition(position, command);
}
