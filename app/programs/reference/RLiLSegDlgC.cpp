/*
 * Divides the reference line into segments and stakes the division points out one by one.
 * rliPointsFromLength turns a segment length into a number of points and a remainder, and
 * rliSegmentChainage turns a point number into its place on the line, so the two have to agree on
 * each mode. The definition dialog recomputes the dependent values when segment, count or mode
 * changes, and hands the division over in the RLIDataC on accept. The stake-out dialog takes it
 * from there, computes the chainage of the current number and sets the target on the line at that
 * place.
 */
#include "app/programs/reference/RLiLSegDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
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
#include "app/services/CheckInputDlgC.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RLISEG_DECIMALS = 51;
constexpr double RLISEG_MAX_COUNT = 99999.0;
// A remainder below this is none: the mode list has nothing to choose.
constexpr double RLISEG_NO_REMAINDER = 0.001;
// List index of each mode, and back.
constexpr std::uint16_t RLISEG_INDEX_OF_MODE[4] = {0, 2, 1, 3};
// The list shows mode 2 before mode 1. Swapping two entries is its own inverse, which is why both
// tables hold the same numbers; a new order has to be made in both.
constexpr std::int32_t RLISEG_MODE_OF_INDEX[4] = {0, 2, 1, 3};

// Also false for a NaN, which fails both comparisons.
bool rlisegHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// The remainder the first point of modes 1 and 3 stands on. Without a
// remainder of the division (none, or short of a whole segment within the
// tolerance, so counted as one) the first point is the line start: 9 by 3
// "remainder first" stakes 0, 3, 6.
double rlisegLeadingRemainder(double lineLength, double segment, double remainder)
{
    // Computed afresh: the remainder passed in only tells whether the division has one. For
    // 29.9999 by 10 fmod gives 9.9999, and with no remainder passed the 0.0001 missing to a whole
    // segment makes the result 0.0, so the points start at 0 and not at 9.9999.
    const double r = std::fmod(lineLength, segment);
    if (!rlisegHas(remainder) && segment - r < RLISEG_NO_REMAINDER)
        return 0.0;
    return r;
}

const RLiStoIdsT RLISEG_IDS = {
    RLiStoLSegDlgC::DIALOG_ID, 13037, 13038, 13043, 13041, 13042, 13044, 13045, RLiStoLSegDlgC::SOFTKEY_BAR,
    {13048, 13049, 13050, 13051, 0, 0}, {13048, 13049, 13050, 13051, 0, 0}, 13046, {0, 0, 0, 0, 0},
};
} // namespace

// Half a unit of the last decimal for three or four decimals. Any other number, such as the
// fallback 0 the dialog passes to devGetStatusOr, gets 0.001.
double rliSegmentTolerance(short decimals)
{
    if (decimals == 3)
        return 0.0005;
    if (decimals == 4)
        return 0.00005;
    return 0.001;
}

// Worked for 25 by 10: two whole segments and a remainder of 5. Mode 2 counts 2 points, modes 0
// and 1 count 3 because the remainder adds one, and mode 3 counts 4 because the line end is added
// as well. A segment of zero gives no value for both results, which also keeps the division below
// from dividing by zero.
void rliPointsFromLength(double lineLength, double segment, std::int32_t mode, double tolerance, double& count,
                         double& remainder)
{
    if (!rlisegHas(lineLength) || !rlisegHas(segment) || segment == 0.0)
    {
        count = INVALID_DOUBLE;
        remainder = INVALID_DOUBLE;
        return;
    }
    const double r = std::fmod(lineLength, segment);
    double c = (lineLength - r) / segment;
    double rest = lineLength - c * segment;
    // A remainder short of a whole segment by less than the tolerance is a
    // whole segment (a measured 29.9999 divided by 10 is three segments,
    // not two and a remainder of 10).
    if (rest > 0.0 && segment - rest < tolerance)
    {
        c += 1.0;
        rest = 0.0;
    }
    // A remainder adds a point; the halved remainder always ends on the
    // line end as well (without a remainder: 0, S, ... and L).
    if (mode != 2 && rest >= tolerance)
        c += 1.0;
    if (mode == 3)
        c += 1.0;
    // Reached when no whole segment fits into the line: 4 by 10 leaves a rest of 4, which becomes
    // -6.
    if (rest >= lineLength)
        rest -= segment;
    count = c;
    remainder = rest;
}

