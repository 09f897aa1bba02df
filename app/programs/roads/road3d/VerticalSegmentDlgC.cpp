/*
 * Carries the flow shared by the dialogs for vertical elements: activation, checks, building,
 * softkeys and stepping through a path. A derived dialog supplies its fields and buildElement(),
 * while the mode decides whether an element is new, edited or just reviewed. On accept the element
 * is built and put into the path first, and only then does the working point move to its end and
 * the dialog give way to the next. Path and working point belong to the shared road data, so each
 * dialog picks up where the last one stopped.
 */
#include "app/programs/roads/road3d/VerticalSegmentDlgC.h"

#include <cmath>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/DefVerticalAlgnDlgC.h"
#include "app/programs/roads/road3d/InvalidChainageDlgC.h"
#include "app/programs/roads/road3d/ParabolaDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"
#include "app/programs/roads/road3d/VertCurveDlgC.h"
#include "app/programs/roads/road3d/VertStraightDlgC.h"

using road3dedit::isSet;

namespace
{
// The chainages are typed to the millimetre: a step of 0.001 passes.
constexpr double VERTSEG_STEP_TOLERANCE = 1e-9;
} // namespace

// Only an edit starts with a pending read: its element has to be loaded once and must then be left
// alone while the operator changes the values.
VerticalSegmentDlgC::VerticalSegmentDlgC(std::int16_t dialogId, std::int32_t mode)
    : CommonBaseDlg(dialogId), m_firstActivation(1), m_mode(mode), m_command(CMD_KIND_USER, 0),
      m_readPending(mode == MODE_EDIT)
{
    const std::int16_t a = dialogId;
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(a + SOFTKEYS));
    for (std::int16_t key : {KEY_BACK, KEY_CLEAR, KEY_ACCEPT})
        m_softkeys->addSoftkey(static_cast<std::int16_t>(a + key), &m_command);
    m_labelField = new StringAdgC(static_cast<std::int16_t>(a + LABEL_FIELD), &m_elementLabel, nullptr);
    m_labelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_numberField = new SelectionListAdgC(static_cast<std::int16_t>(a + NUMBER_FIELD));
    m_numberField->addItemText(&m_elementNumber, nullptr);
}

VerticalSegmentDlgC::~VerticalSegmentDlgC()
{
    hide();
    delete m_numberField;
    delete m_labelField;
    delete m_softkeys;
}

bool VerticalSegmentDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_labelField->isUsable() && getKind() == KIND;
}

// The path belongs to the road data and is looked up on each call; null means that there is no
// data.
PathC* VerticalSegmentDlgC::getPath() const
{
    Road3DDataC* data = getData();
    return data != nullptr ? &data->getAlignment().verticalPath() : nullptr;
}

double VerticalSegmentDlgC::startChainage() const
{
    RoadPointC* working = getWorkingPoint();
    return working != nullptr ? working->getX() : INVALID_DOUBLE;
}

// Base of a chain of lookups: derived dialogs test their own offsets first and come here for the
// rest. Null means that the offset is not offered.
const LeafAdgC* VerticalSegmentDlgC::fieldAt(std::int16_t offset) const
{
    if (offset == LABEL_FIELD)
        return m_labelField;
    if (offset == NUMBER_FIELD)
        return m_numberField;
    return nullptr;
}

bool VerticalSegmentDlgC::isFocused(std::int16_t offset) const
{
    const LeafAdgC* leaf = fieldAt(offset);
    return leaf != nullptr && leaf->isWidgetFocused();
}

// The base matches no kind of element. Derived dialogs override this, and onKey() uses it to
// decide whether another dialog is needed.
bool VerticalSegmentDlgC::showsElement(const SegmentC&) const
{
    return false;
}

// Shows the element on the first activation only. Dialogs that have to refresh each time use
// activateKind() instead.
void VerticalSegmentDlgC::activate()
{
    CommonBaseDlg::activate();
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        showElement();
    }
}

// Review always reads from the path; an edit does so until showElement() in the derived dialog has
// cleared m_readPending.
bool VerticalSegmentDlgC::readsElement() const
{
    return m_mode == MODE_REVIEW || (m_mode == MODE_EDIT && m_readPending);
}

