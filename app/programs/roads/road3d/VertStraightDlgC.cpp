/*
 * Enters, edits and reviews a straight grade of the vertical profile, given either by its end
 * point or by grade and length. After each commit onValueCommitted() derives the other pair, so
 * the end point is current whichever way was chosen. buildElement() uses just that end point and
 * the working point to make a LineC. The list selection decides both which fields can be edited
 * and the direction of the calculation, so the two have to agree.
 */
#include "app/programs/roads/road3d/VertStraightDlgC.h"

#include <memory>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/services/GmpGeometry.h"

using road3dedit::isSet;

namespace
{
// Grades shown and typed in percent.
constexpr std::int32_t VSTRAIGHT_PERCENT = 1;

// Gives the slope from the first point to the second, or INVALID_DOUBLE as soon as one coordinate
// is unset. From 100/50 to 200/52 the rise of 2 over 100 is a grade of 0.02.
double vstraightGrade(double x1, double y1, double x2, double y2)
{
    if (!isSet(x1) || !isSet(y1) || !isSet(x2) || !isSet(y2))
        return INVALID_DOUBLE;
    return roadNumberOrInvalid(lineSlope(&x1, &y1, &x2, &y2));
}
} // namespace

VertStraightDlgC::VertStraightDlgC(std::int16_t dialogId, std::int32_t mode)
    : VerticalSegmentDlgC(dialogId, mode), m_startChainage(INVALID_DOUBLE), m_startHeight(INVALID_DOUBLE),
      m_endChainage(INVALID_DOUBLE), m_endHeight(INVALID_DOUBLE), m_grade(INVALID_DOUBLE), m_length(INVALID_DOUBLE)
{
    const std::int16_t a = dialogId;
    m_inputList = new SelectionListAdgC(static_cast<std::int16_t>(a + INPUT_LIST));
    // Index 0 is entry by end point and index 1 entry by grade and length; the rest of the class
    // tests for index 0. Both items carry m_command so that a change of selection reaches
    // onCommand().
    m_inputList->addItemTextId(BY_POINT_TEXT, &m_command);
    m_inputList->addItemTextId(BY_GRADE_TEXT, &m_command);
    m_inputList->setSelectionAndInitial(0);
    m_startChainageField = new CoordinateAdgC(static_cast<std::int16_t>(a + START_CHAINAGE_FIELD), &m_startChainage,
                                              nullptr, 0, INVALID_DOUBLE);
    m_startHeightField = new DistanceAdgC(static_cast<std::int16_t>(a + START_HEIGHT_FIELD), &m_startHeight, nullptr,
                                          0, INVALID_DOUBLE);
    // The four value fields share m_command, because a commit in one of them may require the
    // others to be recalculated.
    m_endChainageField = new CoordinateAdgC(static_cast<std::int16_t>(a + END_CHAINAGE_FIELD), &m_endChainage,
                                            &m_command, 0, INVALID_DOUBLE);
    m_endHeightField = new DistanceAdgC(static_cast<std::int16_t>(a + END_HEIGHT_FIELD), &m_endHeight, &m_command, 0,
                                        INVALID_DOUBLE);
    m_gradeField = new GradeAdgC(static_cast<std::int16_t>(a + GRADE_FIELD), &m_grade, &m_command, false);
    // The unit concerns the field. m_grade itself is a plain ratio, as the rise is computed as
    // grade times length with no division by 100.
    m_gradeField->setUnit(VSTRAIGHT_PERCENT);
    m_lengthField =
        new CoordinateAdgC(static_cast<std::int16_t>(a + LENGTH_FIELD), &m_length, &m_command, 0, INVALID_DOUBLE);
    setEditable(*m_startChainageField, false);
    setEditable(*m_startHeightField, false);
}

VertStraightDlgC::~VertStraightDlgC()
{
    hide();
    delete m_lengthField;
    delete m_gradeField;
    delete m_endHeightField;
    delete m_endChainageField;
    delete m_startHeightField;
    delete m_startChainageField;
    delete m_inputList;
}

bool VertStraightDlgC::isUsable() const
{
    return VerticalSegmentDlgC::isUsable() && m_endChainageField->isUsable() && m_endHeightField->isUsable() &&
           m_gradeField->isUsable() && m_lengthField->isUsable();
}

// Resolves the input list and the four value fields, and leaves other offsets to the base class.
const LeafAdgC* VertStraightDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case INPUT_LIST:
        return m_inputList;
    case END_CHAINAGE_FIELD:
        return m_endChainageField;
    case END_HEIGHT_FIELD:
        return m_endHeightField;
    case GRADE_FIELD:
        return m_gradeField;
    case LENGTH_FIELD:
        return m_lengthField;
    default:
        return VerticalSegmentDlgC::fieldAt(offset);
    }
}