// For 25 by 10 with a remainder of 5, mode 0 gives 10, 20, 25, mode 1 gives 5, 15, 25 and mode 3
// gives 2.5, 12.5, 22.5, 25. Mode 2 with a count of 2 gives 12.5 and 25 and does not use the
// segment length. Point numbers start at 1 and are doubles, hence the small tolerances where they
// are compared for equality.
double rliSegmentChainage(std::int32_t mode, double n, double lineLength, double segment, double count,
                          double remainder, double current)
{
    const double L = lineLength;
    const double S = segment;
    const double C = count;
    if (!rlisegHas(L) || !rlisegHas(C) || !rlisegHas(n))
        return current;
    switch (mode)
    {
    case 0:
        if (!rlisegHas(S))
            return current;
        if (n < C)
            return S * n;
        // The last point is the line end itself, not a multiple of the segment, so it takes up
        // whatever remainder there is.
        if (std::fabs(n - C) < 1e-5)
            return L;
        return current;
    case 1:
    {
        if (!rlisegHas(S) || S == 0.0)
            return current;
        const double r = rlisegLeadingRemainder(L, S, remainder);
        if (std::fabs(n - 1.0) < 1e-4)
            return r;
        if (n <= C)
            return (n - 1.0) * S + r;
        return current;
    }
    case 2:
        if (C == 0.0)
            return current;
        if (n <= C)
            return L / C * n;
        return current;
    case 3:
    {
        if (!rlisegHas(S) || S == 0.0)
            return current;
        const double r = rlisegLeadingRemainder(L, S, remainder);
        if (std::fabs(n - 1.0) < 1e-4)
            return r * 0.5;
        // Strictly below the count: the last number belongs to the line end, which lies half a
        // remainder after the point before it.
        if (n < C)
            return (n - 1.0) * S + r * 0.5;
        if (std::fabs(n - C) < 1e-5)
            return L;
        return current;
    }
    default:
        return current;
    }
}

// Point 3 at 25 gives 00003,000025.000, exactly the 16 characters that fit before the terminator.
// From a chainage of 1000000 on, the last decimals are lost.
void rliChainageLabel(double number, double chainage, char (&label)[17])
{
    // snprintf cuts what does not fit.
    std::snprintf(label, sizeof label, "%05.0f,%010.3f", number, chainage);
}

// The fields work on the dialog's own values through their addresses; m_data changes only in
// accept(). Line length and remainder are results, so their fields get no command and
// filterCommand hears nothing from them.
RLiLSegDefDlgC::RLiLSegDefDlgC(RLIDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0), m_lineLength(INVALID_DOUBLE),
      m_segment(INVALID_DOUBLE), m_count(INVALID_DOUBLE), m_remainder(INVALID_DOUBLE), m_savedSegment(INVALID_DOUBLE)
{
    m_lengthField = new DistanceAdgC(13028, &m_lineLength, nullptr, 0, INVALID_DOUBLE);
    m_segmentField = new DistanceAdgC(SEGMENT_FIELD, &m_segment, &m_command, 0, INVALID_DOUBLE);
    m_countField = new NumericAdgC(COUNT_FIELD, &m_count, &m_command);
    m_countField->setDecimals(0);
    m_countField->setRange(0.0, RLISEG_MAX_COUNT);
    m_countField->setZeroAllowed(false);
    m_remainderField = new DistanceAdgC(13031, &m_remainder, nullptr, 0, INVALID_DOUBLE);
    m_modeList = new SelectionListAdgC(MODE_LIST);
    // Added in list order, so the text at each index has to be looked up through the mode.
    for (std::uint16_t index = 0; index < 4; ++index)
        m_modeList->addItemTextId(RLI_SEGMENT_MODE_TEXTS[RLISEG_MODE_OF_INDEX[index]], &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(13034, &m_command);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_command);

    m_lineLength = m_data.getLineLength();
    m_segment = m_data.segmentValues[0];
    m_count = m_data.segmentValues[1];
    m_remainder = m_data.segmentValues[2];
    m_savedSegment = m_segment;
    // A stored mode outside 0 to 3 is taken as 0, as it serves as an index into the table below.
    const std::int32_t mode = m_data.segmentWord >= 0 && m_data.segmentWord <= 3 ? m_data.segmentWord : 0;
    m_modeList->setSelectionAndInitial(RLISEG_INDEX_OF_MODE[mode]);
    // In mode 2 the segment follows from the count, so its field is flagged to be skipped.
    m_segmentField->setStateFlag(mode == 2);
}

