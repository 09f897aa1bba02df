#include "app/adgets/NumericAdgC.h"

#include "app/adgets/ValueAdgetSupport.h"
#include "app/adgets/editors/EditorFactory.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EditorIC.h"

NumericAdgC::NumericAdgC(std::int16_t id, double* value, CommandC* prototype)
    : LeafEdAdgC(KIND, id, 0, prototype, 0), m_value(value), m_minimum(0.0), m_maximum(0.0), m_negativeAllowed(0),
      m_zeroAllowed(1), m_decimals(0), m_display()
{
}

NumericAdgC::~NumericAdgC()
{
    endEdit();
}

bool NumericAdgC::isUsable() const
{
    if (getWidget() == nullptr)
        return true;
    return LeafEdAdgC::isUsable() && !vadg::isBeingEdited(*this) && getKind() == KIND;
}

bool NumericAdgC::isValueValid() const
{
    return m_value != nullptr && m_minimum <= *m_value && *m_value <= m_maximum &&
           (m_negativeAllowed != 0 || *m_value >= 0.0);
}

void NumericAdgC::attachWidget(std::int32_t state, LeafWdgC* widget)
{
    LeafEdAdgC::attachWidget(state, widget);
    if (state != 1)
        endEdit();
}

void NumericAdgC::setRange(double a, double b)
{
    m_minimum = a < b ? a : b;
    m_maximum = a < b ? b : a;
}

void NumericAdgC::getRange(double& minimum, double& maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void NumericAdgC::setDecimals(std::int32_t decimals)
{
    m_decimals = static_cast<std::uint8_t>(decimals < 0 ? 0 : (decimals > 255 ? 255 : decimals));
}

const FixStringT* NumericAdgC::getDisplayText() const
{
    if (getCurrentEditAdget() == this && getCurrentEditor() != nullptr)
    {
        m_display = getCurrentEditor()->getText();
        return &m_display;
    }
    const std::int32_t width = getWidgetWidth();
    if (m_value != nullptr && m_minimum <= *m_value && *m_value <= m_maximum && width != 0 && m_decimals < width)
    {
        FixStringT first;
        vadg::print(first, "%*.*f", static_cast<int>(width), static_cast<int>(m_decimals), *m_value);
        // What shows as zero is printed as zero, without a minus sign.
        const double shown = first.toDouble() == 0.0 ? 0.0 : first.toDouble();
        vadg::print(m_display, "%*.*f", static_cast<int>(width), static_cast<int>(m_decimals), shown);
        if (m_display.length() > static_cast<std::uint32_t>(width))
            m_display.substring(0, static_cast<std::uint32_t>(width));
        return &m_display;
    }
    m_display.clear();
    for (std::int32_t i = 0; i < width && i < static_cast<std::int32_t>(FixStringT::MAX_LENGTH); ++i)
        m_display.appendChar('-');
    return &m_display;
}

bool NumericAdgC::onEditCommand(EdCmdC& command)
{
    const std::int32_t width = getWidgetWidth();
    const std::int32_t code = command.getKeyCode();
    FixStringT start;
    FixStringT reset;
    if (m_value == nullptr || width == 0 || m_decimals >= width)
    {
        start.assignNarrow("0");
        reset.assignNarrow("0");
    }
    else
    {
        vadg::print(reset, "%*.*f", static_cast<int>(width), static_cast<int>(m_decimals), 0.0);
        if (!isValueValid() || (code >= 1 && code <= 13))
            start = reset;
        else
            vadg::print(start, "%*.*f", static_cast<int>(width), static_cast<int>(m_decimals), *m_value);
    }
    CommandC* slot = &command;
    EditorIC* editor = beginEdit(EDIT_KIND_NUMERIC, EDIT_SIZE_NORMAL, EDIT_START_BY_COMMAND, nullptr, &slot, start,
                                 this, width, reset, 0.0);
    command.setEditor(editor);
    return editor != nullptr;
}

bool NumericAdgC::onEditText(EdCmdC& command)
{
    if (getCurrentEditor() == nullptr)
        return false;
    if (EditorIC* editor = command.getEditor())
    {
        const double number = editor->getTextTrimmed().toDouble();
        if (m_value != nullptr && m_minimum <= number && number <= m_maximum && (m_zeroAllowed != 0 || number != 0.0))
            *m_value = number;
        else
            devBeepAlarm();
    }
    return endEditOf(command);
}

bool NumericAdgC::onEditCancel(EdCmdC& command)
{
    return endEditOf(command);
}
