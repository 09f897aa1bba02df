#pragma once
#include <cstdint>

#include "app/adgets/NumericAdgC.h"

// The code field of the PIN dialogs: a whole number of 1 to 999999 (0 is
// no code: no field accepts it), shown as one '*' per digit, also while it
// is typed, so a code never stands on the screen or in a screenshot.
class PinCodeAdgC : public NumericAdgC
{
public:
    PinCodeAdgC(std::int16_t id, double* value, CommandC* prototype);
    ~PinCodeAdgC() override;

    const FixStringT* getDisplayText() const override;
    bool isTextMasked() const override { return true; }

    // The text masked: every digit becomes '*'.
    static void mask(FixStringT& text);

private:
    mutable FixStringT m_masked;
};