RLiLSegDefDlgC::~RLiLSegDefDlgC()
{
    hide();
    delete m_softkeys;
    delete m_modeList;
    delete m_remainderField;
    delete m_countField;
    delete m_segmentField;
    delete m_lengthField;
}

bool RLiLSegDefDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_lengthField->isUsable() && m_segmentField->isUsable() &&
           m_countField->isUsable() && m_remainderField->isUsable() && m_softkeys->isUsable();
}

// Puts the mode list into the state onSegment() gives it when there is a remainder to place,
// before the dialog itself is activated.
void RLiLSegDefDlgC::activate()
{
    m_modeList->setEditState(this, 0);
    UserDialogAdgC::activate();
}

// Translates the list index into the mode; an index beyond the four entries counts as mode 0.
std::int32_t RLiLSegDefDlgC::selectedMode() const
{
    const std::uint16_t index = m_modeList->getSelection();
    return index < 4 ? RLISEG_MODE_OF_INDEX[index] : 0;
}

bool RLiLSegDefDlgC::isModeListSkipped() const
{
    return m_modeList->getStateFlag();
}

bool RLiLSegDefDlgC::isSegmentSkipped() const
{
    return m_segmentField->getStateFlag();
}

void RLiLSegDefDlgC::clearValues()
{
    // Drops the three dependent values together, so that no count stays beside a segment that was
    // refused. The saved segment is kept.
    m_segment = m_count = m_remainder = INVALID_DOUBLE;
}

void RLiLSegDefDlgC::focus(std::int16_t id)
{
    focusAdgetOf(*this, id);
}

void RLiLSegDefDlgC::commitSegment(double segment)
{
    m_segment = segment;
    onSegment();
}

void RLiLSegDefDlgC::commitCount(double count)
{
    m_count = count;
    onCount();
}

// A mode outside 0 to 3 selects mode 0. onMode() then runs as it would after a choice in the list.
void RLiLSegDefDlgC::chooseMode(std::int32_t mode)
{
    m_modeList->setSelectionAndInitial(RLISEG_INDEX_OF_MODE[mode >= 0 && mode <= 3 ? mode : 0]);
    onMode();
}

// Checks the entry before anything is computed from it. The missing value has to be sorted out
// before the length check, since INVALID_DOUBLE would otherwise compare as a very long segment.
// The entries refused here put the focus back on the field, and the saved segment changes only
// once an entry has passed.
void RLiLSegDefDlgC::onSegment()
{
    const double t = rliSegmentTolerance(devGetStatusOr(RLISEG_DECIMALS, 0));
    if (rlisegHas(m_segment) && m_segment < 0.0)
    {
        CheckInputDlgC box;
        box.run();
        m_segment = INVALID_DOUBLE;
        focus(SEGMENT_FIELD);
        return;
    }
    if (!rlisegHas(m_segment))
    {
        // Emptied: nothing to divide by.
        m_count = m_remainder = INVALID_DOUBLE;
        return;
    }
    if (std::fabs(m_segment) < 1e-6)
    {
        RliMsgInvalidDataDlgC box;
        box.run();
        clearValues();
        focus(SEGMENT_FIELD);
        return;
    }
    // A segment longer than the line by less than the tolerance passes: 10.0005 on a line of 10
    // with a tolerance of 0.001 is then counted as one whole segment. Without a line length there
    // is nothing to compare with.
    if (rlisegHas(m_lineLength) && m_segment - m_lineLength >= t)
    {
        RliMsgLongEntryDlgC box;
        box.run();
        clearValues();
        focus(SEGMENT_FIELD);
        return;
    }
    rliPointsFromLength(m_lineLength, m_segment, selectedMode(), t, m_count, m_remainder);
    // Kept because mode 2 overwrites m_segment; onMode() takes it back when another mode is
    // chosen.
    m_savedSegment = m_segment;
    // Without a remainder modes 0, 1 and 3 have nothing to place, so the list is flagged to be
    // skipped and the remainder field is left without value instead of showing 0.
    const bool none = !rlisegHas(m_remainder) || std::fabs(m_remainder) < RLISEG_NO_REMAINDER;
    m_modeList->setStateFlag(none);
    m_modeList->setEditState(this, none ? 1 : 0);
    if (none)
        m_remainder = INVALID_DOUBLE;
}

