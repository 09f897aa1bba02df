#include "app/adgets/editors/AlphaEdC.h"

#include <cstring>

#include "app/adgets/editors/CharClassMaskIC.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/adgets/input/InputMethodEditorC.h"
#include "app/adgets/input/NumKeyImeC.h"
#include "app/adgets/input/SoftkeysImeC.h"
#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
std::int32_t g_alphaEdSubMode = 0;
const std::int32_t ALPHAED_FALLBACK_CHAR_WIDTH = 9;

bool alphaEdHasKeypad()
{
    return devHasProperty(CSV::SensorTypePropertyT(0));
}

void alphaEdNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

std::int32_t AlphaEdC::getRememberedSubMode()
{
    return g_alphaEdSubMode;
}

void AlphaEdC::setRememberedSubMode(std::int32_t mode)
{
    g_alphaEdSubMode = mode == 0 ? 0 : 1;
    setCharMode(g_alphaEdSubMode == 0 ? CHAR_MODE_NUMERIC : CHAR_MODE_ALPHA);
}

AlphaEdC::AlphaEdC(const FixStringT& text, CommandC** startSlot, AdgetC* adget, std::int32_t width)
    : DefaultEditorC(m_text, m_output, width >= 1 && width <= BUFFER ? width : 1), m_text(), m_output(),
      m_width(width >= 1 && width <= BUFFER ? width : 1), m_subMode(0), m_previousSubMode(0), m_allowed(),
      m_numeric(), m_newChar(true), m_lastKey(0), m_freePlace(true), m_rememberedCursor(0), m_keypad(false),
      m_ready(false)
{
    const EdCmdC* command = startSlot != nullptr ? toEdCmd(*startSlot) : nullptr;
    if (width < 1 || width > BUFFER || command == nullptr || adget == nullptr)
        return;
    m_ready = true;
    start(text, command->getKeyEvent(), command->getTouchEvent(), adget);
}

AlphaEdC::~AlphaEdC()
{
    if (!m_ready)
        return;
    // No switching of the entry mode outside text edits.
    if (m_keypad)
    {
        if (auto* keypad = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod()))
            keypad->getView().setSwitchLock(true);
    }
    createInputMethod();
}

void AlphaEdC::start(const FixStringT& text, const KeyEvtC* key, const TouchEvtC* touch, AdgetC* adget)
{
    setCurrentEditAdget(adget);
    m_keypad = alphaEdHasKeypad();
    std::uint16_t mask = 0;
    if (auto* field = dynamic_cast<CharClassMaskIC*>(adget))
        mask = field->getCharExclusionMask();
    // The character mode, not only the sub-mode remembered from the last
    // edit: the status bar's 123/ABC toggle between two edits changes just
    // the character mode, and the next edit starts in what it shows.
    m_subMode = m_keypad ? (::getCharMode() == CHAR_MODE_NUMERIC ? 0 : 1) : 1;
    m_previousSubMode = m_subMode;
    setWindow(0, last());
    setEntryLevel(LEVEL_OVERWRITE);

    // The start text and the cursor by the start key.
    const std::int32_t code = key != nullptr ? key->getKeyCode() : KEY_ENTER;
    FixStringT startText;
    std::int32_t cursor = last();
    const auto* leaf = dynamic_cast<LeafAdgC*>(adget);
    FixStringT own = text;
    if (leaf != nullptr && !leaf->isValueValid())
        own.assignNarrow("0");
    bool onFirst = false;
    if (touch == nullptr && code >= KEY_0 && code <= KEY_POINT)
    {
        // The key types itself once the editor exists.
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(new KeyEvtC(*key));
    }
    else if (touch == nullptr && code == KEY_13)
    {
        setEntryLevel(LEVEL_PUSH_FREE);
    }
    else
    {
        startText = own;
        onFirst = touch != nullptr || code != KEY_LEFT;
    }

    // Right-aligned; with a keypad the last place stays free when there is
    // room.
    std::memset(m_text, ' ', static_cast<std::size_t>(m_width));
    m_text[m_width] = '\0';
    std::int32_t length = static_cast<std::int32_t>(startText.length());
    if (length > m_width)
        length = m_width;
    const std::int32_t end = m_keypad && length < m_width ? last() - 1 : last();
    const std::int32_t first = end - length + 1;
    for (std::int32_t i = 0; i < length; ++i)
        m_text[first + i] = static_cast<char>(startText.data()[static_cast<std::int32_t>(startText.length()) - length + i] & 0xFF);
    if (onFirst)
        cursor = length > 0 ? first : last();
    if (touch != nullptr)
    {
        // The tapped column, or the first character left of it.
        PointT point;
        const RectT rect = adget->getRect();
        std::int32_t charWidth = ALPHAED_FALLBACK_CHAR_WIDTH;
        if (auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance()))
            charWidth = dc->getCharSize().width > 0 ? dc->getCharSize().width : charWidth;
        if (!rect.isNull() && touch->getPoint(point) && point.x >= rect.left)
        {
            const std::int32_t column = (point.x - rect.left) / charWidth;
            cursor = column < first ? first : (column > last() ? last() : column);
        }
        if (m_keypad && length < m_width && cursor > 0)
            --cursor;
    }
    setCursor(cursor);
    m_lastKey = key != nullptr ? key->getKeyCode() : 0;
    m_rememberedCursor = cursor;
    buildSets(mask);
    std::memcpy(m_output, m_text, static_cast<std::size_t>(m_width) + 1);

    // The input method of the instrument's keyboard.
    if (m_keypad)
    {
        if (NumKeyImeC* keypad = NumKeyImeC::getInstance())
            keypad->getView().setSwitchLock((mask & NO_DIGITS) != 0);
    }
    else
    {
        SoftkeysImeC::getInstance();
    }
    setSubMode(m_subMode);
    updateInputMethod();
}

