/*
 * Lets the operator place the start of a horizontal alignment, or continue from the end of its
 * last element, and choose what follows. The fields write straight into members, activate() fills
 * those members from the path, a point search, a measurement or the working point, and onCommand()
 * sends the softkeys on. Continuing copies the entries into the shared working point and then
 * opens an element dialog or stores the path. The search and measure flags survive until the next
 * activate(), which uses them to tell why the dialog is showing again.
 */
#include "app/programs/roads/road3d/StartPointDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/HorCurveDlgC.h"
#include "app/programs/roads/road3d/HorSpiralDlgC.h"
#include "app/programs/roads/road3d/HorStraightDlgC.h"
#include "app/programs/roads/road3d/PartialSpiralDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DEndHorAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DMeaDlgC.h"
#include "app/services/PointIds.h"

using road3dedit::isSet;

namespace
{
// The position in this array is also the position in the list, because the constructor adds the
// items in this order and chooseNext() selects by the array index.
const TEXT_ID STARTPOINT_ITEMS[] = {StartPointDlgC::NEXT_STRAIGHT, StartPointDlgC::NEXT_CURVE,
                                    StartPointDlgC::NEXT_SPIRAL, StartPointDlgC::NEXT_PARTIAL,
                                    StartPointDlgC::NEXT_END};
} // namespace

// The fields receive the addresses of members, so those members must outlive them. Of the input
// fields only the point field gets m_command; the coordinate fields get a null command.
StartPointDlgC::StartPointDlgC(std::int16_t dialogId)
    : CommonBaseDlg(dialogId), m_chainage(0.0), m_command(CMD_KIND_USER, 0), m_firstActivation(1)
{
    const std::int16_t d = dialogId;
    m_chainageField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + CHAINAGE_FIELD), &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_pointField = new PointNoAdgC(static_cast<std::int16_t>(d + POINT_FIELD), &m_pointText, &m_command);
    m_eastingField = new CoordinateAdgC(static_cast<std::int16_t>(d + EASTING_FIELD), &m_targetEasting, nullptr, 0,
                                        INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(static_cast<std::int16_t>(d + NORTHING_FIELD), &m_targetNorthing, nullptr,
                                         0, INVALID_DOUBLE);
    m_nextList = new SelectionListAdgC(static_cast<std::int16_t>(d + NEXT_LIST));
    for (TEXT_ID item : STARTPOINT_ITEMS)
        m_nextList->addItemTextId(item, nullptr);
    m_nextList->setSelectionAndInitial(0);
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(d + SOFTKEYS));
    // Softkey ids are the dialog id plus an offset: KEY_MEASURE is 12127 in the start dialog
    // (12120 + 7) and 12657 in the continuation (12650 + 7). onCommand() subtracts the dialog id
    // again, so one switch serves both.
    for (std::int16_t key : {KEY_LAST, KEY_SEARCH, KEY_MEASURE, KEY_LIST, KEY_SEARCH_ID, KEY_CONTINUE})
        m_softkeys->addSoftkey(static_cast<std::int16_t>(d + key), &m_command);
}

// Hides the dialog before the fields go, then deletes them in the reverse order of their creation.
// The dialog owns all of them.
StartPointDlgC::~StartPointDlgC()
{
    hide();
    delete m_softkeys;
    delete m_nextList;
    delete m_northingField;
    delete m_eastingField;
    delete m_pointField;
    delete m_chainageField;
}

bool StartPointDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_chainageField->isUsable() && m_pointField->isUsable() &&
           m_eastingField->isUsable() && m_northingField->isUsable() && getKind() == KIND;
}

// Overwrites the three values behind the fields without checking them; continueAlignment() tests
// what was entered when the operator goes on.
void StartPointDlgC::setPoint(const char* id, double easting, double northing)
{
    m_pointText.assignNarrow(id);
    m_targetEasting = easting;
    m_targetNorthing = northing;
}

// Searches the item table for the text id and selects the list entry at the same index.
// NEXT_SPIRAL, for example, is found at index 2. An id that is not in the table leaves the
// selection as it was.
void StartPointDlgC::chooseNext(TEXT_ID item)
{
    for (std::uint16_t i = 0; i < static_cast<std::uint16_t>(sizeof STARTPOINT_ITEMS / sizeof STARTPOINT_ITEMS[0]);
         ++i)
        if (STARTPOINT_ITEMS[i] == item)
            m_nextList->setSelectionAndInitial(i);
}

