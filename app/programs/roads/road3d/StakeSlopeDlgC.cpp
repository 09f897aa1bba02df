/*
 * Compares a measured point with the design slope at the current station, shows the differences
 * and records them. computeValues takes the target coordinates kept by the base, has the alignment
 * work out the differences, and turns their signs to the form shown; refreshLabels then derives
 * the direction words and the vertical distance. The fields are built on the addresses of the
 * members, so those members are the state shared by computing, display and recording. Stepping the
 * station or finishing a recording clears the results, after which the words must be refreshed
 * too. Softkeys and the reflector height arrive through onCommand, the station keys through onKey.
 */
#include "app/programs/roads/road3d/StakeSlopeDlgC.h"

#include <cmath>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road3d/DefineSlopeDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/services/DirectionWords.h"
#include "app/services/MeasuredValues.h"
#include "app/services/UnitTexts.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace road3dfield;

// The slope stake-out's kind (the slope result does not keep it).
constexpr std::uint8_t STAKESLOPE_KIND = 1;
} // namespace

// The numeric values start as INVALID_DOUBLE, so that nothing passes for a result before the first
// measurement. The body then creates the fields with pointers to these members, which therefore
// have to outlive them.
StakeSlopeDlgC::StakeSlopeDlgC()
    : CommonBaseMeasDlg(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_measuredChainage(INVALID_DOUBLE),
      m_chainageDifference(INVALID_DOUBLE), m_horizontalDifference(INVALID_DOUBLE),
      m_verticalDistance(INVALID_DOUBLE), m_verticalDifference(INVALID_DOUBLE), m_pointGradient(INVALID_DOUBLE),
      m_offset(INVALID_DOUBLE), m_shownOffset(INVALID_DOUBLE), m_heightDifferenceToDesign(INVALID_DOUBLE),
      m_shownHeightDifference(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE), m_lineOffset(INVALID_DOUBLE),
      m_lineHeightDifference(INVALID_DOUBLE), m_lineSlopeDistance(INVALID_DOUBLE), m_firstActivation(1),
      m_command(CMD_KIND_USER, 0)
{
    // Gives the two texts defined content before their fields are built on them; the grade text is
    // formatted from an invalid value, just as clearResults does.
    m_verticalText.loadText(WORD_UP);
    formatGradeBySetting(INVALID_DOUBLE, m_gradientText);
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    // Of all the fields, this one and the softkeys get m_command; they are the two targets that
    // onCommand acts on.
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_chainageList = new SelectionListAdgC(CHAINAGE_LIST);
    // The list has this single item. Left and right do not move among items: onKey steps the
    // station and the item's text is written anew.
    m_chainageList->addItemText(&m_chainageText, nullptr);
    m_chainageWordField = new StringAdgC(CHAINAGE_WORD, &m_chainageLabel, nullptr);
    m_chainageField = new DistanceAdgC(CHAINAGE_DIFFERENCE, &m_chainageDifference, nullptr, 0, INVALID_DOUBLE);
    m_measuredChainageField =
        new CoordinateAdgC(MEASURED_CHAINAGE, &m_measuredChainage, nullptr, 0, INVALID_DOUBLE);
    m_horizontalWordField = new StringAdgC(HORIZONTAL_WORD, &m_horizontalLabel, nullptr);
    m_horizontalField =
        new DistanceAdgC(HORIZONTAL_DIFFERENCE, &m_horizontalDifference, nullptr, 0, INVALID_DOUBLE);
    m_verticalWordField = new StringAdgC(VERTICAL_WORD, &m_verticalLabel, nullptr);
    m_verticalTextField = new StringAdgC(VERTICAL_TEXT, &m_verticalText, nullptr);
    m_verticalTextField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_verticalField = new DistanceAdgC(VERTICAL_DISTANCE, &m_verticalDistance, nullptr, 0, INVALID_DOUBLE);
    m_gradeField = new StringAdgC(GRADE, &m_gradientText, nullptr);
    // Bound to the negated copy, not to m_offset; the height difference in the next field is
    // handled the same way.
    m_offsetField = new DistanceAdgC(OFFSET, &m_shownOffset, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_shownHeightDifference, nullptr, 0, INVALID_DOUBLE);
    m_slopeDistanceField = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    // Shows the height of the target itself, a value kept by the base, so clearResults does not
    // touch it.
    m_targetHeightField = new DistanceAdgC(TARGET_HEIGHT, &m_targetHeight, nullptr, 0, INVALID_DOUBLE);
    m_lineOffsetField = new DistanceAdgC(LINE_OFFSET, &m_lineOffset, nullptr, 0, INVALID_DOUBLE);
    m_lineHeightField =
        new DistanceAdgC(LINE_HEIGHT_DIFFERENCE, &m_lineHeightDifference, nullptr, 0, INVALID_DOUBLE);
    m_lineSlopeDistanceField =
        new DistanceAdgC(LINE_SLOPE_DISTANCE, &m_lineSlopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // Relies on the key ids being consecutive: 12571 to 12575 gives five softkeys. An id placed
    // outside this range would get no key, and a gap would add a key that onCommand does not know.
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_EDM; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

StakeSlopeDlgC::~StakeSlopeDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The fields go in the reverse order of their creation. The texts, numbers and m_command they
    // were built on are value members, destroyed after this body, so the pointers stay valid until
    // the last delete.
    delete m_softkeys;
    delete m_lineSlopeDistanceField;
    delete m_lineHeightField;
    delete m_lineOffsetField;
    delete m_targetHeightField;
    delete m_slopeDistanceField;
    delete m_heightField;
    delete m_offsetField;
    delete m_gradeField;
    delete m_verticalField;
    delete m_verticalTextField;
    delete m_verticalWordField;
    delete m_horizontalField;
    delete m_horizontalWordField;
    delete m_measuredChainageField;
    delete m_chainageField;
    delete m_chainageWordField;
    delete m_chainageList;
    delete m_reflectorField;
    delete m_pointIdField;
}

// Asks the base, the kind, the number fields, the list and the softkeys, and stops at the first
// that is not usable. The five plain text fields, that is the three words, the up or down text and
// the grade, are not asked.
bool StakeSlopeDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_reflectorField->isUsable() && m_chainageList->isUsable() && m_chainageField->isUsable() &&
           m_measuredChainageField->isUsable() && m_horizontalField->isUsable() && m_verticalField->isUsable() &&
           m_offsetField->isUsable() && m_heightField->isUsable() && m_slopeDistanceField->isUsable() &&
           m_targetHeightField->isUsable() && m_lineOffsetField->isUsable() && m_lineHeightField->isUsable() &&
           m_lineSlopeDistanceField->isUsable() && m_softkeys->isUsable();
}

void StakeSlopeDlgC::activate()
{
    // The base is activated first, even when there is no road data; without data the rest is
    // skipped and the fields keep what they hold.
    CommonBaseMeasDlg::activate();
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    const double chainage = alignment.currentChainage();
    if (m_firstActivation != 0)
    {
        // Dropped before the work below, so the next free point id is taken once for each dialog
        // object and a later activation keeps the id in use.
        m_firstActivation = 0;
        takeNextFreePointId();
        // The range is checked only if start chainage, interval and current chainage are all
        // valid, since a station cannot be judged without them. If the check answers no, the
        // results are cleared but the dialog stays open.
        if (isValidDouble(alignment.getStartChainage()) && isValidDouble(alignment.getInterval()) &&
            isValidDouble(chainage) && !checkChainageRange(chainage))
            clearResults();
    }
    // Runs on every activation with data, not just the first, and is given the reflector height
    // and the station text.
    resumeStake(m_reflectorHeight, m_chainageText);
}

// Works from the target the base holds and leaves its results in the members. It can be run again
// for the same target, because the alignment delivers every signed value afresh before the signs
// are turned.
void StakeSlopeDlgC::computeValues()
{
    Road3DDataC* data = getData();
    // Without a valid plan position nothing is changed, so earlier results stay until clearResults
    // is called. The height is not tested here and goes on to the alignment as it is.
    if (data == nullptr || !isValidDouble(m_targetEasting) || !isValidDouble(m_targetNorthing))
        return;
    AlignmentC& alignment = data->getAlignment();
    const RoadPoint3DC measured(m_pointId, m_targetEasting, m_targetNorthing, m_targetHeight);
    // Without a start chainage there is no station to compare with: the members keep their values,
    // and just the grade text and the words are renewed from them.
    if (isValidDouble(alignment.getStartChainage()))
    {
        // Fills the design point and ten numbers. The numbers are all doubles in a row, so two
        // swapped arguments would still compile; check the order against the declaration when
        // changing it.
        m_alignmentPosition = alignment.stakeSlopeValues(
            measured, m_designPoint, m_chainageDifference, m_horizontalDifference, m_verticalDifference, m_offset,
            m_heightDifferenceToDesign, m_lineOffset, m_lineHeightDifference, m_slopeDistance, m_lineSlopeDistance,
            m_pointGradient);
        // The gradient is shown and recorded without its sign, -0.5 becoming 0.5. The test keeps
        // fabs away from the invalid marker, which has to stay recognisable.
        if (isValidDouble(m_pointGradient))
            m_pointGradient = std::fabs(m_pointGradient);
        const double chainage = alignment.currentChainage();
        // The difference runs from the measured point to the station: at station 120 a difference
        // of 5 puts the point at 115, and -3 puts it at 123. If either part is invalid, so is the
        // result.
        m_measuredChainage = isValidDouble(chainage) && isValidDouble(m_chainageDifference)
                                 ? chainage - m_chainageDifference
                                 : INVALID_DOUBLE;
        // The alignment's signs are the opposite of those shown: an offset of 2.5 is shown as
        // -2.5. Offset and height difference keep the original beside a negated copy, whereas the
        // two line values are negated in place. A second negation without a new call to the
        // alignment would turn those back.
        m_shownOffset = negatedIfValid(m_offset);
        m_shownHeightDifference = negatedIfValid(m_heightDifferenceToDesign);
        m_lineOffset = negatedIfValid(m_lineOffset);
        m_lineHeightDifference = negatedIfValid(m_lineHeightDifference);
    }
    formatGradeBySetting(m_pointGradient, m_gradientText);
    refreshLabels();
}

// Derives the words, the up or down text and the vertical distance from the signed differences. It
// has to follow each change of these: clearResults resets the numbers but leaves the words alone.
void StakeSlopeDlgC::refreshLabels()
{
    directionWordAbove(m_chainageDifference, WORD_MORE, WORD_LESS, NO_WORD, m_chainageLabel, WORD_THRESHOLD);
    directionWord(m_horizontalDifference, WORD_RIGHT, WORD_LEFT, NO_WORD, false, m_horizontalLabel, WORD_THRESHOLD);
    // The words are passed in the opposite order to the chainage, and the threshold is 0.0 instead
    // of WORD_THRESHOLD.
    directionWordAbove(m_verticalDifference, WORD_LESS, WORD_MORE, NO_WORD, m_verticalLabel, 0.0);
    // Up or down is the row's own label: always one of the two.
    m_verticalText.loadText(m_verticalDifference > 0.0 ? WORD_UP : WORD_DOWN);
    // The sign is carried by the up or down text, so the number is shown without it: 0.35 gives up
    // and 0.35, -0.35 gives down and 0.35. Exactly zero counts as down. The signed difference is
    // kept, as recordResult stores it.
    m_verticalDistance = isValidDouble(m_verticalDifference) ? std::fabs(m_verticalDifference) : INVALID_DOUBLE;
}

// Resets every number of this class except the reflector height, which is an input and no result.
// The target, the design point and the direction words also stay, so callers that need the words
// to follow call refreshLabels next.
void StakeSlopeDlgC::clearResults()
{
    m_horizontalDifference = INVALID_DOUBLE;
    m_chainageDifference = INVALID_DOUBLE;
    m_offset = INVALID_DOUBLE;
    m_heightDifferenceToDesign = INVALID_DOUBLE;
    m_shownOffset = INVALID_DOUBLE;
    m_shownHeightDifference = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_lineOffset = INVALID_DOUBLE;
    m_lineHeightDifference = INVALID_DOUBLE;
    m_lineSlopeDistance = INVALID_DOUBLE;
    m_pointGradient = INVALID_DOUBLE;
    m_verticalDistance = INVALID_DOUBLE;
    m_verticalDifference = INVALID_DOUBLE;
    m_measuredChainage = INVALID_DOUBLE;
    // The grade field shows a text, not the number, so the text has to be formatted again or the
    // old gradient would remain.
    formatGradeBySetting(INVALID_DOUBLE, m_gradientText);
}

// Moves the alignment first and asks afterwards, because the range check needs the new chainage.
void StakeSlopeDlgC::stepStation(bool forward)
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    const double chainage = alignment.stepStation(forward);
    // No valid new station: return before anything is cleared, so target and results remain.
    if (!isValidDouble(chainage))
        return;
    // Target and results belong to the station just left and would be wrong against the new one.
    // The words are refreshed after the clearing, since they are derived from the cleared values.
    clearTarget();
    clearResults();
    refreshLabels();
    formatCurrentChainage(m_chainageText);
    if (!checkChainageRange(chainage))
    {
        // Declined: one step the other way undoes the move, and the text is formatted again to
        // match. The target and results cleared above are not brought back.
        alignment.stepStation(!forward);
        formatCurrentChainage(m_chainageText);
    }
}

void StakeSlopeDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Left and right step the station only while the command is aimed at the chainage list; in
    // other fields they keep their normal meaning. The event may be no key event and the command
    // may be null, so both are tested before use.
    if (key != nullptr && (key->getKeyCode() == KEY_LEFT || key->getKeyCode() == KEY_RIGHT) &&
        command != nullptr && command->getTarget() == m_chainageList)
    {
        resetRefreshCounter();
        stepStation(key->getKeyCode() == KEY_RIGHT);
        // The key is used up here. The base is not called, and the command becomes one that does
        // nothing, so the list does not act on the key as well.
        replaceWithNop(command);
        return;
    }
    CommonBaseMeasDlg::onKey(event, command);
    resetRefreshCounter();
}

// Sorts by the command's target and then by the softkey pressed. The command must not be null on
// entry, as it is followed untested. The called helpers take the pointer by reference and can
// leave another command in it.
void StakeSlopeDlgC::onCommand(CommandC*& command)
{
    resetRefreshCounter();
    EventHandlerC* target = command->getTarget();
    if (target == m_reflectorField)
    {
        takeReflectorHeight(m_reflectorHeight, command);
        return;
    }
    // A command from any other field has no meaning here and is neutralised instead of being
    // passed on.
    if (target != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        break;
    case KEY_DISTANCE:
        measureDistance(command);
        break;
    case KEY_RECORD:
        recordPoint(command);
        break;
    case KEY_BACK: {
        // The old command is deleted here because this branch builds its own; the pointer is
        // cleared at once so that it does not dangle in the meantime.
        delete command;
        command = nullptr;
        if (m_application == nullptr)
        {
            // Without an application there is nobody to carry out the change of dialog, yet the
            // caller still gets a command, one that does nothing.
            command = new NopCmdC();
            break;
        }
        auto* definition = new DefineSlopeDlgC();
        definition->setApplication(m_application);
        auto* replace = new DlgCmdC();
        // Nothing is switched at this point: the command carries the new dialog and the wish to
        // replace this one, and takes effect when the application executes it.
        replace->setOperation(definition, DLG_OP_REPLACE);
        replace->setExecutor(m_application);
        command = replace;
        break;
    }
    case KEY_EDM:
        openEdmSettings(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

// Returns 0 when the design point or the result could not be stored, otherwise 1. Having no road
// data, or not recording to the job, counts as success: there is then nothing to add to the base's
// part, which runs first.
int StakeSlopeDlgC::recordResult()
{
    CommonBaseMeasDlg::recordResult();
    Road3DDataC* data = getData();
    if (data != nullptr && recordingToJob())
    {
        AlignmentC& alignment = data->getAlignment();
        const double chainage = alignment.currentChainage();
        // Named after the station staked, so that each station's point has
        // its own id; refused, the result would be too.
        if (!recordStakedDesignPoint(chainage, alignment, m_designPoint))
            return 0;
        // Name and height for the result come from the measured point kept in the road data, not
        // from the target members that computeValues uses.
        const RoadPoint3DC& measured = data->getMeasuredPoint();
        FSR3dSlopeResultC result;
        fillResultHeader(result, measured.getName(), STAKESLOPE_KIND, lineByteOf(alignment.getReferenceMode()));
        // The position in the array gives each value its meaning, so the order must match
        // setSlopeResultValues. The second place is filled with INVALID_DOUBLE to keep the later
        // ones in position. If the array grew without a new entry here, the last place would
        // silently become 0.0, which reads as a real value. Offsets and height differences go in
        // with the sign shown, the vertical difference with its own sign, and the gradient without
        // one.
        const double values[SLOPE_RESULT_VALUES] = {m_reflectorHeight,
                                                    INVALID_DOUBLE,
                                                    m_chainageDifference,
                                                    m_lineHeightDifference,
                                                    m_lineOffset,
                                                    chainage,
                                                    m_shownHeightDifference,
                                                    m_lineSlopeDistance,
                                                    m_slopeDistance,
                                                    m_verticalDifference,
                                                    m_pointGradient,
                                                    m_horizontalDifference,
                                                    measured.getHeight(),
                                                    m_shownOffset};
        setSlopeResultValues(result, values);
        if (!storeOrTell(result))
            return 0;
    }
    return 1;
}

// Makes the dialog ready for the next point at the same station. The words come last, since they
// are derived from the values just cleared.
void StakeSlopeDlgC::afterRecorded()
{
    dropTarget();
    clearResults();
    refreshLabels();
}
