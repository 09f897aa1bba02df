/*
 * Guides the user to a design point, either at a station of the chosen line or at the centre of a
 * curve, and records how the staked point differs from it. Measurement events renew the target:
 * while the instrument turns just the polar values follow, and once it has stood still for some
 * events computeValues derives the design point and all differences. beforeRecord, recordResult
 * and afterRecorded store the outcome from m_designPoint and the differences last computed, then
 * empty the display. m_afterRecording keeps the distance blank from then on until an action such
 * as a new distance, station or line resets it.
 */
#include "app/programs/roads/road3d/StakeRoadDlgC.h"

#include <cmath>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/services/DirectionWords.h"
#include "app/services/MeasuredValues.h"
#include "app/services/UnitTexts.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace road3dfield;

// The stake-out's kind in its result record.
constexpr std::uint8_t STAKEROAD_KIND = 0;

// One missing operand makes the whole difference missing, so the invalid marker never enters the
// arithmetic. Callers pass design first: 105.25 designed and 105.00 measured gives 0.25, the
// amount still to go.
double stakeRoadDifference(double a, double b)
{
    return isValidDouble(a) && isValidDouble(b) ? a - b : INVALID_DOUBLE;
}
} // namespace

StakeRoadDlgC::StakeRoadDlgC()
    : CommonBaseMeasDlg(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_designEasting(INVALID_DOUBLE),
      m_designNorthing(INVALID_DOUBLE), m_designHeight(INVALID_DOUBLE), m_chainageDifference(INVALID_DOUBLE),
      m_distanceDifference(INVALID_DOUBLE), m_angleDifference(INVALID_DOUBLE), m_offset(INVALID_DOUBLE),
      m_heightDifferenceToGo(INVALID_DOUBLE), m_firstActivation(1), m_afterRecording(0),
      m_command(CMD_KIND_USER, 0), m_curveCentreMode(0)
{
    m_label249.loadText(LINE_TEXT);
    m_label250.loadText(CHAINAGE_TEXT);
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    // The reflector height is the one value field that carries a command, so a changed height
    // reaches onCommand; the other value fields pass null.
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_lineLabelField = new StringAdgC(LINE_LABEL, &m_label249, nullptr);
    m_lineList = new SelectionListAdgC(LINE_LIST);
    m_chainageLabelField = new StringAdgC(CHAINAGE_LABEL, &m_label250, nullptr);
    m_chainageList = new SelectionListAdgC(CHAINAGE_LIST);
    // The list has a single item. Stepping does not select another item but rewrites
    // m_chainageText for the new station.
    m_chainageList->addItemText(&m_chainageText, nullptr);
    m_turnWordField = new StringAdgC(TURN_WORD, &m_turnLabel, nullptr);
    m_angleField = new AngleDifferenceAdgC(ANGLE_DIFFERENCE, &m_angleDifference, nullptr, 0);
    m_distanceWordField = new StringAdgC(DISTANCE_WORD, &m_distanceLabel, nullptr);
    m_distanceField = new DistanceAdgC(DISTANCE_DIFFERENCE, &m_distanceDifference, nullptr, 0, INVALID_DOUBLE);
    m_chainageWordField = new StringAdgC(CHAINAGE_WORD, &m_chainageLabel, nullptr);
    m_chainageField = new DistanceAdgC(CHAINAGE_DIFFERENCE, &m_chainageDifference, nullptr, 0, INVALID_DOUBLE);
    m_offsetWordField = new StringAdgC(OFFSET_WORD, &m_offsetLabel, nullptr);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_heightWordField = new StringAdgC(HEIGHT_WORD, &m_heightLabel, nullptr);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifferenceToGo, nullptr, 0, INVALID_DOUBLE);
    m_designEastingField = new CoordinateAdgC(DESIGN_EASTING, &m_designEasting, nullptr, 0, INVALID_DOUBLE);
    m_designNorthingField = new CoordinateAdgC(DESIGN_NORTHING, &m_designNorthing, nullptr, 0, INVALID_DOUBLE);
    m_designHeightField = new DistanceAdgC(DESIGN_HEIGHT, &m_designHeight, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // The softkeys share m_command, and the loop takes in each id from the first key to the last,
    // so these ids have to stay consecutive.
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_EDM; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

StakeRoadDlgC::~StakeRoadDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The dialog owns its adgets through plain pointers and frees them in the reverse order of
    // their creation. A field added to the constructor needs its delete here.
    delete m_softkeys;
    delete m_designHeightField;
    delete m_designNorthingField;
    delete m_designEastingField;
    delete m_heightField;
    delete m_heightWordField;
    delete m_offsetField;
    delete m_offsetWordField;
    delete m_chainageField;
    delete m_chainageWordField;
    delete m_distanceField;
    delete m_distanceWordField;
    delete m_angleField;
    delete m_turnWordField;
    delete m_chainageList;
    delete m_chainageLabelField;
    delete m_lineList;
    delete m_lineLabelField;
    delete m_reflectorField;
    delete m_pointIdField;
}

bool StakeRoadDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_reflectorField->isUsable() && m_lineList->isUsable() && m_chainageList->isUsable() &&
           m_angleField->isUsable() && m_distanceField->isUsable() && m_chainageField->isUsable() &&
           m_offsetField->isUsable() && m_heightField->isUsable() && m_designEastingField->isUsable() &&
           m_designNorthingField->isUsable() && m_designHeightField->isUsable() && m_softkeys->isUsable();
}

