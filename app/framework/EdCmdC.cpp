/*
 * Carries an edit operation to the owner that has to act on it. The editor and owner are plain
 * pointers shared between copies, while the key and touch events are duplicated, so each command
 * deletes its own. execute passes a clone to the owner's filterCommand and leaves this command
 * unchanged.
 */
#include "app/framework/EdCmdC.h"

#include "app/framework/EditorIC.h"
#include "app/framework/EventHandlerC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TouchEvtC.h"

EdCmdC::EdCmdC(std::uint16_t value)
    : CommandC(CMD_KIND_ED, value), m_operation(EDIT_OP_NONE), m_editor(nullptr), m_owner(nullptr),
      m_keyEvent(nullptr), m_touchEvent(nullptr)
{
}

// The event pointers must start as null, because copyFrom goes through the setters, which delete
// the previous event.
EdCmdC::EdCmdC(const EdCmdC& other)
    : CommandC(other), m_operation(EDIT_OP_NONE), m_editor(nullptr), m_owner(nullptr), m_keyEvent(nullptr),
      m_touchEvent(nullptr)
{
    copyFrom(other);
}

EdCmdC& EdCmdC::operator=(const EdCmdC& other)
{
    if (this != &other)
    {
        CommandC::operator=(other);
        copyFrom(other);
    }
    return *this;
}

EdCmdC::~EdCmdC()
{
    delete m_keyEvent;
    delete m_touchEvent;
}

void EdCmdC::copyFrom(const EdCmdC& other)
{
    m_operation = other.m_operation;
    m_editor = other.m_editor;
    m_owner = other.m_owner;
    setKeyEvent(other.m_keyEvent);
    setTouchEvent(other.m_touchEvent);
}

void EdCmdC::setKeyEvent(const KeyEvtC* event)
{
    // Copying before the delete keeps this correct even when the caller passes the event already
    // held here.
    KeyEvtC* copy = event != nullptr ? new KeyEvtC(*event) : nullptr;
    delete m_keyEvent;
    m_keyEvent = copy;
}

void EdCmdC::setTouchEvent(const TouchEvtC* event)
{
    TouchEvtC* copy = event != nullptr ? new TouchEvtC(*event) : nullptr;
    delete m_touchEvent;
    m_touchEvent = copy;
}

std::int32_t EdCmdC::getKeyCode() const
{
    return m_keyEvent != nullptr ? m_keyEvent->getKeyCode() : 0;
}

char16_t EdCmdC::getKeyChar() const
{
    return m_keyEvent != nullptr ? m_keyEvent->getChar() : char16_t(0xFFFF);
}

CommandC* EdCmdC::clone() const
{
    return new EdCmdC(*this);
}

bool EdCmdC::execute()
{
    if (m_owner == nullptr)
        return false;
    switch (m_operation)
    {
    case 1:
    case 2:
    case 3:
    case EDIT_OP_BEGIN:
    case EDIT_OP_END:
    case EDIT_OP_CANCEL:
    case 9:
    {
        // The owner works on a copy and may replace it; whatever is left
        // in the slot afterwards is ours to delete.
        CommandC* copy = clone();
        // The result is true whatever the owner does with the copy; a slot set to null makes the
        // delete harmless.
        m_owner->filterCommand(copy);
        delete copy;
        return true;
    }
    case EDIT_OP_DONE:
        return true;
    default:
        return false;
    }
}

bool EdCmdC::isValid() const
{
    if (getKind() != CMD_KIND_ED || m_operation == EDIT_OP_NONE)
        return false;
    // A command without an editor passes; with one, the editor decides.
    return m_editor == nullptr || m_editor->isValid();
}

// The cast relies on the kind alone, so CMD_KIND_ED must be used only by EdCmdC objects.
EdCmdC* toEdCmd(CommandC* command)
{
    return command != nullptr && command->getKind() == CMD_KIND_ED ? static_cast<EdCmdC*>(command) : nullptr;
}
