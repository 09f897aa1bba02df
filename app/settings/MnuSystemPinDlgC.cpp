/*
 * Connects the shared PIN dialog to the start-up PIN: load fills it from the stored state and
 * code, and both store and leave answer with a command back to the main menu.
 */
#include "app/settings/MnuSystemPinDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/StartupPin.h"

namespace
{
CommandC* toMainMenu(EventHandlerC* target)
{
    auto* back = new ApplCmdC();
    back->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
    back->setTarget(target);
    return back;
}
} // namespace

MnuSystemPinDlgC::MnuSystemPinDlgC() : MnuPinDlgC(DIALOG_ID)
{
}

MnuSystemPinDlgC::~MnuSystemPinDlgC() = default;

void MnuSystemPinDlgC::load()
{
    const bool on = isStartupPinOn();
    setOn(on);
    setCode(on ? getStartupPinCode() : 0.0);
}

void MnuSystemPinDlgC::store(const char* code, CommandC*& command)
{
    setStartupPinOn(isOn());
    setStartupPinCode(code);
    countProgramUse(PROGRAM_USE_PIN);
    command = toMainMenu(this);
}

// Writes nothing, so the stored state and code stay as they were.
CommandC* MnuSystemPinDlgC::leave()
{
    return toMainMenu(this);
}