// Fills the number and the kind label, which are used in review only. Derived dialogs call this
// first and then load their own values.
void VerticalSegmentDlgC::showElement()
{
    if (m_mode != MODE_REVIEW)
        return;
    PathC* path = getPath();
    SegmentC* element = path != nullptr ? path->currentSegment() : nullptr;
    if (element == nullptr)
        return;
    // The path counts from 0 and the operator from 1, so index 2 is shown as 3.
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
    case SEGMENT_PARABOLA:
        m_elementLabel.loadText(PARABOLA_TEXT);
        break;
    default:
        m_elementLabel.clear();
        break;
    }
}

// Turns the pressed softkey back into its offset, which is the same for the entry and the review
// dialog.
std::int16_t VerticalSegmentDlgC::pressedOffset() const
{
    return static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
}

void VerticalSegmentDlgC::setEditable(AdgetC& adget, bool editable)
{
    adget.setStateFlag(!editable);
    adget.setSecondFlag(!editable);
}

// Returns true if the end chainage was refused. It must not lie before the start and must be at
// least MIN_CHAINAGE_STEP beyond it. An unset value is not refused here, since buildStart()
// catches it on accept.
bool VerticalSegmentDlgC::refuseChainage(double& endChainage, std::int16_t offset)
{
    const double start = startChainage();
    if (!isSet(endChainage) || !isSet(start))
        return false;
    // The tolerance absorbs binary rounding: 100.001 minus 100 need not come out as exactly 0.001
    // and could otherwise fall just below the limit.
    if (start <= endChainage && endChainage - start >= MIN_CHAINAGE_STEP - VERTSEG_STEP_TOLERANCE)
        return false;
    {
        InvalidChainageDlgC box;
        box.run();
    }
    // Clears the caller's value through the reference and returns the focus to the field, so that
    // the refused number cannot be built later.
    endChainage = INVALID_DOUBLE;
    road3dedit::focusField(*this, static_cast<std::int16_t>(getId() + offset));
    return true;
}

// Shows the message and always returns false, so that a failing build can end with a single return
// statement.
bool VerticalSegmentDlgC::fail()
{
    CheckObjDlgC box;
    box.run();
    return false;
}

// In edit mode the flag tells the path helper that an element is being edited rather than added.
// If the path does not take the element, it is released and the operator is told.
bool VerticalSegmentDlgC::putElement(std::unique_ptr<SegmentC>& element)
{
    if (road3dedit::putElement(getPath(), element, m_mode == MODE_EDIT))
        return true;
    element.reset();
    return fail();
}

// Creates the dialog for the kind of the element, under the review id in review mode and the entry
// id otherwise. The caller takes over the new dialog; null comes back for a missing element or a
// kind without a dialog.
VerticalSegmentDlgC* VerticalSegmentDlgC::makeElementDialog(const SegmentC* element, std::int32_t mode)
{
    if (element == nullptr)
        return nullptr;
    const bool review = mode == MODE_REVIEW;
    switch (element->getKind())
    {
    case SEGMENT_LINE:
        return new VertStraightDlgC(review ? VertStraightDlgC::REVIEW_ID : VertStraightDlgC::DIALOG_ID, mode);
    case SEGMENT_CURVE:
        return new VertCurveDlgC(review ? VertCurveDlgC::REVIEW_ID : VertCurveDlgC::DIALOG_ID, mode);
    case SEGMENT_PARABOLA:
        return new ParabolaDlgC(review ? ParabolaDlgC::REVIEW_ID : ParabolaDlgC::DIALOG_ID, mode);
    default:
        return nullptr;
    }
}

// Calls the activation of CommonBaseDlg directly and so bypasses the first-time test in
// activate(). The fields are locked or opened last, after the values have been loaded.
void VerticalSegmentDlgC::activateKind()
{
    CommonBaseDlg::activate();
    m_firstActivation = 0;
    showElement();
    applyInputChoice();
}

// Returns true if the command has been used up here. On false the caller must pass it to
// VerticalSegmentDlgC::onCommand(), which also covers an accept whose element was built. Review
// takes nothing, so nothing is built there.
bool VerticalSegmentDlgC::takeEntryCommand(CommandC*& command, std::int16_t inputList, std::int16_t firstValue,
                                           std::int16_t lastValue)
{
    if (m_mode == MODE_REVIEW)
        return false;
    const std::int16_t from = offsetOf(command);
    if (from == inputList)
    {
        applyInputChoice();
        replaceWithNop(command);
        return true;
    }
    // Both limits are included. The dialog for straights passes 10 and 13, which covers its end
    // chainage, end height, grade and length.
    if (from >= firstValue && from <= lastValue)
    {
        onValueCommitted(from);
        replaceWithNop(command);
        return true;
    }
    return refusedAccept(from, command);
}