// Takes the centre of the curve at the start chainage as the design point. Without a curve there
// m_designPoint keeps its former contents, and these are what the design fields then show.
void StakeRoadDlgC::takeCurveCentre()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    auto* curve = dynamic_cast<CurveC*>(alignment.horizontalPath().segmentAtChainage(alignment.getStartChainage()));
    // The cast alone would also let through a class derived from CurveC, so the kind is tested as
    // well.
    if (curve != nullptr && curve->getKind() == SEGMENT_CURVE)
    {
        m_designPoint.clear();
        // The fixed height applies only when no profile is in use; with a profile the centre's
        // height is marked invalid.
        if (curve->centerPoint(m_designPoint) == 1)
            m_designPoint.setHeight(alignment.getUseProfile() != 0 ? INVALID_DOUBLE : alignment.getFixedHeight());
    }
    m_designEasting = m_designPoint.getX();
    m_designNorthing = m_designPoint.getY();
    m_designHeight = m_designPoint.getHeight();
}

void StakeRoadDlgC::activate()
{
    CommonBaseMeasDlg::activate();
    Road3DDataC* data = getData();
    // The line list is filled and a free point id taken just once; on a later activation this
    // would add the lines again and replace the id the user is working with.
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        if (data != nullptr)
            fillLineList(*m_lineList, data->getAlignment(), &m_command);
        takeNextFreePointId();
        // The mode is looked at here during the first activation only, so it has to be set before
        // the dialog is activated; set later, the centre would not be taken and the lists would
        // stay open.
        if (m_curveCentreMode != 0)
        {
            // The centre has no line and no station to step.
            m_lineLabelField->setEditState(this, EnterValuesDlgC::FIELD_LOCKED);
            m_lineList->setEditState(this, EnterValuesDlgC::FIELD_LOCKED);
            m_chainageLabelField->setEditState(this, EnterValuesDlgC::FIELD_LOCKED);
            m_chainageList->setEditState(this, EnterValuesDlgC::FIELD_LOCKED);
            takeCurveCentre();
        }
    }
    resumeStake(m_reflectorHeight, m_chainageText);
}

RoadPoint3DC StakeRoadDlgC::measuredPoint() const
{
    return RoadPoint3DC(m_pointId, m_targetEasting, m_targetNorthing, m_targetHeight);
}

// Runs without a target too, provided a station is set: stepping clears the target and still needs
// the design point of the new station. With neither target nor station the values stay as they
// are.
void StakeRoadDlgC::computeValues()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    const bool target = isValidDouble(m_targetEasting) && isValidDouble(m_targetNorthing);
    if (!target && !isValidDouble(alignment.getStartChainage()))
        return;
    // The reference line has to be set before the kernel computes, and referenceOffset below
    // depends on it too. With no line selected (-1) the former one stays in force.
    const TEXT_ID line = m_lineList->getSelectedTextId();
    if (line != -1)
        alignment.setReferenceMode(referenceModeOf(line));
    const RoadPoint3DC measured = measuredPoint();
    if (m_curveCentreMode != 0)
    {
        alignment.roadDifferences(measured, m_designPoint, m_angleDifference, m_distanceDifference,
                                  m_heightDifferenceToGo);
        // The centre lies on no station, so it counts as inside; otherwise a position left from
        // before could make onMeasurementEvent clear the results.
        m_alignmentPosition = INSIDE;
    }
    else if (isValidDouble(alignment.getStartChainage()))
    {
        m_alignmentPosition =
            alignment.stakeRoadValues(measured, m_designPoint, m_angleDifference, m_distanceDifference,
                                      m_chainageDifference, m_offset, m_heightDifferenceToGo);
        // The kernel gives an edge's offset as the move to the edge, but
        // the centre line's (and an edge of no width, which lies on it) as
        // where the point lies: shown, both say where to move.
        if (isValidDouble(m_offset) && alignment.referenceOffset() == 0.0)
            m_offset = -m_offset;
    }
    m_designEasting = m_designPoint.getX();
    m_designNorthing = m_designPoint.getY();
    m_designHeight = m_designPoint.getHeight();
    refreshLabels();
}

