#pragma once
#include "app/settings/MnuPinDlgC.h"

// The tolerance PIN settings (1695): the tolerance PIN cannot be off, so
// the choice stays at On and greyed; a PIN found off is armed with the
// default code first. Storing writes state 1 and the code and ends the
// application.
class MnuUgtTolerancePinDlgC : public MnuPinDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1695;

    MnuUgtTolerancePinDlgC();
    ~MnuUgtTolerancePinDlgC() override;

protected:
    void load() override;
    void store(const char* code, CommandC*& command) override;
    CommandC* leave() override;
};