// Returns the working point if it and the given end are complete, otherwise null. The point still
// belongs to the road data.
RoadPointC* VerticalSegmentDlgC::buildStart(double endChainage, double endHeight) const
{
    RoadPointC* working = getWorkingPoint();
    if (working == nullptr || !isSet(working->getX()) || !isSet(working->getY()) || !isSet(endChainage) ||
        !isSet(endHeight))
        return nullptr;
    return working;
}

// Profile points use x for the chainage and y for the height, and all built ends get the same
// fixed name.
RoadPointC VerticalSegmentDlgC::builtEnd(double chainage, double height)
{
    FixStringT name;
    name.assignNarrow(POINT_NAME);
    return RoadPointC(name, chainage, height);
}

// Takes ownership of the element, so one that could not be built is destroyed on return and never
// reaches the path.
bool VerticalSegmentDlgC::putBuilt(std::unique_ptr<SegmentC> element, bool built)
{
    if (!built)
        return fail();
    return putElement(element);
}

// Builds the element when accept was pressed and returns true only if that failed. A false result
// therefore means either another command or an element that is already in the path.
bool VerticalSegmentDlgC::refusedAccept(std::int16_t from, CommandC*& command)
{
    // The order of the tests matters: buildElement() changes the path and may run only after the
    // first two have established that accept was pressed.
    if (from != SOFTKEYS || pressedOffset() != KEY_ACCEPT || buildElement())
        return false;
    replaceWithNop(command);
    return true;
}

// Handles the softkeys after the derived dialog has had its turn. By the time KEY_ACCEPT arrives
// here outside review, the element has been built.
void VerticalSegmentDlgC::onCommand(CommandC*& command)
{
    if (offsetOf(command) != SOFTKEYS)
    {
        replaceWithNop(command);
        return;
    }
    switch (pressedOffset())
    {
    case KEY_BACK:
        goBack(command);
        break;
    case KEY_CLEAR:
        clearEntries();
        replaceWithNop(command);
        break;
    case KEY_ACCEPT:
        continueAfterElement(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

// Leaves without accepting the entries. A review returns to the selection, the other modes to the
// dialog that defines the alignment.
void VerticalSegmentDlgC::goBack(CommandC*& command)
{
    PathC* path = getPath();
    RoadPointC* working = getWorkingPoint();
    if (m_mode == MODE_EDIT && path != nullptr && working != nullptr)
        road3dedit::dropElement(*path, *working);
    if (m_mode == MODE_REVIEW)
        road3dedit::backToSelection(*this, command);
    else
        road3dedit::replaceDialog(*this, new DefVerticalAlgnDlgC(), command);
}

void VerticalSegmentDlgC::continueAfterElement(CommandC*& command)
{
    PathC* path = getPath();
    RoadPointC* working = getWorkingPoint();
    SegmentC* element = path != nullptr ? path->currentSegment() : nullptr;
    // The next element begins where this one ends: after a line from 100 to 200 the working point
    // has chainage 200.
    if (element != nullptr && working != nullptr)
        road3dedit::copyPoint(*working, element->getEndPoint());
    if (m_mode == MODE_REVIEW)
        road3dedit::backToSelection(*this, command);
    else
        road3dedit::replaceDialog(*this, new DefVerticalAlgnDlgC(), command);
}

void VerticalSegmentDlgC::onEscape(CommandC*& command)
{
    road3dedit::leaveEditor(*this, m_mode == MODE_NEW, command);
}

// After the base has seen the key, stepOnKey() decides whether it moves through the path. If it
// does, the new element is shown here or, when its kind differs, in a review dialog of the
// matching kind.
void VerticalSegmentDlgC::onKey(EventC* event, CommandC*& command)
{
    CommonBaseDlg::onKey(event, command);
    PathC* path = getPath();
    if (!road3dedit::stepOnKey(event, command, m_numberField, m_mode == MODE_EDIT, path))
        return;
    SegmentC* element = path->currentSegment();
    // If no dialog exists for the kind, this one stays and showElement() below updates it, leaving
    // the label empty in review.
    if (element != nullptr && !showsElement(*element))
    {
        VerticalSegmentDlgC* next = makeElementDialog(element, MODE_REVIEW);
        if (next != nullptr)
        {
            road3dedit::replaceDialog(*this, next, command);
            return;
        }
    }
    replaceWithNop(command);
    showElement();
}
