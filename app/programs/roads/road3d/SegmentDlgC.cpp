/*
 * Carries the common work of the dialogs that enter, edit or review one element of the horizontal
 * path. activate() leads to refreshValues(), which fills the fields from a found point, a measured
 * point or the path's current element. onCommand() routes the softkeys but builds nothing itself:
 * takeEditingKey() has to run before it for OK to build the element. Building goes through
 * validateEndPoint(), putBuilt() and putElement(), and leaveElement() then moves the working point
 * on. The mode decides what is read, what is stored and which dialog follows.
 */
#include "app/programs/roads/road3d/SegmentDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/EqualPointsDlgC.h"
#include "app/programs/roads/road3d/HorCurveDlgC.h"
#include "app/programs/roads/road3d/HorSpiralDlgC.h"
#include "app/programs/roads/road3d/HorStraightDlgC.h"
#include "app/programs/roads/road3d/PartialSpiralDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DMeaDlgC.h"
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"
#include "app/programs/roads/road3d/StartPointDlgC.h"
#include "app/services/GmpGeometry.h"
#include "app/services/PointIds.h"

using road3dedit::isSet;

// Field and key ids are offsets from dialogId, so the same code serves the entry and the review
// layout of an element, which have different ids. Coordinates start as INVALID_DOUBLE, which
// counts as not set.
SegmentDlgC::SegmentDlgC(std::int16_t dialogId, std::int32_t mode)
    : CommonBaseDlg(dialogId), m_endEasting(INVALID_DOUBLE), m_endNorthing(INVALID_DOUBLE),
      m_startEasting(INVALID_DOUBLE), m_startNorthing(INVALID_DOUBLE), m_firstActivation(1), m_errorShown(0),
      m_mode(mode), m_command(CMD_KIND_USER, 0), m_tookPoint(false), m_readBack(false)
{
    const std::int16_t d = dialogId;
    m_labelField = new StringAdgC(static_cast<std::int16_t>(d + LABEL_FIELD), &m_elementLabel, nullptr);
    m_labelField->setAlignment(StringAdgC::ALIGN_LEFT);
    // A list with a single item: it shows the element number and is also handed to stepOnKey() for
    // moving through the path.
    m_numberField = new SelectionListAdgC(static_cast<std::int16_t>(d + NUMBER_FIELD));
    m_numberField->addItemText(&m_elementNumber, nullptr);
    m_startIdField = new PointNoAdgC(static_cast<std::int16_t>(d + START_ID_FIELD), &m_startPointId, &m_command);
    m_endIdField = new PointNoAdgC(static_cast<std::int16_t>(d + END_ID_FIELD), &m_endPointId, &m_command);
    m_startNorthingField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + START_NORTHING_FIELD), &m_startNorthing, nullptr, 0,
                           INVALID_DOUBLE);
    m_startEastingField = new CoordinateAdgC(static_cast<std::int16_t>(d + START_EASTING_FIELD), &m_startEasting,
                                             nullptr, 0, INVALID_DOUBLE);
    m_endNorthingField = new CoordinateAdgC(static_cast<std::int16_t>(d + END_NORTHING_FIELD), &m_endNorthing,
                                            nullptr, 0, INVALID_DOUBLE);
    m_endEastingField = new CoordinateAdgC(static_cast<std::int16_t>(d + END_EASTING_FIELD), &m_endEasting, nullptr,
                                           0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(d + SOFTKEYS));
    // The keys share one command, and pressedOffset() tells them apart.
    for (std::int16_t key : {KEY_MEASURE, KEY_LIST, KEY_BACK, KEY_CLEAR, KEY_SEARCH, KEY_SEARCH_ID, KEY_OK})
        m_softkeys->addSoftkey(static_cast<std::int16_t>(d + key), &m_command);
}

SegmentDlgC::~SegmentDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_endEastingField;
    delete m_endNorthingField;
    delete m_startEastingField;
    delete m_startNorthingField;
    delete m_endIdField;
    delete m_startIdField;
    delete m_numberField;
    delete m_labelField;
}

bool SegmentDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_startIdField->isUsable() && m_endIdField->isUsable() &&
           m_labelField->isUsable() && getKind() == KIND;
}

// Points into the program data, so the caller does not own it; null when there is no data.
PathC* SegmentDlgC::getPath() const
{
    Road3DDataC* data = getData();
    return data != nullptr ? &data->getAlignment().horizontalPath() : nullptr;
}

RoadPointC SegmentDlgC::makeEndPoint() const
{
    return RoadPointC(m_endPointId, m_endEasting, m_endNorthing);
}

void SegmentDlgC::setEndPoint(const char* id, double easting, double northing)
{
    m_endPointId.assignNarrow(id);
    m_endEasting = easting;
    m_endNorthing = northing;
}

