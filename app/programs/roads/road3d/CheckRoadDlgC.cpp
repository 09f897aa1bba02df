/*
 * Shows where a point lies against the road and records the result in the job. The base class
 * supplies the target coordinates; computeValues has the alignment locate them from the line
 * chosen in the list and turns the answer into the signs and words shown. The fields are bound to
 * the members, so a new value has just to be written there. Keys and edits go through the shared
 * runCheckCommand. recordResult reuses the members and the alignment's reference mode, so it
 * relies on computeValues having run for the point being recorded.
 */
#include "app/programs/roads/road3d/CheckRoadDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/services/DirectionWords.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace road3dfield;

// The road check's kind in its result record.
constexpr std::uint8_t CHECKROAD_KIND = 2;
} // namespace

// The members start at INVALID_DOUBLE, so the fields have no result to show before the first
// computation.
CheckRoadDlgC::CheckRoadDlgC()
    : CommonBaseMeasDlg(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_chainage(INVALID_DOUBLE),
      m_rawOffset(INVALID_DOUBLE), m_offset(INVALID_DOUBLE), m_heightDifferenceShown(INVALID_DOUBLE),
      m_deltaEast(INVALID_DOUBLE), m_deltaNorth(INVALID_DOUBLE), m_firstActivation(1), m_command(CMD_KIND_USER, 0)
{
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    // The reflector height and the softkeys carry m_command and so reach onCommand; the fields
    // created with nullptr report nothing.
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_lineList = new SelectionListAdgC(LINE_LIST);
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_sideField = new StringAdgC(SIDE_WORD, &m_sideText, nullptr);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_cutFillField = new StringAdgC(CUT_FILL_WORD, &m_cutFillText, nullptr);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifferenceShown, nullptr, 0, INVALID_DOUBLE);
    m_deltaEastField = new DistanceAdgC(DELTA_EAST, &m_deltaEast, nullptr, 0, INVALID_DOUBLE);
    m_deltaNorthField = new DistanceAdgC(DELTA_NORTH, &m_deltaNorth, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // The loop relies on the softkey ids following one another without a gap. A key numbered
    // outside the range would not be added.
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_SEARCH_MODE1; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

CheckRoadDlgC::~CheckRoadDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_deltaNorthField;
    delete m_deltaEastField;
    delete m_heightField;
    delete m_cutFillField;
    delete m_offsetField;
    delete m_sideField;
    delete m_chainageField;
    delete m_lineList;
    delete m_reflectorField;
    delete m_pointIdField;
}

bool CheckRoadDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_reflectorField->isUsable() && m_lineList->isUsable() && m_chainageField->isUsable() &&
           m_offsetField->isUsable() && m_heightField->isUsable() && m_deltaEastField->isUsable() &&
           m_deltaNorthField->isUsable() && m_softkeys->isUsable();
}

void CheckRoadDlgC::activate()
{
    CommonBaseMeasDlg::activate();
    // The line list is created empty and handed over here with the command. m_firstActivation
    // starts at 1, which lets the helper tell the first activation from a return to the dialog.
    resumeCheck(*m_lineList, &m_command, m_reflectorHeight, m_firstActivation);
}

