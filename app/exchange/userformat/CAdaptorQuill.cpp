/*
 * Serves the conversion engine with values from the temporary data pool and writes scanned values
 * back to it. A field read loads the pool entry into the members, converts the system value to the
 * field's unit, scales it on request and notes the sign in the field's flags, while getValue hands
 * the number out unconverted. The members hold the entry read last, so a delivered text pointer is
 * good only until the next text is read. The unit code also needs the printed line to be set
 * before its fields are read.
 */
#include "app/exchange/userformat/CAdaptorQuill.h"

#include <cmath>
#include <cstring>

#include "app/exchange/userformat/CFormat.h"
#include "app/framework/DevFacade.h"
#include "app/services/UnitTexts.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "platform/CoreTypes.h"

namespace
{
// Device settings that decide the unit when a field's own unit code names none.
constexpr unsigned short QUILL_STATUS_ANGLE_UNIT = 40;
constexpr unsigned short QUILL_STATUS_DISTANCE_UNIT = 41;
constexpr unsigned short QUILL_STATUS_TEMPERATURE_UNIT = 42;
constexpr unsigned short QUILL_STATUS_PRESSURE_UNIT = 43;
// The angle code of radians: the system unit itself. The device services'
// conversion knows no such code, so these values are delivered as stored.
constexpr short QUILL_ANGLE_RADIANS = 4;
constexpr char QUILL_PRECISION_NONE = static_cast<char>(255);

// Indexed by unit class minus 1, so the angle factor is at 0 and the pressure factor at 3. Shared
// by the whole process; 1.0 leaves a value unscaled.
double s_scaleFactors[4] = {1.0, 1.0, 1.0, 1.0};

// Areas and volumes come with the length class, so the value id alone tells them from plain
// lengths.
bool isArea(std::uint16_t id)
{
    return id == 600 || id == 1872 || id == 2214 || id == 2215;
}

bool isVolume(std::uint16_t id)
{
    return id == 540 || id == 1969 || id == 2217;
}

short statusOr(unsigned short id)
{
    return devGetStatusOr(id, 0);
}

// Maps the unit code of a field to the code the device conversion takes. The two do not run in the
// same order: 12 becomes 2 and 13 becomes 1. A code not listed falls back to the device setting.
short angleCode(std::uint8_t unit)
{
    switch (unit)
    {
    case 10:
        return QUILL_ANGLE_RADIANS;
    case 11:
        return 0;
    case 12:
        return 2;
    case 13:
        return 1;
    case 14:
        return 3;
    default:
        return statusOr(QUILL_STATUS_ANGLE_UNIT);
    }
}

short lengthCode(std::uint8_t unit)
{
    switch (unit)
    {
    case 20:
        return 0;
    case 21:
        return 2;
    case 22:
        return 1;
    default:
        return statusOr(QUILL_STATUS_DISTANCE_UNIT);
    }
}

short temperatureCode(std::uint8_t unit)
{
    switch (unit)
    {
    case 30:
        return 0;
    case 32:
        return 1;
    default:
        return statusOr(QUILL_STATUS_TEMPERATURE_UNIT);
    }
}

short pressureCode(std::uint8_t unit)
{
    switch (unit)
    {
    case 40:
        return 2;
    case 41:
        return 1;
    case 42:
        return 0;
    case 43:
        return 4;
    default:
        return statusOr(QUILL_STATUS_PRESSURE_UNIT);
    }
}

bool convertBy(std::uint16_t id, double value, SPL_UNIT kind, short code, double& out)
{
    // Preset to invalid, so that a call which reports success without giving a value still counts
    // as failed.
    out = INVALID_DOUBLE;
    return devConvertSystemToUnit(id, value, kind, code, out) == 0 && isValidDouble(out);
}
} // namespace

CAdaptorQuill& CAdaptorQuill::instance()
{
    static CAdaptorQuill s_quill;
    return s_quill;
}

void CAdaptorQuill::setScaleFactor(std::uint8_t unitClass, double factor)
{
    if (unitClass >= FORMAT_CLASS_ANGLE && unitClass <= FORMAT_CLASS_PRESSURE)
        s_scaleFactors[unitClass - 1] = factor;
}

