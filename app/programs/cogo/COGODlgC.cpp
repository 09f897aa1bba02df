/*
 * Shows the ten tasks as icon buttons and answers a press with a command that replaces the menu by
 * the task's input dialog. A button's index ties together its adget, its icon and its task, so the
 * tables here must stay in step. Before the input dialog is made, the values listed for that task
 * are cleared in the shared application state. Page and focus are saved outside the dialog at
 * deactivation, so a newly built menu can take them up at its first activation.
 */
#include "app/programs/cogo/COGODlgC.h"

#include <cstdio>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/CogoSetDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasuredValues.h"
#include "platform/CoreTypes.h"

namespace
{
// The buttons' user command and the last menu's page and focus: one of
// each for every menu of the run.
UserCmdC g_cogoDlgCommand(CMD_KIND_USER, 0);
DialogWdgMementoC g_cogoDlgSavedState;

// In button order, which differs from the task codes at the end: button 8 is the plane task (code
// 9) and button 9 the extension (code 8).
const char* const COGODLG_ICONS[COGODlgC::TASK_COUNT] = {
    "IconCogoInverse",   "IconCogoTraverse",   "IconCogoBearBear",    "IconCogoBearDist",  "IconCogoDistDist",
    "IconCogoLineLine",  "IconCogoDistOffset", "IconCogoSetpoint",    "IconCogoOffsetPlane", "IconCogoExtension",
};

// The task of each button, in button order.
const COGO_TASK COGODLG_TASKS[COGODlgC::TASK_COUNT] = {
    COGO_TASK_INVERSE,        COGO_TASK_TRAVERSE,        COGO_TASK_BEARING_BEARING,
    COGO_TASK_BEARING_DISTANCE, COGO_TASK_DISTANCE_DISTANCE, COGO_TASK_FOUR_POINTS,
    COGO_TASK_DISTANCE_OFFSET, COGO_TASK_POINT_BY_DISTANCE_OFFSET, COGO_TASK_PLANE_OFFSET,
    COGO_TASK_EXTENSION,
};

// The values a task starts without: a distance or bearing of an earlier
// task is not offered to it.
void cogoDlgReset(COGOApplC& app, COGO_TASK task)
{
    // Input points and their ids are left as they are for each task. The four-point,
    // distance-offset and plane tasks fall to the default and clear nothing.
    switch (task)
    {
    case COGO_TASK_INVERSE:
        app.m_inverseAngle = INVALID_DOUBLE;
        app.m_distance = INVALID_DOUBLE;
        break;
    case COGO_TASK_TRAVERSE:
        app.m_bearing1 = INVALID_DOUBLE;
        app.m_distance = INVALID_DOUBLE;
        break;
    case COGO_TASK_BEARING_BEARING:
        app.m_bearing1 = INVALID_DOUBLE;
        app.m_bearing2 = INVALID_DOUBLE;
        break;
    case COGO_TASK_BEARING_DISTANCE:
        app.m_bearing1 = INVALID_DOUBLE;
        app.m_distance2 = INVALID_DOUBLE;
        break;
    case COGO_TASK_DISTANCE_DISTANCE:
        app.m_distance1 = INVALID_DOUBLE;
        app.m_distance2 = INVALID_DOUBLE;
        break;
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET:
        app.m_distance = INVALID_DOUBLE;
        app.m_offset = INVALID_DOUBLE;
        break;
    case COGO_TASK_EXTENSION:
        app.m_distance = INVALID_DOUBLE;
        break;
    default:
        break;
    }
}
} // namespace

COGODlgC::COGODlgC(COGOApplC* application) : UserDialogAdgC(DIALOG_ID), m_firstActivation(1), m_application(nullptr)
{
    // The buttons share one command object, so the command alone does not tell which was pressed;
    // onCommand compares its target instead. The destructor deletes the buttons.
    for (int i = 0; i < TASK_COUNT; ++i)
        m_buttons[i] = new ButtonAdgC(static_cast<std::int16_t>(FIRST_BUTTON + i), &g_cogoDlgCommand);
    clearDistanceMeasurement();
    m_application = application;
    if (CodeListManagerC* codes = CodeListManagerC::instance())
        codes->setChanged(false);
}

COGODlgC::~COGODlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < TASK_COUNT; ++i)
        store->remove(static_cast<BITMAP_ID>(FIRST_BITMAP + i));
    for (int i = TASK_COUNT - 1; i >= 0; --i)
        delete m_buttons[i];
}

void COGODlgC::loadIcons()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // The first icon's id stands for the whole set: when it is present, nothing is loaded again.
    if (store->contains(FIRST_BITMAP))
        return;
    const bool mono = !devHasColourDisplay();
    for (int i = 0; i < TASK_COUNT; ++i)
    {
        // The doubled percent sign leaves a %s for the bitmap path that formatPath is given:
        // button 0 on a display without colour yields "%sIconCogoInverse_bw.bmp".
        char format[64];
        std::snprintf(format, sizeof format, "%%s%s%s.bmp", COGODLG_ICONS[i], mono ? "_bw" : "");
        char path[261];
        if (stw::formatPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(static_cast<BITMAP_ID>(FIRST_BITMAP + i), path);
    }
}

void COGODlgC::forgetFocus()
{
    g_cogoDlgSavedState = DialogWdgMementoC();
}

bool COGODlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && getKind() == KIND;
    for (const ButtonAdgC* button : m_buttons)
        usable = usable && button->isUsable();
    return usable;
}

void COGODlgC::activate()
{
    UserDialogAdgC::activate();
    // A menu activated again keeps its bitmaps and does not go back to the saved page and focus.
    if (m_firstActivation == 0)
        return;
    m_firstActivation = 0;
    loadIcons();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < TASK_COUNT; ++i)
        m_buttons[i]->setBitmap(store->find(static_cast<BITMAP_ID>(FIRST_BITMAP + i)));
    restoreDialogState(*this, g_cogoDlgSavedState);
}

void COGODlgC::deactivate()
{
    saveDialogState(*this, g_cogoDlgSavedState);
    UserDialogAdgC::deactivate();
}

void COGODlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key first; onKey acts only when no command came back. A target
    // already set is kept, because onCommand identifies the button by it, and only a command
    // without one gets this dialog.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(*key, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void COGODlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    // The user keys, the trigger keys and the function-key menu have
    // nothing to work on in the menu.
    const std::int32_t code = key.getKeyCode();
    if (code >= KEY_USER1 && code <= KEY_SYSTEM)
        beepAndNop(command);
}

void COGODlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void COGODlgC::onCommand(CommandC*& command)
{
    // Read before the command is deleted, since the loop needs only the pointer.
    const EventHandlerC* from = command->getTarget();
    for (int i = 0; i < TASK_COUNT; ++i)
    {
        if (from != m_buttons[i] || m_application == nullptr)
            continue;
        delete command;
        // The clearing comes before the dialog is constructed, so its constructor already finds
        // the cleared values.
        cogoDlgReset(*m_application, COGODLG_TASKS[i]);
        auto* replace = new DlgCmdC();
        replace->setOperation(new CogoSetDlgC(m_application, COGODLG_TASKS[i]), DLG_OP_REPLACE);
        command = replace;
        return;
    }
    // A user command that matches no button, or a menu without application, ends here with an
    // empty slot.
    delete command;
    command = nullptr;
}
