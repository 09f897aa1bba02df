/*
 * Checks a point against the slope of the road and records the result in the job. computeValues
 * passes the result members to the alignment, which fills them, then picks the up and down words
 * and turns the signs for display. The bound fields show these members directly, and recordResult
 * stores the same turned values. The order inside computeValues matters, since the grade text and
 * the words need the signs as the alignment delivered them. Keys and edits go through the shared
 * runCheckCommand.
 */
#include "app/programs/roads/road3d/CheckSlopeDlgC.h"

#include <cmath>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/SegmentC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace road3dfield;

// The slope check's kind (the slope result does not keep it).
constexpr std::uint8_t CHECKSLOPE_KIND = 3;
} // namespace

CheckSlopeDlgC::CheckSlopeDlgC()
    : CommonBaseMeasDlg(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_chainage(INVALID_DOUBLE),
      m_offset(INVALID_DOUBLE), m_heightDifferenceShown(INVALID_DOUBLE), m_gradient(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_lineOffset(INVALID_DOUBLE), m_lineHeightDifference(INVALID_DOUBLE),
      m_lineDistance(INVALID_DOUBLE), m_firstActivation(1), m_command(CMD_KIND_USER, 0)
{
    // The texts get a content before their fields are bound, so the dialog has something to show
    // before the first result; the grade text is formed from an invalid gradient for the same
    // reason.
    m_heightText.loadText(WORD_UP);
    m_lineText.loadText(WORD_UP);
    formatGradeBySetting(INVALID_DOUBLE, m_gradeText);
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_lineList = new SelectionListAdgC(LINE_LIST);
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_heightWordField = new StringAdgC(HEIGHT_WORD, &m_heightText, nullptr);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifferenceShown, nullptr, 0, INVALID_DOUBLE);
    m_gradeField = new StringAdgC(GRADE, &m_gradeText, nullptr);
    m_slopeDistanceField = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    // This field shows the target height of the base class itself; it is an input of the check,
    // not one of its results.
    m_targetHeightField = new DistanceAdgC(TARGET_HEIGHT, &m_targetHeight, nullptr, 0, INVALID_DOUBLE);
    m_lineOffsetField = new DistanceAdgC(LINE_OFFSET, &m_lineOffset, nullptr, 0, INVALID_DOUBLE);
    m_lineWordField = new StringAdgC(LINE_WORD, &m_lineText, nullptr);
    m_lineHeightField = new DistanceAdgC(LINE_HEIGHT_DIFFERENCE, &m_lineHeightDifference, nullptr, 0, INVALID_DOUBLE);
    m_lineDistanceField = new DistanceAdgC(LINE_DISTANCE, &m_lineDistance, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // The ids between these two must be consecutive, as each number in the range becomes a
    // softkey.
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_SEARCH_MODE1; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

CheckSlopeDlgC::~CheckSlopeDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_lineDistanceField;
    delete m_lineHeightField;
    delete m_lineWordField;
    delete m_lineOffsetField;
    delete m_targetHeightField;
    delete m_slopeDistanceField;
    delete m_gradeField;
    delete m_heightField;
    delete m_heightWordField;
    delete m_offsetField;
    delete m_chainageField;
    delete m_lineList;
    delete m_reflectorField;
    delete m_pointIdField;
}

bool CheckSlopeDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointIdField->isUsable() &&
           m_reflectorField->isUsable() && m_lineList->isUsable() && m_chainageField->isUsable() &&
           m_offsetField->isUsable() && m_heightField->isUsable() && m_slopeDistanceField->isUsable() &&
           m_targetHeightField->isUsable() && m_lineOffsetField->isUsable() && m_lineHeightField->isUsable() &&
           m_lineDistanceField->isUsable() && m_softkeys->isUsable();
}

void CheckSlopeDlgC::activate()
{
    CommonBaseMeasDlg::activate();
    // The helper gets the list, which is still empty on the first activation, along with the
    // command and the flag that starts at 1.
    resumeCheck(*m_lineList, &m_command, m_reflectorHeight, m_firstActivation);
}

void CheckSlopeDlgC::computeValues()
{
    Road3DDataC* data = getData();
    // Without a plan position the former results stay as they are.
    if (data == nullptr || !isValidDouble(m_targetEasting) || !isValidDouble(m_targetNorthing))
        return;
    AlignmentC& alignment = data->getAlignment();
    const RoadPoint3DC point(m_pointId, m_targetEasting, m_targetNorthing, m_targetHeight);
    // Must come before slopeCheckValues, which works from the line set in the alignment. The mode
    // stays there, and recordResult takes the line for the record from it.
    alignment.setReferenceMode(referenceModeOf(m_lineList->getSelectedTextId()));
    m_alignmentPosition =
        alignment.slopeCheckValues(point, m_chainage, m_offset, m_heightDifferenceShown, m_slopeDistance,
                                   m_lineOffset, m_lineHeightDifference, m_lineDistance, m_gradient);
    // The text is made while the gradient still has its sign, because the sign is dropped further
    // down. It also comes before the test for failure, so the text follows the gradient in that
    // case too.
    formatGradeBySetting(m_gradient, m_gradeText);
    // After a failure neither the words nor the signs are touched.
    if (m_alignmentPosition == SegmentC::RESULT_FAILED)
        return;
    // The words follow the kernel's signs; the values are shown from the
    // point's side.
    m_heightText.loadText(isValidDouble(m_heightDifferenceShown) && m_heightDifferenceShown > 0.0 ? WORD_UP
                                                                                                    : WORD_DOWN);
    // The two differences have opposite senses in the alignment's answer: the height difference
    // means up when positive, this one when negative. A line difference of -0.4 gives the up word
    // and is then shown as 0.4. An invalid difference takes the down word.
    m_lineText.loadText(isValidDouble(m_lineHeightDifference) && m_lineHeightDifference < 0.0 ? WORD_UP
                                                                                                : WORD_DOWN);
    // From here on the gradient is a plain amount, -0.5 becoming 0.5, and this is what
    // recordResult stores.
    if (isValidDouble(m_gradient))
        m_gradient = std::fabs(m_gradient);
    // The signs are turned after the words have been chosen; done earlier, the words would be
    // swapped. Each computation starts from fresh values of the alignment, so a repeated call does
    // not turn them back. Invalid values keep their marker.
    m_lineOffset = negatedIfValid(m_lineOffset);
    m_offset = negatedIfValid(m_offset);
    m_heightDifferenceShown = negatedIfValid(m_heightDifferenceShown);
    m_lineHeightDifference = negatedIfValid(m_lineHeightDifference);
}

void CheckSlopeDlgC::clearResults()
{
    m_chainage = INVALID_DOUBLE;
    m_offset = INVALID_DOUBLE;
    m_heightDifferenceShown = INVALID_DOUBLE;
    m_gradient = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_lineOffset = INVALID_DOUBLE;
    m_lineHeightDifference = INVALID_DOUBLE;
    m_lineDistance = INVALID_DOUBLE;
    // The words are emptied along with the numbers, so no direction stands beside an empty field.
    m_heightText.clear();
    m_lineText.clear();
}

void CheckSlopeDlgC::measureDistance(CommandC*& command)
{
    // The measurement has to come first, because computeInRange works on the point it delivers.
    CommonBaseDlg::measureDistance(command);
    computeInRange();
}

void CheckSlopeDlgC::onKey(EventC* event, CommandC*& command)
{
    // The counter is reset ahead of the base class, so it starts anew with each key.
    resetRefreshCounter();
    CommonBaseMeasDlg::onKey(event, command);
}

void CheckSlopeDlgC::onCommand(CommandC*& command)
{
    runCheckCommand(command, m_reflectorField, m_lineList, *m_softkeys, KEY_MEASURE_RECORD, m_reflectorHeight);
}

int CheckSlopeDlgC::recordResult()
{
    CommonBaseMeasDlg::recordResult();
    Road3DDataC* data = getData();
    // Having nothing to store counts as success.
    if (data == nullptr || !recordingToJob())
        return 1;
    const RoadPoint3DC& measured = data->getMeasuredPoint();
    FSR3dSlopeResultC result;
    // The line comes from the mode computeValues left in the alignment, not from the list.
    fillResultHeader(result, measured.getName(), CHECKSLOPE_KIND, lineByteOf(data->getAlignment().getReferenceMode()));
    // The meaning of a value lies in its position, so the order must stay. The offsets and height
    // differences go in with the signs shown on the dialog and the gradient without a sign; slots
    // without a value hold INVALID_DOUBLE.
    const double values[SLOPE_RESULT_VALUES] = {
        m_reflectorHeight, m_chainage,           INVALID_DOUBLE, m_lineHeightDifference, m_lineOffset,
        INVALID_DOUBLE,    m_heightDifferenceShown, m_lineDistance, m_slopeDistance,         INVALID_DOUBLE,
        m_gradient,        INVALID_DOUBLE,       measured.getHeight(), m_offset};
    setSlopeResultValues(result, values);
    // Returns 0 just when the record could not be stored.
    return storeOrTell(result) ? 1 : 0;
}