// The count leads here and the segment follows: 9 by 4 points gives 2.25 and no remainder. A
// missing or zero count is refused first, as it is the divisor. The saved segment is not touched,
// so it remains the last one entered as a length.
void RLiLSegDefDlgC::onCount()
{
    if (!rlisegHas(m_count) || std::fabs(m_count) < 1e-6)
    {
        RliMsgInvalidDataDlgC box;
        box.run();
        clearValues();
        focus(COUNT_FIELD);
        return;
    }
    m_segment = rlisegHas(m_lineLength) ? m_lineLength / m_count : INVALID_DOUBLE;
    m_remainder = INVALID_DOUBLE;
    focus(COUNT_FIELD);
    m_modeList->setEditState(this, 1);
}

// Mode 2 derives the segment from the count; the other modes derive count and remainder from the
// segment.
void RLiLSegDefDlgC::onMode()
{
    const double t = rliSegmentTolerance(devGetStatusOr(RLISEG_DECIMALS, 0));
    if (selectedMode() == 2)
    {
        m_segmentField->setStateFlag(true);
        // Takes off the point that stood for the remainder: 25 by 10 in mode 0 has 3 points, which
        // become 2 equal segments of 12.5. Clearing the remainder afterwards keeps a second choice
        // of mode 2 from taking off another one.
        if (rlisegHas(m_remainder) && rlisegHas(m_segment) && m_remainder < m_segment && rlisegHas(m_count))
            m_count -= 1.0;
        m_remainder = INVALID_DOUBLE;
        m_segment = rlisegHas(m_lineLength) && rlisegHas(m_count) && m_count != 0.0 ? m_lineLength / m_count
                                                                                    : INVALID_DOUBLE;
        return;
    }
    // Goes back to the last length entered or loaded, not to the one mode 2 or a count entry
    // worked out.
    if (rlisegHas(m_savedSegment))
        m_segment = m_savedSegment;
    m_segmentField->setStateFlag(false);
    rliPointsFromLength(m_lineLength, m_segment, selectedMode(), t, m_count, m_remainder);
    if (rlisegHas(m_remainder) && std::fabs(m_remainder) < RLISEG_NO_REMAINDER)
        m_remainder = INVALID_DOUBLE;
}

// Segment and count are required, while the remainder may be without value, as it is after an even
// division.
bool RLiLSegDefDlgC::accept()
{
    if (!rlisegHas(m_segment) || !rlisegHas(m_count))
    {
        RLiMsgNoEntryDlgC box;
        box.run();
        return false;
    }
    // Has to come before the values are stored, or the comparison would find no difference. A new
    // segment or count starts the stake-out at point 1 again; a change of mode alone keeps the
    // point number.
    if (m_segment != m_data.segmentValues[0] || m_count != m_data.segmentValues[1])
        m_data.segmentPointNumber = 1.0;
    m_data.segmentValues[0] = m_segment;
    m_data.segmentValues[1] = m_count;
    m_data.segmentValues[2] = m_remainder;
    m_data.segmentWord = selectedMode();
    return true;
}

void RLiLSegDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    refDialogHandleEvent(*this, event, command, true);
}

// The value is in its member when a commit arrives, so the handlers called here take no argument.
// Their commands end in this dialog; of the softkeys only a refused accept does.
void RLiLSegDefDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        // 13034 is the program's; an accepted 13035 goes on to it.
        if (m_softkeys->getPressedSoftkey() == KEY_ACCEPT && !accept())
            refReplaceWithNop(command);
        return;
    }
    if (from == m_segmentField)
        onSegment();
    else if (from == m_countField)
        onCount();
    else if (from == m_modeList)
        onMode();
    refReplaceWithNop(command);
}

