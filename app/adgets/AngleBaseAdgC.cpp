#include "app/adgets/AngleBaseAdgC.h"

#include <cstring>

#include "app/adgets/PackedDecimal.h"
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
const std::int32_t KIND_ANGLE = 12;
const std::int32_t KIND_DIFFERENCE = 13;
const std::int16_t VALUE_HZ = 21;
const std::int16_t VALUE_V = 22;
const std::int32_t ANGLEBASEADG_WIDTH_LIMIT = 16;

FixStringT makeSuffix(const char* text)
{
    FixStringT suffix;
    suffix.assignNarrow(text);
    return suffix;
}

// A value that shows as zero carries no minus sign.
char signFor(bool shownNegative, bool difference)
{
    return shownNegative ? '-' : (difference ? '+' : ' ');
}

// Shared by every angle field.
const FixStringT& suffixFor(std::int32_t unit)
{
    static const FixStringT none;
    static const FixStringT degrees = makeSuffix("\xB0");
    static const FixStringT gon = makeSuffix(" g");
    static const FixStringT mil = makeSuffix(" mil");
    static const FixStringT percent = makeSuffix(" %");
    switch (unit)
    {
    case 1:
        return none;
    case 2:
        return degrees;
    case 4:
        return mil;
    case AngleBaseAdgC::UNIT_SLOPE:
        return percent;
    default:
        return gon;
    }
}
} // namespace

AngleBaseAdgC::AngleBaseAdgC(std::int32_t kind, std::int16_t id, double* value, CommandC* prototype,
                             std::int16_t valueType, std::int32_t rangeMode)
    : LeafEdAdgC(kind, id, 0, prototype, valueType), m_value(value), m_unit(0), m_rangeMode(rangeMode),
      m_suffix(&suffixFor(1)), m_leadingZeros(0), m_hzDirection(vadg::statusOr(vadg::ST_HZ_DIRECTION, 0)),
      m_display()
{
}

AngleBaseAdgC::~AngleBaseAdgC()
{
    endEdit();
}

bool AngleBaseAdgC::isValueValid() const
{
    if (m_rangeMode == RANGE_NONE)
        return true;
    if (m_value == nullptr)
        return false;
    const double v = *m_value;
    if (m_rangeMode == RANGE_SIGNED_CIRCLE)
        return -K < v && v < K;
    if (getValueType() == VALUE_HZ && m_hzDirection == 1)
        return -K < v && v < K;
    if (getValueType() == VALUE_HZ && m_hzDirection != 0)
        return true;
    return 0.0 <= v && v < K;
}

bool AngleBaseAdgC::isBeingEdited() const
{
    return vadg::isBeingEdited(*this);
}

void AngleBaseAdgC::attachWidget(std::int32_t state, LeafWdgC* widget)
{
    LeafEdAdgC::attachWidget(state, widget);
    if (state != 1)
        endEdit();
}

void AngleBaseAdgC::setUnit(std::int32_t unit)
{
    m_unit = unit;
    m_suffix = &suffixFor(unit);
}

const FixStringT& AngleBaseAdgC::refreshText(bool shortForm)
{
    if (getValueType() == VALUE_V && vadg::statusOr(vadg::ST_V_DISPLAY, 0) == 2)
        setUnit(UNIT_SLOPE);
    else
        setUnit(getAngleDisplayUnit());
    double display = INVALID_DOUBLE;
    bool invalid = m_value == nullptr;
    if (!invalid)
    {
        const short rc = devConvertSystemToMmi(static_cast<unsigned short>(getValueType()), *m_value, SPL_UNIT_ANGLE,
                                               display, false);
        invalid = rc != 0 || !vadg::isValidValue(display) || !isValueValid();
    }
    FixStringT text;
    formatAngle(display, invalid, shortForm, m_unit, text);
    vadg::appendSuffix(text, *m_suffix);
    setText(text);
    return getText();
}

void AngleBaseAdgC::formatValue(double value, FixStringT& out)
{
    const std::int32_t unit = getAngleDisplayUnit();
    double display = INVALID_DOUBLE;
    const short rc =
        devConvertSystemToMmi(static_cast<unsigned short>(getValueType()), value, SPL_UNIT_ANGLE, display, false);
    const bool invalid = rc != 0 || !vadg::isValidValue(display);
    formatAngle(display, invalid, true, unit, out);
    vadg::appendSuffix(out, suffixFor(unit));
}

