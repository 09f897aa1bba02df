/*
 * Builds the input dialog of each coordinate geometry task from one table row and starts its
 * calculation. The fields edit the application's members directly, so entered values are there for
 * the calc methods and outlive the dialog. Each user command passes through onCommand, which first
 * notes the focused point field; onSoftkey and measure rely on that note. calculate checks the
 * inputs, runs the task's calculation and replaces the dialog by the result. The four-point task
 * works from its own copies in m_captured, taken in activate, since its line shifts overwrite the
 * application's points.
 */
#include "app/programs/cogo/CogoSetDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/cogo/COGODlgC.h"
#include "app/programs/cogo/COGOMeaDlgC.h"
#include "app/programs/cogo/CogoPointChecks.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/CheckInputDlgC.h"
#include "app/services/CheckPtDlgC.h"
#include "app/services/CheckValueDlgC.h"
#include "app/services/PosFocusDlgC.h"
#include "app/services/RepMsgPointIdenticalDlgC.h"
#include "platform/CoreTypes.h"

// One field of an input dialog.
struct CogoSetFieldT
{
    // NONE must stay 0: table rows with fewer fields than MAX_FIELDS are filled up with zeros, and
    // the constructor passes over those entries.
    enum KindT : std::uint8_t
    {
        NONE,
        POINT,
        ANGLE,
        DISTANCE,
        LIST,
    };
    std::int16_t id;
    KindT kind;
    // POINT: the input point (1 to 4) and its field code.
    int point;
    // Goes to m_searchField while the field has the focus, which tells the application the input
    // point that a search or measurement is for.
    COGO_FIELD code;
    // ANGLE, DISTANCE: the value in the application.
    double COGOApplC::*value;
    // Without a command the field still edits the application's value, but onCommand does not hear
    // of the edit. A field with signCheck therefore needs it set.
    bool command;
    // A negative distance is refused; refocus puts the focus back on it.
    bool signCheck;
    bool refocus;
    // POINT: the field that gets the focus once its point was taken (0:
    // the focus stays).
    std::int16_t next;
};

// How the measure softkey is guarded.
enum CogoMeasureRuleT : std::uint8_t
{
    // A focused point field with an id, else the no-id box.
    MEASURE_ON_POINT,
    // As above, but another focus gets the focus box.
    MEASURE_FOCUS_BOX,
    // Point 1 (field 3) wherever the focus is.
    MEASURE_TRAVERSE,
};

// One row describes a whole dialog, and the row number is the task. A key of 0 is not added to the
// softkey bar.
struct CogoSetTableT
{
    std::int16_t dialogId;
    CogoSetFieldT fields[CogoSetDlgC::MAX_FIELDS];
    std::int16_t softkeyBar;
    std::int16_t keyMeasure;
    std::int16_t keySearch;
    std::int16_t keyList;
    std::int16_t keyEnter;
    std::int16_t keyCalculate;
    // Bound without an action.
    std::int16_t keysNothing[2];
    // The inverse's continue with traverse, the four points' clearing of
    // the line shifts.
    std::int16_t keyExtra;
    CogoMeasureRuleT measureRule;
    // The title of the result, 0 for none.
    TEXT_ID title;
};

