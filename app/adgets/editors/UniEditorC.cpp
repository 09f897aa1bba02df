#include "app/adgets/editors/UniEditorC.h"

#include <cstring>

#include "app/adgets/editors/EditorFramework.h"
#include "app/adgets/input/InputMethodEditorC.h"
#include "app/framework/AdgetC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
// The default font's cell width when no display context tells it.
const std::int32_t UNIEDITOR_FALLBACK_CHAR_WIDTH = 9;

// A character typed by the operator, as the input method hands it over.
bool uniEditorIsTyping(CommandC* command)
{
    const EdCmdC* edit = toEdCmd(command);
    if (edit == nullptr)
        return false;
    const std::int32_t op = edit->getOperation();
    return op == EDIT_OP_TYPE_CHAR || op == EDIT_OP_TIMEOUT_CHAR || op == EDIT_OP_REPLACE_CHAR;
}

char16_t uniEditorKeyChar(const KeyEvtC& key)
{
    const auto byte = static_cast<std::int8_t>(key.getChar() & 0xFF);
    return static_cast<char16_t>(static_cast<std::int16_t>(byte));
}
} // namespace

UniEditorC::UniEditorC(char* text, char* output, std::int32_t width)
    : DefaultEditorC(text, output, width), m_style(nullptr), m_buffer(text), m_width(width), m_slot(nullptr),
      m_filledAt(-1)
{
}

UniEditorC::~UniEditorC() = default;

std::int32_t UniEditorC::fieldFirst(std::int32_t index) const
{
    if (m_style == nullptr)
        return -1;
    const FieldRangeT range = m_style->getRange(index);
    return range.isEmpty() ? -1 : static_cast<std::int32_t>(range.first - m_buffer);
}

std::int32_t UniEditorC::fieldLast(std::int32_t index) const
{
    if (m_style == nullptr)
        return -1;
    const FieldRangeT range = m_style->getRange(index);
    return range.isEmpty() ? -1 : static_cast<std::int32_t>(range.last - m_buffer);
}

std::int32_t UniEditorC::getCursorField() const
{
    const std::int32_t cursor = getCursor();
    if (m_style == nullptr || cursor < 0 || cursor >= m_width)
        return -1;
    return m_style->getFieldIndex(m_buffer + cursor);
}

bool UniEditorC::isPositionStop(std::int32_t position) const
{
    if (m_style == nullptr || position < 0 || position >= m_width)
        return false;
    const EditFieldT* field = m_style->findField(m_buffer + position);
    return field != nullptr && field->isStop();
}

bool UniEditorC::isEditablePosition(std::int32_t position) const
{
    if (m_style == nullptr || position < 0 || position >= m_width)
        return false;
    const EditFieldT* field = m_style->findField(m_buffer + position);
    return field != nullptr && !field->isFixed() && field->isStop() && !m_style->isFieldBlank(m_buffer + position);
}

std::int32_t UniEditorC::findEditablePosition(std::int32_t direction) const
{
    const std::int32_t step = direction < 0 ? -1 : 1;
    for (std::int32_t p = getCursor(); p >= 0 && p < m_width; p += step)
        if (isEditablePosition(p))
            return p;
    return -1;
}

std::int32_t UniEditorC::nextFieldStart() const
{
    if (m_style == nullptr)
        return -1;
    const std::int32_t own = getCursorField();
    for (std::int32_t p = getCursor() + 1; p >= 0 && p < m_width; ++p)
        if (m_style->getFieldIndex(m_buffer + p) != own && isPositionStop(p))
            return p;
    return -1;
}

