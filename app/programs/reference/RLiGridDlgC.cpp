/*
 * Lets the user define a grid over the reference line and then stakes its nodes out one by one.
 * The definition dialog edits its own copies of the start and the two steps, and writes them to
 * the RLIDataC only when they are accepted. The stake-out dialog reads them from there, takes its
 * first node from gridAlong and gridOffset and later ones from the stepGrid functions. Each step
 * ends in applyNode, which renews the texts, the line values and the target together. The counters
 * lie in refGeometryState, outside both dialogs, and a changed start or offset step sets its
 * counter back to zero.
 */
#include "app/programs/reference/RLiGridDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "platform/CoreTypes.h"

namespace
{
// INVALID_DOUBLE counts as missing with either sign. A NaN fails both comparisons and so counts as
// missing too.
bool rligridHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

void rligridText(FixStringT& text, double value)
{
    if (rligridHas(value))
        text.format("%.3f", value);
    else
        text.assignNarrow("----.---");
}

// The entries are positional: their order has to follow the members of RLiStoIdsT.
const RLiStoIdsT RLIGRID_IDS = {
    RLiStoGridDlgC::DIALOG_ID, 13008, 13009, 13015, 13013, 13014, 13016, 13017, RLiStoGridDlgC::SOFTKEY_BAR,
    {13020, 13021, 13022, 13023, 0, 0}, {13020, 13021, 13022, 13023, 0, 0}, 13018, {13012, 0, 0, 0, 0},
};
} // namespace

// fmod keeps the sign of its value, so each half shows its side of the line. Along 12.5 and offset
// -3 become 1250 and -300, printed as +001250-000300; along 100012.5 gives the same first half.
void rliGridLabel(double along, double offset, char (&label)[18])
{
    // Both near a whole 100 km round to nine characters each: snprintf
    // cuts the nineteenth, never writes past the label.
    std::snprintf(label, sizeof label, "%+07.0f%+07.0f", std::fmod(along, 100000.0) * 100.0,
                  std::fmod(offset, 100000.0) * 100.0);
}

// The fields get the addresses of the copies, so an entry does not reach m_data before accept().
// The adgets that report a commit share m_command, and filterCommand tells them apart by its
// target.
RLiGridDefDlgC::RLiGridDefDlgC(RLIDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0), m_start(data.gridAlongStart),
      m_alongStep(data.gridAlongStep), m_offsetStep(data.gridOffsetStep)
{
    m_startField = new CoordinateAdgC(START_FIELD, &m_start, &m_command, 0, INVALID_DOUBLE);
    m_alongStepField = new DistanceAdgC(ALONG_STEP_FIELD, &m_alongStep, nullptr, 0, INVALID_DOUBLE);
    m_offsetStepField = new DistanceAdgC(OFFSET_STEP_FIELD, &m_offsetStep, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(13005, &m_command);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_command);
}

// The dialog is hidden while its adgets still exist; only then are they deleted, the last created
// first.
RLiGridDefDlgC::~RLiGridDefDlgC()
{
    hide();
    delete m_softkeys;
    delete m_offsetStepField;
    delete m_alongStepField;
    delete m_startField;
}

bool RLiGridDefDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_startField->isUsable() && m_alongStepField->isUsable() &&
           m_offsetStepField->isUsable() && m_softkeys->isUsable();
}

// Compares with the stored start, not with the entry before: entering the stored value again
// leaves the counter alone. A change resets it at once, without waiting for accept().
void RLiGridDefDlgC::commitStart(double start)
{
    m_start = start;
    if (m_start != m_data.gridAlongStart)
        refGeometryState().gridAlongIndex = 0.0;
}

void RLiGridDefDlgC::commitOffsetStep(double step)
{
    m_offsetStep = step;
    if (m_offsetStep != m_data.gridOffsetStep)
        refGeometryState().gridOffsetIndex = 0.0;
}

// Needs the start and at least one of the two steps. A refused entry leaves m_data untouched and
// keeps the dialog's values for correction.
bool RLiGridDefDlgC::accept()
{
    if (!rligridHas(m_start) || (!rligridHas(m_alongStep) && !rligridHas(m_offsetStep)))
    {
        RLiMsgNoEntryDlgC box;
        box.run();
        return false;
    }
    // A single step is enough; the other is stored as 0.0, so that both stored steps are values.
    if (!rligridHas(m_alongStep))
        m_alongStep = 0.0;
    if (!rligridHas(m_offsetStep))
        m_offsetStep = 0.0;
    m_data.gridAlongStart = m_start;
    m_data.gridAlongStep = m_alongStep;
    m_data.gridOffsetStep = m_offsetStep;
    return true;
}

void RLiGridDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    refDialogHandleEvent(*this, event, command, true);
}

