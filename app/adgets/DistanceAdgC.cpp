#include "app/adgets/DistanceAdgC.h"

#include "app/adgets/DistanceUnitSupport.h"
#include "app/adgets/ValueAdgetSupport.h"
#include "app/adgets/editors/EditorFactory.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/DevFacade.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "platform/CoreTypes.h"

namespace
{
const std::int32_t DISTANCEADG_WIDTH_LIMIT = 16;
}

DistanceAdgC::DistanceAdgC(std::int16_t id, double* value, CommandC* prototype, std::int16_t valueType,
                           double resetValue)
    : LeafEdAdgC(KIND, id, 0, prototype, valueType), m_value(value), m_resetValue(resetValue), m_unit(0),
      m_suffix(&dunit::suffixFor(4)), m_minimum(-100000.0), m_maximum(100000.0), m_display()
{
}

DistanceAdgC::~DistanceAdgC()
{
    endEdit();
}

bool DistanceAdgC::isUsable() const
{
    return LeafEdAdgC::isUsable() && !vadg::isBeingEdited(*this);
}

bool DistanceAdgC::isValueValid() const
{
    return m_value != nullptr && m_minimum <= *m_value && *m_value <= m_maximum;
}

void DistanceAdgC::attachWidget(std::int32_t state, LeafWdgC* widget)
{
    LeafEdAdgC::attachWidget(state, widget);
    if (state != 1)
        endEdit();
}

void DistanceAdgC::setUnit(std::int32_t unit)
{
    m_unit = unit;
    m_suffix = &dunit::suffixFor(unit);
}

void DistanceAdgC::formatDistance(double value, bool invalid, std::int32_t unit, FixStringT& out)
{
    dunit::format(value, invalid, unit, "%8.4f", "%8.3f", "----.----", "-----.---", "-----\xB7--\xB7--",
                  "?dist unit?", out);
}

const FixStringT& DistanceAdgC::refreshText(bool)
{
    setUnit(getDistanceDisplayUnit());
    double display = INVALID_DOUBLE;
    bool invalid = m_value == nullptr;
    if (!invalid)
    {
        const short rc = devConvertSystemToMmi(0, *m_value, SPL_UNIT_DISTANCE, display, false);
        invalid = rc != 0 || !vadg::isValidValue(display) || !isValueValid();
    }
    setShownText(display, invalid);
    return getText();
}

void DistanceAdgC::setShownText(double display, bool invalid)
{
    FixStringT text;
    formatDistance(display, invalid, m_unit, text);
    vadg::appendSuffix(text, *m_suffix);
    setText(text);
}

void DistanceAdgC::formatValue(double value, FixStringT& out)
{
    const std::int32_t unit = getDistanceDisplayUnit();
    double display = INVALID_DOUBLE;
    const short rc = devConvertSystemToMmi(0, value, SPL_UNIT_DISTANCE, display, false);
    formatDistance(display, rc != 0 || !vadg::isValidValue(display), unit, out);
    vadg::appendSuffix(out, dunit::suffixFor(unit));
}

const FixStringT* DistanceAdgC::getDisplayText() const
{
    std::int32_t width = getWidgetWidth();
    if (width > DISTANCEADG_WIDTH_LIMIT)
        width = DISTANCEADG_WIDTH_LIMIT;
    if (keyedDisplayText(width))
        return &m_display;
    m_keyed = false;
    vadg::displayText(*this, const_cast<DistanceAdgC*>(this)->refreshText(false), width, m_display);
    return &m_display;
}

bool DistanceAdgC::keyedDisplayText(std::int32_t width) const
{
    if (getCurrentEditor() != nullptr && getCurrentEditAdget() == this)
        return false;
    std::uint32_t generation = 0;
    if (!getShownSettingsGeneration(generation))
    {
        m_stamped = false;
        return false;
    }
    // The settings read once per count, after the count: a change while
    // they are read moves the count on again.
    if (!m_stamped || generation != m_shown.generation)
    {
        std::int16_t stored = 0;
        const short rc = readDistanceUnitStatus(stored);
        m_shown.generation = generation;
        m_shown.storedUnit = stored;
        m_shown.unit = rc == 0 ? distanceDisplayUnitOf(stored) : 0;
        m_shown.fourDecimals = dunit::fourDecimalsShown();
        m_stamped = true;
        m_keyed = false;
    }
    double display = INVALID_DOUBLE;
    bool invalid = m_value == nullptr;
    if (!invalid)
    {
        const short rc = devConvertSystemToUnit(0, *m_value, SPL_UNIT_DISTANCE, m_shown.storedUnit, display);
        invalid = rc != 0 || !vadg::isValidValue(display) || !isValueValid();
    }
    dunit::ShownValueKeyT key;
    if (!dunit::shownValueKey(display, invalid, m_shown.unit, m_shown.fourDecimals, key))
        return false;
    if (m_keyed && key == m_shown.value && width == m_shown.width)
        return true;
    // What refreshText does, with the kept unit and the value converted
    // once.
    auto* self = const_cast<DistanceAdgC*>(this);
    self->setUnit(m_shown.unit);
    self->setShownText(display, invalid);
    vadg::displayText(*this, getText(), width, m_display);
    m_shown.value = key;
    m_shown.width = width;
    m_keyed = true;
    return true;
}

void DistanceAdgC::parseText(const FixStringT& text)
{
    setUnit(getDistanceDisplayUnit());
    char narrow[FixStringT::MAX_LENGTH + 2] = {};
    vadg::narrowWithoutSuffix(text, *m_suffix, narrow, sizeof narrow);
    const double number = dunit::parse(narrow, m_unit);
    if (m_value != nullptr)
        devConvertMmiToSystem(0, number, SPL_UNIT_DISTANCE, *m_value);
    setText(text);
}

void DistanceAdgC::setRange(double a, double b)
{
    m_minimum = a < b ? a : b;
    m_maximum = a < b ? b : a;
}

void DistanceAdgC::getRange(double& minimum, double& maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

bool DistanceAdgC::onEditCommand(EdCmdC& command)
{
    const std::int32_t code = command.getKeyCode();
    const double saved = m_value != nullptr ? *m_value : 0.0;
    if (m_value != nullptr && (!isValueValid() || (code >= 1 && code <= 13)))
        *m_value = 0.0;
    FixStringT reset;
    formatValue(m_resetValue, reset);
    const FixStringT start = refreshText(true);
    CommandC* slot = &command;
    EditorIC* editor = beginEditByUnit(&slot, start, this, getWidgetWidth(), reset, m_resetValue);
    if (m_value != nullptr)
        *m_value = saved;
    command.setEditor(editor);
    return editor != nullptr;
}

bool DistanceAdgC::onEditText(EdCmdC& command)
{
    if (getCurrentEditor() == nullptr)
        return false;
    if (EditorIC* editor = command.getEditor())
        parseText(editor->getTextTrimmed());
    if (!isValueValid() && m_value != nullptr && !(*m_value == m_resetValue))
    {
        *m_value = m_resetValue;
        devBeepAlarm();
    }
    return endEditOf(command);
}

bool DistanceAdgC::onEditCancel(EdCmdC& command)
{
    return endEditOf(command);
}

bool DistanceAdgC::onEditorCommit()
{
    if (vadg::isValidValue(m_resetValue) || m_value == nullptr)
        return false;
    *m_value = INVALID_DOUBLE;
    return true;
}