void CheckRoadDlgC::computeValues()
{
    Road3DDataC* data = getData();
    // Without a plan position nothing is computed and the members keep their values; clearResults
    // is the method that empties them. A missing height does not stop the computation.
    if (data == nullptr || !isValidDouble(m_targetEasting) || !isValidDouble(m_targetNorthing))
        return;
    AlignmentC& alignment = data->getAlignment();
    const RoadPoint3DC point(m_pointId, m_targetEasting, m_targetNorthing, m_targetHeight);
    const std::int32_t mode = referenceModeOf(m_lineList->getSelectedTextId());
    // The mode is kept in the shared alignment and must be set before locatePoint, which measures
    // from that line. recordResult reads it back from there.
    alignment.setReferenceMode(mode);
    GmpPointC design;
    double heightDifference = INVALID_DOUBLE;
    m_alignmentPosition = alignment.locatePoint(point, m_chainage, m_rawOffset, heightDifference, &design);
    // Design minus point, the move that leads to the design: design 1000.50 and point 1000.20 give
    // 0.30. Without a design coordinate the difference stays invalid, as the subtraction would
    // otherwise yield a number that looks real.
    m_deltaEast = isValidDouble(design.getX()) ? design.getX() - m_targetEasting : INVALID_DOUBLE;
    m_deltaNorth = isValidDouble(design.getY()) ? design.getY() - m_targetNorthing : INVALID_DOUBLE;
    // The centre line's offset is where the point lies; an edge's is the
    // move to the edge, turned round to say the same.
    if (!isValidDouble(m_rawOffset))
        m_offset = INVALID_DOUBLE;
    else
        m_offset = mode == AlignmentC::REFERENCE_CENTRE ? m_rawOffset : -m_rawOffset;
    // The sign is turned so that a point above the design shows a positive value: -0.25 from the
    // alignment is shown as 0.25. recordResult counts on this sign.
    m_heightDifferenceShown = isValidDouble(heightDifference) ? -heightDifference : INVALID_DOUBLE;
    refreshWords(m_rawOffset, m_heightDifferenceShown);
}

void CheckRoadDlgC::refreshWords(double rawOffset, double heightDifference)
{
    directionWord(rawOffset, WORD_RIGHT, WORD_LEFT, NO_WORD, false, m_sideText, WORD_THRESHOLD);
    directionWord(heightDifference, WORD_MORE, WORD_LESS, NO_WORD, false, m_cutFillText, WORD_THRESHOLD);
}

void CheckRoadDlgC::clearResults()
{
    m_chainage = INVALID_DOUBLE;
    m_rawOffset = INVALID_DOUBLE;
    m_offset = INVALID_DOUBLE;
    m_deltaEast = INVALID_DOUBLE;
    m_deltaNorth = INVALID_DOUBLE;
    m_heightDifferenceShown = INVALID_DOUBLE;
}

void CheckRoadDlgC::onKey(EventC* event, CommandC*& command)
{
    resetRefreshCounter();
    CommonBaseMeasDlg::onKey(event, command);
}

void CheckRoadDlgC::onCommand(CommandC*& command)
{
    runCheckCommand(command, m_reflectorField, m_lineList, *m_softkeys, KEY_MEASURE_RECORD, m_reflectorHeight);
}

int CheckRoadDlgC::recordResult()
{
    // The base class does its part first, even when no job is being recorded to.
    CommonBaseMeasDlg::recordResult();
    Road3DDataC* data = getData();
    // With nothing to store the result is still 1; 0 is returned just when storing fails.
    if (data == nullptr || !recordingToJob())
        return 1;
    const RoadPoint3DC& measured = data->getMeasuredPoint();
    FSR3dStakeCheckResultC result;
    fillResultHeader(result, measured.getName(), CHECKROAD_KIND, lineByteOf(data->getAlignment().getReferenceMode()));
    // The shown difference is point minus design, so subtracting it gives the design height:
    // measured 102.00 and shown 0.25 give 101.75. If either is missing the design height is
    // missing too.
    const double designHeight = isValidDouble(measured.getHeight()) && isValidDouble(m_heightDifferenceShown)
                                    ? measured.getHeight() - m_heightDifferenceShown
                                    : INVALID_DOUBLE;
    // The position in the array decides the meaning of a value, so the order must not change.
    // Slots this check has no value for hold INVALID_DOUBLE.
    const double values[STAKE_CHECK_VALUES] = {
        m_reflectorHeight, m_offset,  INVALID_DOUBLE, m_chainage,     INVALID_DOUBLE, INVALID_DOUBLE,
        designHeight,      m_heightDifferenceShown, m_deltaEast, m_deltaNorth, INVALID_DOUBLE, INVALID_DOUBLE};
    setStakeCheckValues(result, values);
    return storeOrTell(result) ? 1 : 0;
}