namespace
{
using F = CogoSetFieldT;
// A point field always carries the command, because onCommand has to drop the old coordinates when
// the id is edited.
constexpr F cogoPoint(std::int16_t id, int point, COGO_FIELD code, std::int16_t next)
{
    return {id, F::POINT, point, code, nullptr, true, false, false, next};
}
// The value is a pointer to member, so the constant table can name a member of the application
// before there is one.
constexpr F cogoValue(std::int16_t id, F::KindT kind, double COGOApplC::*value, bool command, bool signCheck = false,
                      bool refocus = false)
{
    return {id, kind, 0, 0, value, command, signCheck, refocus, 0};
}
constexpr F cogoList(std::int16_t id)
{
    return {id, F::LIST, 0, 0, nullptr, true, false, false, 0};
}

// The inverse's angle field (11038) only ever showed a value nothing
// writes: it is left out; the computed bearing shows in the result.
const CogoSetTableT COGOSET_TABLES[10] = {
    {11035,
     {cogoPoint(11036, 1, 1, 11037), cogoPoint(11037, 2, 2, 0),
      cogoValue(11039, F::DISTANCE, &COGOApplC::m_distance, true)},
     11040, 11041, 11042, 11043, 11044, 11047, {11046, 0}, 11045, MEASURE_ON_POINT, 0},
    {11115,
     {cogoPoint(11116, 1, 3, 11117), cogoValue(11117, F::ANGLE, &COGOApplC::m_bearing1, true),
      cogoValue(11118, F::DISTANCE, &COGOApplC::m_distance, true, true, true),
      cogoValue(11119, F::DISTANCE, &COGOApplC::m_offset, true)},
     11120, 11121, 11122, 11123, 11124, 11127, {11125, 11126}, 0, MEASURE_TRAVERSE, 167},
    {11130,
     {cogoPoint(11131, 1, 4, 11132), cogoValue(11132, F::ANGLE, &COGOApplC::m_bearing1, true),
      cogoPoint(11133, 2, 5, 11134), cogoValue(11134, F::ANGLE, &COGOApplC::m_bearing2, true)},
     11135, 11136, 11137, 11138, 11139, 11141, {11140, 0}, 0, MEASURE_FOCUS_BOX, 168},
    {11145,
     {cogoPoint(11146, 1, 6, 11148), cogoValue(11148, F::ANGLE, &COGOApplC::m_bearing1, false),
      cogoPoint(11147, 2, 7, 11149), cogoValue(11149, F::DISTANCE, &COGOApplC::m_distance2, true, true)},
     11150, 11151, 11152, 11153, 11154, 11156, {0, 0}, 0, MEASURE_FOCUS_BOX, 169},
    {11175,
     {cogoPoint(11176, 1, 8, 11178), cogoValue(11178, F::DISTANCE, &COGOApplC::m_distance1, true, true),
      cogoPoint(11177, 2, 9, 11179), cogoValue(11179, F::DISTANCE, &COGOApplC::m_distance2, true, true)},
     11181, 11182, 11183, 11184, 11185, 11187, {11186, 0}, 0, MEASURE_FOCUS_BOX, 170},
    {11190,
     {cogoPoint(11191, 1, 10, 11192), cogoPoint(11192, 2, 11, 11193), cogoPoint(11193, 3, 12, 11194),
      cogoPoint(11194, 4, 13, 0), cogoValue(11195, F::DISTANCE, &COGOApplC::m_fpDistance1, false),
      cogoValue(11196, F::DISTANCE, &COGOApplC::m_fpDistance2, false)},
     11197, 11198, 11199, 11200, 11201, 11203, {11202, 0}, 11204, MEASURE_ON_POINT, 171},
    {11205,
     {cogoPoint(11206, 1, 14, 11207), cogoPoint(11207, 2, 15, 11208), cogoPoint(11208, 3, 16, 0)},
     11209, 11210, 11211, 11212, 11213, 11215, {11214, 0}, 0, MEASURE_ON_POINT, 0},
    {11315,
     {cogoPoint(11316, 1, 17, 11317), cogoPoint(11317, 2, 18, 11318),
      cogoValue(11318, F::DISTANCE, &COGOApplC::m_distance, true),
      cogoValue(11319, F::DISTANCE, &COGOApplC::m_offset, true)},
     11320, 11321, 11322, 11323, 11324, 11326, {11325, 0}, 0, MEASURE_FOCUS_BOX, 172},
    {11330,
     {cogoPoint(11331, 1, 19, 11332), cogoPoint(11332, 2, 20, 11333),
      cogoValue(11334, F::DISTANCE, &COGOApplC::m_distance, true), cogoList(11333)},
     11335, 11336, 11337, 11338, 11339, 11341, {11340, 0}, 0, MEASURE_FOCUS_BOX, 173},
    {11390,
     {cogoPoint(11391, 1, 21, 11392), cogoPoint(11392, 2, 22, 11393), cogoPoint(11393, 3, 23, 11394),
      cogoPoint(11394, 4, 24, 0)},
     11395, 11396, 11397, 11398, 11399, 11401, {11400, 0}, 0, MEASURE_ON_POINT, 0},
};

// The box is a local object and is gone again before the caller goes on.
template <class BoxT>
void cogoSetBox()
{
    BoxT box;
    box.run();
}

// Takes over the caller's command, deletes it and leaves a no-op, so that the key counts as
// handled and the dialog stays. The old command's target must have been read before.
void cogoSetNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

// As cogoSetNop, but the command left behind puts the given dialog in the place of this one.
void cogoSetReplace(DialogAdgC* dialog, CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    command = replace;
}

bool cogoSetValid(double value)
{
    return isValidDouble(value);
}

// Height is not asked for; the one check here that goes beyond the plan position is the plane
// task's test for coinciding points.
bool cogoSetPlanValid(const CoordPointC& point)
{
    return isValidDouble(point.getEast()) && isValidDouble(point.getNorth());
}
} // namespace

