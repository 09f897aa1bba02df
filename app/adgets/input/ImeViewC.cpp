#include "app/adgets/input/ImeViewC.h"

#include "app/adgets/editors/EditorFramework.h"
#include "app/adgets/input/NumKeyImeC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
struct LabelT
{
    TEXT_ID id;
    const char* fallback;
};
const LabelT INSERT = {36, "Insert"};
const LabelT DELETE = {37, "Delete"};
const LabelT CLEAR = {38, "Clear"};
const LabelT SHIFT_ALPHA = {39, "SHIFT"};
const LabelT SHIFT_NUMERIC = {40, "SHIFT"};

void load(FixStringT& label, const LabelT& text)
{
    if (!label.loadTextChecked(text.id))
        label.assignNarrow(text.fallback);
}
} // namespace

ImeViewC::ImeViewC()
    : m_origin(), m_cursorPos(), m_blinkTimer(BLINK_MS), m_blinkOn(false), m_composing(false), m_showCursor(true),
      m_owner(nullptr), m_strip(), m_labels{}, m_switchLock(true)
{
}

ImeViewC::~ImeViewC()
{
    m_blinkTimer.stop();
}

void ImeViewC::setSwitchLock(bool on)
{
    m_switchLock = on;
    refreshLabels();
}

void ImeViewC::refreshLabels()
{
    load(m_labels[0], INSERT);
    load(m_labels[1], DELETE);
    load(m_labels[2], CLEAR);
    m_labels[3].clear();
    if (m_owner != nullptr && m_owner->isActive() && !m_switchLock)
        load(m_labels[3], getCharMode() == CHAR_MODE_ALPHA ? SHIFT_ALPHA : SHIFT_NUMERIC);
    m_strip.setLabels(m_labels);
}

void ImeViewC::haltBlink()
{
    m_blinkTimer.stop();
    m_blinkOn = false;
}

void ImeViewC::followOwnFlags()
{
    const bool steady = m_owner == nullptr || (m_owner->getOwnFlags() & NumKeyImeC::OWN_STEADY_CURSOR) != 0;
    if (steady)
    {
        haltBlink();
        return;
    }
    if (!m_blinkTimer.isRunning())
    {
        m_blinkTimer.start(BLINK_MS);
        m_blinkOn = true;
    }
}

bool ImeViewC::isCursorVisible() const
{
    if (!m_showCursor || m_owner == nullptr)
        return false;
    if ((m_owner->getOwnFlags() & NumKeyImeC::OWN_STEADY_CURSOR) != 0)
        return true;
    return m_blinkOn && !m_composing;
}

void ImeViewC::handleEvent(EventC* event, CommandC*& command)
{
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && m_blinkTimer.isRunning() && timer->getTimerId() == m_blinkTimer.getId())
    {
        m_blinkOn = !m_blinkOn;
        if (command == nullptr)
            command = new NopCmdC();
    }
    filterCommand(command);
}

void ImeViewC::passEvent(void* argument, CommandC*&)
{
    auto* dc = static_cast<DisplayContextC*>(argument);
    if (dc != nullptr && m_owner != nullptr && m_owner->isActive())
        draw(*dc);
}

void ImeViewC::draw(DisplayContextC& dc)
{
    m_strip.measureCell(m_labels, &dc);
    m_strip.setLabels(m_labels);
    m_strip.draw(&dc);
    const SizeT cell = dc.getCharSize();
    const bool visible = isCursorVisible();
    const std::uint16_t own = m_owner->getOwnFlags();
    const std::int32_t previous = dc.getColour();
    FixStringT one;
    one.formatWide(u"%lc", cursorCharShown(m_owner->getCurrentChar()));
    dc.setColour(visible && (own & NumKeyImeC::OWN_HIGHLIGHT_CHAR) != 0 ? 4 : 0);
    dc.drawText(m_cursorPos, one, cell);
    dc.setColour(0);
    if (visible)
    {
        const std::int32_t bottom = m_cursorPos.y + cell.height - 1;
        const std::int32_t right = m_cursorPos.x + cell.width - 1;
        if ((own & NumKeyImeC::OWN_NO_UNDERLINE) == 0)
            dc.drawLine(PointT(m_cursorPos.x, bottom), PointT(right, bottom));
        if ((own & NumKeyImeC::OWN_NO_BAR) == 0)
            dc.drawLine(PointT(right, m_cursorPos.y), PointT(right, bottom));
    }
    dc.setColour(previous);
}