double CAdaptorQuill::getScaleFactor(std::uint8_t unitClass)
{
    if (unitClass >= FORMAT_CLASS_ANGLE && unitClass <= FORMAT_CLASS_PRESSURE)
        return s_scaleFactors[unitClass - 1];
    return 1.0;
}

void CAdaptorQuill::resetScaleFactors()
{
    for (double& factor : s_scaleFactors)
        factor = 1.0;
}

// Loads one pool entry into the members. On failure they keep the previous entry, so callers must
// not use them after false.
bool CAdaptorQuill::readEntry(std::uint16_t valueId)
{
    char* text = nullptr;
    double value = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    // The pool's own call where one is installed: only the system value is
    // used, so its display conversion is left out (with the same answer);
    // without a pool, the device interface's way, which fails and traces.
    short rc = 0;
    if (TPLMgrIC* pool = TPLMgrIC::instance())
        rc = pool->getSystemData(valueId, text, value, kind, precision);
    else
    {
        double display = 0.0;
        rc = devGetTempPoolData(valueId, text, display, value, kind, precision);
    }
    if (rc != 0)
        return false;
    // The text is read only from a text entry (a number's is never handed
    // out nor stored), so only a text entry's is copied.
    if (kind == SPL_UNIT_TEXT)
    {
        std::memset(m_text, 0, sizeof m_text);
        if (text != nullptr)
        {
            // Cut to the buffer less its terminator: of a 20-character text, the first 17 are
            // kept.
            const std::size_t length = std::strlen(text);
            std::memcpy(m_text, text, length < sizeof m_text - 1 ? length : sizeof m_text - 1);
        }
    }
    m_value = value;
    m_unitKind = kind;
    m_precision = precision;
    return true;
}

short CAdaptorQuill::getValue(std::uint16_t valueId, FormatValueT& value, std::uint8_t valueKind)
{
    if (!readEntry(valueId))
        return FORMAT_RC_NOT_FOUND;
    if (valueKind == FORMAT_KIND_DOUBLE)
    {
        value.kind = FORMAT_KIND_DOUBLE;
        value.number = m_value;
        // Relies on the unit kinds from angle to pressure being contiguous in the enumeration. The
        // value is filled in even when the answer is not found, so callers must go by the return
        // code.
        const bool numeric = m_unitKind >= SPL_UNIT_ANGLE && m_unitKind <= SPL_UNIT_PRESSURE;
        return isValidDouble(m_value) && numeric ? FORMAT_RC_DONE : FORMAT_RC_NOT_FOUND;
    }
    if (valueKind == FORMAT_KIND_TEXT && m_unitKind == SPL_UNIT_TEXT)
    {
        value.kind = FORMAT_KIND_TEXT;
        value.text = m_text;
        return FORMAT_RC_DONE;
    }
    return FORMAT_RC_NOT_FOUND;
}

short CAdaptorQuill::getSourceKind()
{
    return 3;
}

// Converts, then scales, then sets the sign flag. On false, neither the value nor the field's
// flags have changed.
bool CAdaptorQuill::convertNumber(FormatFieldT& field, double& value) const
{
    double out = INVALID_DOUBLE;
    switch (field.unitClass)
    {
    case FORMAT_CLASS_NONE:
        out = value;
        break;
    case FORMAT_CLASS_ANGLE:
    {
        // Radians must branch off before the device conversion, which has no such code.
        const short code = angleCode(field.unit);
        if (code == QUILL_ANGLE_RADIANS)
            out = value;
        else if (!convertBy(field.valueId, value, SPL_UNIT_ANGLE, code, out))
            return false;
        break;
    }
    case FORMAT_CLASS_LENGTH:
    {
        const short code = lengthCode(field.unit);
        // Must be tested before the linear conversion, which would treat an area or a volume as a
        // length.
        if (isArea(field.valueId))
            out = convertAreaToDisplay(value, code);
        else if (isVolume(field.valueId))
            out = convertVolumeToDisplay(value, code);
        else if (!convertBy(field.valueId, value, SPL_UNIT_COORDINATE, code, out))
            return false;
        // The area and volume conversions report no failure of their own, so their result is
        // checked here.
        if (!isValidDouble(out))
            return false;
        break;
    }
    case FORMAT_CLASS_TEMPERATURE:
        if (!convertBy(field.valueId, value, SPL_UNIT_TEMPERATURE, temperatureCode(field.unit), out))
            return false;
        break;
    case FORMAT_CLASS_PRESSURE:
        if (!convertBy(field.valueId, value, SPL_UNIT_PRESSURE, pressureCode(field.unit), out))
            return false;
        break;
    default:
        return false;
    }
    // The factor applies to the converted number, not to the system value. The sign is taken
    // afterwards, so 2.5 with a factor of -1 becomes -2.5 and is flagged negative.
    if ((field.flags & FIELD_SCALE) != 0 && field.unitClass != FORMAT_CLASS_NONE)
        out *= getScaleFactor(field.unitClass);
    if (out < 0.0)
        field.flags |= FIELD_NEGATIVE;
    else
        field.flags &= ~FIELD_NEGATIVE;
    value = out;
    return true;
}