void StakeRoadDlgC::refreshLabels()
{
    directionWord(m_distanceDifference, WORD_MORE, WORD_LESS, NO_WORD, false, m_distanceLabel, WORD_THRESHOLD);
    directionWord(m_angleDifference, WORD_RIGHT, WORD_LEFT, NO_WORD, false, m_turnLabel, WORD_THRESHOLD);
    directionWord(m_offset, WORD_RIGHT, WORD_LEFT, NO_WORD, false, m_offsetLabel, WORD_THRESHOLD);
    directionWordAbove(m_heightDifferenceToGo, WORD_MORE, WORD_LESS, NO_WORD, m_heightLabel, 0.0);
    directionWordAbove(m_chainageDifference, WORD_MORE, WORD_LESS, NO_WORD, m_chainageLabel, WORD_THRESHOLD);
}

// The differences of angle and distance are kept, so the polar guidance to the design point goes
// on where the other values have no meaning.
void StakeRoadDlgC::clearResults()
{
    m_targetHeight = INVALID_DOUBLE;
    m_chainageDifference = INVALID_DOUBLE;
    m_offset = INVALID_DOUBLE;
    m_heightDifferenceToGo = INVALID_DOUBLE;
}

// The cheap refresh between full computations: it measures against the design point found last and
// does not move it. Station, offset and height keep their last values, so only the two polar words
// are renewed.
void StakeRoadDlgC::quickRefresh()
{
    Road3DDataC* data = getData();
    if (data == nullptr || !isValidDouble(m_designPoint.getX()) || !isValidDouble(m_designPoint.getY()))
        return;
    data->getAlignment().polarStakeValues(measuredPoint(), m_designPoint, m_distanceDifference, m_angleDifference);
    directionWord(m_distanceDifference, WORD_MORE, WORD_LESS, NO_WORD, false, m_distanceLabel, WORD_THRESHOLD);
    directionWord(m_angleDifference, WORD_RIGHT, WORD_LEFT, NO_WORD, false, m_turnLabel, WORD_THRESHOLD);
}

void StakeRoadDlgC::onMeasurementEvent(EventC*, CommandC*& command)
{
    readMeasuredValues();
    if (command == nullptr)
        command = new NopCmdC();
    const double angle = m_horizontalAngle;
    // The comparison is with the event just before, not with the start of the still period, so a
    // slow drift counts as still as long as each single step is below the limit.
    if (std::fabs(m_previousHorizontalAngle - angle) < STILL_ANGLE)
    {
        ++m_refreshCounter;
        // The test is greater-than, so the full computation falls on still event REFRESH_EVENTS +
        // 1: with a value of 3 it would be the fourth. A forced refresh skips the count but still
        // waits for a still event.
        if (m_refreshCounter > REFRESH_EVENTS || m_refreshForced != 0)
        {
            computeValues();
            m_refreshForced = 0;
            if ((m_alignmentPosition == BEFORE_START || m_alignmentPosition == BEYOND_END) && m_outsideAccepted == 0)
                clearResults();
            m_refreshCounter = 0;
        }
        else
            quickRefresh();
    }
    else
    {
        // Any turn starts the count anew, so the still events have to follow one another.
        m_refreshCounter = 0;
        quickRefresh();
    }
    // Both refreshes above fill the distance again, so after a recording it has to be blanked on
    // every event, and the words renewed to match.
    if (m_afterRecording != 0)
    {
        m_distanceDifference = INVALID_DOUBLE;
        refreshLabels();
    }
    m_previousHorizontalAngle = angle;
}

// Moves the station first and checks it afterwards. The old target is dropped because it was
// measured for the previous station, and it stays dropped if the step is taken back.
void StakeRoadDlgC::stepStation(bool forward)
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    AlignmentC& alignment = data->getAlignment();
    const double chainage = alignment.stepStation(forward);
    if (!isValidDouble(chainage))
        return;
    m_afterRecording = 0;
    clearTarget();
    formatCurrentChainage(m_chainageText);
    computeValues();
    // A refused station is undone by a step the other way, after which values and text are made
    // anew; without that the display would still show the refused station.
    if (!checkChainageRange(chainage))
    {
        alignment.stepStation(!forward);
        computeValues();
        formatCurrentChainage(m_chainageText);
    }
}

// Any event passed in here restarts the still count, which delays the next full computation. An
// event that is no key leaves the command alone.
void StakeRoadDlgC::onKey(EventC* event, CommandC*& command)
{
    resetRefreshCounter();
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    // The station list answered the key (it shows on every page: its
    // command, not a widget's focus, tells).
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_chainageList)
    {
        stepStation(code == KEY_RIGHT);
        replaceWithNop(command);
        return;
    }
    CommonBaseMeasDlg::onKey(event, command);
}

