/*
 * Runs the reference line and arc program as a sequence of steps, each shown by one dialog.
 * Escape, softkeys and point commands choose a group and step; goToStep lets the current dialog's
 * input be taken over and checked, which may change the destination, and then builds the new
 * dialog and records the step. A replace command afterwards brings that dialog to the screen.
 * Step, points and definition values live in the RLIDataC object that the dialogs share. The
 * program owns m_current while it is off the dialog stack, so each change of dialog must look at
 * the stack first.
 */
#include "app/programs/reference/RefLineApplC.h"

#include <algorithm>
#include <initializer_list>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgIC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RLiRefDefDlgIC.h"
#include "app/programs/reference/RLiStoDefDlgIC.h"
#include "app/programs/reference/RefArcConstruction.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineDialogTableT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/NotAvailableBox.h"
#include "app/services/PointIds.h"
#include "app/services/PointLookupC.h"
#include "app/services/SureToTerminateDlgC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REFLINE_SUB_ID_LINE = 3;
constexpr std::uint8_t REFLINE_SUB_ID_ARC = 4;
// The measuring command 3 with stop: the last distance ends.
constexpr std::int32_t REFLINE_STOP_DISTANCE = 3;
// The quick function that toggles the EDM target (run directly).
constexpr std::int32_t REFLINE_EDM_TOGGLE = 0;
// The measured point's class in its given-point record.
constexpr std::int32_t REFLINE_MEASURED_CLASS = 2;

// The softkey bars whose commands the program answers.
constexpr std::int16_t REFLINE_BARS[] = {5620, 5650, 5680, 5710, 11989, 13004, 13033};

// NaN fails both comparisons and so counts as no value, like INVALID_DOUBLE itself.
bool reflineHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

