/*
 * Takes one principal point from the entry fields, checks it and writes it to the current job. The
 * list choice sets both the element kind and a starting radius, and the save softkey runs
 * savePrincipalPoint(), which tests the input, applies the rules for an end point, asks about a
 * point of the same chainage and then stores. The count, the name search and the end point search
 * share the iterator m_points and each opens it afresh, so none of them may run inside another's
 * loop.
 */
#include "app/programs/iproad/RodEHPDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodEndPtMsgBoxC.h"
#include "app/programs/iproad/RodNoEndMsgBoxC.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSReadWatchC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RODEHP_RECORDS_TO_SERIAL = 76;
constexpr double RODEHP_STRAIGHT_RADIUS = 99999999.999;
// A straight needs a radius above this limit and a curve one below it; exactly 999999.0 fits
// neither. The straight radius above passes, being larger.
constexpr double RODEHP_INFINITE_RADIUS = 999999.0;
} // namespace

RodEHPDlgC::RodEHPDlgC(RodApplC* application)
    : RodDataDlgC(DIALOG_ID), m_chainage(INVALID_DOUBLE), m_elementKind(RodDataC::ROD_STRAIGHT),
      m_radius(INVALID_DOUBLE), m_first(INVALID_DOUBLE), m_second(INVALID_DOUBLE), m_application(application),
      m_command(static_cast<std::uint16_t>(DIALOG_ID), -1), m_userCommand(CMD_KIND_USER, 0)
{
    m_numberField = new StringAdgC(NUMBER, &m_numberText, nullptr);
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, nullptr, 0, INVALID_DOUBLE);
    m_elementList = new SelectionListAdgC(ELEMENT_LIST);
    // The order matters: savePrincipalPoint() stores the list index as the element kind, and
    // chooseElement() takes the same 0 to 3.
    for (TEXT_ID id : {STRAIGHT_TEXT, CURVE_TEXT, SPIRAL_TEXT, END_TEXT})
        m_elementList->addItemTextId(id, &m_userCommand);
    m_elementList->setSelectionAndInitial(0);
    m_radiusField = new CoordinateAdgC(RADIUS, &m_radius, nullptr, 0, INVALID_DOUBLE);
    m_firstField = new CoordinateAdgC(FIRST, &m_first, nullptr, 0, INVALID_DOUBLE);
    m_secondField = new CoordinateAdgC(SECOND, &m_second, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SAVE_SOFTKEY, &m_userCommand);
    m_softkeys->addSoftkey(CHECK_SOFTKEY, &m_userCommand);
    // This softkey alone carries m_command, so it is handled in onCommand(); the other two arrive
    // in onUserCommand().
    m_softkeys->addSoftkey(MENU_SOFTKEY, &m_command);
    rodCurrentJobName(m_jobName);
    m_points.setWrapAround(false);
    // Comes last because it needs the job name, the list and the iterator's setting.
    resetInput();
}

RodEHPDlgC::~RodEHPDlgC()
{
    // The dialog is hidden while its fields still exist; they then go in the reverse order of
    // their creation.
    hide();
    delete m_softkeys;
    delete m_secondField;
    delete m_firstField;
    delete m_radiusField;
    delete m_elementList;
    delete m_chainageField;
    delete m_numberField;
}

bool RodEHPDlgC::areAdgetsUsable() const
{
    return m_numberField->isUsable() && m_chainageField->isUsable() && m_elementList->isUsable() &&
           m_radiusField->isUsable() && m_firstField->isUsable() && m_secondField->isUsable() &&
           m_softkeys->isUsable();
}

void RodEHPDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == MENU_SOFTKEY)
        answer(command, VALUE_EDIT_MENU);
}

void RodEHPDlgC::onUserCommand(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    // A new choice in the list overwrites a radius typed before it.
    if (from == m_elementList)
    {
        applyElementChoice();
        rodReplaceWithNop(command);
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case SAVE_SOFTKEY:
        savePrincipalPoint();
        rodReplaceWithNop(command);
        return;
    case CHECK_SOFTKEY:
    {
        rodShowAlignmentCheck(m_application);
        rodReplaceWithNop(command);
        return;
    }
    default:
        return;
    }
}

// Empties the values and shows the number of the next point, the count plus one: 5 for a job of 4
// points, 1 when the job cannot be opened. The list keeps its selection, so applyElementChoice()
// at the end gives the radius that suits it.
void RodEHPDlgC::resetInput()
{
    m_chainage = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
    m_first = INVALID_DOUBLE;
    m_second = INVALID_DOUBLE;
    const std::string job = rodNarrow(m_jobName);
    int count = 0;
    {
        BusyStateGuardC busy;
        if (m_points.open(job.c_str(), "*"))
            count = m_points.getCount();
    }
    m_numberText.format("%d", count + 1);
    focusById(CHAINAGE);
    applyElementChoice();
}

// Kinds outside 0 to 3 change nothing. The list does not call back here, so the choice is applied
// by hand.
void RodEHPDlgC::chooseElement(std::int32_t kind)
{
    if (kind < 0 || kind > 3)
        return;
    m_elementList->setSelectionAndInitial(static_cast<std::uint16_t>(kind));
    applyElementChoice();
}

// A curve starts with radius 0.0, which isInputValid() refuses, so a real radius has to be typed.
// The other kinds start with one that passes at once.
void RodEHPDlgC::applyElementChoice()
{
    switch (m_elementList->getSelectedTextId())
    {
    case STRAIGHT_TEXT:
        m_elementKind = RodDataC::ROD_STRAIGHT;
        m_radius = RODEHP_STRAIGHT_RADIUS;
        break;
    case CURVE_TEXT:
        m_elementKind = RodDataC::ROD_CURVE;
        m_radius = 0.0;
        break;
    case SPIRAL_TEXT:
        m_elementKind = RodDataC::ROD_SPIRAL;
        m_radius = RODEHP_STRAIGHT_RADIUS;
        break;
    case END_TEXT:
        m_elementKind = RodDataC::ROD_END_POINT;
        m_radius = RODEHP_STRAIGHT_RADIUS;
        break;
    default:
        break;
    }
}