void StakeRoadDlgC::back(CommandC*& command)
{
    CommonBaseMeasDlg::onEscape(command);
}

// The command must not be null. Its target decides: reflector height, line choice or softkey;
// other targets end as a no-op.
void StakeRoadDlgC::onCommand(CommandC*& command)
{
    resetRefreshCounter();
    EventHandlerC* target = command->getTarget();
    if (target == m_reflectorField)
    {
        takeReflectorHeight(m_reflectorHeight, command);
        return;
    }
    if (target == m_lineList)
    {
        // No reference mode is set here, because computeValues reads the selected line itself. The
        // target goes, as it belonged to the former line.
        replaceWithNop(command);
        m_afterRecording = 0;
        clearTarget();
        computeValues();
        return;
    }
    if (target != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE_RECORD:
        // Set before the measurement, so that an event arriving during it already finds the
        // distance to be blanked.
        m_afterRecording = 1;
        measureAndRecord(command);
        break;
    case KEY_DISTANCE:
        m_afterRecording = 0;
        measureDistance(command);
        break;
    // The flag is left alone here; afterRecorded sets it.
    case KEY_RECORD:
        recordPoint(command);
        break;
    case KEY_BACK:
        m_afterRecording = 0;
        back(command);
        break;
    case KEY_EDM:
        m_afterRecording = 0;
        openEdmSettings(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

// In curve centre mode the centre itself is stored first, under the id of the point about to be
// recorded. Returns 1 when there is nothing to store or it was stored, 0 when the storage refused.
int StakeRoadDlgC::beforeRecord()
{
    if (m_curveCentreMode == 0 || !recordingToJob())
        return 1;
    FSR3dCenterPointC centre;
    fillHeader(centre);
    char id[17] = {};
    narrowName(m_pointId, id);
    centre.setPointId(id);
    centre.setX(m_designPoint.getX());
    centre.setY(m_designPoint.getY());
    centre.setHeight(m_designPoint.getHeight());
    return storeOrTell(centre) ? 1 : 0;
}

// Adds the stake-out's own result to what the base records. Returns 0 as soon as a record is
// refused, and 1 also when nothing goes to a job.
int StakeRoadDlgC::recordResult()
{
    CommonBaseMeasDlg::recordResult();
    Road3DDataC* data = getData();
    if (data != nullptr && recordingToJob())
    {
        AlignmentC& alignment = data->getAlignment();
        const RoadPoint3DC& measured = data->getMeasuredPoint();
        if (m_curveCentreMode != 0)
        {
            FSR3dCenterPointResultC result;
            fillHeader(result);
            // Design minus measured, on all three axes: a centre at 500.00 and a point at 499.80
            // give 0.20. A missing height makes just the height difference invalid.
            result.setDeltaX(stakeRoadDifference(m_designPoint.getX(), measured.getX()));
            result.setDeltaY(stakeRoadDifference(m_designPoint.getY(), measured.getY()));
            result.setDeltaHeight(stakeRoadDifference(m_designPoint.getHeight(), measured.getHeight()));
            if (!storeOrTell(result))
                return 0;
        }
        else
        {
            const double chainage = alignment.currentChainage();
            // Named after the station staked, so that each station's point
            // has its own id; refused, the result would be too.
            if (!recordStakedDesignPoint(chainage, alignment, m_designPoint))
                return 0;
            FSR3dStakeCheckResultC result;
            fillResultHeader(result, measured.getName(), STAKEROAD_KIND,
                             lineByteOf(referenceModeOf(m_lineList->getSelectedTextId())));
            // The values go by position, so their order must not change and a place without a
            // value needs INVALID_DOUBLE; places left off at the end would become 0.0 and look
            // like real results. The design height is rebuilt from the difference: 1.20 to go at a
            // measured 100.50 gives 101.70.
            const double values[STAKE_CHECK_VALUES] = {
                m_reflectorHeight,
                INVALID_DOUBLE,
                m_offset,
                INVALID_DOUBLE,
                chainage,
                m_chainageDifference,
                isValidDouble(m_heightDifferenceToGo) && isValidDouble(measured.getHeight())
                    ? m_heightDifferenceToGo + measured.getHeight()
                    : INVALID_DOUBLE,
                m_heightDifferenceToGo,
                INVALID_DOUBLE,
                INVALID_DOUBLE,
                m_distanceDifference,
                m_angleDifference};
            setStakeCheckValues(result, values);
            if (!storeOrTell(result))
                return 0;
        }
    }
    return 1;
}

// Empties the display for the next point. The words are renewed last, because they are derived
// from the values cleared before; the angle difference stays, so the direction to the design point
// remains visible.
void StakeRoadDlgC::afterRecorded()
{
    dropTarget();
    m_distanceDifference = INVALID_DOUBLE;
    m_afterRecording = 1;
    clearResults();
    refreshLabels();
}
