#pragma once
#include <cstdint>

#include "app/adgets/editors/DefaultEditorC.h"
#include "app/adgets/editors/EditStyleC.h"

class KeyEvtC;
class TouchEvtC;

// Where the number lies in a field editor's text: the first sign, the first
// mark (the decimal point, the degree sign, the middle dot or the colon the
// editor splits at), the first digit (the place before the mark when no
// digit comes before it) and the end of the number (the last character from
// "*" to "9"); -1 for what is missing.
struct NumberShapeT
{
    std::int32_t sign = -1;
    std::int32_t mark = -1;
    std::int32_t firstDigit = -1;
    std::int32_t end = -1;
};

// The line editor that edits through an edit style: the cursor rests only on
// fields that are cursor stops, the point jumps to the next field, left grows
// a field by a leading zero and right drops it again, and the input method
// learns the characters the field allows under the cursor. A character typed
// after the last place was filled is refused with the error beep, so the text
// is never changed behind the operator's back. The concrete
// editor builds its fields and then sets the style; until then every style
// operation is skipped.
class UniEditorC : public DefaultEditorC
{
public:
    UniEditorC(char* text, char* output, std::int32_t width);
    ~UniEditorC() override;

    std::int32_t handleEvent(CommandC*& command, const KeyEvtC* event) override;
    std::int32_t getCharMode() const override;
    bool isValid() const override;
    void putChar(char16_t c) override;
    void deleteChar() override;
    void typeChar(char16_t c) override;
    void updateAllowedChars() override;
    bool hasNoOtherField() const override;
    void moveCursorBy(std::int32_t d) override;
    void scrollBy(std::int32_t d) override;

    // From the cursor by +1 or -1: the first position of an editable field
    // that is not blank; -1 when there is none.
    std::int32_t findEditablePosition(std::int32_t direction) const;
    // The first position after the cursor in another field that is a cursor
    // stop; -1 when there is none.
    std::int32_t nextFieldStart() const;
    EditStyleC* getStyle() const { return m_style; }
    // The index of the field under the cursor, or -1.
    std::int32_t getCursorField() const;

protected:
    void setStyle(EditStyleC* style) { m_style = style; }
    char* buffer() const { return m_buffer; }
    std::int32_t bufferWidth() const { return m_width; }
    // First and last buffer index of a field, -1 when it has no range.
    std::int32_t fieldFirst(std::int32_t index) const;
    std::int32_t fieldLast(std::int32_t index) const;
    bool isPositionStop(std::int32_t position) const;

    // The buffer filled with blanks and the text's bytes right-aligned (the
    // last width characters of a longer text), copied to the output buffer.
    void loadText(const FixStringT& text, char* output);
    // The shared start of every field editor after its text is loaded and
    // laid out: the multi-tap mark cleared, the input method told.
    void finishStart();
    // A key the editor does not start with goes back into the pending queue,
    // to come again once the editor exists.
    static void pushBack(const KeyEvtC& key);
    // The cursor by a column of the text, as a tap places it: a digit column
    // itself, a one-character separator the digit on the tapped side, a
    // trailing unit or closing sign the last digit, left of the text the
    // first digit.
    void placeByColumn(std::int32_t column, bool rightHalf);
    // A tap inside the edited adget's widget: entry level 3, the cursor by
    // column and a no-op command; outside, the base's softkey strip.
    std::int32_t tapToColumn(CommandC*& command, const TouchEvtC* event);
    // The text column under a tap inside the edited adget's widget and
    // whether the right half of its cell was hit; false outside.
    bool tapColumn(const TouchEvtC* event, std::int32_t& column, bool& rightHalf) const;
    // The start by the starting command's tap: the cursor by column when the
    // tap lies in the widget.
    void placeByStartTap(const TouchEvtC* event);
    // The start of the number editors by their starting tap or key: a tap
    // places the cursor; digits 1 to 9 type themselves in push entry, 0 and
    // key 13 a zero; key 21 puts the cursor on numberEnd (the number's last
    // digit, when there is one); Enter and key 22 start as they are; any other
    // key comes again from the pending queue.
    void startNumberBy(const KeyEvtC* key, const TouchEvtC* touch, std::int32_t numberEnd);
    // The keys of the signed number editors: minus toggles the sign field;
    // keys 13 and 20 delete and then move as `afterDelete`; key 22 pushes at
    // the main field's end; the rest as the base handles them.
    std::int32_t handleSignedNumberKey(CommandC*& command, const KeyEvtC* event, std::int32_t signField,
                                       bool isSigned, std::int32_t mainField);
    NumberShapeT locateNumber(char mark) const;
    // Minus on a sign field: blank or "+" becomes "-", "-" becomes "+"; the
    // error beep when the field is fixed or missing.
    void toggleSign(std::int32_t signField, bool isSigned);
    // Keys 13 and 20 after the delete: a blank field sends the cursor to the
    // next editable position (or the previous one), otherwise the cursor
    // moves by the delete step (0 on the main field's last digit, 1 elsewhere
    // in it).
    void afterDelete(std::int32_t mainField);
    // Key 22 on the main field's last digit outside push entry: push entry
    // into free space and nothing else (true).
    bool pushAtMainEnd(std::int32_t mainField);
    // An edit command with operation 7 carrying Enter, into the command slot
    // of the running key handling; false when no slot is known.
    bool commitFromClear();

private:
    bool isEditablePosition(std::int32_t position) const;

    EditStyleC* m_style;
    char* m_buffer;
    std::int32_t m_width;
    CommandC** m_slot;
    // The last place, when the keystroke before filled it and the cursor had
    // nowhere to go: the next character typed there is refused, -1 otherwise.
    std::int32_t m_filledAt;
};
