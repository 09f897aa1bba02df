/*
 * Helpers the menu dialogs and applications share for starting entries, moving focus, keeping a
 * dialog's state and fitting captions. The command helpers return or store heap objects that the
 * receiver then owns.
 */
#include "app/menus/MenuSupport.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/services/TextServices.h"

namespace
{
// The pixels a caption may take under its icon: the column pitch of the
// layout (96 units) less a gap.
const std::int16_t MENU_ICON_COLUMN_UNITS = 96;
const std::int32_t MENU_ICON_CAPTION_GAP = 4;
const int MENU_PROPERTY_NUMERIC_KEYBOARD = 0;
} // namespace

CommandC* makeApplStartCommand(ApplicationC* application)
{
    if (application == nullptr)
        return nullptr;
    auto* command = new ApplCmdC();
    command->setOperation(application, APPL_OP_START);
    return command;
}

// The caller gets a command in either case, never null, so it can put the result straight into its
// command slot.
CommandC* startOrNotAvailable(ApplicationC* application, TEXT_ID entryName)
{
    if (CommandC* command = makeApplStartCommand(application))
        return command;
    showNotAvailableBox(entryName);
    return new NopCmdC();
}

void beepAndNop(CommandC*& command)
{
    devBeepAlarm();
    delete command;
    command = new NopCmdC();
}

bool focusAdgetOf(DialogAdgC& dialog, std::int16_t adgetId)
{
    DialogWidgetIC* widget = dialog.getDialogWidget();
    return widget != nullptr && widget->focusById(adgetId);
}

void saveDialogState(const DialogAdgC& dialog, DialogWdgMementoC& saved)
{
    if (auto* widget = dynamic_cast<DialogWdgC*>(dialog.getWidget()))
    {
        // The state object belongs to this function: its content is copied and the object deleted.
        // A state of another type leaves the saved one as it was.
        DialogWdgMementoIC* state = widget->saveState();
        if (const auto* kept = dynamic_cast<const DialogWdgMementoC*>(state))
            saved = *kept;
        delete state;
    }
}

void restoreDialogState(const DialogAdgC& dialog, const DialogWdgMementoC& saved)
{
    auto* widget = dynamic_cast<DialogWdgC*>(dialog.getWidget());
    if (widget != nullptr && saved.isValid())
        widget->restoreState(saved);
}

// Takes the width of '0' as that of every character. With a column of 96 pixels and a cell of 8,
// room is 92 and holds 11 cells; on a numeric keyboard number 12 takes 3, leaving 8. A caption of
// 10 characters then becomes 7 and the point.
void fitIconCaption(FixStringT& caption, std::int32_t number)
{
    FixStringT cell;
    cell.appendChar('0');
    // A width of zero would divide by zero below, so the caption stays uncut.
    const std::int32_t cellWidth = getTextWidth(cell);
    if (cellWidth <= 0)
        return;
    const std::int32_t room = scaleLayoutX(MENU_ICON_COLUMN_UNITS) - MENU_ICON_CAPTION_GAP;
    std::int32_t prefix = 0;
    if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(MENU_PROPERTY_NUMERIC_KEYBOARD)))
        prefix = number >= 10 ? 3 : 2;
    const std::int32_t fits = room / cellWidth - prefix;
    // Under 2 cells there is no room for a character and the point.
    if (fits < 2 || static_cast<std::int32_t>(caption.length()) <= fits)
        return;
    caption.substring(0, static_cast<std::uint32_t>(fits - 1));
    caption.appendChar('.');
}