bool reflineIn(std::int32_t value, std::initializer_list<std::int32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The steps each group knows.
bool reflineKnows(std::int32_t group, std::int32_t step)
{
    // Group 0 is the line, group 1 the arc steps common to the arc methods, and groups 2 to 6 are
    // the arc methods. A step missing from its group's list is not entered, so a new step must be
    // added here as well as to the dialog table.
    switch (group)
    {
    case 0:
        return reflineIn(step, {2, 3, 4, 5, 6, 7, 8, 9, 26, 27, 28, 29});
    case 1:
        return reflineIn(step, {2, 9, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    case 2:
        return reflineIn(step, {9, 10, 14, 15});
    case 3:
        return reflineIn(step, {9, 10, 11, 15});
    case 4:
        return reflineIn(step, {9, 10, 11, 12, 15});
    case 5:
        return reflineIn(step, {9, 11, 12, 14, 15, 16});
    case 6:
        return reflineIn(step, {9, 11, 12, 13, 15});
    default:
        return false;
    }
}

// Entering these always shows a new dialog, even when the step stays.
bool reflineAlwaysNew(std::int32_t group, std::int32_t step)
{
    // Steps 15 and 16 depend on the group: in groups 3 and 4, re-entering step 15 keeps the dialog
    // that is there.
    if (step == 15 || step == 16)
        return reflineIn(group, {1, 2, 5, 6});
    return reflineIn(step, {17, 18, 19, 21, 22, 23});
}

// The point step after a point taken in this one; 0 for none.
std::int32_t reflineNextPointStep(std::int32_t group, std::int32_t step)
{
    struct NextT
    {
        std::int32_t group, step, next;
    };
    // Follow a group through its rows to see its order. Group 6 runs 11, 13, 12, 15: the middle
    // point is taken before the end point, although its step number is higher.
    static constexpr NextT NEXT[] = {
        {0, 3, 4},   {0, 4, 5},   {2, 10, 14}, {3, 10, 11}, {3, 11, 15}, {4, 10, 11}, {4, 11, 12},
        {4, 12, 15}, {5, 11, 12}, {5, 12, 14}, {6, 11, 13}, {6, 13, 12}, {6, 12, 15},
    };
    for (const NextT& n : NEXT)
        if (n.group == group && n.step == step)
            return n.next;
    return 0;
}

// The dialog replace that tells the program whether its dialog was taken
// over: one that could not be shown is deleted by the command.
class RefLineReplaceCmdC : public DlgCmdC
{
public:
    // The dialog's address is kept apart from the base command, since it is needed after the base
    // command has run.
    RefLineReplaceCmdC(RefLineApplC& program, DialogAdgC* dialog) : m_program(program), m_shown(dialog)
    {
        setOperation(dialog, DLG_OP_REPLACE);
        setExecutor(&program);
        setTarget(&program);
    }
    // The clone refers to the same dialog and program as the original; no dialog is copied.
    CommandC* clone() const override { return new RefLineReplaceCmdC(*this); }
    bool execute() override
    {
        // The base command must run first, because only then does the dialog stack show whether
        // the dialog was accepted. The program has to outlive the command.
        const bool done = DlgCmdC::execute();
        m_program.afterReplace(m_shown);
        return done;
    }

private:
    RefLineReplaceCmdC(const RefLineReplaceCmdC& other) = default;

    RefLineApplC& m_program;
    DialogAdgC* m_shown;
};

// The groups of the arc definition whose point steps include the step.
bool reflineArcPointStep(std::int32_t group, std::int32_t step)
{
    // The group limits keep line steps and the common arc steps out, and the table test rejects
    // gaps such as step 10 in group 5.
    return step >= 10 && step <= 13 && group >= 2 && group <= 6 && reflineKnows(group, step);
}
} // namespace

// Any kind other than 0 is treated as the arc, and a null dialog table selects the default one.
RefLineApplC::RefLineApplC(std::int32_t kind, const RefLineDialogTableT* dialogs)
    : m_current(nullptr), m_data(RLIDataC::getInstance()), m_parked(nullptr), m_setupCommand(CMD_KIND_USER, 0),
      m_kind(kind == 0 ? 0 : 1), m_dialogs(dialogs != nullptr ? dialogs : &refLineDialogTable())
{
    // Step 1 stands for a program not yet started; leaveStep answers it with the set-up step 2.
    if (m_data != nullptr)
        m_data->setStep(1);
    // The geometry state is global and outlives the program, so results of an earlier run are
    // removed here.
    clearTargetPosition();
    clearTargetHeight();
    clearLineOffsets();
    clearLineHeightDiff();
    setHeightMode(0);
    m_title.loadText(m_kind == 0 ? LINE_TITLE : ARC_TITLE);
}

RefLineApplC::~RefLineApplC()
{
    delete m_parked;
    m_parked = nullptr;
    // The current dialog may be on the stack too. Dropping the pointer when it turns up keeps it
    // from being deleted a second time below.
    while (DialogAdgC* dialog = popDialog())
    {
        if (dialog == m_current)
            m_current = nullptr;
        delete dialog;
    }
    delete m_current;
    m_current = nullptr;
    // Pairs with getInstance in the constructor. It comes after the dialogs are deleted, because
    // their creators were given the data object.
    RLIDataC::release();
    m_data = nullptr;
}

// Serves both the first start, when there is no dialog yet, and the return from a program that ran
// in between, when the dialog was kept by stop.
bool RefLineApplC::start()
{
    if (m_data == nullptr)
        return false;
    m_data->setAppId(PROGRAM_CODE);
    m_data->setAppSubId(m_kind == 0 ? REFLINE_SUB_ID_LINE : REFLINE_SUB_ID_ARC);
    if (m_current == nullptr)
    {
        // Leaving step 2 for step 2 loads no job data, and with no current dialog enterStep builds
        // the set-up panel.
        m_data->setStep(2);
        goToStep(m_kind, 2);
    }
    else
    {
        // Back from the point search: its result is taken over before the
        // dialog shows again.
        const std::int32_t step = m_data->getStep();
        auto* point = dynamic_cast<RLiBasPtDlgIC*>(m_current);
        auto* stake = dynamic_cast<RLiStoDefDlgIC*>(m_current);
        // The pending search is what tells a return with a result from a plain restart.
        // Re-entering the same step then makes leaveStep take the point and move on.
        const bool pointPending = point != nullptr && point->isSearchStarted();
        if ((step == 3 || step == 4) && pointPending)
            goToStep(m_kind, step);
        else if (step == 7 && stake != nullptr && stake->isSearchStarted())
            goToStep(m_kind, step);
        else if (pointPending && reflineArcPointStep(m_data->getArcMethod(), step))
            goToStep(m_data->getArcMethod(), step);
    }
    if (m_current == nullptr)
        return false;
    // A dialog still on the stack is not pushed again.
    if (getTopDialog() != m_current && !pushDialog(m_current))
        return false;
    return ApplicationC::start();
}

bool RefLineApplC::stop()
{
    const bool result = UserApplicationC::stop();
    // The function dialog opened by the system key is deleted, not kept for the next start.
    if (DialogAdgC* top = getTopDialog(); top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    // The program's dialog comes off the stack and stays the current one.
    if (m_current != nullptr && getTopDialog() == m_current)
        popDialog();
    // One further dialog can be kept. An earlier one in the slot is deleted before it is replaced,
    // and the destructor frees the last.
    if (DialogAdgC* more = popDialog())
    {
        delete m_parked;
        m_parked = more;
    }
    return result;
}

// The step asked for is a wish: leaveStep may send the program elsewhere, and enterStep may
// refuse. The result is 1 in every case, so callers must look at m_current or the step to see what
// happened.
int RefLineApplC::goToStep(std::int32_t group, std::int32_t step)
{
    if (m_data == nullptr)
        return 1;
    const std::int32_t previous = m_data->getStep();
    const std::int32_t target = leaveStep(group, step);
    enterStep(group, target, previous);
    return 1;
}

// Names the current dialog even when the step did not change. Call it after goToStep, never
// before, since goToStep may delete the dialog the command would hold.
CommandC* RefLineApplC::replaceCommand()
{
    if (m_current == nullptr)
        return new NopCmdC();
    return new RefLineReplaceCmdC(*this, m_current);
}

void RefLineApplC::afterReplace(const DialogAdgC* dialog)
{
    // Compared, never read: the command has deleted a dialog it could not
    // show.
    if (dialog != nullptr && dialog == m_current && !holdsDialog(dialog))
        m_current = nullptr;
}

std::int32_t RefLineApplC::leaveStep(std::int32_t group, std::int32_t target)
{
    const std::int32_t step = m_data->getStep();
    switch (step)
    {
    case 1:
        return 2;
    // Leaving the set-up for anything but 2 or 30 loads job and station first, so the dialog built
    // next finds them in the data object.
    case 2:
        if (target != 2 && target != 30)
            m_data->loadJobAndStation();
        return target;
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
    case 13:
        return leavePointStep(group, step, target);
    case 5:
        return leaveLineDefinition(target);
    case 7:
        return leaveStakeDefinition(target);
    case 17:
    case 18:
        // Back from measuring or the stake-out menu: an arc by start, end
        // and radius returns to its choice of arc, not to the lengths shown
        // before it.
        if (group == GROUP_ARC && target == 15 && m_data->getArcMethod() == 5)
            return 16;
        return target;
    default:
        return target;
    }
}

// Once a point has been taken, the order of the group decides the next step and the step asked for
// is ignored. Asking for step 3 while in step 3 therefore leads to step 4 as soon as a point is
// there.
std::int32_t RefLineApplC::leavePointStep(std::int32_t group, std::int32_t step, std::int32_t target)
{
    const TakeT taken = takePoint();
    if (taken == TAKE_NONE)
    {
        // Nothing to take: the step asked for (escape, the choice), except
        // the three-point arc's end, which needs its middle point first.
        if (group == 6 && step == 12 && target == 15)
            return 13;
        return target;
    }
    // After a failed point the same step comes back, but the ways out to steps 2 and 9 stay open.
    if (taken == TAKE_FAILED)
        return target == 2 || target == 9 ? target : step;
    const std::int32_t next = reflineNextPointStep(group, step);
    if (next == 0)
        return step;
    if (group == 0 && step == 4)
    {
        // The second base point makes a new line, so grid and segment values go even if the two
        // points turn out to be too close and step 4 is repeated.
        clearLineResults();
        if (!m_data->firstTwoPointsApart())
        {
            RLiErrBaseLineDlgC box;
            box.run();
            return 4;
        }
        return next;
    }
    return checkArc(group, step, next);
}

// Keeps three outcomes apart: no input waiting, a point stored, and input that was refused. For a
// refused one the user has already seen a message when this returns.
RefLineApplC::TakeT RefLineApplC::takePoint()
{
    auto* dialog = dynamic_cast<RLiBasPtDlgIC*>(m_current);
    if (dialog == nullptr)
        return TAKE_NONE;
    // The slot was set by enterStep for the current step.
    const int index = m_data->getPointIndex();
    bool stored = false;
    if (dialog->isSearchStarted())
    {
        // Reset before the result is examined, so that a refused search is not taken over again at
        // the next event.
        dialog->clearSearchStarted();
        PointLookupC& lookup = dialog->lookup();
        FixStringT id;
        lookup.takeResult(&id);
        // A search left without a point changes nothing.
        if (lookup.getPointKind() == PointLookupC::KIND_NONE)
            return TAKE_NONE;
        if (!m_data->readPoint(index, lookup.readFoundPoint(), true))
        {
            RLiErrCoordInpDlgC box;
            box.run();
            return TAKE_FAILED;
        }
        stored = m_data->storeGivenPoint(index);
    }
    else if (dialog->isRecorded())
    {
        // Reset first for the same reason: bad coordinates are reported once.
        dialog->clearRecorded();
        // A point of the line or arc needs its plan position.
        if (!reflineHas(dialog->recordedEasting()) || !reflineHas(dialog->recordedNorthing()))
        {
            RLiErrCoordInpDlgC box;
            box.run();
            return TAKE_FAILED;
        }
        stored = m_data->storeEnteredPoint(index, dialog->recordedPointId(), dialog->recordedEasting(),
                                           dialog->recordedNorthing(), dialog->recordedHeight(),
                                           REFLINE_MEASURED_CLASS);
    }
    else
    {
        return TAKE_NONE;
    }
    if (!stored)
    {
        // Not in the job: the point is asked for again.
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored ? TAKE_DONE : TAKE_FAILED;
}

std::int32_t RefLineApplC::checkArc(std::int32_t group, std::int32_t step, std::int32_t next)
{
    RLIDataC& d = *m_data;
    // A combination without a test passes, for example group 2 after step 10. In group 6 the chain
    // stops at the first failure: the centre is computed only for points that are apart, and the
    // radius only once centre and sense of turn are accepted.
    bool passes = true;
    if (group == 3 && step == 11)
    {
        // The radius is set before the test and stays in the data even if the points are then
        // found too close.
        d.radiusToPoint(1);
        passes = d.firstTwoPointsApart();
    }
    else if (group == 4 && step == 11)
        passes = d.pointsApart(0, 1);
    else if (group == 4 && step == 12)
        passes = d.radiusFromCentre() && d.pointsApart(1, 2);
    else if (group == 5 && step == 12)
        passes = d.pointsApart(1, 2);
    else if (group == 6 && step == 13)
        passes = d.pointsApart(1, 3);
    else if (group == 6 && step == 12)
        passes = d.threePointsApart(1, 2, 3) &&
                 centreFromThreePoints(d.points[0], d.points[1], d.points[2], d.points[3]) == REF_ARC_OK &&
                 turnsClockwise(d.points[1], d.points[2], d.points[3]) && d.radiusFromCentre();
    if (passes)
        return next;
    RLiArcDefinErrDlg box;
    // Answer 1 starts the arc again at its first point, which is step 10 for groups 3 and 4 and
    // step 11 for 5 and 6. Any other answer asks for the last point again.
    if (box.run() == 1)
        return group == 3 || group == 4 ? 10 : 11;
    return step;
}

std::int32_t RefLineApplC::leaveLineDefinition(std::int32_t target)
{
    auto* definition = dynamic_cast<RLiRefDefDlgIC*>(m_current);
    // Only ways forward take the entries over. Escape to step 4 leaves the shifts in the data as
    // they were.
    if (definition == nullptr || !reflineIn(target, {6, 7, 26, 28}))
        return target;
    RLIDataC& d = *m_data;
    // Copied before the record is written, as its head is filled from the same data object.
    d.rotation = definition->getRotation();
    d.alongShift = definition->getAlongShift();
    d.offsetShift = definition->getOffsetShift();
    d.heightShift = definition->getHeightShift();
    FSRefLineShiftC record;
    refFillRecordHead(record, d);
    record.setShift1(d.rotation);
    record.setShift2(d.alongShift);
    record.setShift3(d.offsetShift);
    record.setShift4(d.heightShift);
    if (record.store())
        return target;
    // The definition is not left unrecorded.
    IntMemoryFullDlgC box;
    // Returning 5 from step 5 keeps the existing dialog, so the entries are still on screen after
    // the message.
    box.run();
    return 5;
}

std::int32_t RefLineApplC::leaveStakeDefinition(std::int32_t target)
{
    auto* definition = dynamic_cast<RLiStoDefDlgIC*>(m_current);
    if (definition == nullptr)
        return target;
    RLIDataC& d = *m_data;
    // A finished search decides the next step by itself, whatever step was asked for: 8 when the
    // point could be reduced to the line, otherwise 7 again.
    if (definition->isSearchStarted())
    {
        definition->clearSearchStarted();
        PointLookupC& lookup = definition->lookup();
        lookup.takeResult(&definition->pointId());
        if (lookup.getPointKind() == PointLookupC::KIND_NONE)
            return 7;
        if (d.reduceLinePoint(lookup.readFoundPoint(), true))
            return 8;
        RLiErrCoordInpDlgC box;
        box.run();
        return 7;
    }
    if (target == 8)
    {
        // Staking out needs the along and the offset.
        if (!reflineHas(definition->getAlong()) || !reflineHas(definition->getOffset()))
            return 7;
        setPointIdText(definition->pointId(), 0);
    }
    // Reached on the way back as well, so entries survive an escape to step 5.
    d.pointAlong = definition->getAlong();
    d.pointOffset = definition->getOffset();
    d.pointHeightDiff = definition->getHeightDiff();
    return target;
}

// Builds the dialog of a step and makes the step current. Up to the point where the new dialog
// exists nothing has been changed, so a refusal leaves the program where it was.
void RefLineApplC::enterStep(std::int32_t group, std::int32_t target, std::int32_t previous)
{
    // A step unknown to the group ends here without any effect; endProgram relies on this.
    if (!reflineKnows(group, target))
        return;
    // An unchanged step normally keeps its dialog and what was typed: a second base point refused
    // in step 4 does not rebuild step 4.
    if (m_current == nullptr || target != previous || reflineAlwaysNew(group, target))
    {
        bool built = true;
        DialogAdgC* created = createDialog(target, built);
        if (!built)
        {
            // A dialog not built in: the step that was current stays.
            showNotAvailableBox(m_kind == 0 ? LINE_TITLE : ARC_TITLE);
            return;
        }
        // The new dialog exists before the old one is deleted, so the two addresses differ and
        // callers may compare pointers to detect a change.
        DialogAdgC* old = m_current;
        m_current = created;
        // One on the stack goes with the replace command that follows.
        if (old != nullptr && old != created && !holdsDialog(old))
            delete old;
    }
    m_data->setStep(target);
    // Chooses the point slot that takePoint will fill. In group 6 the start goes to slot 1, the
    // end to slot 2 and the middle point to slot 3.
    switch (target)
    {
    case 3:
    case 10:
        m_data->setPointIndex(0);
        break;
    case 4:
    case 11:
        m_data->setPointIndex(1);
        break;
    case 12:
        m_data->setPointIndex(2);
        break;
    case 13:
        m_data->setPointIndex(3);
        break;
    default:
        break;
    }
    // Comes last, so a step that was refused leaves the running distance measurement alone.
    discardDistance(group, target);
}

// The built flag separates a step without a creator from a creator that returned no dialog; only
// the first is reported as not available.
DialogAdgC* RefLineApplC::createDialog(std::int32_t step, bool& built)
{
    built = true;
    if (step == 2)
        return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
    // The range is tested before the table is read, so an odd step number counts as a missing
    // creator.
    const RefLineDialogCreatorT creator =
        step >= 0 && step < RefLineDialogTableT::STEP_COUNT ? m_dialogs->creators[step] : nullptr;
    if (creator == nullptr)
    {
        built = false;
        return nullptr;
    }
    return creator(*this, *m_data);
}

void RefLineApplC::discardDistance(std::int32_t group, std::int32_t target)
{
    struct DiscardT
    {
        std::initializer_list<std::int32_t> clear;
        std::initializer_list<std::int32_t> stop;
    };
    // Indexed by group, so the order of the entries matters. For the line, entering step 5 clears
    // the distance, step 9 only stops it, and step 26, being in neither list, keeps it.
    static const DiscardT DISCARD[] = {
        {{3, 4, 5, 7}, {9}},           {{15}, {9, 16, 18}},     {{15}, {9, 10, 14}},
        {{9, 10, 11, 15}, {}},         {{15}, {9, 10, 11, 12}}, {{11, 12, 14, 15, 16}, {9}},
        {{11, 12, 13, 15}, {9}},
    };
    if (group < 0 || group > 6)
        return;
    // The clear list is looked at first; a step in both lists would only be cleared.
    if (reflineIn(target, DISCARD[group].clear))
        clearDistanceMeasurement();
    else if (reflineIn(target, DISCARD[group].stop))
        devMeasDist(static_cast<TMC_MEASURE_PRG>(REFLINE_STOP_DISTANCE), true);
}

void RefLineApplC::clearLineResults()
{
    RLIDataC& d = *m_data;
    d.gridAlongStart = INVALID_DOUBLE;
    d.gridAlongStep = INVALID_DOUBLE;
    d.gridOffsetStep = INVALID_DOUBLE;
    for (double& value : d.segmentValues)
        value = INVALID_DOUBLE;
}

void RefLineApplC::leaveSetUp()
{
    if (m_kind == 0)
        goToStep(GROUP_LINE, 3);
    else
        goToStep(GROUP_ARC, 9);
}

// Uses up the caller's command: it is deleted and replaced, so no pointer to the old one may be
// used afterwards. A null command is fine.
void RefLineApplC::answerStep(std::int32_t group, std::int32_t step, CommandC*& command)
{
    goToStep(group, step);
    delete command;
    command = replaceCommand();
}

void RefLineApplC::endProgram(CommandC*& command)
{
    // Leaving the set-up this way reads the job and station once more.
    goToStep(GROUP_LINE, 31);
    delete command;
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}

bool RefLineApplC::confirmTerminate()
{
    SureToTerminateDlgC box;
    return box.run() == 1;
}

// Steps in which the user keys and the system key do nothing.
bool RefLineApplC::isRefused(std::int32_t step)
{
    return reflineIn(step, {5, 7, 9, 14, 15, 16, 18, 19, 21, 22, 23, 26, 28});
}

void RefLineApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || m_data == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key before the program does. The program's own keys count only if
    // that handler produced no command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // A key handled here skips the target and filter steps below, because its command is already
    // final.
    if (command == nullptr && onKey(key->getKeyCode(), command))
        return;
    // onUserCommand and the base class look at the target. A command without one gets the program,
    // which is not a softkey bar and so is not mistaken for one.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// Returns true when the key is used up, in which case the command is always set, if only to one
// that does nothing.
bool RefLineApplC::onKey(std::int32_t key, CommandC*& command)
{
    const std::int32_t step = m_data->getStep();
    switch (key)
    {
    case KEY_ESC:
        onEscape(command);
        return true;
    case KEY_USER1:
    case KEY_USER2:
    {
        if (isRefused(step))
        {
            command = new NopCmdC();
            return true;
        }
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        if (functions == nullptr)
        {
            command = new NopCmdC();
            return true;
        }
        const std::int32_t function = functions->getUserKeyFunction(key);
        if (function == REFLINE_EDM_TOGGLE)
        {
            toggleEdmTargetMode(PROGRAM_CODE, true, false);
            if (DialogAdgC* top = getTopDialog())
            {
                // Switching the top dialog off and on makes it start again under the new target
                // mode.
                top->deactivate();
                top->activate();
            }
            command = new NopCmdC();
            return true;
        }
        // The function may supply its own command; if it supplies none, the empty one marks the
        // key as handled.
        functions->runQuickFunction(function, PROGRAM_CODE, command);
        if (command == nullptr)
            command = new NopCmdC();
        return true;
    }
    case KEY_SYSTEM:
    {
        if (isRefused(step))
        {
            devBeepAlarm();
            command = new NopCmdC();
            return true;
        }
        // The new function dialog is handed to the command. If it is still on top when the program
        // stops, stop deletes it.
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, m_data->getAppSubId()), DLG_OP_OPEN);
        open->setExecutor(this);
        open->setTarget(this);
        command = open;
        return true;
    }
    // Outside step 8 the trigger is not used up and goes on to the command filter.
    case KEY_TRIGGER_1:
        if (step != 8)
            return false;
        answerStep(GROUP_LINE, 7, command);
        return true;
    default:
        return false;
    }
}

// Finds the step to go back to, asks for confirmation where entries would be given up, and then
// moves through answerStep like any other change. A destination of 0 means that escape does
// nothing here.
void RefLineApplC::onEscape(CommandC*& command)
{
    RLIDataC& d = *m_data;
    const std::int32_t group = d.getArcMethod();
    std::int32_t toGroup = GROUP_LINE;
    std::int32_t to = 0;
    bool ask = false;
    switch (d.getStep())
    {
    case 2:
        endProgram(command);
        return;
    case 3:
        to = 2;
        break;
    case 4:
        ask = true;
        to = 3;
        break;
    case 5:
        ask = true;
        to = 4;
        break;
    case 6:
    case 7:
    case 26:
    case 28:
        to = 5;
        break;
    case 8:
        to = 7;
        break;
    case 27:
        to = 26;
        break;
    case 29:
        to = 28;
        break;
    case 9:
        toGroup = GROUP_ARC;
        to = 2;
        break;
    case 10:
        toGroup = group;
        to = 9;
        break;
    // What lies before step 11 depends on the method: groups 5 and 6 begin with it and return to
    // the choice in step 9, the others return to step 10. Group 5 leaves without a question.
    case 11:
        toGroup = group;
        ask = group != 5;
        to = group == 5 || group == 6 ? 9 : 10;
        break;
    // Group 6 takes the middle point before the end, so its way back from 12 is 13 and not 11.
    case 12:
        toGroup = group;
        ask = true;
        to = group == 6 ? 13 : 11;
        break;
    case 13:
        toGroup = group;
        ask = true;
        to = 11;
        break;
    case 14:
        toGroup = group;
        ask = true;
        to = group == 2 ? 10 : 12;
        break;
    // Undoes the last row of each group's order: groups 2 and 5 go to 14, group 3 to 11, groups 4
    // and 6 to 12.
    case 15:
        toGroup = group;
        ask = true;
        to = group == 2 || group == 5 ? 14 : group == 3 ? 11 : 12;
        break;
    case 16:
        toGroup = group;
        ask = true;
        to = 14;
        break;
    // For arc method 5 leaveStep turns this 15 into 16.
    case 17:
    case 18:
        toGroup = GROUP_ARC;
        to = 15;
        break;
    case 19:
    case 21:
    case 22:
    case 23:
        // The stake-out definition left: its values start anew.
        d.pointAlong = 0.0;
        d.pointOffset = 0.0;
        d.pointHeightDiff = 0.0;
        d.arcStakeWord = 0;
        toGroup = GROUP_ARC;
        to = 18;
        break;
    case 20:
    case 24:
    {
        // Set before the move, because the next dialog is created from the data object.
        d.stakeFlag = 1;
        static constexpr std::int32_t BY_METHOD[] = {19, 21, 22, 23};
        const std::int32_t method = d.getArcStakeMethod();
        toGroup = GROUP_ARC;
        // Method 1 gives step 19 and method 4 gives 23; a method outside that range gives 0, so
        // the dialog stays.
        to = method >= 1 && method <= 4 ? BY_METHOD[method - 1] : 0;
        break;
    }
    default:
        break;
    }
    delete command;
    // The empty command is in place before the question is asked, so a declined escape is still
    // used up.
    command = new NopCmdC();
    if (to == 0 || (ask && !confirmTerminate()))
        return;
    answerStep(toGroup, to, command);
}

// Sorts commands by kind: user commands go to the softkeys or the set-up, user dialog commands to
// the point steps, and the rest to the base class.
void RefLineApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && m_data != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else if (command != nullptr && m_data != nullptr && command->getKind() == CMD_KIND_USER_DLG)
        onPointCommand(command);
    else
        UserApplicationC::filterCommand(command);
}

void RefLineApplC::onUserCommand(CommandC*& command)
{
    // The pressed softkey is read from the bar the command points to, so the target must still be
    // the bar at this stage.
    auto* bar = dynamic_cast<SoftkeysAdgC*>(command->getTarget());
    if (bar != nullptr && std::find(std::begin(REFLINE_BARS), std::end(REFLINE_BARS), bar->getId()) !=
                              std::end(REFLINE_BARS))
    {
        // Every command of these bars ends here; one without a route
        // changes nothing.
        if (!onSoftkey(bar->getPressedSoftkey(), command))
        {
            delete command;
            command = new NopCmdC();
        }
        return;
    }
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* {
            // The program handed to this function is the one passed in above, which makes the
            // static cast valid.
            auto& line = static_cast<RefLineApplC&>(program);
            // Remembered only for the comparison below, as leaveSetUp reports no result of its
            // own.
            DialogAdgC* before = line.m_current;
            line.leaveSetUp();
            // Not built in yet, or not made: the panel stays.
            return line.m_current != before ? line.m_current : nullptr;
        },
        command);
}