// Fields are made in table order, so m_fields[i] and m_table->fields[i] describe the same field.
// focusedPointRow and onCommand depend on this pairing.
CogoSetDlgC::CogoSetDlgC(COGOApplC* application, COGO_TASK task)
    : UserDialogAdgC(dialogIdOf(task)), m_application(application), m_task(task), m_table(&COGOSET_TABLES[task]),
      m_command(CMD_KIND_USER, 0), m_fields{}, m_list(nullptr), m_softkeys(nullptr), m_onPoint(false),
      m_pointHasId(false)
{
    // The copies start invalid, so the four-point task refuses to calculate until each of its
    // points has been taken in this very dialog, even if the application still holds points from
    // before.
    for (CoordPointC& point : m_captured)
        point = CoordPointC(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);
    for (int i = 0; i < MAX_FIELDS; ++i)
    {
        const CogoSetFieldT& field = m_table->fields[i];
        CommandC* command = field.command ? &m_command : nullptr;
        switch (field.kind)
        {
        case CogoSetFieldT::POINT:
            m_fields[i] = new PointNoAdgC(field.id, m_application->inputPointId(field.point), command);
            break;
        case CogoSetFieldT::ANGLE:
            // Joins the pointer to member from the table with this application, giving the address
            // of the value that the field edits.
            m_fields[i] = new AngleAdgC(field.id, &(m_application->*field.value), command, 0);
            break;
        case CogoSetFieldT::DISTANCE:
            m_fields[i] = new DistanceAdgC(field.id, &(m_application->*field.value), command, 0, INVALID_DOUBLE);
            break;
        case CogoSetFieldT::LIST:
            // The items show the ids themselves, as they are now.
            m_list = new SelectionListAdgC(field.id);
            m_list->addItemText(&m_application->m_pointId1, &m_command);
            m_list->addItemText(&m_application->m_pointId2, &m_command);
            // m_list is a second pointer to the same adget; the destructor frees it through
            // m_fields only.
            m_fields[i] = m_list;
            break;
        default:
            break;
        }
    }
    m_softkeys = new SoftkeysAdgC(m_table->softkeyBar);
    for (const std::int16_t key : {m_table->keyMeasure, m_table->keySearch, m_table->keyList, m_table->keyEnter,
                                   m_table->keyExtra, m_table->keysNothing[0], m_table->keysNothing[1],
                                   m_table->keyCalculate})
        if (key != 0)
            m_softkeys->addSoftkey(key, &m_command);
    // checkInputs demands a valid offset for a traverse. Starting from 0 lets the operator leave
    // the field untouched, and keeps an offset entered for another task out of this one.
    if (task == COGO_TASK_TRAVERSE)
        m_application->m_offset = 0.0;
    // Tells the application which task its shared points and values now belong to.
    m_application->m_task = task;
}

