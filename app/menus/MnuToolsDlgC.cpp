/*
 * Runs the tools menu, an icon menu of six buttons with the tolerance PIN on a second page. Arrow
 * keys go through onMoveKey and moveItem to a new current item, which then gets the focus. A
 * button's user command reaches onItem through filterCommand and becomes an application start, a
 * dialog replacement or a no-op. The saved menu state lives outside the dialog object, so a newly
 * built menu can restore it on its first activation.
 */
#include "app/menus/MnuToolsDlgC.h"

#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/MenuToolsApplC.h"
#include "app/menus/MnuSeqDlgC.h"
#include "app/services/StartupPin.h"

namespace
{
// Shared by all objects of this dialog; resetSavedState makes it invalid.
DialogWdgMementoC g_mnuToolsSavedState;

// In the order of the buttons: calibration, start-up, system information,
// PIN, firmware upload, tolerance PIN.
const MenuIconT MNUTOOLS_ICONS[MnuToolsDlgC::ITEMS] = {
    {7, "IconToolsAdjust"}, {8, "IconToolsStartup"}, {9, "IconToolsSysInfo"},
    {11, "IconToolsPin"},   {12, "IconToolsLoadFw"}, {13, "IconToolsMiningPin"},
};
} // namespace

void MnuToolsDlgC::resetSavedState()
{
    g_mnuToolsSavedState.invalidate();
}

// The base class is built before m_buttons, so its constructor may keep the array's address but
// must not use the buttons yet. Icons and buttons must stay in the same order.
MnuToolsDlgC::MnuToolsDlgC()
    : IconMenuDlgC(DIALOG_ID, g_mnuToolsSavedState, m_buttons, MNUTOOLS_ICONS, ITEMS, CALIBRATION_ITEM),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{CALIBRATION_ITEM, &m_command}, {STARTUP_ITEM, &m_command}, {SYSINFO_ITEM, &m_command},
                {PIN_ITEM, &m_command},         {UPLOAD_ITEM, &m_command},  {TOLERANCE_PIN_ITEM, &m_command}},
      m_lastItem(CALIBRATION_ITEM),
      m_application(nullptr),
      m_firstActivation(true)
{
    if (QuillIC* quill = QuillIC::instance())
        m_application = dynamic_cast<MenuToolsApplC*>(quill->getTopApplication());
}

MnuToolsDlgC::~MnuToolsDlgC() = default;

// Left and right wrap between CALIBRATION_ITEM and last. Right from SYSINFO_ITEM jumps straight to
// UPLOAD_ITEM, and left from an item above SYSINFO_ITEM returns to it. Up and down change between
// CALIBRATION_ITEM and UPLOAD_ITEM or leave the item as it is.
std::int16_t MnuToolsDlgC::moveItem(std::int16_t item, std::int32_t keyCode, std::int16_t last)
{
    switch (keyCode)
    {
    case KEY_UP:
        return item > SYSINFO_ITEM ? CALIBRATION_ITEM : item;
    case KEY_DOWN:
        return item < 1174 ? UPLOAD_ITEM : item;
    case KEY_LEFT:
        if (item == CALIBRATION_ITEM)
            return last;
        if (item > SYSINFO_ITEM)
            return SYSINFO_ITEM;
        return static_cast<std::int16_t>(item - 1);
    case KEY_RIGHT:
        if (item == last)
            return CALIBRATION_ITEM;
        if (item == SYSINFO_ITEM)
            return UPLOAD_ITEM;
        return static_cast<std::int16_t>(item + 1);
    default:
        return item;
    }
}

bool MnuToolsDlgC::onSecondPage() const
{
    const auto* widget = dynamic_cast<const DialogWdgC*>(getWidget());
    // Page indexes count from 0; without a dialog widget the first page is assumed.
    return widget != nullptr && widget->getCurrentPageIndex() == 1;
}

void MnuToolsDlgC::focusCurrent()
{
    // The second page focuses its tolerance PIN button without changing the current item, so the
    // first page keeps its own.
    focusAdgetOf(*this, onSecondPage() ? TOLERANCE_PIN_ITEM : getCurrentItem());
}

void MnuToolsDlgC::activate()
{
    IconMenuDlgC::activate();
    // The saved state is restored once per object; later activations keep the item the dialog
    // already has.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        restoreSavedState();
    }
    showIcons();
    // The firmware upload is offered.
    m_lastItem = UPLOAD_ITEM;
    focusCurrent();
}

bool MnuToolsDlgC::onMoveKey(std::int32_t keyCode)
{
    if (keyCode != KEY_UP && keyCode != KEY_DOWN && keyCode != KEY_LEFT && keyCode != KEY_RIGHT)
        return false;
    // Arrows on the second page do not move the item, but they are still reported as handled.
    if (!onSecondPage())
        setCurrentItem(moveItem(getCurrentItem(), keyCode, m_lastItem));
    focusCurrent();
    return true;
}

void MnuToolsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        // The buttons share one command with value 0, so the target's address is compared with
        // each button to find the item.
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr)
            for (const ButtonAdgC& button : m_buttons)
                if (&button == target)
                {
                    onItem(target->getId(), command);
                    return;
                }
    }
    IconMenuDlgC::filterCommand(command);
}

void MnuToolsDlgC::onItem(std::int16_t item, CommandC*& command)
{
    // The old command is gone from here on, so each case must set its own result.
    delete command;
    command = nullptr;
    setCurrentItem(item);
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    // The text id is the item id plus 25000: item 1174 would give 26174.
    const TEXT_ID name = static_cast<TEXT_ID>(25000 + item);
    switch (item)
    {
    case CALIBRATION_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createCalibrationAppl() : nullptr, name);
        break;
    case STARTUP_ITEM:
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new MnuSeqDlgC(), DLG_OP_REPLACE);
        replace->setTarget(this);
        command = replace;
        break;
    }
    case SYSINFO_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createSysInfoAppl() : nullptr, name);
        break;
    case UPLOAD_ITEM:
        // Index 4 is the UPLOAD_ITEM button by the order in the constructor and must follow any
        // change there. An edit state other than 0 turns the item into a no-op.
        if (m_buttons[4].getEditState() == 0)
            command = startOrNotAvailable(settings != nullptr ? settings->createFirmwareUploadAppl() : nullptr, name);
        else
            command = new NopCmdC();
        break;
    case TOLERANCE_PIN_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createTolerancePinAppl() : nullptr, name);
        break;
    // PIN_ITEM is the one button id without its own case.
    default:
        onPinItem(command);
        break;
    }
}

// Expects the old command to be deleted already, as onItem does, because it only assigns the new
// one.
void MnuToolsDlgC::onPinItem(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    DialogAdgC* dialog = nullptr;
    // One PIN gate: a blocked lock asks the PIN entry as a lock that is on.
    if (readStartupPinState() != 0)
        dialog = settings != nullptr ? settings->createPinDialog(MenuToolsApplC::PIN_DIALOG, 0, 0, 1) : nullptr;
    else
        dialog = settings != nullptr ? settings->createSystemPinDialog() : nullptr;
    // Covers missing settings services as well as a dialog that was not created.
    if (dialog == nullptr)
    {
        showNotAvailableBox(PIN_NAME);
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}
