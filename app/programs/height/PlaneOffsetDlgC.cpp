/*
 * Collects the four point ids of the plane method and starts the computation once their plan
 * coordinates are known. The fields edit the ids in the application's plane data directly; the
 * coordinates arrive there from a measurement or a point search. handleEvent() lets the next
 * handler make a command of a key and passes it to filterCommand(), which branches to measure(),
 * search() or compute(). The application's pick index carries the selected point to the measuring
 * dialog, so it is set before that opens; the point-taken flag tells activate() to move the focus
 * on.
 */
#include "app/programs/height/PlaneOffsetDlgC.h"

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/programs/height/PlaneOffsetMeaDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/CheckValueDlgC.h"
#include "app/services/PosFocusDlgC.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
// The point search's item filter of mask 61 (points, stations, targets).
constexpr std::int32_t PLANEDLG_FILTER = 2;
constexpr std::int16_t PLANEDLG_ENTRY_DIALOG = 8315;

template <class BoxT>
void planeDlgRunBox()
{
    BoxT box;
    box.run();
}

// Swallows a handled command: the caller gets a no-operation instead of a null pointer. A null
// command may be passed in, since deleting it does nothing.
void planeDlgNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
} // namespace

PlaneOffsetDlgC::PlaneOffsetDlgC(ChineseOffsetMeasureApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(0, -1), m_measureCommand(CMD_KIND_USER, 0)
{
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    // Fields count from 0 and points from 1: field 11391 edits the id of point 1, field 11394 that
    // of point 4.
    for (int i = 0; i < 4; ++i)
        m_pointFields[i] = new PointNoAdgC(POINT_FIELDS[i], &plane.pointId(i + 1), &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Measuring has a command of its own kind, which filterCommand() catches before it looks at
    // the command the other softkeys share.
    m_softkeys->addSoftkey(KEY_MEASURE, &m_measureCommand);
    for (const std::int16_t key : {KEY_SEARCH, KEY_LIST, KEY_ENTER, KEY_NONE, KEY_COMPUTE})
        m_softkeys->addSoftkey(key, &m_command);
}

PlaneOffsetDlgC::~PlaneOffsetDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (PointNoAdgC* field : m_pointFields)
        delete field;
}

bool PlaneOffsetDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys->isUsable();
    for (const PointNoAdgC* field : m_pointFields)
        usable = usable && field->isUsable();
    return usable;
}

void PlaneOffsetDlgC::activate()
{
    UserDialogAdgC::activate();
    // A point was just taken: on to the next field.
    if (!m_app->isPointTaken())
        return;
    // POINT_FIELDS counts from 0, so the point number is already the index of the next field: with
    // point 1 focused, index 1 gives 11392. Point 4 is the last and keeps the focus.
    const std::int32_t focused = focusedPoint();
    if (focused >= 1 && focused <= 3)
        focusById(POINT_FIELDS[focused]);
}

std::int32_t PlaneOffsetDlgC::focusedPoint() const
{
    for (int i = 0; i < 4; ++i)
        if (m_pointFields[i]->isWidgetFocused())
            return i + 1;
    return 0;
}

void PlaneOffsetDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // The user keys, the trigger keys and the function-key menu have no
    // measurement to work on here.
    if (command == nullptr)
        refuseOffsetMeasuringKey(key, this, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void PlaneOffsetDlgC::measure(CommandC*& command)
{
    const std::int32_t point = focusedPoint();
    // The measuring dialog reads this index when it activates, so it is set before the dialog
    // opens. Without a focus the index is 0, and the test below stops before asking for the id of
    // point 0.
    m_app->setPickIndex(point);
    if (point == 0 || m_app->getPlaneData().pointId(point).isEmpty())
    {
        planeDlgNop(command);
        planeDlgRunBox<CheckPtDlgC>();
        return;
    }
    delete command;
    auto* open = new DlgCmdC(PlaneOffsetMeaDlgC::DIALOG_ID);
    open->setOperation(new PlaneOffsetMeaDlgC(m_app), DLG_OP_OPEN);
    open->setTarget(this);
    command = open;
}

void PlaneOffsetDlgC::search(CommandC*& command, bool all, bool enterMode)
{
    const std::int32_t point = m_app->getPickIndex();
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    FixStringT text;
    if (all)
        text.assignNarrow("*");
    else
        text.assign(plane.pointId(point));
    // Cleared before the call, so a command found afterwards can only come from the lookup. Only
    // an application command marks the pick as pending.
    delete command;
    command = nullptr;
    PointLookupC& lookup = plane.getLookup();
    // Mode 1 opens the search on its coordinate entry.
    if (enterMode)
        lookup.startSearchFromDialog(command, text, OcnPlaneOffsetDataC::PROGRAM_CODE, true, PLANEDLG_FILTER,
                                     PLANEDLG_ENTRY_DIALOG, false);
    else
        lookup.startSearch(command, text, OcnPlaneOffsetDataC::PROGRAM_CODE, true, PLANEDLG_FILTER, false, false);
    if (command != nullptr && command->getKind() == CMD_KIND_APPL)
        m_app->setPickPending(true);
}

void PlaneOffsetDlgC::compute(CommandC*& command)
{
    // Cleared so that coming back from the result does not move the focus.
    m_app->setPointTaken(false);
    OcnPlaneOffsetDataC& plane = m_app->getPlaneData();
    bool complete = true;
    // Heights are not required here. A field whose id was edited has lost its east and north in
    // filterCommand(), so its point counts as missing until it is taken again.
    for (int number = 1; number <= OcnPlaneOffsetDataC::POINT_COUNT; ++number)
        complete = complete && isValidDouble(plane.point(number).getEast()) &&
                   isValidDouble(plane.point(number).getNorth());
    // From here each early return leaves a no-operation and the dialog open; only success replaces
    // it.
    planeDlgNop(command);
    if (!complete)
    {
        planeDlgRunBox<CheckValueDlgC>();
        return;
    }
    if (plane.areAllPointsIdentical())
    {
        planeDlgRunBox<RepMsgPointIdenticalDlgC>();
        return;
    }
    if (!plane.compute())
    {
        planeDlgRunBox<COGOCalDlgC>();
        return;
    }
    delete command;
    command = new UserDlgCmdC(0, VALUE_SHOW_RESULT);
    command->setTarget(this);
}

void PlaneOffsetDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        measure(command);
        return;
    }
    if (command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // Nothing changes without a focused point field.
    if (const std::int32_t focused = focusedPoint(); focused != 0)
        m_app->setPickIndex(focused);
    for (int i = 0; i < 4; ++i)
    {
        if (from != m_pointFields[i])
            continue;
        // A new id: the point it named is no longer known.
        CoordPointC& point = m_app->getPlaneData().point(i + 1);
        point.setEast(INVALID_DOUBLE);
        point.setNorth(INVALID_DOUBLE);
        planeDlgNop(command);
        return;
    }
    if (from != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The pick index may still name a point focused earlier, so a search also asks for a focus
    // now.
    const bool focused = focusedPoint() != 0;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_SEARCH:
    case KEY_LIST:
    case KEY_ENTER:
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (!focused)
        {
            planeDlgNop(command);
            planeDlgRunBox<PosFocusDlgC>();
            return;
        }
        // 11397 searches for the typed id, 11398 for "*", and 11399 opens the coordinate entry
        // with the typed id.
        search(command, pressed == KEY_LIST, pressed == KEY_ENTER);
        return;
    }
    case KEY_COMPUTE:
        compute(command);
        return;
    default:
        planeDlgNop(command);
        return;
    }
}
