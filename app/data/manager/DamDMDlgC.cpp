/*
 * Runs the icon menu from which the data manager's dialogs and the file manager start. The seven
 * buttons share one user command; filterCommand finds the pressed one by the command's target, and
 * onButton swaps the command for one that opens the next dialog, or for a no-op that leaves the
 * menu up. Arrow keys go through onMoveKey, which moves the focus in a grid of three columns. A
 * state object outside the class keeps page and button from one menu to the next.
 */
#include "app/data/manager/DamDMDlgC.h"

#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd31DlgC.h"
#include "app/data/manager/DamInit1DlgC.h"
#include "app/data/manager/DamNoJobFoundDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DataManagerDialogsIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FileManagerIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/storage/FSStorageC.h"

namespace
{
// Outlives the dialogs: each menu hands it to its base class and asks for it back on its first
// activation.
DialogWdgMementoC g_damDMSavedState;

// Bitmap ids 14 to 20, in the order of the buttons.
const MenuIconT DAMDM_ICONS[DamDMDlgC::BUTTONS] = {
    {14, "IconManageJobs"},        {15, "IconManageFixpoints"},  {16, "IconManageMeasurements"},
    {17, "IconManageCodes"},       {18, "IconManageFormats"},    {19, "IconManageDeleteData"},
    {20, "IconManageFileManager"},
};
// The name of the "not available" box of the data manager's own dialogs.
const TEXT_ID DAMDM_MANAGER_NAME = 27068;

void replaceBy(DamApplC& application, DialogAdgC* dialog, CommandC*& command)
{
    // The caller has already built the new dialog; the old command is freed here because its
    // pointer is overwritten below.
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(&application);
    command = replace;
}
} // namespace

void DamDMDlgC::resetSavedState()
{
    g_damDMSavedState.invalidate();
}

// m_command is declared before m_buttons, so it exists when the buttons take its address. The base
// class is constructed earlier still, so its constructor may keep the address of m_buttons but not
// use the buttons.
DamDMDlgC::DamDMDlgC(DamApplC& application)
    : IconMenuDlgC(DIALOG_ID, g_damDMSavedState, m_buttons, DAMDM_ICONS, BUTTONS, JOBS_BUTTON),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{JOBS_BUTTON, &m_command},    {FIXED_POINTS_BUTTON, &m_command}, {MEASUREMENTS_BUTTON, &m_command},
                {CODES_BUTTON, &m_command},   {FORMATS_BUTTON, &m_command},      {DELETE_BUTTON, &m_command},
                {FILE_MANAGER_BUTTON, &m_command}},
      m_application(application), m_fileManager(true), m_restore(true)
{}

DamDMDlgC::~DamDMDlgC() = default;

// The ids 7881 to 7886 form two rows of three. Up and down move by 3 and stop at the edge: 7885
// goes up to 7882, and 7882 stays. Left and right move by 1 and wrap: 7886 goes right to 7881.
std::int16_t DamDMDlgC::moveFocus(std::int16_t focus, std::int32_t keyCode)
{
    switch (keyCode)
    {
    case KEY_UP:
        return focus > MEASUREMENTS_BUTTON ? static_cast<std::int16_t>(focus - 3) : focus;
    case KEY_DOWN:
        return focus < CODES_BUTTON ? static_cast<std::int16_t>(focus + 3) : focus;
    case KEY_LEFT:
        return focus < FIXED_POINTS_BUTTON ? DELETE_BUTTON : static_cast<std::int16_t>(focus - 1);
    case KEY_RIGHT:
        return focus > FORMATS_BUTTON ? JOBS_BUTTON : static_cast<std::int16_t>(focus + 1);
    default:
        return focus;
    }
}

bool DamDMDlgC::onSecondPage() const
{
    // Without a DialogWdgC there is no page to ask, and the menu counts as being on its first
    // page.
    const auto* widget = dynamic_cast<const DialogWdgC*>(getWidget());
    return widget != nullptr && widget->getCurrentPageIndex() == 1;
}

void DamDMDlgC::activate()
{
    IconMenuDlgC::activate();
    // Only the first activation restores; a later one would otherwise throw the focus back to the
    // saved button.
    if (m_restore)
    {
        m_restore = false;
        restoreSavedState();
    }
    showIcons();
    m_buttons[BUTTONS - 1].setEditState(this, m_fileManager ? 0 : 2);
    m_fileManager = true;
    // The file manager button is the one on the second page, so the current item has to follow the
    // page.
    if (onSecondPage())
        setCurrentItem(FILE_MANAGER_BUTTON);
}