std::int32_t UniEditorC::handleEvent(CommandC*& command, const KeyEvtC* event)
{
    CommandC** outer = m_slot;
    m_slot = &command;
    // Any key but a typed character (a cursor key, a delete) gives the last
    // place back to overwriting.
    if (!uniEditorIsTyping(command))
        m_filledAt = -1;
    std::int32_t result = 1;
    const std::int32_t code = event != nullptr ? event->getKeyCode() : KEY_NONE;
    const std::int32_t cursor = getCursor();
    EditFieldT* field = m_style != nullptr ? m_style->findField(m_buffer + cursor) : nullptr;
    const bool atFieldStart = field != nullptr && fieldFirst(getCursorField()) == cursor;
    if (m_style == nullptr)
    {
        result = DefaultEditorC::handleEvent(command, event);
    }
    else if (code == KEY_POINT)
    {
        const std::int32_t next = nextFieldStart();
        if (next >= 0)
        {
            setEntryLevel(LEVEL_OVERWRITE);
            setCursor(next);
        }
        updateInputMethod();
    }
    else if (code == KEY_UP)
    {
        setInputLevel(1);
        result = DefaultEditorC::handleEvent(command, event);
        setEntryLevel(LEVEL_OVERWRITE);
        updateInputMethod();
    }
    else if (code == KEY_LEFT && hasInputLevel())
    {
        setEntryLevel(LEVEL_OVERWRITE);
        updateInputMethod();
    }
    else if (code == KEY_LEFT && atFieldStart && field->curLength < field->maxLength)
    {
        // The field grows leftwards by a zero.
        const char16_t c = uniEditorKeyChar(*event);
        if (isPrintableChar(c) && !field->isFixed())
            DefaultEditorC::typeChar(c);
        if (m_style->insertChar('0', m_buffer + getCursor(), true))
            setCursor(getCursor() - 1);
        updateInputMethod();
    }
    else if (code == KEY_RIGHT && atFieldStart && field->curLength > field->minLength &&
             getCurrentInputMethod() != nullptr && getCurrentInputMethod()->getCurrentChar() == u'0')
    {
        // A leading zero is dropped.
        if (m_style->deleteAt(m_buffer + cursor))
            setCursor(cursor + 1);
        updateInputMethod();
    }
    else
    {
        result = DefaultEditorC::handleEvent(command, event);
    }
    m_slot = outer;
    return result;
}

std::int32_t UniEditorC::getCharMode() const
{
    return CHAR_MODE_NUMERIC;
}

bool UniEditorC::isValid() const
{
    return true;
}

void UniEditorC::putChar(char16_t c)
{
    const std::int32_t cursor = getCursor();
    const bool typed = isPrintableChar(c) && getOverwriteStep() > 0;
    if (typed && cursor == m_filledAt)
    {
        // No place left: the keystroke is refused, never put over the
        // character typed before it.
        devBeepAlarm();
        return;
    }
    const EditFieldT* field = m_style != nullptr ? m_style->findField(m_buffer + cursor) : nullptr;
    if (field == nullptr || !field->isFixed())
        DefaultEditorC::typeChar(c);
    moveCursorBy(getOverwriteStep());
    m_filledAt = typed && getCursor() == cursor ? cursor : -1;
}

void UniEditorC::deleteChar()
{
    if (m_style == nullptr)
        return;
    char* position = m_buffer + getCursor();
    if (getCursor() < 0 || getCursor() >= m_width || m_style->deleteAt(position))
    {
        setChanged(true);
        return;
    }
    // The field cannot shrink: its fill character takes the place.
    const EditFieldT* field = m_style->findField(position);
    const char fill = m_style->getFillChar(position);
    if (field != nullptr && !field->isFixed() && fill != '\0')
    {
        *position = fill;
        setChanged(true);
    }
}

void UniEditorC::typeChar(char16_t c)
{
    if (m_style == nullptr || !isPrintableChar(c) || getCursor() < 0 || getCursor() >= m_width)
        return;
    if (m_style->insertChar(static_cast<char>(c & 0xFF), m_buffer + getCursor(), false))
        setChanged(true);
}

void UniEditorC::updateAllowedChars()
{
    InputMethodEditorC* method = getCurrentInputMethod();
    if (method == nullptr || m_style == nullptr)
        return;
    const std::int32_t cursor = getCursor();
    if (cursor >= 0 && cursor < m_width)
        method->setAllowedChars(m_style->getAllowedChars(m_buffer + cursor));
    // Number keys type their digit in a field editor.
    method->setMultiTap(false);
}

bool UniEditorC::hasNoOtherField() const
{
    return findEditablePosition(1) < 0 && findEditablePosition(-1) < 0;
}

void UniEditorC::moveCursorBy(std::int32_t d)
{
    if (m_style == nullptr)
        return;
    const std::int32_t step = d < 0 ? -1 : 1;
    for (std::int32_t p = getCursor() + d; p >= 0 && p < m_width; p += step)
    {
        if (isPositionStop(p))
        {
            setCursor(p < m_width - 1 ? p : m_width - 1);
            return;
        }
    }
}

