#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SecretTextAdgC;
class SoftkeysAdgC;

// The Bluetooth PIN (1580): the PIN the Bluetooth master module starts
// with. The field starts empty and shows '*' for each digit; OK takes 1 to
// 16 digits and hands them to the device services, which keep them as the
// master PIN setting. Anything else sounds the alarm and the dialog stays.
class MnuBtPinC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1580;
    static constexpr std::int16_t PIN_FIELD = 1581;
    static constexpr std::int16_t SOFTKEYS = 1582;
    static constexpr std::int16_t KEY_OK = 1583;
    static constexpr std::uint32_t MAX_DIGITS = 16;

    MnuBtPinC();
    ~MnuBtPinC() override;
    MnuBtPinC(const MnuBtPinC&) = delete;
    MnuBtPinC& operator=(const MnuBtPinC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // 1 to 16 digits.
    static bool isUsablePin(const FixStringT& text);
    // OK: the command that closes the dialog, or a no-op when refused.
    CommandC* accept();
    FixStringT& editPin() { return m_pin; }

private:
    CommandC* closeCommand();

    FixStringT m_pin;
    UserCmdC m_prototype;
    SecretTextAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
};