short CAdaptorQuill::getFieldValue(FormatFieldT& field, FormatValueT& value, std::uint8_t valueKind)
{
    if (!readEntry(field.valueId))
        return FORMAT_RC_NOT_FOUND;
    if (valueKind == FORMAT_KIND_DOUBLE)
    {
        // Written as a negated comparison so that NaN is refused too; 1e11 itself is already out
        // of range.
        if (!(std::fabs(m_value) < LIMIT))
            return FORMAT_RC_NOT_FOUND;
        double number = m_value;
        if (m_unitKind == SPL_UNIT_NUMBER2 && field.unitClass == FORMAT_CLASS_NONE)
        {
            // convertNumber's answer for a value without a unit, in line.
            if (number < 0.0)
                field.flags |= FIELD_NEGATIVE;
            else
                field.flags &= ~FIELD_NEGATIVE;
        }
        else if (m_unitKind == SPL_UNIT_NUMBER2)
        {
            if (!convertNumber(field, number))
                return FORMAT_RC_NOT_FOUND;
        }
        else if (m_unitKind != SPL_UNIT_NUMBER)
        {
            // An entry of kind SPL_UNIT_NUMBER skips this branch and is delivered as stored,
            // without conversion or scaling.
            return FORMAT_RC_NOT_FOUND;
        }
        value.kind = FORMAT_KIND_DOUBLE;
        value.number = number;
        return FORMAT_RC_DONE;
    }
    if (valueKind == FORMAT_KIND_TEXT && m_unitKind == SPL_UNIT_TEXT)
    {
        // For these ids an empty text counts as no value; for other ids it is delivered as an
        // empty text.
        if (field.valueId >= 42 && field.valueId <= 49 && m_text[0] == '\0')
            return FORMAT_RC_NOT_FOUND;
        if (field.valueId == UNIT_CODE_ID)
        {
            // The computed code replaces the text read from the pool, but the pool must still hold
            // a text entry under this id, or this point is not reached.
            m_text[0] = unitCodeAfter(field);
            m_text[1] = '\0';
        }
        value.kind = FORMAT_KIND_TEXT;
        value.text = m_text;
        return FORMAT_RC_DONE;
    }
    return FORMAT_RC_NOT_FOUND;
}

// Finds the first angle or length field after the given one and answers the code of its unit, or
// '.' when there is none or the unit is not known.
char CAdaptorQuill::unitCodeAfter(const FormatFieldT& field) const
{
    const FormatLineT* line = m_printedLine;
    // The position is worked out from the field's address, so the field must be an element of the
    // printed line itself; a copy of it gets '.'.
    if (line == nullptr || &field < line->fields || &field >= line->fields + FormatLineT::FIELD_SLOTS)
        return '.';
    const std::size_t count = line->fieldCount < FormatLineT::FIELD_SLOTS ? line->fieldCount : FormatLineT::FIELD_SLOTS;
    for (std::size_t i = static_cast<std::size_t>(&field - line->fields) + 1; i < count; ++i)
    {
        const FormatFieldT& next = line->fields[i];
        if (next.unitClass != FORMAT_CLASS_ANGLE && next.unitClass != FORMAT_CLASS_LENGTH)
            continue;
        std::uint8_t unit = next.unit;
        // A later field's unit is filled in only when its conversion runs;
        // the format's letter says now what it will be.
        if (unit == FORMAT_UNIT_LETTER && m_format != nullptr)
            unit = m_format->selectUnitKind(next.unitClass);
        // These codes must agree with the setting branch below: unit 13 gives '3', and so does the
        // angle setting 1 that angleCode maps it to. Both 21 and 22 share '1'.
        switch (unit)
        {
        case 20:
            return '0';
        case 21:
        case 22:
            return '1';
        case 11:
            return '2';
        case 13:
            return '3';
        case 12:
            return '4';
        case 14:
            return '5';
        case FORMAT_UNIT_SETTING:
            if (next.unitClass == FORMAT_CLASS_ANGLE)
            {
                const short setting = statusOr(QUILL_STATUS_ANGLE_UNIT);
                return setting >= 0 && setting <= 3 ? static_cast<char>('2' + setting) : '.';
            }
            else
            {
                const short setting = statusOr(QUILL_STATUS_DISTANCE_UNIT);
                return setting == 0 ? '0' : setting == 1 || setting == 2 ? '1' : '.';
            }
        default:
            return '.';
        }
    }
    return '.';
}