void UniEditorC::scrollBy(std::int32_t d)
{
    moveCursorBy(d);
}

void UniEditorC::loadText(const FixStringT& text, char* output)
{
    m_filledAt = -1;
    std::memset(m_buffer, ' ', static_cast<std::size_t>(m_width));
    m_buffer[m_width] = '\0';
    const std::int32_t length = static_cast<std::int32_t>(text.length());
    const std::int32_t skip = length > m_width ? length - m_width : 0;
    const std::int32_t start = m_width - (length - skip);
    for (std::int32_t i = skip; i < length; ++i)
        m_buffer[start + i - skip] = static_cast<char>(text.data()[i] & 0xFF);
    if (output != nullptr)
        std::memcpy(output, m_buffer, static_cast<std::size_t>(m_width) + 1);
    setWindow(0, m_width - 1);
    setEntryLevel(LEVEL_OVERWRITE);
}

void UniEditorC::finishStart()
{
    if (InputMethodEditorC* method = getCurrentInputMethod())
        method->setMultiTap(false);
    setChanged(true);
    updateAllowedChars();
    updateInputMethod();
}

void UniEditorC::pushBack(const KeyEvtC& key)
{
    if (EventQueueIC* queue = EventQueueIC::instance())
        queue->push(new KeyEvtC(key));
}

void UniEditorC::placeByColumn(std::int32_t column, bool rightHalf)
{
    if (m_style == nullptr)
        return;
    std::int32_t firstEditable = -1;
    std::int32_t lastEditable = -1;
    for (std::int32_t p = 0; p < m_width; ++p)
    {
        if (isPositionStop(p))
        {
            if (firstEditable < 0)
                firstEditable = p;
            lastEditable = p;
        }
    }
    if (firstEditable < 0)
        return;
    std::int32_t target = firstEditable;
    if (column >= m_width || column > lastEditable)
    {
        target = lastEditable;
    }
    else if (column >= firstEditable)
    {
        if (isPositionStop(column))
            target = column;
        else if (rightHalf && isPositionStop(column + 1))
            target = column + 1;
        else if (!rightHalf && isPositionStop(column - 1))
            target = column - 1;
        else
        {
            // A wider gap: the nearest digit on the tapped side.
            target = column;
            const std::int32_t step = rightHalf ? 1 : -1;
            while (target >= 0 && target < m_width && !isPositionStop(target))
                target += step;
            if (target < 0 || target >= m_width)
                target = rightHalf ? lastEditable : firstEditable;
        }
    }
    setCursorClamped(target);
}

bool UniEditorC::tapColumn(const TouchEvtC* event, std::int32_t& column, bool& rightHalf) const
{
    AdgetC* adget = getCurrentEditAdget();
    const RectT rect = adget != nullptr ? adget->getRect() : RectT();
    PointT point;
    if (event == nullptr || rect.isNull() || !event->getPoint(point) || point.x < rect.left ||
        point.x > rect.right || point.y < rect.top || point.y > rect.bottom)
        return false;
    std::int32_t charWidth = UNIEDITOR_FALLBACK_CHAR_WIDTH;
    if (auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance()))
        charWidth = dc->getCharSize().width > 0 ? dc->getCharSize().width : charWidth;
    const std::int32_t offset = point.x - rect.left;
    column = offset / charWidth;
    rightHalf = offset % charWidth > charWidth / 2;
    return true;
}

std::int32_t UniEditorC::tapToColumn(CommandC*& command, const TouchEvtC* event)
{
    if (command != nullptr || event == nullptr)
        return 0;
    std::int32_t column = 0;
    bool rightHalf = false;
    if (!tapColumn(event, column, rightHalf))
        return DefaultEditorC::handleTouch(command, event);
    setEntryLevel(LEVEL_OVERWRITE);
    placeByColumn(column, rightHalf);
    m_filledAt = -1;
    command = new NopCmdC();
    updateInputMethod();
    return 1;
}

void UniEditorC::placeByStartTap(const TouchEvtC* event)
{
    std::int32_t column = 0;
    bool rightHalf = false;
    if (tapColumn(event, column, rightHalf))
        placeByColumn(column, rightHalf);
}