CogoSetDlgC::~CogoSetDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (int i = MAX_FIELDS - 1; i >= 0; --i)
        delete m_fields[i];
}

// Runs before the members are set up, as the constructor passes its result to the base class, so
// it may use nothing but the table. A task out of range gives 0.
std::int16_t CogoSetDlgC::dialogIdOf(COGO_TASK task)
{
    return task >= COGO_TASK_INVERSE && task <= COGO_TASK_PLANE_OFFSET ? COGOSET_TABLES[task].dialogId : 0;
}

bool CogoSetDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
    for (const LeafAdgC* field : m_fields)
        usable = usable && (field == nullptr || field->isUsable());
    return usable;
}

// Returns the row in the table, not the number of the point: in dialog 11130, field 11133 is row 2
// and stands for point 2, while field 11131 is row 0 and stands for point 1. A focused value field
// or list gives -1.
int CogoSetDlgC::focusedPointRow() const
{
    for (int i = 0; i < MAX_FIELDS; ++i)
        if (m_fields[i] != nullptr && m_table->fields[i].kind == CogoSetFieldT::POINT && m_fields[i]->isWidgetFocused())
            return i;
    return -1;
}

// Runs when the dialog comes up, also after a measurement or search opened over it. If a point was
// loaded meanwhile, the focus moves on to the next field. The focus is read only after the base
// class has activated the widgets.
void CogoSetDlgC::activate()
{
    UserDialogAdgC::activate();
    m_application->setCurrentDialogId(getId());
    if (!m_application->isPickedPointLoaded())
        return;
    const int row = focusedPointRow();
    if (row < 0)
        return;
    const CogoSetFieldT& field = m_table->fields[row];
    // The four-point task computes with the points taken while it is open.
    if (m_task == COGO_TASK_FOUR_POINTS)
        m_captured[field.point - 1] = *m_application->inputPoint(field.point);
    if (field.next != 0)
        focusById(field.next);
}

void CogoSetDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key first, and onKey acts only if no command came of it. That is
    // why onKey may set the command without deleting an old one.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(*key, command);
    // onCommand compares the target with the fields and the softkey bar, so a target they set must
    // not be overwritten.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void CogoSetDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    const std::int32_t code = key.getKeyCode();
    if (code == KEY_ESC)
    {
        // Dropped on leaving, so that the next input dialog does not take the flag for a point of
        // its own.
        m_application->setPickedPointLoaded(false);
        auto* replace = new DlgCmdC();
        replace->setOperation(new COGODlgC(m_application), DLG_OP_REPLACE);
        command = replace;
        return;
    }
    // Only the inverse keeps the user, trigger and function-menu keys from
    // the application.
    if (m_task == COGO_TASK_INVERSE && code >= KEY_USER1 && code <= KEY_SYSTEM)
        beepAndNop(command);
}