bool SegmentDlgC::isFocused(std::int16_t offset) const
{
    const LeafAdgC* leaf = fieldAt(offset);
    // An offset that fieldAt() does not know counts as not focused.
    return leaf != nullptr && leaf->isWidgetFocused();
}

// The start coordinates and the softkey bar are not mapped and give null.
const LeafAdgC* SegmentDlgC::fieldAt(std::int16_t offset) const
{
    switch (offset)
    {
    case LABEL_FIELD:
        return m_labelField;
    case NUMBER_FIELD:
        return m_numberField;
    case START_ID_FIELD:
        return m_startIdField;
    case END_ID_FIELD:
        return m_endIdField;
    case END_NORTHING_FIELD:
        return m_endNorthingField;
    case END_EASTING_FIELD:
        return m_endEastingField;
    default:
        return nullptr;
    }
}

// Undoes the addition made in the constructor. With a dialog id of 100, a key at offset 7 is
// registered as 107 and comes back here as 7.
std::int16_t SegmentDlgC::pressedOffset() const
{
    return static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
}

void SegmentDlgC::activate()
{
    CommonBaseDlg::activate();
    if (m_firstActivation != 0)
    {
        // Cleared at once, so a new element gets its proposed point id a single time and a later
        // activation does not replace what the user typed.
        m_firstActivation = 0;
        if (m_mode == MODE_NEW)
            setNextFreePointId(m_endPointId, 0, false);
        else if (m_mode == MODE_EDIT)
            // Read back once: a box closing activates the dialog again, and
            // the entries made since must stay.
            m_readBack = true;
    }
    // An error box sets this flag before it runs. The activation that follows its closing skips
    // one refresh, so the rejected entries stay for correction.
    if (m_errorShown != 0)
    {
        m_errorShown = 0;
        return;
    }
    refreshValues();
}

void SegmentDlgC::refreshValues()
{
    // These flags are only read here; clearTakeFlags() resets them.
    const bool searched = m_searchRunning != 0;
    const bool measured = m_measureDialogOpen != 0;
    // Ends up true only if this refresh really took over a found or measured point.
    m_tookPoint = false;
    if (searched)
    {
        FixStringT id;
        double northing = INVALID_DOUBLE;
        double easting = INVALID_DOUBLE;
        // A search without a result leaves the end point as it was.
        if (takeFoundPoint(id, northing, easting))
        {
            m_endPointId = id;
            m_endNorthing = northing;
            m_endEasting = easting;
            m_tookPoint = true;
        }
    }
    if (measured)
    {
        Road3DDataC* data = getData();
        // Both coordinates must be set. onCommand() clears the measured point before opening the
        // measuring dialog, so escaping from there changes nothing here.
        if (data != nullptr && isSet(data->getMeasuredPoint().getX()) && isSet(data->getMeasuredPoint().getY()))
        {
            const RoadPoint3DC& point = data->getMeasuredPoint();
            m_endPointId = point.getName();
            // Y carries the northing and X the easting, as everywhere in this class.
            m_endNorthing = point.getY();
            m_endEasting = point.getX();
            m_tookPoint = true;
        }
    }
    PathC* path = getPath();
    const bool returned = searched || measured;
    // Review reads the current element on every refresh as long as the path has one. Edit does not
    // read it when coming back from a search or a measurement, because the stored end would
    // overwrite the point just taken.
    const bool readNow = (m_mode == MODE_REVIEW && path != nullptr && path->count() > 0) ||
                         (m_mode == MODE_EDIT && !returned && m_readBack);
    if (m_mode == MODE_EDIT && !returned)
        m_readBack = false;
    if (!readNow)
    {
        if (m_mode == MODE_NEW)
        {
            // A new element begins at the working point. Only its name is copied for display; the
            // coordinates are taken from the working point itself when the element is built.
            if (RoadPointC* working = getWorkingPoint())
                m_startPointId = working->getName();
        }
        m_readBack = false;
        return;
    }
    m_readBack = true;
    SegmentC* element = path->currentSegment();
    if (element == nullptr)
        return;
    const RoadPointC& start = element->getStartPoint();
    const RoadPointC& end = element->getEndPoint();
    m_startPointId = start.getName();
    m_endPointId = end.getName();
    m_endEasting = end.getX();
    m_endNorthing = end.getY();
    // The start coordinates, the number and the type label are filled for review only.
    if (m_mode != MODE_REVIEW)
        return;
    m_startEasting = start.getX();
    m_startNorthing = start.getY();
    // The index counts from 0, the display from 1: index 0 shows as 1.
    m_elementNumber.format("%d", path->currentIndex() + 1);
    m_numberField->setItemText(0, &m_elementNumber);
    switch (element->getKind())
    {
    case SEGMENT_LINE:
        m_elementLabel.loadText(STRAIGHT_TEXT);
        break;
    case SEGMENT_CURVE:
        m_elementLabel.loadText(CURVE_TEXT);
        break;
    default:
        m_elementLabel.loadText(SPIRAL_TEXT);
        break;
    }
}