bool VertStraightDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_LINE;
}

void VertStraightDlgC::activate()
{
    activateKind();
}

// Opens one pair of fields and locks the other, so that a derived value cannot be typed over. Runs
// after every activation and every change of the list.
void VertStraightDlgC::applyInputChoice()
{
    const bool byPoint = m_inputList->getSelection() == 0;
    setEditable(*m_endChainageField, byPoint);
    setEditable(*m_endHeightField, byPoint);
    setEditable(*m_gradeField, !byPoint);
    setEditable(*m_lengthField, !byPoint);
}

// In review, and once in edit, takes both ends from the current element and derives grade and
// length from them. For a new element only the start comes from the working point, and the entries
// stay.
void VertStraightDlgC::showElement()
{
    VerticalSegmentDlgC::showElement();
    PathC* path = getPath();
    SegmentC* element = path != nullptr ? path->currentSegment() : nullptr;
    if (readsElement() && element != nullptr)
    {
        // Marks the element as read, so that a repeated activation in edit mode keeps the
        // operator's changes.
        m_readPending = false;
        const RoadPointC& start = element->getStartPoint();
        const RoadPointC& end = element->getEndPoint();
        m_startChainage = start.getX();
        m_startHeight = start.getY();
        m_endChainage = end.getX();
        m_endHeight = end.getY();
        m_grade = vstraightGrade(m_startChainage, m_startHeight, m_endChainage, m_endHeight);
        // The length is measured along the chainage and not along the slope: from 100 to 200 it is
        // 100 whatever the heights are.
        m_length = isSet(m_startChainage) && isSet(m_endChainage) ? m_endChainage - m_startChainage : INVALID_DOUBLE;
        return;
    }
    if (m_mode == MODE_NEW)
    {
        if (RoadPointC* working = getWorkingPoint())
        {
            m_startChainage = working->getX();
            m_startHeight = working->getY();
        }
    }
}

void VertStraightDlgC::clearEntries()
{
    m_endChainage = INVALID_DOUBLE;
    m_endHeight = INVALID_DOUBLE;
    m_grade = INVALID_DOUBLE;
    m_length = INVALID_DOUBLE;
}

// Checks the end chainage and the length, then recalculates the dependent pair. The offset is not
// needed because both checks run for every commit and the list selection settles the direction. A
// refused value ends the commit before anything is derived from it.
void VertStraightDlgC::onValueCommitted(std::int16_t offset)
{
    (void)offset;
    if (refuseChainage(m_endChainage, END_CHAINAGE_FIELD))
        return;
    if (refuseNegative(m_length, LENGTH_FIELD))
        return;
    // The start is taken from the working point, the same point from which buildElement() starts
    // the line.
    const double start = startChainage();
    RoadPointC* working = getWorkingPoint();
    const double startHeight = working != nullptr ? working->getY() : INVALID_DOUBLE;
    if (m_inputList->getSelection() == 0)
    {
        // Until the end point is complete, grade and length keep their present values.
        if (isSet(start) && isSet(startHeight) && isSet(m_endChainage) && isSet(m_endHeight))
        {
            m_grade = vstraightGrade(start, startHeight, m_endChainage, m_endHeight);
            m_length = m_endChainage - start;
        }
        return;
    }
    // The reverse calculation: from chainage 100 and height 50, a grade of 0.02 over a length of
    // 100 gives a rise of 2 and so an end at 200 and 52.
    if (isSet(m_grade) && isSet(m_length) && isSet(start) && isSet(startHeight))
    {
        double rise = INVALID_DOUBLE;
        m_endChainage = start + m_length;
        // If the product fails, the height becomes invalid, and buildStart() then refuses the
        // element instead of building it with an old height.
        m_endHeight = multiplyValues(m_grade, m_length, &rise) && isSet(rise) ? startHeight + rise : INVALID_DOUBLE;
    }
}

// Grade and length are not read here; they count only through the end point that
// onValueCommitted() derived from them.
bool VertStraightDlgC::buildElement()
{
    RoadPointC* working = buildStart(m_endChainage, m_endHeight);
    if (working == nullptr)
        return fail();
    auto straight = std::make_unique<LineC>();
    // The line is built before the pointer is handed over, and putBuilt() receives the outcome
    // separately to decide between storing and the message.
    const bool built = straight->setFromPoints(*working, builtEnd(m_endChainage, m_endHeight)) == 1;
    return putBuilt(std::move(straight), built);
}

// Entry commands and a failed accept are dealt with by takeEntryCommand(); what it does not take,
// including a successful accept, continues in the base class.
void VertStraightDlgC::onCommand(CommandC*& command)
{
    if (!takeEntryCommand(command, INPUT_LIST, END_CHAINAGE_FIELD, LENGTH_FIELD))
        VerticalSegmentDlgC::onCommand(command);
}
