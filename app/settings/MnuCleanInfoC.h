#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class PinCodeAdgC;
class SoftkeysAdgC;

// The power-information reset (21520), opened over the system information by
// its hidden key sequence: the service access code typed (one '*' a digit)
// and confirmed deletes the record of power events and abnormal shut-downs,
// confirmed by box 7055. A wrong code closes the dialog without a word, so
// the dialog tells nobody whether a code was near.
class MnuCleanInfoC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 21520;
    static constexpr std::int16_t CODE_FIELD = 21521;
    static constexpr std::int16_t SOFTKEYS = 21522;
    static constexpr std::int16_t KEY_OK = 21523;

    MnuCleanInfoC();
    ~MnuCleanInfoC() override;
    MnuCleanInfoC(const MnuCleanInfoC&) = delete;
    MnuCleanInfoC& operator=(const MnuCleanInfoC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The typed number is the configured code (an empty field never is).
    static bool codeMatches(double typed, std::uint32_t code);

    // Softkey 21523: the code checked (the power information deleted when it
    // is the configured one), then the command that closes the dialog.
    CommandC* confirm();
    double& editCode() { return m_code; }

private:
    CommandC* closeCommand();

    double m_code;
    UserCmdC m_prototype;
    UserCmdC m_fieldPrototype;
    PinCodeAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
};
