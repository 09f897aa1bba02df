#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

class CommandC;
class KeyEvtC;
class TouchEvtC;

// The editor of the field being edited: a one-line text of fixed width with
// a cursor, a visible window and an entry level, which turns keys into
// changes of its text. At most one exists at a time (the current editor);
// the edited adget reads its text back when the edit is committed.
class EditorIC
{
public:
    // Key and edit-command handling; may answer with a command.
    virtual std::int32_t handleEvent(CommandC*& command, const KeyEvtC* event) = 0;
    // A tap: on the softkey strip it becomes a softkey key.
    virtual std::int32_t handleTouch(CommandC*& command, const TouchEvtC* event) = 0;
    // The text without its leading blanks.
    virtual FixStringT getTextTrimmed() const = 0;
    virtual FixStringT getText() const = 0;
    virtual std::int32_t getTextLength() const = 0;
    // 1 numeric entry, 2 alphanumeric entry.
    virtual std::int32_t getCharMode() const = 0;
    virtual void setInputLevel(std::int32_t level) = 0;
    // True in push entry (the text moves left as characters come in).
    virtual bool hasInputLevel() const = 0;
    virtual bool isAtFieldEnd() const = 0;
    virtual std::int32_t getCursor() const = 0;
    // Tells the current input method what it needs to show.
    virtual void updateInputMethod() = 0;
    virtual ~EditorIC() = default;
    // The editor's test of its own state, which an edit command carrying the
    // editor must pass.
    virtual bool isValid() const = 0;
    virtual void putChar(char16_t c) = 0;
    virtual void deleteChar() = 0;
    virtual void typeChar(char16_t c) = 0;
    virtual void updateAllowedChars() = 0;
    virtual bool hasNoOtherField() const = 0;
    virtual bool isAtLast() const = 0;
    virtual bool isAtFirst() const = 0;
    // Returns the previous change mark.
    virtual bool setChanged(bool changed) = 0;
    virtual void clearText() = 0;
};