bool DamDMDlgC::onMoveKey(std::int32_t keyCode)
{
    if (keyCode != KEY_UP && keyCode != KEY_DOWN && keyCode != KEY_LEFT && keyCode != KEY_RIGHT)
        return false;
    if (onSecondPage())
    {
        setCurrentItem(FILE_MANAGER_BUTTON);
        focusAdgetOf(*this, FILE_MANAGER_BUTTON);
        return true;
    }
    // If the current item is still 7887 on the first page, down keeps it; that button is on the
    // other page, so no focus is set.
    setCurrentItem(moveFocus(getCurrentItem(), keyCode));
    if (getCurrentItem() <= DELETE_BUTTON)
        focusAdgetOf(*this, getCurrentItem());
    return true;
}

void DamDMDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        // All buttons send the same m_command, so only the target tells which one was pressed.
        const AdgetC* target = toAdget(command->getTarget());
        for (const ButtonAdgC& button : m_buttons)
            if (target != nullptr && &button == target)
            {
                onButton(target->getId(), command);
                return;
            }
    }
    IconMenuDlgC::filterCommand(command);
}

void DamDMDlgC::onButton(std::int16_t id, CommandC*& command)
{
    // Set before the switch, so the button stays the current one even when a box or a no-op
    // follows.
    setCurrentItem(id);
    // Can be null: the choices that need it then pass on a null dialog, with the name for the "not
    // available" box.
    DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
    switch (id)
    {
    case JOBS_BUTTON:
        m_application.replaceByProvided(dialogs != nullptr ? dialogs->createJobListDialog(m_application) : nullptr,
                                        DAMDM_MANAGER_NAME, command);
        return;
    case FIXED_POINTS_BUTTON:
    case MEASUREMENTS_BUTTON:
        // With no job there is nothing to list: a box says so and the menu stays.
        if (!FSStorageC::getInstance()->hasJobs(true))
        {
            DamNoJobFoundDlgC box;
            box.run();
            delete command;
            command = new NopCmdC();
            return;
        }
        if (id == MEASUREMENTS_BUTTON)
        {
            replaceBy(m_application, new DamEvd31DlgC(m_application), command);
            return;
        }
        {
            // The braces end the scope of these strings before the next case label, since C++ lets
            // no case label jump past an initialised variable. The empty job and the filter * are
            // set in the application before the list dialog is created.
            const FixStringT empty;
            FixStringT any;
            any.assignNarrow("*");
            m_application.setFixedPointJob(empty);
            m_application.setFixedPointIdFilter(any);
            m_application.replaceByProvided(
                dialogs != nullptr ? dialogs->createFixedPointListDialog(m_application, empty) : nullptr,
                DAMDM_MANAGER_NAME, command);
        }
        return;
    case CODES_BUTTON:
        m_application.replaceByProvided(dialogs != nullptr ? dialogs->createCodeListDialog(m_application) : nullptr,
                                        DAMDM_MANAGER_NAME, command);
        return;
    case FORMATS_BUTTON:
        m_application.replaceByProvided(
            dialogs != nullptr ? dialogs->createFormatManagerDialog(m_application) : nullptr, DAMDM_MANAGER_NAME,
            command);
        return;
    case DELETE_BUTTON:
        replaceBy(m_application, new DamInit1DlgC(m_application), command);
        return;
    case FILE_MANAGER_BUTTON:
        openFileManager(command);
        return;
    default:
        delete command;
        command = new NopCmdC();
        return;
    }
}

void DamDMDlgC::openFileManager(CommandC*& command)
{
    delete command;
    command = nullptr;
    // The file manager works on the stick: the box asks for it while it is
    // missing (devHasExtMemFolder answers 0 when it is there).
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        const int answer = box.run();
        // 1 looks for the stick again, 0 keeps the menu with a no-op, and another answer returns
        // with a null command.
        if (answer == 1)
            continue;
        if (answer == 0)
            command = new NopCmdC();
        return;
    }
    if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
        list->setTargetCode(0);
    FileManagerIC* manager = FileManagerIC::instance();
    command = startOrNotAvailable(manager != nullptr ? manager->createFileManagerAppl(FileManagerIC::MODE_DEFAULT)
                                                     : nullptr,
                                  FILE_MANAGER_NAME);
}