void UniEditorC::startNumberBy(const KeyEvtC* key, const TouchEvtC* touch, std::int32_t numberEnd)
{
    if (touch != nullptr)
    {
        placeByStartTap(touch);
        return;
    }
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code >= KEY_0 + 1 && code <= KEY_9)
    {
        setEntryLevel(LEVEL_PUSH_FREE);
        m_buffer[getCursor()] = static_cast<char>('0' + code - KEY_0);
    }
    else if (code == KEY_0 || code == KEY_13)
        m_buffer[getCursor()] = '0';
    else if (code == KEY_LEFT)
        setCursor(numberEnd >= 0 ? numberEnd : getCursor());
    else if (code != KEY_ENTER && code != KEY_RIGHT)
        pushBack(*key);
}

std::int32_t UniEditorC::handleSignedNumberKey(CommandC*& command, const KeyEvtC* event, std::int32_t signField,
                                               bool isSigned, std::int32_t mainField)
{
    const std::int32_t code = event != nullptr ? event->getKeyCode() : KEY_NONE;
    if (code == KEY_MINUS)
    {
        toggleSign(signField, isSigned);
        return 1;
    }
    if (code == KEY_13 || code == KEY_DOWN)
    {
        const std::int32_t result = UniEditorC::handleEvent(command, event);
        afterDelete(mainField);
        return result;
    }
    if (code == KEY_RIGHT)
    {
        if (pushAtMainEnd(mainField))
            return 1;
        setEntryLevel(LEVEL_OVERWRITE);
    }
    return UniEditorC::handleEvent(command, event);
}

NumberShapeT UniEditorC::locateNumber(char mark) const
{
    NumberShapeT shape;
    for (std::int32_t i = 0; i < m_width; ++i)
    {
        const char c = m_buffer[i];
        if (shape.sign < 0 && (c == '+' || c == '-'))
            shape.sign = i;
        if (shape.mark < 0 && c == mark)
            shape.mark = i;
        if (shape.firstDigit < 0 && c >= '0' && c <= '9')
            shape.firstDigit = i;
    }
    // Without any digit there is no number to edit (a text of dashes).
    if (shape.mark >= 0 && shape.firstDigit >= shape.mark)
        shape.firstDigit = shape.mark - 1;
    for (std::int32_t i = m_width - 1; i >= 0 && shape.end < 0; --i)
        if (m_buffer[i] >= '*' && m_buffer[i] <= '9')
            shape.end = i;
    return shape;
}

void UniEditorC::toggleSign(std::int32_t signField, bool isSigned)
{
    const EditFieldT* field = m_style != nullptr ? m_style->getField(signField) : nullptr;
    const std::int32_t position = fieldFirst(signField);
    if (!isSigned || field == nullptr || field->isFixed() || position < 0)
    {
        devBeepAlarm();
    }
    else
    {
        m_buffer[position] = m_buffer[position] == '-' ? '+' : '-';
        setChanged(true);
    }
    updateInputMethod();
}

void UniEditorC::afterDelete(std::int32_t mainField)
{
    if (m_style == nullptr)
        return;
    const std::int32_t cursor = getCursor();
    if (cursor >= 0 && cursor < m_width && m_style->isFieldBlank(m_buffer + cursor))
    {
        std::int32_t target = findEditablePosition(1);
        setDeleteStep(1);
        if (target < 0)
        {
            target = findEditablePosition(-1);
            setDeleteStep(-1);
        }
        if (target >= 0)
            setCursor(target);
        setEntryLevel(LEVEL_OVERWRITE);
    }
    else
    {
        if (getCursorField() == mainField)
            setDeleteStep(cursor == fieldLast(mainField) ? 0 : 1);
        moveCursorBy(getDeleteStep());
    }
    updateInputMethod();
}

bool UniEditorC::pushAtMainEnd(std::int32_t mainField)
{
    if (hasInputLevel() || getCursor() != fieldLast(mainField))
        return false;
    setInputLevel(1);
    updateInputMethod();
    return true;
}

bool UniEditorC::commitFromClear()
{
    if (m_slot == nullptr)
        return false;
    const KeyEvtC enter(KEY_ENTER, KEY_NO_CHAR);
    auto* edit = new EdCmdC();
    edit->setOperation(EDIT_OP_END_TARGET);
    edit->setKeyEvent(&enter);
    edit->setEditor(this);
    delete *m_slot;
    *m_slot = edit;
    return true;
}
