#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SecretTextAdgC;
class SoftkeysAdgC;

// The WiFi password (22200) for the network the search chose: the field
// starts empty and shows '*' for each character. Connect joins the network
// with it; on success the password is kept for the network, the address is
// shown and the dialog closes; a failed join leaves it open, without a
// message. A password the stored record cannot hold (over 19 characters)
// is refused with the alarm.
class WIFIPasswordC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22200;
    static constexpr std::int16_t PASSWORD_FIELD = 22201;
    static constexpr std::int16_t SOFTKEYS = 22202;
    static constexpr std::int16_t KEY_CANCEL = 22203;
    static constexpr std::int16_t KEY_CONNECT = 22204;
    static constexpr std::uint32_t MAX_PASSWORD = 19;

    WIFIPasswordC();
    ~WIFIPasswordC() override;
    WIFIPasswordC(const WIFIPasswordC&) = delete;
    WIFIPasswordC& operator=(const WIFIPasswordC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Connect: the command that closes the dialog, or a no-op.
    CommandC* connect();
    FixStringT& editPassword() { return m_password; }

private:
    CommandC* closeCommand();

    FixStringT m_password;
    UserCmdC m_prototype;
    SecretTextAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
};
