/*
 * Limits a numeric field to whole codes from 1 to PIN_MAX_CODE and masks a copy of the base
 * class's text for display, so the value itself is untouched.
 */
#include "app/settings/PinCodeAdgC.h"

#include "app/services/StartupPin.h"

PinCodeAdgC::PinCodeAdgC(std::int16_t id, double* value, CommandC* prototype)
    : NumericAdgC(id, value, prototype), m_masked()
{
    setRange(1.0, PIN_MAX_CODE);
    setDecimals(0);
    setNegativeAllowed(false);
}

PinCodeAdgC::~PinCodeAdgC() = default;

const FixStringT* PinCodeAdgC::getDisplayText() const
{
    const FixStringT* shown = NumericAdgC::getDisplayText();
    if (shown == nullptr)
        return nullptr;
    // Kept in a member because the caller gets a pointer to it; the next call overwrites it.
    m_masked.assign(*shown);
    mask(m_masked);
    return &m_masked;
}

void PinCodeAdgC::mask(FixStringT& text)
{
    // Zeroed with one spare unit, so the result is terminated at any length.
    char16_t units[FixStringT::MAX_LENGTH + 1] = {};
    const char16_t* from = text.data();
    for (std::uint32_t i = 0; i < text.length(); ++i)
        units[i] = from[i] >= u'0' && from[i] <= u'9' ? u'*' : from[i];
    text.assignWide(units);
}
