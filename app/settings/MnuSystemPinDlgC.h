#pragma once
#include "app/settings/MnuPinDlgC.h"

// The start-up PIN settings (1690): the stored code shown masked (the field
// holds 0 while the PIN is off); storing writes the state and the code,
// counts a use of the PIN function and returns to the main menu.
class MnuSystemPinDlgC : public MnuPinDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1690;
    static constexpr std::uint8_t PROGRAM_USE_PIN = 4;

    MnuSystemPinDlgC();
    ~MnuSystemPinDlgC() override;

protected:
    void load() override;
    void store(const char* code, CommandC*& command) override;
    CommandC* leave() override;
};