void AlphaEdC::buildSets(std::uint16_t mask)
{
    struct ClassT
    {
        std::uint16_t bit;
        const char* chars;
    };
    static const ClassT classes[] = {
        {NO_DIGITS, "0123456789"}, {NO_LETTERS, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {NO_BLANK, " "},
        {NO_UNDERSCORE, "_"},      {NO_SYMBOLS, "$%&#@!"},                        {NO_QUESTION, "?"},
        {NO_POINT, "."},           {NO_STAR, "*"},                                {NO_SLASH, "/"},
        {NO_SIGNS, "+-"},
    };
    m_allowed.clear();
    for (const ClassT& c : classes)
        if ((mask & c.bit) == 0)
            m_allowed.appendNarrow(c.chars);
    m_numeric.clear();
    if ((mask & NO_DIGITS) != 0)
    {
        m_subMode = 1;
        return;
    }
    m_numeric.assignNarrow((mask & NO_POINT) != 0 ? "0123456789+-" : "0123456789+-.");
}

void AlphaEdC::setSubMode(std::int32_t mode)
{
    const std::int32_t next = m_keypad ? (mode == 0 ? 0 : 1) : 1;
    m_previousSubMode = m_subMode;
    m_subMode = next;
    g_alphaEdSubMode = next;
    setCharMode(next == 0 ? CHAR_MODE_NUMERIC : CHAR_MODE_ALPHA);
}

std::int32_t AlphaEdC::getSubMode() const
{
    followCharMode();
    return m_subMode;
}

void AlphaEdC::followCharMode() const
{
    const std::int32_t mode = ::getCharMode() == CHAR_MODE_NUMERIC ? 0 : 1;
    m_subMode = m_keypad ? mode : 1;
    g_alphaEdSubMode = m_subMode;
}

std::int32_t AlphaEdC::getCharMode() const
{
    followCharMode();
    return m_subMode == 0 ? CHAR_MODE_NUMERIC : CHAR_MODE_ALPHA;
}

void AlphaEdC::updateInputMethod()
{
    DefaultEditorC::updateInputMethod();
    followCharMode();
    InputMethodEditorC* method = getCurrentInputMethod();
    if (method == nullptr)
        return;
    if (m_subMode == 0)
    {
        method->setFlags(InputMethodEditorC::FLAG_NUMERIC);
        method->setMultiTap(false);
    }
    else
    {
        method->setFlags(InputMethodEditorC::FLAG_ALPHA);
        method->setMultiTap(true);
    }
}

void AlphaEdC::updateAllowedChars()
{
    followCharMode();
    if (InputMethodEditorC* method = getCurrentInputMethod())
        method->setAllowedChars(m_subMode == 0 ? m_numeric : m_allowed);
}

void AlphaEdC::shiftLeft()
{
    for (std::int32_t i = 0; i < last(); ++i)
        m_text[i] = m_text[i + 1];
    m_text[last()] = ' ';
    setChanged(true);
}

void AlphaEdC::shiftRight()
{
    for (std::int32_t i = last(); i > 0; --i)
        m_text[i] = m_text[i - 1];
    m_text[0] = ' ';
    setChanged(true);
}

std::int32_t AlphaEdC::handleEvent(CommandC*& command, const KeyEvtC* event)
{
    if (!m_ready)
        return DefaultEditorC::handleEvent(command, event);
    if (m_keypad || getCursor() != last())
        setEntryLevel(LEVEL_OVERWRITE);
    std::int32_t code = event != nullptr ? event->getKeyCode() : KEY_NONE;
    // The softkeys edit only with a keypad; without one they are characters.
    if (!m_keypad && code >= KEY_SOFT1 && code <= KEY_SOFT4)
        code = KEY_NONE;
    std::int32_t result = 1;
    switch (code)
    {
    case KEY_ENTER:
    case KEY_NO_FUNCTION:
        if (hasInputLevel())
            setEntryLevel(LEVEL_OVERWRITE);
        result = DefaultEditorC::handleEvent(command, event);
        if (m_keypad && m_text[last()] == ' ')
        {
            // The free place is given up.
            shiftRight();
            m_newChar = false;
        }
        break;
    case KEY_LEFT:
        if (m_keypad || !hasInputLevel())
            result = DefaultEditorC::handleEvent(command, event);
        else
            setEntryLevel(LEVEL_OVERWRITE);
        break;
    case KEY_RIGHT: {
        const bool wasLast = getCursor() == last();
        result = DefaultEditorC::handleEvent(command, event);
        if (wasLast && !hasInputLevel())
            setInputLevel(1);
        break;
    }
    case KEY_TIMEOUT:
        m_newChar = true;
        if (m_text[0] == ' ' && getCursor() == last())
            shiftLeft();
        setCursor(getCursor() < last() ? getCursor() + 1 : last());
        m_freePlace = true;
        break;
    case KEY_UP:
    case KEY_SOFT1: {
        setInputLevel(1);
        if (!m_keypad)
            setSubMode(m_previousSubMode);
        const char16_t c = m_subMode == 0 ? u'0' : u' ';
        if (m_keypad && getCursor() == last() && m_text[last()] == ' ' && m_text[0] == ' ')
        {
            setCursor(last() - 1);
            typeChar(c);
            setCursor(last());
        }
        else
        {
            typeChar(c);
        }
        setEntryLevel(LEVEL_OVERWRITE);
        alphaEdNop(command);
        break;
    }
    case KEY_DOWN:
    case KEY_SOFT2: {
        const std::int32_t cursor = getCursor();
        const bool fromFirst = cursor == 0 && m_text[last()] != ' ';
        const bool fromLast = cursor == last() && m_text[last()] != ' ';
        if (cursor == last() && m_text[last()] == ' ' && cursor > 0)
            setCursor(cursor - 1);
        deleteChar();
        if (fromFirst || fromLast)
            shiftLeft();
        if (fromFirst)
        {
            std::int32_t p = 0;
            while (p < last() && m_text[p] == ' ')
                ++p;
            setCursor(p);
        }
        if (fromLast)
            --m_rememberedCursor;
        setEntryLevel(LEVEL_OVERWRITE);
        alphaEdNop(command);
        break;
    }
    case KEY_SOFT3:
        clearText();
        setEntryLevel(LEVEL_OVERWRITE);
        alphaEdNop(command);
        break;
    case KEY_SOFT4: {
        auto* keypad = dynamic_cast<NumKeyImeC*>(getCurrentInputMethod());
        if (keypad == nullptr || !keypad->getView().getSwitchLock())
        {
            followCharMode();
            if (m_subMode == 0)
            {
                setSubMode(1);
            }
            else
            {
                setSubMode(0);
                if (!m_freePlace && m_text[0] == ' ')
                {
                    shiftLeft();
                    m_freePlace = true;
                }
            }
            m_newChar = true;
        }
        setChanged(true);
        result = DefaultEditorC::handleEvent(command, event);
        break;
    }
    default:
        characterEntry(command, event);
        break;
    }
    updateInputMethod();
    return result;
}

void AlphaEdC::characterEntry(CommandC*& command, const KeyEvtC* event)
{
    if (!m_keypad)
    {
        DefaultEditorC::handleEvent(command, event);
        return;
    }
    followCharMode();
    if (m_subMode == 0)
    {
        if (getCursor() == last() && m_text[0] == ' ' && m_text[last()] == ' ')
        {
            shiftLeft();
            setCursor(last() - 1);
            DefaultEditorC::handleEvent(command, event);
            setCursor(last());
            return;
        }
        DefaultEditorC::handleEvent(command, event);
        return;
    }
    m_freePlace = false;
    const std::int32_t code = event != nullptr ? event->getKeyCode() : KEY_NONE;
    InputMethodEditorC* method = getCurrentInputMethod();
    if (m_text[0] == ' ' && method != nullptr && method->isComposing())
    {
        if (code != m_lastKey && !m_newChar && getCursor() == last() && m_rememberedCursor == last())
        {
            // The new character starts in a fresh place.
            shiftLeft();
            setCursor(last());
        }
        m_newChar = false;
        m_lastKey = code;
    }
    if (m_text[0] != ' ')
        setEntryLevel(LEVEL_OVERWRITE);
    m_rememberedCursor = getCursor();
    DefaultEditorC::handleEvent(command, event);
}

std::int32_t AlphaEdC::handleTouch(CommandC*& command, const TouchEvtC* event)
{
    PointT point;
    if (command != nullptr || event == nullptr || !event->getPoint(point))
        return 0;
    AdgetC* adget = getCurrentEditAdget();
    const RectT rect = adget != nullptr ? adget->getRect() : RectT();
    if (rect.isNull() || point.x < rect.left || point.x > rect.right || point.y < rect.top || point.y > rect.bottom)
        return DefaultEditorC::handleTouch(command, event);
    std::int32_t charWidth = ALPHAED_FALLBACK_CHAR_WIDTH;
    if (auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance()))
        charWidth = dc->getCharSize().width > 0 ? dc->getCharSize().width : charWidth;
    setCursorClamped((point.x - rect.left) / charWidth);
    updateInputMethod();
    command = new NopCmdC();
    return 1;
}

bool AlphaEdC::isAtFieldEnd() const
{
    return getCursor() == last();
}

bool AlphaEdC::isAtLast() const
{
    return getCursor() == last();
}

bool AlphaEdC::isValid() const
{
    return true;
}

void AlphaEdC::deleteChar()
{
    const std::int32_t cursor = getCursor();
    if (cursor < 0 || cursor > last())
        return;
    for (std::int32_t i = cursor; i > 0; --i)
        m_text[i] = m_text[i - 1];
    m_text[0] = ' ';
    setChanged(true);
    if (cursor != last())
        setCursor(cursor + 1);
}

bool AlphaEdC::hasNoOtherField() const
{
    for (std::int32_t i = 0; i < m_width; ++i)
        if (m_text[i] != ' ')
            return false;
    return true;
}

void AlphaEdC::moveCursorBy(std::int32_t d)
{
    std::int32_t next = getCursor() + d;
    if (next < 0)
        next = 0;
    if (next > last())
        next = last();
    setCursor(next);
}
