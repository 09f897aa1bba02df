/*
 * Edits a parabolic vertical curve that is entered in one of two ways, and works out the values of
 * the other way from it. onValueCommitted checks the entries and solves a scratch parabola from
 * the working point as soon as the chosen set is complete. buildElement always works from end
 * point and parameter, so an entry by grades has to be solved there first. showElement goes the
 * other way and fills all six values from the path's current parabola.
 */
#include "app/programs/roads/road3d/ParabolaDlgC.h"

#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/programs/roads/alignment/ParabolaC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

using road3dedit::isSet;

namespace
{
constexpr std::int32_t PARABOLA_PERCENT = 1;
} // namespace

ParabolaDlgC::ParabolaDlgC(std::int16_t dialogId, std::int32_t mode)
    : VerticalSegmentDlgC(dialogId, mode), m_endChainage(INVALID_DOUBLE), m_endHeight(INVALID_DOUBLE),
      m_parameter(INVALID_DOUBLE), m_startGrade(INVALID_DOUBLE), m_endGrade(INVALID_DOUBLE),
      m_length(INVALID_DOUBLE)
{
    const std::int16_t a = dialogId;
    m_inputList = new SelectionListAdgC(static_cast<std::int16_t>(a + INPUT_LIST));
    m_inputList->addItemTextId(BY_POINT_TEXT, &m_command);
    m_inputList->addItemTextId(BY_GRADES_TEXT, &m_command);
    // Entry 0 is the input by point; applyInputChoice and onValueCommitted test for this index, so
    // the order of the two items matters.
    m_inputList->setSelectionAndInitial(0);
    m_endChainageField = new CoordinateAdgC(static_cast<std::int16_t>(a + END_CHAINAGE_FIELD), &m_endChainage,
                                            &m_command, 0, INVALID_DOUBLE);
    m_endHeightField = new DistanceAdgC(static_cast<std::int16_t>(a + END_HEIGHT_FIELD), &m_endHeight, &m_command, 0,
                                        INVALID_DOUBLE);
    m_parameterField = new CoordinateAdgC(static_cast<std::int16_t>(a + PARAMETER_FIELD), &m_parameter, &m_command,
                                          0, INVALID_DOUBLE);
    m_startGradeField = new GradeAdgC(static_cast<std::int16_t>(a + START_GRADE_FIELD), &m_startGrade, &m_command,
                                      false);
    m_startGradeField->setUnit(PARABOLA_PERCENT);
    m_endGradeField = new GradeAdgC(static_cast<std::int16_t>(a + END_GRADE_FIELD), &m_endGrade, &m_command, false);
    m_endGradeField->setUnit(PARABOLA_PERCENT);
    m_lengthField =
        new CoordinateAdgC(static_cast<std::int16_t>(a + LENGTH_FIELD), &m_length, &m_command, 0, INVALID_DOUBLE);
}

ParabolaDlgC::~ParabolaDlgC()
{
    hide();
    delete m_lengthField;
    delete m_endGradeField;
    delete m_startGradeField;
    delete m_parameterField;
    delete m_endHeightField;
    delete m_endChainageField;
    delete m_inputList;
}

bool ParabolaDlgC::isUsable() const
{
    return VerticalSegmentDlgC::isUsable() && m_endChainageField->isUsable() && m_parameterField->isUsable() &&
           m_startGradeField->isUsable() && m_lengthField->isUsable();
}

// Takes offsets, not full ids; those not listed here are left to the base class.
const LeafAdgC* ParabolaDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case INPUT_LIST:
        return m_inputList;
    case END_CHAINAGE_FIELD:
        return m_endChainageField;
    case END_HEIGHT_FIELD:
        return m_endHeightField;
    case PARAMETER_FIELD:
        return m_parameterField;
    case START_GRADE_FIELD:
        return m_startGradeField;
    case END_GRADE_FIELD:
        return m_endGradeField;
    case LENGTH_FIELD:
        return m_lengthField;
    default:
        return VerticalSegmentDlgC::fieldAt(offset);
    }
}

bool ParabolaDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_PARABOLA;
}

void ParabolaDlgC::activate()
{
    activateKind();
}

// One group is open while the other is shut, because the shut fields take the results computed
// from the open ones.
void ParabolaDlgC::applyInputChoice()
{
    const bool byPoint = m_inputList->getSelection() == 0;
    setEditable(*m_endChainageField, byPoint);
    setEditable(*m_endHeightField, byPoint);
    setEditable(*m_parameterField, byPoint);
    setEditable(*m_startGradeField, !byPoint);
    setEditable(*m_endGradeField, !byPoint);
    setEditable(*m_lengthField, !byPoint);
}