// Picks one source for the shown values, in a fixed order: the end of the existing path, a
// finished search, a finished measurement, and on the first activation the working point. Without
// road data nothing changes.
void StartPointDlgC::activate()
{
    CommonBaseDlg::activate();
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    PathC& path = data->getAlignment().horizontalPath();
    // The flag is remembered and cleared before the branches, since several of them return early
    // and would otherwise leave the dialog looking unactivated.
    const bool first = m_firstActivation != 0;
    m_firstActivation = 0;
    // With elements in the path the start is fixed by the last one, unless a search or measurement
    // has just come back, in which case its result must not be overwritten by the old end point.
    if (path.count() > 0 && m_searchRunning == 0 && m_measureDialogOpen == 0)
    {
        if (SegmentC* last = path.lastSegment())
        {
            const RoadPointC& end = last->getEndPoint();
            m_pointText = end.getName();
            m_targetNorthing = end.getY();
            m_targetEasting = end.getX();
        }
        // The chainage follows from the whole path: a start chainage of 1000 and elements of 250
        // in total give 1250.
        m_chainage = roadNumberOrInvalid(path.getStartChainage() + path.totalLength());
        return;
    }
    if (m_searchRunning != 0)
    {
        // Cleared at once, so that a later activation is not taken for the return from this
        // search.
        m_searchRunning = 0;
        FixStringT id;
        double northing = INVALID_DOUBLE;
        double easting = INVALID_DOUBLE;
        // Nothing found: the id stays, the coordinates become invalid.
        if (takeFoundPoint(id, northing, easting))
            m_pointText = id;
        m_targetNorthing = northing;
        m_targetEasting = easting;
        return;
    }
    if (m_measureDialogOpen != 0)
    {
        m_measureDialogOpen = 0;
        const RoadPoint3DC& measured = data->getMeasuredPoint();
        // Both coordinates must be set before the measurement is taken over. The measured point
        // was cleared when the measure dialog was opened, so coming back without a result keeps
        // the previous entries.
        if (isSet(measured.getY()) && isSet(measured.getX()))
        {
            m_pointText = measured.getName();
            m_targetNorthing = measured.getY();
            m_targetEasting = measured.getX();
        }
        return;
    }
    // A box closing activates the dialog again: what was typed stays.
    if (!first)
        return;
    const RoadPointC& working = data->getWorkingPoint();
    m_pointText = working.getName();
    // A working point without a name gets a proposed free id, so the operator does not start with
    // an empty field.
    if (m_pointText.isEmpty())
        setNextFreePointId(m_pointText, 0, false);
    m_targetNorthing = working.getY();
    m_targetEasting = working.getX();
    m_chainage = path.getStartChainage();
}

