#pragma once
#include <cstdint>

#include "app/framework/AdgetC.h"
#include "app/framework/FixStringT.h"
#include "app/graphics/DisplayColoursT.h"

class CommandC;
class DialogAdgC;
class LeafWdgC;

// The model of one field of a dialog page: a text of at most 56 characters,
// its display colours and its edit state (0 and 3 not editing, any other
// value editing). A command prototype, when given, is answered (as a copy)
// each time editing ends with a value.
class LeafAdgC : public AdgetC
{
public:
    static constexpr std::int32_t MAX_TEXT = 56;
    static constexpr std::int32_t EDIT_NONE = 0;
    static constexpr std::int32_t EDIT_IDLE = 3;

    // The prototype stays the caller's.
    LeafAdgC(std::int32_t kind, std::int16_t id, std::int32_t maxLength, CommandC* prototype,
             std::int16_t valueType);
    ~LeafAdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    virtual bool isValueValid() const;
    // The text the widget shows; null for none (value adgets format here).
    virtual const FixStringT* getDisplayText() const;
    // True for a code that never stands on the screen: the input method's
    // entry cursor then shows '*' for the digit being typed too.
    virtual bool isTextMasked() const { return false; }
    // Binds the adget to the widget and clears its next handler.
    virtual void attachWidget(std::int32_t state, LeafWdgC* widget);

    const FixStringT& getText() const { return m_text; }
    void setText(const FixStringT& text) { m_text.assign(text); }
    std::int32_t getMaxLength() const { return m_maxLength; }
    CommandC* getCommandPrototype() const { return m_prototype; }
    std::int16_t getValueType() const { return m_valueType; }
    // The owner dialog's widget tree moves the focus off and back on.
    void setEditState(DialogAdgC* owner, std::int32_t state);
    std::int32_t getEditState() const { return m_editState; }
    bool isEditing() const { return m_editState != EDIT_NONE && m_editState != EDIT_IDLE; }
    void setEditActive(bool on);
    bool getEditActive() const { return m_editActive; }
    bool isFocusable() const;
    void setFocusableFlag(bool on) { m_focusable = on; }
    void setColours(const DisplayColoursT& colours) { m_colours = colours; }
    const DisplayColoursT& getColours() const { return m_colours; }
    // Styles 1 to 6 set colour bytes 1 to 5; any other value the plain look.
    void setDisplayStyle(std::int32_t style);
    bool isWidgetFocused() const;
    std::int32_t getWidgetWidth() const;
    LeafWdgC* getLeafWidget() const;

private:
    FixStringT m_text;
    std::int32_t m_maxLength;
    CommandC* m_prototype;
    bool m_editActive;
    std::int32_t m_editState;
    bool m_focusable;
    DisplayColoursT m_colours;
    std::int16_t m_valueType;
};

// Run-time type test from a chain link; null-safe.
LeafAdgC* toLeafAdget(EventHandlerC* handler);