// User commands are dealt with here in full; the other kinds are left to the base class.
void CogoSetDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void CogoSetDlgC::onCommand(CommandC*& command)
{
    // Both notes are worked out anew for each command, as the focus may have moved since the last
    // one.
    m_onPoint = false;
    m_pointHasId = false;
    if (const int row = focusedPointRow(); row >= 0)
    {
        // Set only when a point field has the focus; with the focus elsewhere the code of the last
        // point stays. The search keys therefore ask for m_onPoint first.
        m_application->m_searchField = m_table->fields[row].code;
        m_onPoint = true;
        m_pointHasId = !m_application->inputPointId(m_table->fields[row].point)->isEmpty();
    }
    // Read now, because the branches below delete the command.
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        // Returns here since onSoftkey has already left the right command; the no-op at the end
        // would throw it away.
        return;
    }
    for (int i = 0; i < MAX_FIELDS; ++i)
    {
        if (m_fields[i] == nullptr || from != m_fields[i])
            continue;
        const CogoSetFieldT& field = m_table->fields[i];
        if (field.kind == CogoSetFieldT::POINT)
        {
            // A new id: the point it named must be taken again (its height
            // stays; the four-point task keeps what it captured).
            CoordPointC& point = *m_application->inputPoint(field.point);
            // Invalid coordinates make checkInputs refuse the point, so a calculation cannot pair
            // the new id with the old position.
            point.setEast(INVALID_DOUBLE);
            point.setNorth(INVALID_DOUBLE);
        }
        else if (field.signCheck && (m_application->*field.value) < 0.0)
        {
            cogoSetBox<CheckInputDlgC>();
            // The refused value is cleared in the application itself, where the field keeps it, so
            // the calculation does not get to see it.
            m_application->*field.value = INVALID_DOUBLE;
            if (field.refocus)
                focusById(field.id);
        }
        else if (field.kind == CogoSetFieldT::LIST)
        {
            // Keeps the end picked for the extension as an id, in step with the list while the
            // dialog is open.
            m_application->m_fromPointId.assign(*m_list->getSelectedText());
        }
        break;
    }
    cogoSetNop(command);
}

void CogoSetDlgC::onSoftkey(std::int16_t pressed, CommandC*& command)
{
    if (pressed == m_table->keyMeasure)
    {
        measure(command);
    }
    else if (pressed == m_table->keySearch || pressed == m_table->keyList || pressed == m_table->keyEnter)
    {
        if (!m_onPoint)
        {
            // The command is settled before the box runs, so a no-op is left whatever happens in
            // the box.
            cogoSetNop(command);
            cogoSetBox<PosFocusDlgC>();
        }
        else if (pressed == m_table->keySearch)
        {
            m_application->searchInputPointById(command);
        }
        else if (pressed == m_table->keyList)
        {
            m_application->listAllPoints(command);
        }
        else
        {
            m_application->searchInputPoint(command);
        }
    }
    else if (pressed == m_table->keyCalculate)
    {
        calculate(command);
    }
    else if (pressed == m_table->keyExtra && m_task == COGO_TASK_INVERSE)
    {
        // Continue with a traverse from point 1 along the inverse's bearing
        // and distance, point 2 the current target.
        if (cogoSetPlanValid(m_application->m_point1) && cogoSetPlanValid(m_application->m_point2))
        {
            m_application->takeMeasuredInverse(2);
            // The new dialog's constructor sets the offset to 0, so the traverse starts on the
            // line itself. The point, bearing and distance must be in the application before this.
            cogoSetReplace(new CogoSetDlgC(m_application, COGO_TASK_TRAVERSE), command);
        }
        else
        {
            cogoSetNop(command);
        }
    }
    else if (pressed == m_table->keyExtra && m_task == COGO_TASK_FOUR_POINTS)
    {
        // Zero, not invalid: shiftPoint with 0 returns the captured position, while an invalid
        // shift would give invalid points and make the check fail.
        m_application->m_fpDistance1 = 0.0;
        m_application->m_fpDistance2 = 0.0;
        cogoSetNop(command);
    }
    else
    {
        // The keys bound without an action end here, so pressing one changes nothing.
        cogoSetNop(command);
    }
}

// Guards the measurement by the table's rule and then opens the measuring dialog. With
// MEASURE_FOCUS_BOX, a focus away from the points gets the focus box, and a focused point without
// an id the no-id box. With MEASURE_ON_POINT both cases end in the no-id box.
void CogoSetDlgC::measure(CommandC*& command)
{
    if (m_table->measureRule == MEASURE_TRAVERSE)
    {
        if (m_application->m_pointId1.isEmpty())
        {
            cogoSetNop(command);
            cogoSetBox<CheckPtDlgC>();
            return;
        }
        // The code of the traverse's point field, set by hand because this rule does not need the
        // focus to be on it.
        m_application->m_searchField = 3;
    }
    else if (!m_onPoint && m_table->measureRule == MEASURE_FOCUS_BOX)
    {
        cogoSetNop(command);
        cogoSetBox<PosFocusDlgC>();
        return;
    }
    else if (!m_onPoint || !m_pointHasId)
    {
        cogoSetNop(command);
        cogoSetBox<CheckPtDlgC>();
        return;
    }
    delete command;
    auto* open = new DlgCmdC();
    // Opened and not replaced: this dialog stays with its captured points and goes on in activate
    // when the measurement is done.
    open->setOperation(new COGOMeaDlgC(m_application), DLG_OP_OPEN);
    open->setTarget(this);
    command = open;
}

