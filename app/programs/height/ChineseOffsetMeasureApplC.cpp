/*
 * Runs the chosen offset method as one dialog at a time on the program's dialog stack. Answers
 * from the dialogs come through handleEvent into filterCommand and on to routeDialogCommand, which
 * either ends the program or has switchDialog replace the dialog. Each dialog lives in the slot of
 * its kind in m_dialogs, m_current points to the same object, and the stack holds it without
 * owning it, so deletion has to go through the slots. stop() parks the current dialog and start()
 * puts it back, which lets another program run in between.
 */
#include "app/programs/height/ChineseOffsetMeasureApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/height/AngleOffsetMeasDlgC.h"
#include "app/programs/height/ChineseCylinderOffsetMeasDlgC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/PlaneOffsetDlgC.h"
#include "app/programs/height/PlaneOffsetResultDlgC.h"
#include "app/programs/height/SelectMethodDlgC.h"
#include "app/programs/height/SingleDisOffsetMeasDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OCNAPPL_TRACKING = 167;
} // namespace

ChineseOffsetMeasureApplC::ChineseOffsetMeasureApplC()
    : m_dialogs{}, m_kind(KIND_NONE), m_current(nullptr), m_pointTaken(0), m_pickIndex(0), m_pickPending(0)
{
    m_endCommand.setOperation(nullptr, APPL_OP_END);
    m_endCommand.setTarget(this);
    resetMethodData();
    clearDistanceMeasurement();
    // The job has to be open before initPlaneData, which looks for point ids the job does not use
    // yet.
    ensureJobOpen(PROGRAM_CODE);
    initPlaneData();
}

ChineseOffsetMeasureApplC::~ChineseOffsetMeasureApplC()
{
    // Taken off the stack first, so that each dialog goes once: the owned
    // ones by their slots, anything else (the function-key menu) here.
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        if (!isOwned(top))
            delete top;
    }
    for (DialogAdgC*& dialog : m_dialogs)
    {
        // m_current is a second pointer to a slot's dialog; cleared here, it is not deleted again
        // after the loop.
        if (dialog == m_current)
            m_current = nullptr;
        delete dialog;
        dialog = nullptr;
    }
    delete m_current;
    m_current = nullptr;
    clearDistanceMeasurement();
}

void ChineseOffsetMeasureApplC::resetMethodData()
{
    clearDistanceMeasurement();
    m_angle.reset();
    m_singleDistance.reset();
    m_cylinder.reset();
    m_cylinder.setRadius(INVALID_DOUBLE);
}

void ChineseOffsetMeasureApplC::initPlaneData()
{
    // Four successive ids, each past the ids the job already uses.
    setNextFreePointId(m_plane.pointId(1), 0, false);
    for (int number = 2; number <= OcnPlaneOffsetDataC::POINT_COUNT; ++number)
    {
        FixStringT& id = m_plane.pointId(number);
        // Each id starts from the finished id before it, so the loop must run upwards: point 3
        // builds on point 2 as the duplicate check left it.
        id = m_plane.pointId(number - 1);
        incrementPointIdString(id, false);
        checkDoublePointId(id, 0, false, false);
    }
    for (int number = 1; number <= OcnPlaneOffsetDataC::POINT_COUNT + 1; ++number)
    {
        CoordPointC& point = m_plane.point(number);
        point.setEast(INVALID_DOUBLE);
        point.setNorth(INVALID_DOUBLE);
        // Points 1 and 2 lose their height too; the later ones keep the height they have.
        if (number <= 2)
            point.setHeight(INVALID_DOUBLE);
    }
    m_plane.setDistance(INVALID_DOUBLE);
    m_pickIndex = 0;
    m_pointTaken = 0;
}

// The stack and the slots share dialogs, so code that pops one asks here before deleting it. Null
// counts as owned, because slots such as KIND_NONE are never filled.
bool ChineseOffsetMeasureApplC::isOwned(const DialogAdgC* dialog) const
{
    bool owned = dialog == m_current;
    for (const DialogAdgC* kept : m_dialogs)
        owned = owned || dialog == kept;
    return owned;
}

bool ChineseOffsetMeasureApplC::topIsFunctionMenu() const
{
    return getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG;
}

