#include "app/adgets/GradeAdgC.h"

#include <cmath>
#include <cstring>

#include "app/adgets/ValueAdgetSupport.h"
#include "app/adgets/editors/EditorFactory.h"
#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/EdCmdC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
const double TINY = 0.000001;

FixStringT makeGradeSuffix(const char* text)
{
    FixStringT suffix;
    suffix.assignNarrow(text);
    return suffix;
}

const FixStringT& gradeSuffixFor(std::int32_t unit)
{
    static const FixStringT percent = makeGradeSuffix(" %");
    static const FixStringT hv = makeGradeSuffix(" h:v");
    static const FixStringT vh = makeGradeSuffix(" v:h");
    return unit == 2 ? hv : unit == 3 ? vh : percent;
}

const FixStringT& emptySuffix()
{
    static const FixStringT empty;
    return empty;
}

// Status 300: 1 percent, 0 h:v, 2 v:h.
std::int32_t unitFromSetting()
{
    switch (vadg::statusOr(vadg::ST_GRADE_FORM, -1))
    {
    case 1:
        return 1;
    case 0:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

// The number up to the last character among "*" to "9".
double readRatioPart(const char* begin, const char* end)
{
    const char* last = begin;
    for (const char* p = begin; p < end; ++p)
        if (*p >= '*' && *p <= '9')
            last = p + 1;
    return vadg::readDecimal(begin, last);
}
} // namespace

GradeAdgC::GradeAdgC(std::int16_t id, double* value, CommandC* prototype, bool followSetting)
    : LeafEdAdgC(KIND, id, WIDTH, prototype, 0), m_value(value), m_unit(0), m_suffix(&emptySuffix()),
      m_followSetting(followSetting ? 1 : 0), m_editSaved(INVALID_DOUBLE), m_display()
{
}

GradeAdgC::~GradeAdgC()
{
    endEdit();
}

bool GradeAdgC::isUsable() const
{
    return LeafEdAdgC::isUsable() && !vadg::isBeingEdited(*this);
}

bool GradeAdgC::isValueValid() const
{
    return m_value != nullptr && std::fabs(*m_value) <= LIMIT;
}

void GradeAdgC::attachWidget(std::int32_t state, LeafWdgC* widget)
{
    LeafEdAdgC::attachWidget(state, widget);
    if (state != 1)
        endEdit();
}

void GradeAdgC::setUnit(std::int32_t unit)
{
    m_unit = unit;
}

void GradeAdgC::updateUnit()
{
    if (m_followSetting != 0)
        m_unit = unitFromSetting();
    m_suffix = &gradeSuffixFor(m_unit);
}

void GradeAdgC::formatGrade(double value, bool invalid, std::int32_t unit, FixStringT& out)
{
    out.clear();
    if (unit == 1)
    {
        if (invalid)
            out.assignNarrow("----.----");
        else
            vadg::printValue(out, "%8.4f", value);
    }
    else if (unit == 2 || unit == 3)
    {
        if (invalid)
            out.assignNarrow("-:-");
        else
            vadg::printValue(out, "1.000:%7.3f", value);
    }
    else
    {
        out.assignNarrow("?Grade unit?");
    }
}

const FixStringT& GradeAdgC::refreshText(bool)
{
    updateUnit();
    const bool valid = isValueValid();
    double display = INVALID_DOUBLE;
    if (valid)
    {
        const double v = *m_value;
        if (m_unit == 1)
            display = v * 100.0;
        else if (m_unit == 2)
            display = v;
        else if (m_unit == 3)
            display = std::fabs(v) < TINY ? 0.0 : 1.0 / v;
    }
    FixStringT text;
    formatGrade(display, !valid || !vadg::isValidValue(display), m_unit, text);
    vadg::appendSuffix(text, *m_suffix);
    setText(text);
    return getText();
}

const FixStringT* GradeAdgC::getDisplayText() const
{
    vadg::displayText(*this, const_cast<GradeAdgC*>(this)->refreshText(false), getMaxLength(), m_display);
    return &m_display;
}

void GradeAdgC::parseText(const FixStringT& text)
{
    updateUnit();
    char narrow[FixStringT::MAX_LENGTH + 2] = {};
    vadg::narrowWithoutSuffix(text, *m_suffix, narrow, sizeof narrow);
    const char* end = narrow + std::strlen(narrow);
    double number = 0.0;
    if (m_unit == 1)
    {
        number = vadg::readDecimal(narrow, end) * 0.01;
    }
    else if (m_unit == 2 || m_unit == 3)
    {
        const char* colon = std::strchr(narrow, ':');
        const double before = vadg::readDecimal(narrow, colon != nullptr ? colon : end);
        const double after = colon != nullptr ? readRatioPart(colon + 1, end) : 0.0;
        if (before > 0.00001 && after > 0.00001)
            number = m_unit == 2 ? after / before : before / after;
        else
            number = INVALID_DOUBLE;
    }
    if (m_value != nullptr)
        *m_value = number;
    setText(text);
}

void formatGradeBySetting(double ratio, FixStringT& out)
{
    out.clear();
    const bool invalid = !(std::fabs(ratio) <= GradeAdgC::LIMIT);
    switch (vadg::statusOr(vadg::ST_GRADE_FORM, -1))
    {
    case 1:
        if (invalid)
            out.assignNarrow("----.----");
        else
            vadg::printValue(out, "%8.4f", ratio * 100.0);
        vadg::appendSuffix(out, gradeSuffixFor(1));
        break;
    case 0:
        if (invalid)
            out.assignNarrow("-:-");
        else
            vadg::printValue(out, "1:%7.3f", ratio);
        vadg::appendSuffix(out, gradeSuffixFor(2));
        break;
    case 2:
        if (invalid)
            out.assignNarrow("-:-");
        else
            vadg::printValue(out, "1:%7.3f", ratio < TINY ? 0.0 : 1.0 / ratio);
        vadg::appendSuffix(out, gradeSuffixFor(3));
        break;
    default:
        break;
    }
}

bool GradeAdgC::onEditCommand(EdCmdC& command)
{
    const std::int32_t code = command.getKeyCode();
    updateUnit();
    m_editSaved = m_value != nullptr ? *m_value : INVALID_DOUBLE;
    if (m_value != nullptr && (!isValueValid() || (code >= 1 && code <= 13)))
        *m_value = m_unit == 1 ? 0.0 : 1.0;
    FixStringT reset;
    reset.assignNarrow(m_unit == 1 ? "----.----" : "1.000:  1.000");
    vadg::appendSuffix(reset, *m_suffix);
    const FixStringT start = refreshText(true);
    CommandC* slot = &command;
    EditorIC* editor = beginEditByUnit(&slot, start, this, WIDTH, reset, 0.0);
    command.setEditor(editor);
    return editor != nullptr;
}

bool GradeAdgC::onEditText(EdCmdC& command)
{
    if (getCurrentEditor() == nullptr)
        return false;
    if (EditorIC* editor = command.getEditor())
        parseText(editor->getTextTrimmed());
    if (!isValueValid())
    {
        if (m_value != nullptr)
            *m_value = INVALID_DOUBLE;
        devBeepAlarm();
    }
    return endEditOf(command);
}

bool GradeAdgC::onEditCancel(EdCmdC& command)
{
    // The start value of the edit does not stay: the old value comes back.
    if (getCurrentEditAdget() == this && m_value != nullptr)
        *m_value = m_editSaved;
    return endEditOf(command);
}
