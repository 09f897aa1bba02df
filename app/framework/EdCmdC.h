#pragma once
#include "app/framework/CommandC.h"

class EditorIC;
class KeyEvtC;
class TouchEvtC;

// Operations of an edit command.
enum EDIT_OP : std::int32_t
{
    EDIT_OP_NONE = 0,
    // A character chosen in an input method: type it.
    EDIT_OP_TYPE_CHAR = 2,
    // Replace the pending multi-tap character.
    EDIT_OP_REPLACE_CHAR = 3,
    EDIT_OP_BEGIN = 4,
    EDIT_OP_END = 5,
    EDIT_OP_CANCEL = 6,
    EDIT_OP_END_TARGET = 7,
    EDIT_OP_DONE = 8,
    // A multi-tap character accepted after its time-out: type it.
    EDIT_OP_TIMEOUT_CHAR = 9,
};

// Drives the editing of a field: the editable leaf adget that made it (the
// owner) processes it in its filterCommand. The key or touch event that
// caused it is kept as the command's own copy, so it outlives the event the
// main loop deletes and goes with the command.
class EdCmdC : public CommandC
{
public:
    explicit EdCmdC(std::uint16_t value = 0);
    EdCmdC(const EdCmdC& other);
    EdCmdC& operator=(const EdCmdC& other);
    ~EdCmdC() override;

    CommandC* clone() const override;
    bool execute() override;
    bool isValid() const override;

    void setOperation(std::int32_t operation) { m_operation = operation; }
    std::int32_t getOperation() const { return m_operation; }
    void setEditor(EditorIC* editor) { m_editor = editor; }
    EditorIC* getEditor() const { return m_editor; }
    void setOwner(EventHandlerC* owner) { m_owner = owner; }
    EventHandlerC* getOwner() const { return m_owner; }
    // Keep a copy of the event (null clears).
    void setKeyEvent(const KeyEvtC* event);
    const KeyEvtC* getKeyEvent() const { return m_keyEvent; }
    void setTouchEvent(const TouchEvtC* event);
    const TouchEvtC* getTouchEvent() const { return m_touchEvent; }
    // The key event's code (0 without one) and character (0xFFFF without one).
    std::int32_t getKeyCode() const;
    char16_t getKeyChar() const;

private:
    void copyFrom(const EdCmdC& other);

    std::int32_t m_operation;
    EditorIC* m_editor;
    EventHandlerC* m_owner;
    KeyEvtC* m_keyEvent;
    TouchEvtC* m_touchEvent;
};

EdCmdC* toEdCmd(CommandC* command);