// Tells the sources apart by the target of the command. A committed point id is checked for
// duplicates, softkeys are dispatched, and anything else is replaced by a no-op command.
void StartPointDlgC::onCommand(CommandC*& command)
{
    const auto* from = command->getTarget();
    if (from == m_pointField)
    {
        checkDoublePointId(m_pointText, 0, true, true);
        replaceWithNop(command);
        return;
    }
    if (from != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey() - getId())
    {
    case KEY_MEASURE:
        if (Road3DDataC* data = getData())
        {
            // The old measurement is wiped first; activate() would otherwise read it as the result
            // of this one.
            data->getMeasuredPoint().clear();
            data->setPointMeasured(0);
        }
        setPointIdText(m_pointText, 0);
        road3dedit::openDialog(*this, new Road3DMeaDlgC(), command);
        // This dialog stays alive beneath the measure dialog, and the flag makes its next
        // activate() fetch the measured point.
        m_measureDialogOpen = 1;
        break;
    case KEY_CONTINUE:
        continueAlignment(command);
        break;
    case KEY_LAST:
        editLastElement(command);
        break;
    case KEY_SEARCH:
        // The search works with m_pointId, so the typed id is copied there first. KEY_SEARCH_ID
        // does the same, while KEY_LIST asks for all points and needs no id.
        m_pointId = m_pointText;
        searchPoint(command);
        break;
    case KEY_LIST:
        searchAllPoints(command);
        break;
    case KEY_SEARCH_ID:
        m_pointId = m_pointText;
        searchPointMode1(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

// Checks the entries, confirms an end of alignment, moves the entries into the working point and
// then opens the dialog of the chosen element or stores the path. The command becomes a no-op
// first, so each early return leaves the dialog open.
void StartPointDlgC::continueAlignment(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    if (!isSet(m_targetEasting) || !isSet(m_chainage) || m_pointText.isEmpty())
    {
        CheckObjDlgC box;
        box.run();
        return;
    }
    const TEXT_ID next = m_nextList->getSelectedTextId();
    if (next == NEXT_END)
    {
        // The question comes before the working point is changed, so an answer of 0 leaves the
        // road data untouched.
        Road3DEndHorAlignDlgC box;
        if (box.run() == 0)
            return;
    }
    RoadPointC& working = data->getWorkingPoint();
    // The copy must be taken before the setters below run, because storePath() is given the
    // previous working point along with the new one.
    const RoadPointC before = working;
    working.setName(m_pointText);
    working.setX(m_targetEasting);
    working.setY(m_targetNorthing);
    PathC& path = data->getAlignment().horizontalPath();
    // The entered chainage counts only while the path is empty. Later chainages are the start
    // chainage plus the length of the elements, so overwriting it here would shift the whole
    // alignment.
    if (path.count() == 0)
        path.setStartChainage(m_chainage);
    FixStringT nextId = m_pointText;
    incrementPointIdString(nextId, false);
    checkDoublePointId(nextId, 0, true, false);
    // Each element choice replaces this dialog and returns. NEXT_END has no case of its own and
    // drops through to the storing below.
    switch (next)
    {
    case NEXT_STRAIGHT:
        road3dedit::replaceDialog(*this, new HorStraightDlgC(HorStraightDlgC::DIALOG_ID, 0), command);
        return;
    case NEXT_CURVE:
        road3dedit::replaceDialog(*this, new HorCurveDlgC(HorCurveDlgC::DIALOG_ID, 0), command);
        return;
    case NEXT_SPIRAL:
        road3dedit::replaceDialog(*this, new HorSpiralDlgC(HorSpiralDlgC::DIALOG_ID, 0), command);
        return;
    case NEXT_PARTIAL:
        road3dedit::replaceDialog(*this, new PartialSpiralDlgC(PartialSpiralDlgC::DIALOG_ID, 0), command);
        return;
    default:
        break;
    }
    // Refused, the operator makes room and ends the alignment again.
    if (!road3dedit::storePath(*data, path, working, before))
        return;
    endAlignment(command);
}

// Finishes a path that storePath() has accepted: clears the working point, publishes the alignment
// name to the status settings, marks the horizontal part as in work and returns to the selection.
// continueAlignment() has already made sure that the data exists.
void StartPointDlgC::endAlignment(CommandC*& command)
{
    Road3DDataC* data = getData();
    PathC& path = data->getAlignment().horizontalPath();
    char name[18] = {};
    // A name that cannot be converted into the 18 byte buffer is shown as empty rather than as a
    // partial text.
    if (!path.getName().toNarrow(name, sizeof name))
        name[0] = '\0';
    data->getWorkingPoint().clear();
    StatusSettingsC::getInstance().setText1005(name);
    data->setHorizontalInWork(1);
    road3dedit::backToSelection(*this, command);
}

// Opens the last element for editing in the dialog that matches its kind. An empty path has
// nothing to edit, so the working point is cleared and the selection comes back.
void StartPointDlgC::editLastElement(CommandC*& command)
{
    Road3DDataC* data = getData();
    if (data == nullptr)
    {
        replaceWithNop(command);
        return;
    }
    PathC& path = data->getAlignment().horizontalPath();
    if (path.count() == 0)
    {
        data->getWorkingPoint().clear();
        road3dedit::backToSelection(*this, command);
        return;
    }
    // Re-edit works on the last element only.
    path.toLast();
    SegmentC* last = path.currentSegment();
    // The factory returns null when it has no dialog for the element; the command is then dropped
    // and this dialog stays.
    SegmentDlgC* dialog = SegmentDlgC::makeElementDialog(last, SegmentDlgC::MODE_EDIT);
    if (dialog == nullptr)
    {
        replaceWithNop(command);
        return;
    }
    // The working point moves back to the start of the element, from which the edit dialog builds
    // it anew. This waits until a dialog exists, so a failure does not alter the working point.
    road3dedit::copyPoint(data->getWorkingPoint(), last->getStartPoint());
    road3dedit::replaceDialog(*this, dialog, command);
}

void StartPointDlgC::onEscape(CommandC*& command)
{
    road3dedit::leaveEditor(*this, true, command);
}