bool RodEHPDlgC::isInputValid() const
{
    // Written as a negated comparison, the limit test also refuses a value that is not a number.
    // Chainage 0.0 is allowed.
    if (!isValidDouble(m_chainage) || !(m_chainage < CHAINAGE_LIMIT) || m_chainage < 0.0)
        return false;
    if (!isValidDouble(m_first) || !isValidDouble(m_second) || !isValidDouble(m_radius))
        return false;
    // The sign of the radius is left free: -250 counts as 250 and passes for a curve. Spirals and
    // end points take any valid radius.
    const double r = std::fabs(m_radius);
    switch (m_elementList->getSelectedTextId())
    {
    case STRAIGHT_TEXT:
        return r > RODEHP_INFINITE_RADIUS;
    case CURVE_TEXT:
        return r >= 1.0 && r < RODEHP_INFINITE_RADIUS;
    default:
        return true;
    }
}

// Needs m_nameText set from the chainage first. Records that fail to load are passed over, so
// false alone does not prove that the point is absent; the caller checks this with its read watch.
bool RodEHPDlgC::findSamePoint(FSPrincipalPTC& out)
{
    BusyStateGuardC busy;
    const std::string job = rodNarrow(m_jobName);
    const std::string name = rodNarrow(m_nameText);
    // The iterator passes on only the points of exactly this name.
    for (bool on = m_points.open(job.c_str(), name.c_str()); on; on = m_points.next())
    {
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        if (out.load(ref))
            return true;
    }
    return false;
}

// Stops at the first end point of the job; `out` has a meaning only on true. Here too an
// unreadable record is skipped and left to the caller's watch.
bool RodEHPDlgC::hasEndPoint(FSPrincipalPTC& out)
{
    BusyStateGuardC busy;
    const std::string job = rodNarrow(m_jobName);
    for (bool on = m_points.open(job.c_str(), "*"); on; on = m_points.next())
    {
        FSRecordRefT ref;
        m_points.getCurrentRef(ref);
        if (out.load(ref) && out.getElementKind() == RodDataC::ROD_END_POINT)
            return true;
    }
    return false;
}

// Each refusal returns false before resetInput(), so the entry stays as typed and can be
// corrected.
bool RodEHPDlgC::savePrincipalPoint()
{
    const bool toSerial = devGetStatusOr(RODEHP_RECORDS_TO_SERIAL, 0) != 0;
    if (!isInputValid())
    {
        RodInvalidMsgBoxC box;
        box.run();
        return false;
    }
    if (m_elementList->getSelectedTextId() == END_TEXT)
    {
        // The road's range and an end point that could not be read may
        // put the end before the road or make a second one.
        const FSReadWatchC watch;
        RodDataC* data = m_application != nullptr ? &m_application->getData() : nullptr;
        if (data != nullptr)
            data->rodReadRoadRange();
        if (watch.failed())
        {
            rodTellRefused();
            return false;
        }
        // The end must lie strictly beyond the road read so far: with a road end of 500.000,
        // 500.000 is refused and 500.001 goes on. Without an application there is no range, which
        // is refused in the same way.
        if (data == nullptr || !(m_chainage > data->m_roadEnd))
        {
            RodNoEndMsgBoxC box;
            box.run();
            return false;
        }
        FSPrincipalPTC end;
        const bool ended = hasEndPoint(end);
        if (watch.failed())
        {
            rodTellRefused();
            return false;
        }
        if (ended)
        {
            RodEndPtMsgBoxC box;
            box.run();
            return false;
        }
    }
    // The name is the chainage with three decimals and serves as the search key: 12.3451 and
    // 12.3454 both become 12.345 and count as the same point.
    char name[40] = {};
    std::snprintf(name, sizeof name, "%.3lf", m_chainage);
    m_nameText.format("%s", name);
    FSPrincipalPTC same;
    bool replace = false;
    // A point of the chainage that could not be read may be there: no
    // second one.
    const FSReadWatchC watch;
    // With the status non-zero the search is skipped, so there is neither a question nor a
    // replacement.
    const bool found = !toSerial && findSamePoint(same);
    if (watch.failed())
    {
        rodTellRefused();
        return false;
    }
    if (found)
    {
        RodOverWriteMsgBoxC question;
        // Any answer but 1 ends the save with the old point untouched.
        if (question.run() != 1)
            return false;
        replace = true;
    }
    // The element again from the list; the radius as typed.
    m_elementKind = m_elementList->getSelection() <= 3 ? static_cast<std::int32_t>(m_elementList->getSelection())
                                                       : m_elementKind;
    // The old point goes only with the new one written; the box and the
    // cleared entry only once the job holds it.
    const bool stored = rodReplaceAndStore(replace ? &same : nullptr, [&] {
        // The reference filled by the write tells whether a record came about; this result decides
        // if the replacement holds.
        FSRecordRefT ref;
        ::storePrincipalPoint(ref, m_nameText, m_jobName, m_elementKind, m_radius, m_first, m_second, 0);
        return ref.isValid();
    });
    if (!stored)
        return false;
    // The reset has to follow the write because it counts the points again: a job of 4 shows 6
    // after a fifth is added, but still 5 after a replacement.
    RodSaveSuccessMsgBoxC box;
    box.run();
    resetInput();
    return true;
}