void ParabolaDlgC::showElement()
{
    VerticalSegmentDlgC::showElement();
    PathC* path = getPath();
    auto* parabola = path != nullptr ? dynamic_cast<ParabolaC*>(path->currentSegment()) : nullptr;
    // Without a parabola as the current segment the entries keep what they hold.
    if (!readsElement() || parabola == nullptr)
        return;
    // Dropped only once there is a parabola to read; the early return above leaves the pending
    // read as it was.
    m_readPending = false;
    // In the profile a point carries the chainage as x and the height as y.
    m_endChainage = parabola->getEndPoint().getX();
    m_endHeight = parabola->getEndPoint().getY();
    m_parameter = roadNumberOrInvalid(parabola->getParameter());
    m_startGrade = roadNumberOrInvalid(parabola->getStartGrade());
    m_endGrade = roadNumberOrInvalid(parabola->getEndGrade());
    m_length = roadNumberOrInvalid(parabola->chainageLength());
}

// The choice of input stays as it is; only the numbers go.
void ParabolaDlgC::clearEntries()
{
    m_endChainage = INVALID_DOUBLE;
    m_endHeight = INVALID_DOUBLE;
    m_parameter = INVALID_DOUBLE;
    m_startGrade = INVALID_DOUBLE;
    m_endGrade = INVALID_DOUBLE;
    m_length = INVALID_DOUBLE;
}

// The offset is not used: whichever field was committed, the checks run over the current values,
// and the first refusal ends the work.
void ParabolaDlgC::onValueCommitted(std::int16_t)
{
    if (refuseChainage(m_endChainage, END_CHAINAGE_FIELD))
        return;
    if (refuseNegative(m_parameter, PARAMETER_FIELD))
        return;
    RoadPointC* working = getWorkingPoint();
    if (working == nullptr)
        return;
    // Serves only to compute the dependent values; the element for the path is made in
    // buildElement.
    ParabolaC parabola;
    if (m_inputList->getSelection() == 0)
    {
        // Until all three are set and the curve can be formed, grades and length keep their former
        // values.
        if (isSet(m_parameter) && isSet(m_endChainage) && isSet(m_endHeight) &&
            parabola.setFromPoints(*working, RoadPointC(m_endChainage, m_endHeight), m_parameter) == 1)
        {
            m_startGrade = roadNumberOrInvalid(parabola.getStartGrade());
            m_endGrade = roadNumberOrInvalid(parabola.getEndGrade());
            m_length = roadNumberOrInvalid(parabola.chainageLength());
        }
        // Leaves here in any case, so that the typed end point and parameter are not overwritten
        // by the grades branch below.
        return;
    }
    if (refuseNegative(m_length, LENGTH_FIELD))
        return;
    if (!isSet(m_startGrade) || !isSet(m_endGrade) || !isSet(m_length) ||
        parabola.setFromGrades(*working, m_startGrade, m_endGrade, m_length) != 1)
        return;
    // The length is measured along the chainage: a working point at 500 and a length of 120 end
    // the curve at 620.
    m_endChainage = isSet(working->getX()) ? working->getX() + m_length : INVALID_DOUBLE;
    m_endHeight = parabola.getEndPoint().getY();
    // Checked in a local variable, so m_parameter keeps its former value on a refusal. The end
    // chainage and height have been set by then.
    double parameter = parabola.getParameter();
    if (refuseNegative(parameter, START_GRADE_FIELD))
    {
        // The grades give a parameter the editor does not take: the start
        // grade is typed again.
        m_startGrade = INVALID_DOUBLE;
        return;
    }
    m_parameter = parameter;
}

// Does not ask which input is chosen; with grades, the three values used here are those
// onValueCommitted stored.
bool ParabolaDlgC::buildElement()
{
    RoadPointC* working = buildStart(m_endChainage, m_endHeight);
    // Both are needed before a parabola is allocated: the start to build from and the parameter.
    if (working == nullptr || !isSet(m_parameter))
        return fail();
    auto parabola = std::make_unique<ParabolaC>();
    const bool built = parabola->setFromPoints(*working, builtEnd(m_endChainage, m_endHeight), m_parameter) == 1;
    // The parabola changes hands even when it could not be formed; the flag tells putBuilt which
    // case it is.
    return putBuilt(std::move(parabola), built);
}

void ParabolaDlgC::onCommand(CommandC*& command)
{
    // The last two offsets are the first and last value field, which run without a gap from 8 to
    // 13. What is not taken here goes on to the base class.
    if (!takeEntryCommand(command, INPUT_LIST, END_CHAINAGE_FIELD, LENGTH_FIELD))
        VerticalSegmentDlgC::onCommand(command);
}