// Moves a sideways by d, at right angles to the line a-b. With a (0, 0), b (0, 10) and d = 2,
// theta is 90 degrees, so east becomes 0 + 2 * 1 = 2 and north stays 0. If a point or d is invalid
// the result is invalid, which the caller has to check. The height is never carried over, the tag
// of a always is.
CoordPointC CogoSetDlgC::shiftPoint(const CoordPointC& a, const CoordPointC& b, double d)
{
    // The angle from the east axis; a positive d is to the right looking
    // from a to b.
    const double theta = std::atan2(b.getNorth() - a.getNorth(), b.getEast() - a.getEast());
    CoordPointC out(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 0);
    if (cogoSetPlanValid(a) && cogoSetPlanValid(b) && cogoSetValid(d))
    {
        out.setEast(a.getEast() + d * std::sin(theta));
        out.setNorth(a.getNorth() - d * std::cos(theta));
    }
    out.setTag(a.getTag());
    return out;
}

// Shifts both ends of each line to the same side. The second end is seen from b to a, where right
// and left are exchanged, so its shift is negated: for (0, 0) to (0, 10) and 2, the ends become
// (2, 0) and (2, 10), parallel to the old line.
void CogoSetDlgC::applyLineOffsets()
{
    COGOApplC& app = *m_application;
    app.m_point1 = shiftPoint(m_captured[0], m_captured[1], app.m_fpDistance1);
    app.m_point2 = shiftPoint(m_captured[1], m_captured[0], -app.m_fpDistance1);
    app.m_point3 = shiftPoint(m_captured[2], m_captured[3], app.m_fpDistance2);
    app.m_point4 = shiftPoint(m_captured[3], m_captured[2], -app.m_fpDistance2);
}