short CAdaptorQuill::putFieldValue(const FormatFieldT& field, const FormatValueT& value, std::uint8_t valueKind)
{
    return putValue(field.valueId, value, valueKind);
}

// Widens the value to a double by its kind and stores it without any unit conversion, so numbers
// must already be in system units. Kinds not listed are refused and the pool stays as it was.
short CAdaptorQuill::putValue(std::uint16_t valueId, const FormatValueT& value, std::uint8_t valueKind)
{
    double number = 0.0;
    switch (valueKind)
    {
    case FORMAT_KIND_UINT16:
        // The cast to the kind's width decides the sign: an integer of 65535 is stored as 65535
        // here, but as -1 for the signed 16-bit kind.
        number = static_cast<double>(static_cast<std::uint16_t>(value.integer));
        break;
    case FORMAT_KIND_INT16:
        number = static_cast<double>(static_cast<std::int16_t>(value.integer));
        break;
    case FORMAT_KIND_UINT32:
    case FORMAT_KIND_UINT32_B:
        number = static_cast<double>(static_cast<std::uint32_t>(value.integer));
        break;
    case FORMAT_KIND_INT32:
    case FORMAT_KIND_LONG:
        number = static_cast<double>(static_cast<std::int32_t>(value.integer));
        break;
    case FORMAT_KIND_ZERO:
        number = 0.0;
        break;
    case FORMAT_KIND_DOUBLE:
    case FORMAT_KIND_LONG_DOUBLE:
        number = value.number;
        // An invalid double is reported as stored although nothing is written, so the pool entry
        // keeps its earlier content.
        if (valueKind == FORMAT_KIND_DOUBLE && number == INVALID_DOUBLE)
            return FORMAT_RC_DONE;
        break;
    case FORMAT_KIND_FLOAT:
        number = static_cast<double>(static_cast<float>(value.number));
        break;
    case FORMAT_KIND_TEXT:
        // The number passed along is that of the entry read last; the text kind marks the text as
        // the content.
        return devSetTempPoolData(valueId, value.text != nullptr ? value.text : "", m_value, SPL_UNIT_TEXT,
                                  QUILL_PRECISION_NONE, false) == 0
                   ? FORMAT_RC_DONE
                   : FORMAT_RC_NOT_FOUND;
    case FORMAT_KIND_CHAR:
    {
        const char text[2] = {value.character, '\0'};
        return devSetTempPoolData(valueId, text, m_value, SPL_UNIT_TEXT, QUILL_PRECISION_NONE, false) == 0
                   ? FORMAT_RC_DONE
                   : FORMAT_RC_NOT_FOUND;
    }
    default:
        return FORMAT_RC_NOT_FOUND;
    }
    // The text of the entry read last goes along as it always did: a
    // number's is empty.
    const char* lastText = m_unitKind == SPL_UNIT_TEXT ? m_text : "";
    // Stored as SPL_UNIT_NUMBER2, the kind getFieldValue converts, so a scanned number can be read
    // back in a field's unit.
    return devSetTempPoolData(valueId, lastText, number, SPL_UNIT_NUMBER2, QUILL_PRECISION_NONE, false) == 0
               ? FORMAT_RC_DONE
               : FORMAT_RC_NOT_FOUND;
}