void AngleBaseAdgC::formatAngle(double value, bool invalid, bool shortForm, std::int32_t unit,
                                FixStringT& out) const
{
    out.clear();
    const std::int32_t kind = getKind();
    if (unit < 1 || unit > UNIT_SLOPE)
    {
        out.assignNarrow("?angle unit?");
        return;
    }
    if (kind != KIND_ANGLE && kind != KIND_DIFFERENCE)
        return;
    const bool difference = kind == KIND_DIFFERENCE;
    const bool zeros = m_leadingZeros != 0;
    if (unit == 1)
    {
        if (invalid)
        {
            out.assignNarrow("---\xB0--'--\"");
            return;
        }
        std::int32_t splitSign = 1;
        std::int32_t degrees = 0;
        std::int16_t minutes = 0;
        if (vadg::statusOr(vadg::ST_ANGLE_DECIMALS, 0) == 5)
        {
            float seconds = 0.0F;
            if (splitPackedTenths(value, splitSign, degrees, minutes, seconds) != 0)
                return;
            const char sign = signFor(value < 0.0 && (degrees != 0 || minutes != 0 || seconds != 0.0F), difference);
            vadg::print(out, zeros ? "%c%03ld\xB0%02hd'%04.1f\"" : "%c%3ld\xB0%02hd'%04.1f\"", sign,
                        static_cast<long>(degrees), static_cast<short>(minutes), static_cast<double>(seconds));
        }
        else
        {
            std::int16_t seconds = 0;
            if (splitPacked(value, splitSign, degrees, minutes, seconds) != 0)
                return;
            const char sign = signFor(value < 0.0 && (degrees != 0 || minutes != 0 || seconds != 0), difference);
            vadg::print(out, zeros ? "%c%03ld\xB0%02hd'%02hd\"" : "%c%3ld\xB0%02hd'%02hd\"", sign,
                        static_cast<long>(degrees), static_cast<short>(minutes), static_cast<short>(seconds));
        }
        return;
    }
    const char* format = nullptr;
    const char* invalidText = nullptr;
    if (unit == 2 || unit == 3)
    {
        invalidText = "---.----";
        format = difference ? (zeros ? "%+09.4f" : "%+9.4f") : (zeros ? "%08.4f" : "%8.4f");
    }
    else if (unit == 4 && !shortForm && vadg::statusOr(vadg::ST_ANGLE_DECIMALS, 0) == 3)
    {
        invalidText = "----.---";
        format = difference ? (zeros ? "%+08.3f" : "%+8.3f") : (zeros ? "%07.3f" : "%7.3f");
    }
    else
    {
        invalidText = "----.--";
        format = difference ? (zeros ? "%+08.2f" : "%+8.2f") : (zeros ? "%07.2f" : "%7.2f");
    }
    if (invalid)
        out.assignNarrow(invalidText);
    else
        vadg::printValue(out, format, value);
}

const FixStringT* AngleBaseAdgC::getDisplayText() const
{
    std::int32_t width = getWidgetWidth();
    if (width > ANGLEBASEADG_WIDTH_LIMIT)
        width = ANGLEBASEADG_WIDTH_LIMIT;
    auto* self = const_cast<AngleBaseAdgC*>(this);
    // The refresh reads the settings again, so a unit change shows now.
    vadg::displayText(*this, self->refreshText(false), width, m_display);
    return &m_display;
}

void AngleBaseAdgC::parseText(const FixStringT& text)
{
    setUnit(getAngleDisplayUnit());
    char narrow[FixStringT::MAX_LENGTH + 2] = {};
    vadg::narrowWithoutSuffix(text, *m_suffix, narrow, sizeof narrow);
    double number = 0.0;
    if (m_unit == 1)
    {
        const char* end = narrow + std::strlen(narrow);
        const char* degreeSign = std::strchr(narrow, vadg::DEGREE);
        std::int32_t sign = 1;
        std::int32_t degrees = 0;
        if (degreeSign != nullptr && degreeSign != narrow)
        {
            degrees = vadg::readInteger(narrow, degreeSign);
            if (degrees < 0)
                degrees = -degrees;
            if (std::memchr(narrow, '-', static_cast<std::size_t>(degreeSign - narrow)) != nullptr)
                sign = -1;
        }
        const char* apostrophe = std::strchr(narrow, '\'');
        const char* quote = apostrophe != nullptr ? std::strchr(apostrophe + 1, '"') : nullptr;
        std::int32_t minutes = 0;
        if (degreeSign != nullptr && apostrophe != nullptr && apostrophe > degreeSign + 1)
            minutes = vadg::readInteger(degreeSign + 1, apostrophe);
        const char* secondsBegin = apostrophe != nullptr ? apostrophe + 1 : end;
        const std::ptrdiff_t secondsLength = quote != nullptr ? quote - secondsBegin : 0;
        if (secondsLength > 2)
        {
            const double seconds = vadg::readDecimal(secondsBegin, quote);
            if (composePackedDecimal(sign, degrees, minutes, seconds, number) != 0)
                number = INVALID_DOUBLE;
        }
        else
        {
            const std::int32_t seconds = secondsLength > 0 ? vadg::readInteger(secondsBegin, quote) : 0;
            if (composePacked(sign, degrees, minutes, seconds, number) != 0)
                number = INVALID_DOUBLE;
        }
    }
    else if (m_unit >= 2 && m_unit <= 4)
    {
        number = vadg::readDecimal(narrow, narrow + std::strlen(narrow));
    }
    if (m_value != nullptr)
        devConvertMmiToSystem(static_cast<unsigned short>(getValueType()), number, SPL_UNIT_ANGLE, *m_value);
    setText(text);
}

bool AngleBaseAdgC::onEditCommand(EdCmdC& command)
{
    const std::int32_t code = command.getKeyCode();
    const double saved = m_value != nullptr ? *m_value : 0.0;
    if (m_value != nullptr && (!isValueValid() || (code >= 1 && code <= 13)))
        *m_value = 0.0;
    FixStringT reset;
    formatValue(0.0, reset);
    const FixStringT start = refreshText(true);
    CommandC* slot = &command;
    EditorIC* editor = beginEditByUnit(&slot, start, this, getWidgetWidth(), reset, 0.0);
    if (m_value != nullptr)
        *m_value = saved;
    setLeadingZeros(false);
    command.setEditor(editor);
    return editor != nullptr;
}

bool AngleBaseAdgC::onEditText(EdCmdC& command)
{
    if (getCurrentEditor() == nullptr)
        return false;
    if (EditorIC* editor = command.getEditor())
        parseText(editor->getTextTrimmed());
    if (!isValueValid())
    {
        if (m_value != nullptr)
            *m_value = 0.0;
        devBeepAlarm();
    }
    return endEditOf(command);
}

bool AngleBaseAdgC::onEditCancel(EdCmdC& command)
{
    return endEditOf(command);
}