// Passes on softkey commands, except an accept that was refused, and swallows the commits of the
// fields by turning them into a no-operation command.
void RLiGridDefDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        // 13005 is the program's; an accepted 13006 goes on to it.
        if (m_softkeys->getPressedSoftkey() == KEY_ACCEPT && !accept())
            refReplaceWithNop(command);
        return;
    }
    // The entry is in the member already, so the call only has the counter check left to do.
    if (from == m_startField)
        commitStart(m_start);
    else if (from == m_offsetStepField)
        commitOffsetStep(m_offsetStep);
    refReplaceWithNop(command);
}

RLiStoGridDlgC::RLiStoGridDlgC(RLIDataC& /*data*/)
    : RLiStoBaseDlgC(RLIGRID_IDS), m_along(INVALID_DOUBLE), m_offset(INVALID_DOUBLE)
{
    m_alongList = new SelectionListAdgC(ALONG_LIST);
    m_alongList->addItemText(&m_alongText, m_command);
    m_offsetList = new SelectionListAdgC(OFFSET_LIST);
    m_offsetList->addItemText(&m_offsetText, m_command);
    // Filled before m_data is checked, so the lists show dashes when there is no data to read a
    // node from.
    rligridText(m_alongText, m_along);
    rligridText(m_offsetText, m_offset);
    if (m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    m_along = gridAlong(d.gridAlongStart, d.gridAlongStep);
    m_offset = gridOffset(d.gridOffsetStep);
    rligridText(m_alongText, m_along);
    rligridText(m_offsetText, m_offset);
    refSetRefLineOf(d);
    // A missing offset counts as the line; a missing along leaves the
    // target without value.
    refSetLineTargetOf(d, m_along, rligridHas(m_offset) ? m_offset : 0.0, 0.0);
    targetChanged();
    refReadStation(m_station);
}

RLiStoGridDlgC::~RLiStoGridDlgC()
{
    hide();
    delete m_offsetList;
    delete m_alongList;
}

bool RLiStoGridDlgC::isUsable() const
{
    return RLiStoBaseDlgC::isUsable() && m_alongList->isUsable() && m_offsetList->isUsable();
}

// Without a grid start no along value is wanted, even if m_along holds a number.
double RLiStoGridDlgC::wantedAlong() const
{
    return m_data != nullptr && rligridHas(m_data->gridAlongStart) ? m_along : INVALID_DOUBLE;
}

void RLiStoGridDlgC::stepAlong(bool forward)
{
    if (m_data != nullptr)
        m_along = stepGridAlong(m_data->gridAlongStart, m_data->gridAlongStep, forward);
    applyNode();
}

void RLiStoGridDlgC::stepOffset(bool forward)
{
    if (m_data != nullptr)
        m_offset = stepGridOffset(m_data->gridOffsetStep, forward);
    applyNode();
}

// Brings display and target in line with m_along and m_offset after a step. A coordinate without
// value is passed over, so its text and line value stay as they were. The line values are set
// before the target, and the redraw comes last so that it shows the new state.
void RLiStoGridDlgC::applyNode()
{
    if (m_data == nullptr)
        return;
    if (rligridHas(m_along))
    {
        rligridText(m_alongText, m_along);
        setLineAlong(m_along);
    }
    if (rligridHas(m_offset))
    {
        rligridText(m_offsetText, m_offset);
        setLineOffset(m_offset);
    }
    setLineHeightDiff(0.0);
    setLineStakeTarget(m_data->points[0], m_data->points[1]);
    targetChanged();
    refresh();
}

// Any key but KEY_RIGHT steps back. With the focus elsewhere, or without a command, the node stays
// the same and is only applied again.
void RLiStoGridDlgC::onStepKey(std::int32_t key, CommandC*& command)
{
    const EventHandlerC* target = command != nullptr ? command->getTarget() : nullptr;
    if (target == m_alongList)
        stepAlong(key == KEY_RIGHT);
    else if (target == m_offsetList)
        stepOffset(key == KEY_RIGHT);
    else
        applyNode();
}

void RLiStoGridDlgC::afterActivation()
{
    focusAdgetOf(*this, ALONG_LIST);
}

// A node has no point id of its own, so both ids stay empty and the label identifies it. Values 4
// and 5 carry along and offset; 6 and 8, which the segment stake-out fills with chainage and
// segment length, stay without value here.
bool RLiStoGridDlgC::storeTarget(const char* /*pointId*/)
{
    char label[18] = {};
    rliGridLabel(m_along, m_offset, label);
    FSRefLineTargetPointC record;
    fillCommon(record);
    record.setLabel(label);
    record.setPointId("");
    record.setSecondId("");
    record.setEasting(getStakeEasting());
    record.setNorthing(getStakeNorthing());
    record.setHeight(getStakeHeight());
    record.setValue4(m_along);
    record.setValue5(m_offset);
    record.setValue6(INVALID_DOUBLE);
    record.setValue7(m_data->getLineLength());
    record.setValue8(INVALID_DOUBLE);
    return record.store();
}