// Returns false only after a box has told the operator why. Branches that show a box of their own
// return at once; the others clear ok and share the box at the end. For the four-point task this
// also writes the shifted points into the application, so it must run before calcFP.
bool CogoSetDlgC::checkInputs()
{
    COGOApplC& app = *m_application;
    auto planValid = [&app](std::initializer_list<int> numbers) {
        for (const int n : numbers)
            if (!cogoSetPlanValid(*app.inputPoint(n)))
                return false;
        return true;
    };
    bool ok = true;
    switch (m_task)
    {
    case COGO_TASK_INVERSE:
        ok = planValid({1, 2});
        break;
    case COGO_TASK_TRAVERSE:
        ok = cogoSetValid(app.m_bearing1) && cogoSetValid(app.m_distance) && cogoSetValid(app.m_offset) &&
             planValid({1});
        break;
    case COGO_TASK_BEARING_BEARING:
        ok = cogoSetValid(app.m_bearing1) && cogoSetValid(app.m_bearing2) && planValid({1, 2});
        break;
    case COGO_TASK_BEARING_DISTANCE:
        if (app.m_distance2 < 0.0)
        {
            cogoSetBox<CheckInputDlgC>();
            app.m_distance2 = INVALID_DOUBLE;
            return false;
        }
        ok = cogoSetValid(app.m_bearing1) && cogoSetValid(app.m_distance2) && planValid({1, 2});
        break;
    case COGO_TASK_DISTANCE_DISTANCE:
        ok = cogoSetValid(app.m_distance1) && cogoSetValid(app.m_distance2) && planValid({1, 2});
        break;
    case COGO_TASK_FOUR_POINTS:
        // The captured copies are tested, not the application's points, which may already be
        // shifted or have lost their coordinates to an edited id.
        for (const CoordPointC& point : m_captured)
            ok = ok && cogoSetPlanValid(point);
        if (!ok)
            break;
        applyLineOffsets();
        // A shift left invalid shows up here, since shiftPoint then returns invalid points: an
        // unset m_fpDistance1 spoils points 1 and 2, m_fpDistance2 points 3 and 4.
        if (!planValid({1, 2, 3, 4}))
        {
            cogoSetBox<COGOCalDlgC>();
            return false;
        }
        break;
    case COGO_TASK_DISTANCE_OFFSET:
        ok = planValid({1, 2, 3});
        break;
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET:
        ok = cogoSetValid(app.m_offset) && cogoSetValid(app.m_distance) && planValid({1, 2});
        break;
    case COGO_TASK_EXTENSION:
        ok = planValid({1, 2}) && cogoSetValid(app.m_distance);
        // Read from the list once more because onCommand stores the choice only when the list
        // sends a command; an operator who accepts the preset item sends none.
        if (ok)
            app.m_fromPointId.assign(*m_list->getSelectedText());
        break;
    case COGO_TASK_PLANE_OFFSET:
        ok = planValid({1, 2, 3, 4});
        // Tested only after all four points are known to be valid, so that invalid coordinates are
        // not compared with each other.
        if (ok && cogoPlanePointsCoincide({&app.m_point1, &app.m_point2, &app.m_point3, &app.m_point4}))
        {
            cogoSetBox<RepMsgPointIdenticalDlgC>();
            return false;
        }
        break;
    }
    if (!ok)
        cogoSetBox<CheckValueDlgC>();
    return ok;
}

// Each way out sets the command: a no-op keeps the dialog open with its inputs after a refusal or
// a failed calculation, and a success replaces it by the result dialog.
void CogoSetDlgC::calculate(CommandC*& command)
{
    // Cleared first, so that the input dialog which follows a recorded result does not move its
    // focus on for a point taken here.
    m_application->setPickedPointLoaded(false);
    if (!checkInputs())
    {
        cogoSetNop(command);
        return;
    }
    COGOApplC& app = *m_application;
    bool computed = false;
    switch (m_task)
    {
    case COGO_TASK_INVERSE: computed = app.calcInverse(); break;
    case COGO_TASK_TRAVERSE: computed = app.calcTraverse(); break;
    case COGO_TASK_BEARING_BEARING: computed = app.calcBB(); break;
    case COGO_TASK_BEARING_DISTANCE: computed = app.calcBD(); break;
    case COGO_TASK_DISTANCE_DISTANCE: computed = app.calcDD(); break;
    case COGO_TASK_FOUR_POINTS: computed = app.calcFP(); break;
    case COGO_TASK_DISTANCE_OFFSET: computed = app.calcDO(); break;
    case COGO_TASK_POINT_BY_DISTANCE_OFFSET: computed = app.calcSPDO(); break;
    case COGO_TASK_EXTENSION: computed = app.calcLineExtension(); break;
    case COGO_TASK_PLANE_OFFSET: computed = app.calcPlaneOffset(); break;
    }
    if (!computed)
    {
        // The other tasks told the operator themselves.
        if (m_task == COGO_TASK_FOUR_POINTS || m_task == COGO_TASK_PLANE_OFFSET)
            cogoSetBox<COGOCalDlgC>();
        cogoSetNop(command);
        return;
    }
    // Tasks with title 0 leave the application's title as it was. It is still passed on below, but
    // their result dialogs have no title field to show it.
    if (m_table->title != 0)
        app.m_taskTitle.loadText(m_table->title);
    cogoSetReplace(new CogoResDlgC(m_application, m_task, app.m_taskTitle), command);
}
