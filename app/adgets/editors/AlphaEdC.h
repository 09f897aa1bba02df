#pragma once
#include <cstdint>

#include "app/adgets/editors/DefaultEditorC.h"
#include "app/framework/FixStringT.h"

class AdgetC;
class CommandC;
class TouchEvtC;

// The text editor: free texts of up to 32 characters (point numbers, codes,
// names), right-aligned, without fields. With a numeric keypad letters come
// by multi-tap and one blank place is kept free at the right end for the
// next character; without one they come from the softkey pages. Which
// characters may be typed follows the edited field's exclusion mask. The
// numeric or alphanumeric sub-mode outlives the editor and moves together
// with the character mode.
class AlphaEdC : public DefaultEditorC
{
public:
    static constexpr std::int32_t BUFFER = 32;
    // Exclusion mask bits: each removes one character class.
    static constexpr std::uint16_t NO_DIGITS = 0x200;
    static constexpr std::uint16_t NO_LETTERS = 0x400;
    static constexpr std::uint16_t NO_BLANK = 0x100;
    static constexpr std::uint16_t NO_UNDERSCORE = 0x80;
    static constexpr std::uint16_t NO_SYMBOLS = 0x40;
    static constexpr std::uint16_t NO_QUESTION = 0x20;
    static constexpr std::uint16_t NO_POINT = 0x10;
    static constexpr std::uint16_t NO_STAR = 0x01;
    static constexpr std::uint16_t NO_SLASH = 0x02;
    static constexpr std::uint16_t NO_SIGNS = 0x08;

    // Nothing is set up unless the width is 1 to 32 and a start command and
    // an adget are given; the factory never builds such an editor.
    AlphaEdC(const FixStringT& text, CommandC** startSlot, AdgetC* adget, std::int32_t width);
    ~AlphaEdC() override;

    std::int32_t handleEvent(CommandC*& command, const KeyEvtC* event) override;
    std::int32_t handleTouch(CommandC*& command, const TouchEvtC* event) override;
    std::int32_t getCharMode() const override;
    bool isAtFieldEnd() const override;
    void updateInputMethod() override;
    bool isValid() const override;
    void deleteChar() override;
    void updateAllowedChars() override;
    bool hasNoOtherField() const override;
    bool isAtLast() const override;
    void moveCursorBy(std::int32_t d) override;

    // Without a keypad always 1; the remembered sub-mode and the character
    // mode follow.
    void setSubMode(std::int32_t mode);
    std::int32_t getSubMode() const;
    const FixStringT& getAllowedSet() const { return m_allowed; }
    const FixStringT& getNumericSet() const { return m_numeric; }
    bool hasKeypad() const { return m_keypad; }

    // The sub-mode remembered from the last edit; setting it sets the
    // character mode too, which the next text edit starts in.
    static std::int32_t getRememberedSubMode();
    static void setRememberedSubMode(std::int32_t mode);

private:
    void start(const FixStringT& text, const KeyEvtC* key, const TouchEvtC* touch, AdgetC* adget);
    void buildSets(std::uint16_t mask);
    // Takes the sub-mode from the character mode (a toggle of the status
    // bar switches a running edit).
    void followCharMode() const;
    void shiftLeft();
    void shiftRight();
    std::int32_t last() const { return m_width - 1; }
    void characterEntry(CommandC*& command, const KeyEvtC* event);

    char m_text[BUFFER + 1];
    char m_output[BUFFER + 1];
    std::int32_t m_width;
    mutable std::int32_t m_subMode;
    std::int32_t m_previousSubMode;
    FixStringT m_allowed;
    FixStringT m_numeric;
    bool m_newChar;
    std::int32_t m_lastKey;
    bool m_freePlace;
    std::int32_t m_rememberedCursor;
    bool m_keypad;
    bool m_ready;
};
