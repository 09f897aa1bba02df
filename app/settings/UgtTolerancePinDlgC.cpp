/*
 * Adapts the shared code-entry dialog CheckBaseDlgC to the tolerance PIN: it passes its ids to the
 * base and answers the base's hooks with the tolerance PIN functions. ESC is handled here.
 */
#include "app/settings/UgtTolerancePinDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinEntryInfoDlgC.h"

UgtTolerancePinDlgC::UgtTolerancePinDlgC(std::int32_t mode)
    : CheckBaseDlgC(DIALOG_ID, {CODE_FIELD, SOFTKEY_BAR, KEY_OK, LOCKED_LINE}, mode)
{
}

UgtTolerancePinDlgC::~UgtTolerancePinDlgC() = default;

std::uint8_t UgtTolerancePinDlgC::lockState() const
{
    return readTolerancePinState();
}

bool UgtTolerancePinDlgC::checkCode(const char* text)
{
    return checkTolerancePin(text);
}

void UgtTolerancePinDlgC::markOn()
{
    setTolerancePinOn(true);
}

void UgtTolerancePinDlgC::showEntriesLeft(std::int32_t left)
{
    UgtTolerancePinEntryInfoDlgC box;
    box.setEntriesLeft(left);
    box.run();
}

// Keys other than ESC leave command as it is. While locked, ESC sounds the alarm and sets no
// command.
void UgtTolerancePinDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    if (key.getKeyCode() != KEY_ESC)
        return;
    if (isLocked())
        devBeepAlarm();
    else
        command = finish(ACTION_ESCAPE);
}