DialogAdgC* ChineseOffsetMeasureApplC::createDialog(std::int32_t kind)
{
    switch (kind)
    {
    case KIND_SELECT:
        return new SelectMethodDlgC(this);
    case KIND_ANGLE:
        return new AngleOffsetMeasDlgC(this);
    case KIND_SINGLE_DISTANCE:
        return new SingleDisOffsetMeasDlgC(this);
    case KIND_CYLINDER:
        return new ChineseCylinderOffsetMeasDlgC(this);
    case KIND_PLANE:
        return new PlaneOffsetDlgC(this);
    case KIND_PLANE_RESULT:
        return new PlaneOffsetResultDlgC(this);
    default:
        return nullptr;
    }
}

// Closes the dialog of the old kind, then opens that of the new one, reusing a dialog still in its
// slot. From selection to angle, for example, slot 1 is popped and deleted, then slot 2 is filled
// and pushed.
std::int32_t ChineseOffsetMeasureApplC::switchDialog(std::int32_t kind)
{
    // Judged by the old kind, so it must be worked out before m_kind changes.
    const bool closes = (m_kind >= KIND_SELECT && m_kind <= KIND_PLANE) || m_kind == KIND_PLANE_RESULT;
    if (topIsFunctionMenu())
    {
        // Only the menu goes; the method dialog under it stays where it is.
        delete popDialog();
    }
    else if (closes)
    {
        if (getTopDialog() != nullptr)
        {
            // The top may be a dialog lying over the current one. It has no slot, so it is deleted
            // here, while the slot's dialog waits for the delete below.
            DialogAdgC* top = popDialog();
            if (top != m_current && top != m_dialogs[m_kind])
                delete top;
        }
        if (topIsFunctionMenu())
            delete popDialog();
        if (m_current != nullptr && getTopDialog() == m_current)
            popDialog();
        if (m_dialogs[m_kind] == m_current)
            m_current = nullptr;
        delete m_dialogs[m_kind];
        m_dialogs[m_kind] = nullptr;
        delete m_current;
        m_current = nullptr;
    }
    m_kind = kind;
    if ((kind >= KIND_SELECT && kind <= KIND_PLANE) || kind == KIND_PLANE_RESULT)
    {
        if (m_dialogs[kind] == nullptr)
            m_dialogs[kind] = createDialog(kind);
        m_current = m_dialogs[kind];
        if (m_current != nullptr && !pushDialog(m_current))
        {
            // A dialog the stack refused must leave no pointer behind. With m_current null, the
            // next start() opens the method selection instead.
            delete m_current;
            m_dialogs[kind] = nullptr;
            m_current = nullptr;
        }
    }
    else if (kind == KIND_END && devGetStatusOr(OCNAPPL_TRACKING, 0) == 0)
    {
        clearDistanceMeasurement();
    }
    return 1;
}

void ChineseOffsetMeasureApplC::endProgram(CommandC*& command, bool onlyWhenClosable)
{
    // The old command goes in either case; when the program stays, the caller gets an empty slot.
    // Esc over the plane result (kind 7) therefore does nothing, while over the plane input (kind
    // 5) it ends the program.
    delete command;
    command = nullptr;
    if (onlyWhenClosable && (m_kind == KIND_NO_DIALOG || m_kind == KIND_PLANE_RESULT || m_kind < 0))
        return;
    switchDialog(KIND_END);
    // The slot's command is deleted by whoever replaces it, so it gets a copy and m_endCommand
    // stays with the program.
    command = m_endCommand.clone();
}

void ChineseOffsetMeasureApplC::onSelection(CommandC*& command, std::int32_t choice)
{
    switch (choice)
    {
    case SelectMethodDlgC::CHOICE_ANGLE:
    case SelectMethodDlgC::CHOICE_SINGLE_DISTANCE:
    case SelectMethodDlgC::CHOICE_CYLINDER:
        delete command;
        command = new NopCmdC();
        switchDialog(choice == SelectMethodDlgC::CHOICE_ANGLE             ? KIND_ANGLE
                     : choice == SelectMethodDlgC::CHOICE_SINGLE_DISTANCE ? KIND_SINGLE_DISTANCE
                                                                           : KIND_CYLINDER);
        return;
    case SelectMethodDlgC::CHOICE_HIDDEN_POINT:
        // Pushed above this program, which keeps its selection for when the
        // hidden point ends.
        delete command;
        command = makeApplStartCommand(new HiddenPointApplC(HiddenPointApplC::START_OFFSETS));
        return;
    case SelectMethodDlgC::CHOICE_PLANE:
        delete command;
        command = new NopCmdC();
        switchDialog(KIND_PLANE);
        return;
    default:
        return;
    }
}