// Returns false for a softkey without a route and leaves the command untouched; the caller then
// replaces it.
bool RefLineApplC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    RLIDataC& d = *m_data;
    switch (softkey)
    {
    case 5621:
        clearLineResults();
        answerStep(GROUP_LINE, 3, command);
        return true;
    case 5622:
        answerStep(GROUP_LINE, 6, command);
        return true;
    case 5623:
        // Step 7 is reached from several bars, and this flag tells them apart: 0 from here, 1 from
        // the keys below. It must be set before the step is entered.
        d.stakeFlag = 0;
        answerStep(GROUP_LINE, 7, command);
        return true;
    case 5712:
    case 5713:
    case 5716:
        d.stakeFlag = 1;
        answerStep(GROUP_LINE, 7, command);
        return true;
    case 5682:
        answerStep(GROUP_LINE, 8, command);
        return true;
    case 5655:
    case 5681:
    case 5715:
    case 13005:
    case 13034:
        answerStep(GROUP_LINE, 5, command);
        return true;
    case 5625:
        answerStep(GROUP_LINE, 26, command);
        return true;
    case 13006:
        answerStep(GROUP_LINE, 27, command);
        return true;
    case 5626:
        answerStep(GROUP_LINE, 28, command);
        return true;
    case 13035:
        answerStep(GROUP_LINE, 29, command);
        return true;
    case 11994:
        answerStep(GROUP_ARC, 15, command);
        return true;
    case 11991:
    case 11992:
    case 11995:
    {
        static constexpr std::int32_t BY_METHOD[] = {19, 21, 22, 23};
        // The stake-out dialog to return to depends on the method chosen earlier: 2 leads to step
        // 21. Without a valid method the key has no route, and the flag is not changed.
        const std::int32_t method = d.getArcStakeMethod();
        if (method < 1 || method > 4)
            return false;
        d.stakeFlag = 1;
        answerStep(GROUP_ARC, BY_METHOD[method - 1], command);
        return true;
    }
    default:
        return false;
    }
}

// Asks for the step the program is already in. If a point is waiting, leavePointStep takes it and
// the program advances, for example from 3 to 4; otherwise the same step stays.
void RefLineApplC::onPointCommand(CommandC*& command)
{
    const std::int32_t step = m_data->getStep();
    if (step == 3 || step == 4)
    {
        answerStep(GROUP_LINE, step, command);
        return;
    }
    const std::int32_t group = m_data->getArcMethod();
    // In other steps the command is not about a point of the line or arc and is left to the base
    // class.
    if (reflineArcPointStep(group, step))
    {
        answerStep(group, step, command);
        return;
    }
    UserApplicationC::filterCommand(command);
}
