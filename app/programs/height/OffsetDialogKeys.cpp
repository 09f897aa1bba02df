/*
 * Turns the special keys of the offset dialogs into actions or commands: one function serves
 * dialogs that measure, the other refuses the user and menu keys where there is nothing to
 * measure. A new command reaches the caller through the reference.
 */
#include "app/programs/height/OffsetDialogKeys.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short OFFKEYS_TRACKING = 167;
constexpr std::int32_t OFFKEYS_EDM_TARGET_FUNCTION = 0;
constexpr std::int16_t OFFKEYS_FNC_DIALOG = 4000;
constexpr std::uint8_t OFFKEYS_FNC_SUB_ID = 48;
} // namespace

void handleOffsetDialogKey(std::int32_t code, std::uint8_t quickFunctionCode, std::uint8_t menuCode,
                           ApplicationC* executor, CommandC*& command)
{
    switch (code)
    {
    case KEY_ESC:
        if (devGetStatusOr(OFFKEYS_TRACKING, 0) == 0)
            clearDistanceMeasurement();
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without a key table the function is -1, which does not match the toggle, and the null
        // check further down then runs nothing, so the key has no effect.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(code) : -1;
        if (function == OFFKEYS_EDM_TARGET_FUNCTION)
        {
            toggleEdmTargetMode(quickFunctionCode, true, false);
            command = new NopCmdC();
            return;
        }
        if (functions != nullptr)
            functions->runQuickFunction(function, quickFunctionCode, command);
        return;
    }
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC(OFFKEYS_FNC_DIALOG);
        open->setOperation(new FncDlgC(menuCode, menuCode, OFFKEYS_FNC_SUB_ID), DLG_OP_OPEN);
        open->setExecutor(executor);
        command = open;
        return;
    }
    default:
        return;
    }
}

bool refuseOffsetMeasuringKey(const KeyEvtC* key, EventHandlerC* dialog, CommandC*& command)
{
    // The codes are contiguous, so one range test covers them: 23 and 27 are refused, while 22 and
    // 28 return false with the command untouched.
    if (key == nullptr || key->getKeyCode() < KEY_USER1 || key->getKeyCode() > KEY_SYSTEM)
        return false;
    devBeepAlarm();
    delete command;
    command = new NopCmdC();
    command->setTarget(dialog);
    return true;
}
