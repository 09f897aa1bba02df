/*
 * Shows the stored coordinates of one point and lets the operator do nothing but close the view.
 * Activation resets the shown values, reads the record again and takes its coordinates over if the
 * record's id matches the expected one. Escape, Enter and the close softkey all end in close(),
 * which swaps the pending command for one that closes this dialog.
 */
#include "app/programs/reference/RliCoordViewDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "platform/CoreTypes.h"

// The close command belongs to the dialog, not to the softkey bar it is attached to: the
// destructor deletes it itself.
RliCoordViewDlgC::RliCoordViewDlgC(const FixStringT& expectedId, const FSRecordRefT& ref, bool read)
    : UserDialogAdgC(DIALOG_ID), m_expected(expectedId), m_ref(ref), m_read(read), m_east(INVALID_DOUBLE),
      m_north(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_closeCommand(new UserDlgCmdC(0, -1))
{
    m_idField = new PointNoAdgC(5801, &m_id, nullptr);
    m_sourceField = new StringAdgC(5802, &m_source, nullptr);
    m_eastField = new CoordinateAdgC(5803, &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new CoordinateAdgC(5804, &m_north, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(5805, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_dateField = new DateAdgC(5806, &m_stamp, nullptr);
    m_timeField = new TimeAdgC(5807, &m_stamp, nullptr);
    m_softkeys = new SoftkeysAdgC(5808);
    m_softkeys->addSoftkey(CLOSE_SOFTKEY, m_closeCommand);
}

RliCoordViewDlgC::~RliCoordViewDlgC()
{
    // Hidden first, while the fields it shows still exist; the close command goes last, after the
    // softkeys that refer to it.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_heightField;
    delete m_northField;
    delete m_eastField;
    delete m_sourceField;
    delete m_idField;
    delete m_closeCommand;
}

bool RliCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_sourceField->isUsable() &&
           m_eastField->isUsable() && m_northField->isUsable() && m_heightField->isUsable() &&
           m_dateField->isUsable() && m_timeField->isUsable() && m_softkeys->isUsable();
}

void RliCoordViewDlgC::activate()
{
    // Reset before reading, so an invalid reference, a failed read or a foreign id leaves no
    // values from an earlier activation.
    m_east = m_north = m_height = INVALID_DOUBLE;
    m_id.clear();
    m_source.clear();
    m_stamp = TimeStampT();
    if (m_read && m_ref.isValid())
    {
        char id[18] = {};
        // Read into locals first, because the id can be compared only once the record has been
        // read.
        double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
        std::int32_t source = 0;
        FixStringT readId;
        if (readPointRecord(m_ref, id, &e, &n, &h, nullptr, nullptr, &source, false))
        {
            readId.assignNarrow(id);
            // Another point under the reference shows nothing of it.
            if (readId.equals(m_expected))
            {
                m_east = e;
                m_north = n;
                m_height = h;
                getCoordSourceText(source, m_source);
            }
        }
    }
    // The expected id is shown even when no coordinates could be taken.
    m_id = m_expected;
    UserDialogAdgC::activate();
}

void RliCoordViewDlgC::close(CommandC*& command)
{
    // The caller's command is owned here and may be null, which delete accepts.
    delete command;
    auto* closing = new DlgCmdC();
    closing->setOperation(this, DLG_OP_CLOSE);
    closing->setTarget(this);
    command = closing;
}

void RliCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Nothing to edit here: escape and Enter close it whatever has focus.
    if (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER)
    {
        close(command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // A command without a target gets this dialog as its target before it is filtered.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RliCoordViewDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The bar is the command's target when a softkey sent it; the pressed id then tells which one.
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == CLOSE_SOFTKEY)
    {
        close(command);
        return;
    }
    // Other user dialog commands end here as a no-op.
    delete command;
    command = new NopCmdC();
}