// Handles only answers whose target is a dialog; other commands pass unchanged, as do values that
// the dialog's case does not list.
void ChineseOffsetMeasureApplC::routeDialogCommand(CommandC*& command)
{
    const auto* answer = dynamic_cast<const UserDlgCmdC*>(command);
    const auto* from = command != nullptr ? dynamic_cast<const DialogAdgC*>(command->getTarget()) : nullptr;
    if (answer == nullptr || from == nullptr)
        return;
    // Copied now, because the cases below delete the command that answer points to.
    const std::int32_t value = answer->getDialogValue();
    switch (from->getId())
    {
    case SelectMethodDlgC::DIALOG_ID:
        if (value == VALUE_BACK || value == VALUE_END)
            endProgram(command, true);
        else if (value == VALUE_GO_ON)
            onSelection(command, static_cast<const SelectMethodDlgC*>(from)->getChoice());
        return;
    case AngleOffsetMeasDlgC::DIALOG_ID:
        if (value == VALUE_END)
            endProgram(command, true);
        return;
    case SingleDisOffsetMeasDlgC::DIALOG_ID:
        if (value == VALUE_BACK || value == VALUE_END)
            endProgram(command, true);
        return;
    case ChineseCylinderOffsetMeasDlgC::DIALOG_ID:
        if (value == VALUE_END)
            endProgram(command, false);
        return;
    case PlaneOffsetDlgC::DIALOG_ID:
    case PlaneOffsetResultDlgC::DIALOG_ID:
        // The plane method alternates between its input and its result.
        if (value == VALUE_GO_ON)
        {
            delete command;
            command = new NopCmdC();
            // The id is read before the call, which may delete the dialog behind from.
            switchDialog(from->getId() == PlaneOffsetDlgC::DIALOG_ID ? KIND_PLANE_RESULT : KIND_PLANE);
        }
        return;
    default:
        return;
    }
}

// Plain user commands stop here and empty the slot, dialog answers are routed, and the rest goes
// to the base class.
void ChineseOffsetMeasureApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_USER)
    {
        delete command;
        command = nullptr;
        return;
    }
    if (command->getKind() == CMD_KIND_USER_DLG)
    {
        routeDialogCommand(command);
        return;
    }
    UserApplicationC::filterCommand(command);
}

// The next handler sees the event first, and Esc ends the program only if it left the slot empty.
// Routing waits until that handler has returned, because it can delete the dialog that gave the
// answer.
void ChineseOffsetMeasureApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    EventHandlerC* next = getNextHandler();
    if (key == nullptr && next == nullptr)
        return;
    if (next != nullptr)
        next->handleEvent(event, command);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        endProgram(command, true);
        return;
    }
    if (key != nullptr && command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

bool ChineseOffsetMeasureApplC::start()
{
    devMeasAngle();
    if (m_current == nullptr)
    {
        switchDialog(KIND_SELECT);
    }
    else if (m_pickPending != 0)
    {
        // Back from the point search of the plane method: its choice into
        // the selected point, and no two plane points on one spot.
        m_pickPending = 0;
        m_pointTaken = m_plane.takePickedPoint(m_pickIndex) ? 1 : 0;
        if (m_pickIndex != 0)
            m_plane.checkDistinctPoints();
    }
    // A dialog over the current one (the plane's measurement, back from the
    // EDM settings) is still held: nothing goes twice onto the stack.
    if (m_current != nullptr && !holdsDialog(m_current))
        pushDialog(m_current);
    ApplicationC::start();
    return true;
}

// At the end the top dialog is popped, and deleted unless a slot holds it; a slot's dialog goes
// later with the destructor. One can still be on the stack if the function-key menu was open,
// since switchDialog then removed just the menu.
bool ChineseOffsetMeasureApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_kind == KIND_END)
    {
        if (getTopDialog() != nullptr)
        {
            DialogAdgC* top = popDialog();
            if (!isOwned(top))
                delete top;
        }
        return stopped;
    }
    // The menu has to go first, or the current dialog would not be on top.
    if (topIsFunctionMenu())
        delete popDialog();
    // Parked: the next start pushes it again.
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    return stopped;
}