// The chainage starts without value, so a stored number outside the division leaves it that way.
// It has to be computed before setTarget(), which places the target by it.
RLiStoLSegDlgC::RLiStoLSegDlgC(RLIDataC& /*data*/)
    : RLiStoBaseDlgC(RLISEG_IDS), m_number(1.0), m_chainage(INVALID_DOUBLE)
{
    m_numberList = new SelectionListAdgC(NUMBER_LIST);
    m_numberList->addItemText(&m_numberText, m_command);
    m_chainageList = new SelectionListAdgC(CHAINAGE_LIST);
    m_chainageList->addItemText(&m_chainageText, m_command);
    if (m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    m_number = d.segmentPointNumber;
    computeChainage();
    refSetRefLineOf(d);
    setTarget();
    refReadStation(m_station);
}

// Hands the number back to the data, from where the next stake-out dialog resumes, unless accept()
// has set it to 1 in between.
RLiStoLSegDlgC::~RLiStoLSegDlgC()
{
    if (m_data != nullptr)
        m_data->segmentPointNumber = m_number;
    hide();
    delete m_chainageList;
    delete m_numberList;
}

bool RLiStoLSegDlgC::isUsable() const
{
    return RLiStoBaseDlgC::isUsable() && m_numberList->isUsable() && m_chainageList->isUsable();
}

// Passes the present chainage as the fallback: a number without a place in the division keeps the
// former chainage, while the number text changes all the same. Needs m_data, which the callers
// check.
void RLiStoLSegDlgC::computeChainage()
{
    const RLIDataC& d = *m_data;
    m_chainage = rliSegmentChainage(d.segmentWord, m_number, d.getLineLength(), d.segmentValues[0],
                                    d.segmentValues[1], d.segmentValues[2], m_chainage);
    m_numberText.format("%.0f", m_number);
    if (rlisegHas(m_chainage))
        m_chainageText.format("%.3f", m_chainage);
    else
        m_chainageText.assignNarrow("----.---");
}

// Offset and height difference are 0.0 because the division points lie on the line itself.
void RLiStoLSegDlgC::setTarget()
{
    refSetLineTargetOf(*m_data, m_chainage, 0.0, 0.0);
    targetChanged();
}

// Runs in a ring from 1 to the count. With 3 points, right from 3 leads to 1 and left from 1 leads
// to 3. Chainage, target and display follow in that order, each relying on the one before.
void RLiStoLSegDlgC::step(bool forward)
{
    if (m_data == nullptr)
        return;
    const double count = m_data->segmentValues[1];
    if (forward)
    {
        m_number += 1.0;
        if (m_number > count)
            m_number = 1.0;
    }
    else
    {
        m_number -= 1.0;
        if (m_number <= 1e-5)
            m_number = count;
    }
    computeChainage();
    setTarget();
    refresh();
}

// Only the two lists step, and both move the same point number. Keys on other fields, or without a
// command, change nothing.
void RLiStoLSegDlgC::onStepKey(std::int32_t key, CommandC*& command)
{
    if (command == nullptr)
        return;
    const EventHandlerC* target = command->getTarget();
    if (target == m_numberList || target == m_chainageList)
        step(key == KEY_RIGHT);
}

void RLiStoLSegDlgC::afterActivation()
{
    focusAdgetOf(*this, NUMBER_LIST);
}

// The point is stored under its number in the division, not under the id passed in, with the
// mode's text as second id. If a text cannot be converted, an empty one is stored in its place.
bool RLiStoLSegDlgC::storeTarget(const char* pointId)
{
    (void)pointId;
    const RLIDataC& d = *m_data;
    char label[17] = {};
    rliChainageLabel(m_number, m_chainage, label);
    char number[18] = {};
    if (!m_numberText.toNarrow(number, sizeof number))
        number[0] = '\0';
    FixStringT modeText;
    const std::int32_t mode = d.segmentWord >= 0 && d.segmentWord <= 3 ? d.segmentWord : 0;
    modeText.loadText(RLI_SEGMENT_MODE_TEXTS[mode]);
    char modeName[18] = {};
    // Cut to 16 characters before the conversion, so that the text and its terminator fit into the
    // 18 bytes.
    modeText.substring(0, 16);
    if (!modeText.toNarrow(modeName, sizeof modeName))
        modeName[0] = '\0';
    FSRefLineTargetPointC record;
    fillCommon(record);
    record.setLabel(label);
    record.setPointId(number);
    record.setSecondId(modeName);
    record.setEasting(getStakeEasting());
    record.setNorthing(getStakeNorthing());
    record.setHeight(getStakeHeight());
    // Values 4 and 5 hold along and offset in the grid's records and stay without value here;
    // chainage and segment length go into 6 and 8.
    record.setValue4(INVALID_DOUBLE);
    record.setValue5(INVALID_DOUBLE);
    record.setValue6(m_chainage);
    record.setValue7(d.getLineLength());
    record.setValue8(d.segmentValues[0]);
    return record.store();
}
