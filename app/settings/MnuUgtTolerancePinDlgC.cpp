/*
 * Connects the shared PIN dialog to the tolerance PIN: load arms a PIN found off before showing
 * its code, and both store and leave end the application.
 */
#include "app/settings/MnuUgtTolerancePinDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/services/StartupPin.h"

namespace
{
CommandC* endApplication(EventHandlerC* target)
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    end->setTarget(target);
    return end;
}
} // namespace

MnuUgtTolerancePinDlgC::MnuUgtTolerancePinDlgC() : MnuPinDlgC(DIALOG_ID)
{
}

MnuUgtTolerancePinDlgC::~MnuUgtTolerancePinDlgC() = default;

void MnuUgtTolerancePinDlgC::load()
{
    // Only an off lock is armed; a locked one never reaches this dialog.
    if (readTolerancePinState() == PIN_STATE_OFF)
        armTolerancePinDefault();
    // Read after the arming, so a PIN that was off shows the code just set.
    setCode(getTolerancePinCode());
    setOn(true);
    getChoice().setFocusableFlag(false);
}

void MnuUgtTolerancePinDlgC::store(const char* code, CommandC*& command)
{
    // The choice is not asked, as load fixes it at On.
    setTolerancePinOn(true);
    setTolerancePinCode(code);
    command = endApplication(this);
}

CommandC* MnuUgtTolerancePinDlgC::leave()
{
    return endApplication(this);
}
