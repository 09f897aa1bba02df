/*
 * Asks for a network password and tries to join with it. The field and the softkeys share one
 * prototype command; filterCommand catches it, finds the pressed softkey and replaces the command
 * with the result of connect, a close or a no-op. The network name is read back from the device
 * layer, so it must be set there before Connect is pressed.
 */
#include "app/settings/WIFIPasswordC.h"

#include <cstring>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MnuBTConnectedDlgC.h"
#include "app/settings/SecretTextAdgC.h"

namespace
{
constexpr std::size_t WIFIPWD_ADDRESS_SIZE = 30;
// A network name as the search lists it.
constexpr std::size_t WIFIPWD_SSID_CHARS = 29;
} // namespace

WIFIPasswordC::WIFIPasswordC()
    : UserDialogAdgC(DIALOG_ID), m_password(), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_field(new SecretTextAdgC(PASSWORD_FIELD, &m_password, &m_prototype)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    for (std::int16_t key : {KEY_CANCEL, KEY_CONNECT})
        m_softkeys->addSoftkey(key, &m_prototype);
}

WIFIPasswordC::~WIFIPasswordC()
{
    // Hidden first, while the field and the softkeys still exist; the password is wiped after the
    // field that was given its address is gone.
    hide();
    delete m_softkeys;
    delete m_field;
    SecretTextAdgC::wipe(m_password);
}

bool WIFIPasswordC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_field->isUsable() && m_softkeys->isUsable();
}

CommandC* WIFIPasswordC::closeCommand()
{
    auto* close = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

CommandC* WIFIPasswordC::connect()
{
    // Checked before the copy below: 19 characters and the final zero fill the 20-byte buffer
    // exactly.
    if (m_password.length() > MAX_PASSWORD)
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    // 8-bit text; a character the module cannot take becomes a blank.
    char password[MAX_PASSWORD + 1] = {};
    const char16_t* units = m_password.data();
    for (std::uint32_t i = 0; i < m_password.length(); ++i)
        password[i] = units[i] > 255 ? ' ' : static_cast<char>(units[i]);
    char ssid[DEV_SSID_SIZE] = {};
    devGetWIFISSID(ssid);
    ssid[WIFIPWD_SSID_CHARS] = '\0';
    char address[WIFIPWD_ADDRESS_SIZE] = {};
    bool joined = false;
    {
        // The inner block ends the busy state before the address box is shown.
        BusyStateGuardC busy;
        joined = devConnectWIFI(ssid, password, address) == 0;
        // Saved after a successful join, so a mistyped password is not kept.
        if (joined)
            devSaveSSID(ssid, password);
    }
    std::memset(password, 0, sizeof password);
    if (!joined)
        return new NopCmdC();
    address[WIFIPWD_ADDRESS_SIZE - 1] = '\0';
    {
        MnuBTConnectedDlgC box(address);
        box.run();
    }
    return closeCommand();
}

void WIFIPasswordC::handleEvent(EventC* event, CommandC*& command)
{
    // The base class goes first; ESC closes the dialog if no command came out of that.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = closeCommand();
}

void WIFIPasswordC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read before the delete, since the target is in the command. A command from the field gives 0
    // and so a no-op.
    const std::int16_t pressed = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    if (pressed == KEY_CONNECT)
        command = connect();
    else if (pressed == KEY_CANCEL)
        command = closeCommand();
    else
        command = new NopCmdC();
}
