/*
 * Asks for the start-up PIN and also accepts it over the serial line. The base dialog works
 * through the hooks lockState, checkCode, markOn and showEntriesLeft, which are mapped here to the
 * start-up PIN services. Serial codes go through enterCode, and onSerialLine sends one reply code
 * on each path.
 */
#include "app/settings/PinDlgC.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/PinEntryInfoDlgC.h"
#include "app/services/StartupPin.h"

PinDlgC::PinDlgC(std::int16_t dialogId, std::int32_t mode, bool hideStatusIcons)
    : CheckBaseDlgC(dialogId, {CODE_FIELD, SOFTKEY_BAR, KEY_OK, LOCKED_LINE}, mode), m_escapeAllowed(false),
      m_hideIcons(hideStatusIcons), m_iconsHidden(false), m_icons()
{
}

PinDlgC::~PinDlgC()
{
    // Only if activate hid the icons does m_icons hold a state to restore.
    if (m_iconsHidden)
        restoreStatusIcons(m_icons);
}

void PinDlgC::activate()
{
    // The dialog may be activated repeatedly; hiding twice could save the hidden state over the
    // original one.
    if (m_hideIcons && !m_iconsHidden)
    {
        hideStatusIcons(m_icons, true);
        m_iconsHidden = true;
    }
    CheckBaseDlgC::activate();
}

std::uint8_t PinDlgC::lockState() const
{
    return readStartupPinState();
}

bool PinDlgC::checkCode(const char* text)
{
    return checkStartupPin(text);
}

void PinDlgC::markOn()
{
    setStartupPinOn(true);
}

void PinDlgC::showEntriesLeft(std::int32_t left)
{
    PinEntryInfoDlgC box;
    box.setEntriesLeft(left);
    box.run();
}

void PinDlgC::onSerialLine(const char* line, CommandC*& command)
{
    const std::uint8_t state = readStartupPinState();
    if (state == 0)
    {
        sendReplyCode(SERIAL_REPLY_OK);
        command = finish(ACTION_ACCEPTED);
        return;
    }
    if (state >= PIN_STATE_LOCKED)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    // The code is whatever follows the prefix: "SETPIN/1234" enters "1234". The comparison is
    // case-sensitive, and null is refused before strncmp could read it.
    const std::size_t prefix = std::strlen(SETPIN_PREFIX);
    if (line == nullptr || std::strncmp(line, SETPIN_PREFIX, prefix) != 0)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    if (enterCode(line + prefix, command))
        sendReplyCode(SERIAL_REPLY_OK);
    else
        sendReplyCode(SERIAL_REPLY_REJECTED);
}

void PinDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    const std::int32_t code = key.getKeyCode();
    if (code == KEY_ESC)
    {
        if (m_escapeAllowed && !isLocked())
            command = finish(ACTION_ESCAPE);
        else
            devBeepAlarm();
        return;
    }
    if (code == 23 || code == 24 || code == 27 || code == 29 || code == 30)
        devBeepAlarm();
}