// Needed once a returned point has been dealt with; otherwise the next refresh would still count
// as a return and take the point again.
void SegmentDlgC::clearTakeFlags()
{
    m_searchRunning = 0;
    m_measureDialogOpen = 0;
}

// Checks from coarse to fine: all values present, then the two points not equal, then far enough
// apart to be distinct. True also guarantees a working point, which putSpiral() relies on.
bool SegmentDlgC::validateEndPoint()
{
    RoadPointC* working = getWorkingPoint();
    const bool complete = working != nullptr && isSet(working->getY()) && isSet(working->getX()) &&
                          !working->getName().isEmpty() && isSet(m_endEasting) && isSet(m_endNorthing) &&
                          !m_endPointId.isEmpty();
    if (!complete)
    {
        failBuild();
        return false;
    }
    if (arePointsEqual(working->getX(), working->getY(), m_endEasting, m_endNorthing, nullptr))
    {
        // Must be set before run(), since activate() tests it when the box closes.
        m_errorShown = 1;
        EqualPointsDlgC box;
        box.run();
        return false;
    }
    // Catches pairs that the equality test let through but that still do not count as distinct.
    if (!arePointsDistinct(working->getX(), working->getY(), m_endEasting, m_endNorthing))
    {
        failBuild();
        return false;
    }
    return true;
}

void SegmentDlgC::failBuild()
{
    m_errorShown = 1;
    CheckObjDlgC box;
    box.run();
}

// On false the element has been destroyed and the error box shown, so the caller must not use it
// again.
bool SegmentDlgC::putElement(std::unique_ptr<SegmentC>& element)
{
    const bool put = road3dedit::putElement(getPath(), element, m_mode == MODE_EDIT);
    if (!put)
    {
        // A full path: the element is not in it, and the entries stay.
        element.reset();
        failBuild();
    }
    return put;
}

void SegmentDlgC::leaveElement(CommandC*& command)
{
    PathC* path = getPath();
    RoadPointC* working = getWorkingPoint();
    SegmentC* element = path != nullptr ? path->currentSegment() : nullptr;
    // The end of this element becomes the working point, so the next element joins on without a
    // gap.
    if (element != nullptr && working != nullptr)
        road3dedit::copyPoint(*working, element->getEndPoint());
    if (m_mode == MODE_REVIEW)
        road3dedit::backToSelection(*this, command);
    else
        road3dedit::replaceDialog(*this, new StartPointDlgC(StartPointDlgC::CONTINUE_ID), command);
}

// Only edit mode takes an element out of the path: a new one is not in it yet, and review changes
// nothing.
void SegmentDlgC::discardElement(CommandC*& command)
{
    PathC* path = getPath();
    RoadPointC* working = getWorkingPoint();
    if (m_mode == MODE_EDIT && path != nullptr && working != nullptr)
        road3dedit::dropElement(*path, *working);
    if (m_mode == MODE_REVIEW || path == nullptr)
        road3dedit::backToSelection(*this, command);
    else
        road3dedit::replaceDialog(
            *this, new StartPointDlgC(path->count() > 0 ? StartPointDlgC::CONTINUE_ID : StartPointDlgC::START_ID),
            command);
}

void SegmentDlgC::clearEndPoint()
{
    m_endPointId.clear();
    m_endEasting = INVALID_DOUBLE;
    m_endNorthing = INVALID_DOUBLE;
}

// The base answers no, so onKey() opens a fresh dialog for each step unless a derived class
// overrides this.
bool SegmentDlgC::showsElement(const SegmentC&) const
{
    return false;
}

// Picks the dialog class by element kind and the layout by mode. Returns null for no element or an
// unknown kind, which the caller must handle; otherwise the caller receives a new dialog.
SegmentDlgC* SegmentDlgC::makeElementDialog(const SegmentC* element, std::int32_t mode)
{
    if (element == nullptr)
        return nullptr;
    const bool review = mode == MODE_REVIEW;
    switch (element->getKind())
    {
    case SEGMENT_LINE:
        return new HorStraightDlgC(review ? HorStraightDlgC::REVIEW_ID : HorStraightDlgC::DIALOG_ID, mode);
    case SEGMENT_CURVE:
        return new HorCurveDlgC(review ? HorCurveDlgC::REVIEW_ID : HorCurveDlgC::DIALOG_ID, mode);
    case SEGMENT_SPIRAL:
        // Full and partial spirals share one kind, so the element itself has to be examined to
        // choose.
        if (HorSpiralDlgC::isFullSpiral(*element))
            return new HorSpiralDlgC(review ? HorSpiralDlgC::REVIEW_ID : HorSpiralDlgC::DIALOG_ID, mode);
        return new PartialSpiralDlgC(review ? PartialSpiralDlgC::REVIEW_ID : PartialSpiralDlgC::DIALOG_ID, mode);
    default:
        return nullptr;
    }
}

