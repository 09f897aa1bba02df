/*
 * Builds a profile element by element: this dialog stands between the element dialogs, and the
 * shared working point carries the position from one to the next. activate reads the chainage (X)
 * and height (Y) from that point; continueProfile writes them back and opens the dialog of the
 * chosen element, or stores the path when the end is chosen. The element count of the vertical
 * path tells a new profile from a continued one. The edit softkey reopens the last element
 * instead, with the working point moved back to where that element starts.
 */
#include "app/programs/roads/road3d/DefVerticalAlgnDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/ParabolaDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DEndVertAlignDlgC.h"
#include "app/programs/roads/road3d/VertCurveDlgC.h"
#include "app/programs/roads/road3d/VertStraightDlgC.h"

using road3dedit::isSet;

namespace
{
// The list's items in their order; chooseNext relies on an item's index here being its index in
// the list.
const TEXT_ID DEFVERT_ITEMS[] = {DefVerticalAlgnDlgC::NEXT_STRAIGHT, DefVerticalAlgnDlgC::NEXT_CURVE,
                                 DefVerticalAlgnDlgC::NEXT_PARABOLA, DefVerticalAlgnDlgC::NEXT_END};
} // namespace

DefVerticalAlgnDlgC::DefVerticalAlgnDlgC()
    : CommonBaseDlg(DIALOG_ID), m_startChainage(INVALID_DOUBLE), m_startHeight(INVALID_DOUBLE),
      m_command(CMD_KIND_USER, 0), m_firstActivation(1)
{
    // Both fields are given no command, so the start values are checked when the user continues,
    // not as they are typed.
    m_chainageField = new CoordinateAdgC(CHAINAGE_FIELD, &m_startChainage, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_startHeight, nullptr, 0, INVALID_DOUBLE);
    m_nextList = new SelectionListAdgC(NEXT_LIST);
    for (TEXT_ID item : DEFVERT_ITEMS)
        m_nextList->addItemTextId(item, nullptr);
    m_nextList->setSelectionAndInitial(0);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_EDIT, &m_command);
    m_softkeys->addSoftkey(KEY_CONTINUE, &m_command);
}

DefVerticalAlgnDlgC::~DefVerticalAlgnDlgC()
{
    // Hidden before the adgets are deleted, because the widgets point at them.
    hide();
    delete m_softkeys;
    delete m_nextList;
    delete m_heightField;
    delete m_chainageField;
}

bool DefVerticalAlgnDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_chainageField->isUsable() && m_heightField->isUsable() &&
           getKind() == KIND;
}

bool DefVerticalAlgnDlgC::isStartLocked() const
{
    return m_chainageField->getStateFlag() && m_heightField->getStateFlag();
}

void DefVerticalAlgnDlgC::chooseNext(TEXT_ID item)
{
    // An id that is not in the table leaves the current choice as it is.
    for (std::uint16_t i = 0; i < static_cast<std::uint16_t>(sizeof DEFVERT_ITEMS / sizeof DEFVERT_ITEMS[0]); ++i)
        if (DEFVERT_ITEMS[i] == item)
            m_nextList->setSelectionAndInitial(i);
}

void DefVerticalAlgnDlgC::activate()
{
    CommonBaseDlg::activate();
    Road3DDataC* data = getData();
    // Read and cleared together, so that any later activation counts as a repeat.
    const bool first = m_firstActivation != 0;
    m_firstActivation = 0;
    if (data == nullptr)
        return;
    const bool continuing = data->getAlignment().verticalPath().count() > 0;
    if (continuing)
    {
        for (AdgetC* field : {static_cast<AdgetC*>(m_chainageField), static_cast<AdgetC*>(m_heightField)})
        {
            field->setStateFlag(true);
            field->setSecondFlag(true);
        }
        // The start is the last element's end: the choice of the next one
        // is what is left to do.
        focusById(NEXT_LIST);
    }
    // A box closing activates the dialog again: a start being typed stays.
    if (!continuing && !first)
        return;
    // For a last element ending at chainage 120 and height 45.5 the fields show 120 and 45.5 on
    // each activation. In a new profile this runs on the first activation only.
    m_startChainage = data->getWorkingPoint().getX();
    m_startHeight = data->getWorkingPoint().getY();
}

void DefVerticalAlgnDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_EDIT)
    {
        editCurrentElement(command);
        return;
    }
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_CONTINUE)
    {
        continueProfile(command);
        return;
    }
    replaceWithNop(command);
}

void DefVerticalAlgnDlgC::onEscape(CommandC*& command)
{
    road3dedit::leaveEditor(*this, true, command);
}

void DefVerticalAlgnDlgC::editCurrentElement(CommandC*& command)
{
    Road3DDataC* data = getData();
    PathC* path = data != nullptr ? &data->getAlignment().verticalPath() : nullptr;
    // Without an element there is nothing to edit, and the key leads back to the selection.
    if (path == nullptr || path->count() == 0)
    {
        road3dedit::backToSelection(*this, command);
        return;
    }
    // Editing works on the last element only.
    path->toLast();
    SegmentC* element = path->currentSegment();
    VerticalSegmentDlgC* dialog = VerticalSegmentDlgC::makeElementDialog(element, VerticalSegmentDlgC::MODE_EDIT);
    // No dialog for this element: the working point has not been moved yet, so the profile can go
    // on from its end.
    if (dialog == nullptr)
    {
        replaceWithNop(command);
        return;
    }
    // The working point stands at the element's end; the edited element has to be defined again
    // from its start.
    road3dedit::copyPoint(data->getWorkingPoint(), element->getStartPoint());
    road3dedit::replaceDialog(*this, dialog, command);
}

void DefVerticalAlgnDlgC::continueProfile(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    if (!isSet(m_startChainage) || !isSet(m_startHeight))
    {
        CheckObjDlgC box;
        box.run();
        return;
    }
    const TEXT_ID next = m_nextList->getSelectedTextId();
    if (next == NEXT_END)
    {
        // Asked before the working point or the path is changed, so an answer of 0 leaves both as
        // they were.
        Road3DEndVertAlignDlgC box;
        if (box.run() == 0)
            return;
    }
    RoadPointC& working = data->getWorkingPoint();
    // A copy, taken before the working point is overwritten below; storePath is given both states.
    const RoadPointC before = working;
    FixStringT name;
    name.assignNarrow(VerticalSegmentDlgC::POINT_NAME);
    working.setName(name);
    working.setX(m_startChainage);
    working.setY(m_startHeight);
    PathC& path = data->getAlignment().verticalPath();
    // Only the first element fixes where the profile starts. If it starts at 100 and its first
    // element ends at 250, the working point is then at 250, and without this test the start would
    // move there too.
    if (path.count() == 0)
        path.setStartChainage(m_startChainage);
    // The element choices return from within the switch; the end of the profile drops out of it to
    // be stored.
    switch (next)
    {
    case NEXT_STRAIGHT:
        road3dedit::replaceDialog(*this, new VertStraightDlgC(VertStraightDlgC::DIALOG_ID, 0), command);
        return;
    case NEXT_CURVE:
        road3dedit::replaceDialog(*this, new VertCurveDlgC(VertCurveDlgC::DIALOG_ID, 0), command);
        return;
    case NEXT_PARABOLA:
        road3dedit::replaceDialog(*this, new ParabolaDlgC(ParabolaDlgC::DIALOG_ID, 0), command);
        return;
    default:
        break;
    }
    // Refused, the operator makes room and ends the profile again.
    if (!road3dedit::storePath(*data, path, working, before))
        return;
    // A name that cannot be narrowed into the buffer gives an empty status text.
    char pathName[18] = {};
    if (!path.getName().toNarrow(pathName, sizeof pathName))
        pathName[0] = '\0';
    // Cleared only after the path has been stored, since storePath still needs the point.
    working.clear();
    StatusSettingsC::getInstance().setText1006(pathName);
    // Zero makes the naming dialog offer the profile kind when it next opens.
    data->setHorizontalInWork(0);
    road3dedit::backToSelection(*this, command);
}