// Shows the path's current element, so the path must have been stepped before the call.
void SegmentDlgC::openElementDialog(CommandC*& command)
{
    PathC* path = getPath();
    SegmentDlgC* next = makeElementDialog(path != nullptr ? path->currentSegment() : nullptr, MODE_REVIEW);
    if (next == nullptr)
    {
        replaceWithNop(command);
        return;
    }
    road3dedit::replaceDialog(*this, next, command);
}

// The working point is used without a null test, so validateEndPoint() must have succeeded first.
// byLength decides how value is read: true takes 50 as a length, false takes it as the spiral
// parameter.
bool SegmentDlgC::putSpiral(double startRadius, double endRadius, bool byLength, double value)
{
    auto spiral = std::make_unique<SpiralC>();
    const int built = byLength ? spiral->setFromPoints(*getWorkingPoint(), makeEndPoint(), startRadius, endRadius, value)
                               : spiral->setFromParameter(*getWorkingPoint(), makeEndPoint(), startRadius, endRadius,
                                                          value);
    // Both tests count: the calculation must report 1 and the resulting spiral must be valid.
    const bool valid = built == 1 && spiral->isValid();
    return putBuilt(std::move(spiral), valid);
}

// Takes ownership, so an element that was not built is freed when this returns.
bool SegmentDlgC::putBuilt(std::unique_ptr<SegmentC> element, bool built)
{
    if (!built)
    {
        failBuild();
        return false;
    }
    return putElement(element);
}

// True means the key is dealt with and the command is already neutral. After a successful build it
// returns false on purpose, so that OK goes on to onCommand() and leaves the dialog.
bool SegmentDlgC::takeEditingKey(CommandC*& command)
{
    if (pressedOffset() == KEY_OK && !buildElement())
    {
        replaceWithNop(command);
        return true;
    }
    if (pressedOffset() == KEY_CLEAR)
    {
        clearValues();
        replaceWithNop(command);
        return true;
    }
    return false;
}

void SegmentDlgC::onCommand(CommandC*& command)
{
    const std::int16_t from = offsetOf(command);
    if (from == START_ID_FIELD || from == END_ID_FIELD)
    {
        checkDoublePointId(from == START_ID_FIELD ? m_startPointId : m_endPointId, 0, true, true);
        replaceWithNop(command);
        return;
    }
    if (from != SOFTKEYS)
    {
        replaceWithNop(command);
        return;
    }
    switch (pressedOffset())
    {
    case KEY_MEASURE:
        if (Road3DDataC* data = getData())
        {
            // The old point and its flag must go first. Otherwise the measuring dialog could close
            // on an earlier result, or refreshValues() could take over an earlier point.
            data->getMeasuredPoint().clear();
            data->setPointMeasured(0);
        }
        setPointIdText(m_endPointId, 0);
        {
            auto* measure = new Road3DMeaDlgC();
            road3dedit::openDialog(*this, measure, command);
        }
        // Tells refreshValues() to look for a measured point when this dialog becomes active
        // again.
        m_measureDialogOpen = 1;
        break;
    case KEY_SEARCH:
        // The search works on the base class's point id, so the end id is copied there first.
        m_pointId = m_endPointId;
        searchPoint(command);
        break;
    case KEY_OK:
        // Only leaves; the element must already be in the path by now.
        leaveElement(command);
        break;
    case KEY_SEARCH_ID:
        m_pointId = m_endPointId;
        searchPointMode1(command);
        break;
    case KEY_BACK:
        discardElement(command);
        break;
    case KEY_LIST:
        searchAllPoints(command);
        break;
    case KEY_CLEAR:
        clearEndPoint();
        replaceWithNop(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

void SegmentDlgC::onEscape(CommandC*& command)
{
    road3dedit::leaveEditor(*this, m_mode == MODE_NEW, command);
}

void SegmentDlgC::onKey(EventC* event, CommandC*& command)
{
    // The base handles the key first, and stepOnKey() then sees any command it produced.
    CommonBaseDlg::onKey(event, command);
    PathC* path = getPath();
    // False means no step to another element, so the command stays as the base left it.
    if (!road3dedit::stepOnKey(event, command, m_numberField, m_mode == MODE_EDIT, path))
        return;
    SegmentC* element = path->currentSegment();
    // After a step the new current element may need another dialog class, for example a curve
    // following a straight.
    if (element != nullptr && !showsElement(*element))
    {
        openElementDialog(command);
        return;
    }
    // The element is shown in place; the one-item list answered the key.
    replaceWithNop(command);
    refreshValues();
}
