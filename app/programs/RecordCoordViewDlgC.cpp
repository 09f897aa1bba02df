/*
 * Shows one stored point with its id, coordinate source, position, date and time, for viewing
 * only. activate reads the record into locals, checks that it belongs to the wanted point and only
 * then copies it into the members that the fields display. Escape, Enter and the softkey all end
 * in close, which puts a closing command in place of the current one. Other keys go through the
 * handler chain, and user dialog commands that do not close the dialog are swallowed.
 */
#include "app/programs/RecordCoordViewDlgC.h"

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
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "platform/CoreTypes.h"

// The ids follow the dialog id: for 500 the point id is 501, the source 502, east, north and
// height 503 to 505, date 506, time 507, the bar 508 and its softkey 509. Only the softkey is
// given a command; the fields have none because they accept no input.
RecordCoordViewDlgC::RecordCoordViewDlgC(std::int16_t dialogId, const FixStringT& pointId, const FSRecordRefT& record,
                                         bool read, bool recordTime)
    : UserDialogAdgC(dialogId), m_pointId(pointId), m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_record(record), m_read(read), m_recordTime(recordTime), m_closeCommand(0, -1),
      m_closeSoftkey(static_cast<std::int16_t>(dialogId + 9))
{
    m_idField = new PointNoAdgC(static_cast<std::int16_t>(dialogId + 1), &m_shownId, nullptr);
    m_sourceField = new StringAdgC(static_cast<std::int16_t>(dialogId + 2), &m_sourceText, nullptr);
    m_eastField = new CoordinateAdgC(static_cast<std::int16_t>(dialogId + 3), &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new CoordinateAdgC(static_cast<std::int16_t>(dialogId + 4), &m_north, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(static_cast<std::int16_t>(dialogId + 5), &m_height, nullptr, 0, INVALID_DOUBLE);
    m_dateField = new DateAdgC(static_cast<std::int16_t>(dialogId + 6), &m_stamp, nullptr);
    m_timeField = new TimeAdgC(static_cast<std::int16_t>(dialogId + 7), &m_stamp, nullptr);
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(dialogId + 8));
    m_softkeys->addSoftkey(m_closeSoftkey, &m_closeCommand);
}

RecordCoordViewDlgC::~RecordCoordViewDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // Runs in the reverse of the order of creation.
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_heightField;
    delete m_northField;
    delete m_eastField;
    delete m_sourceField;
    delete m_idField;
}

bool RecordCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_sourceField->isUsable() &&
           m_eastField->isUsable() && m_northField->isUsable() && m_heightField->isUsable() &&
           m_dateField->isUsable() && m_timeField->isUsable() && m_softkeys->isUsable();
}

// Fills the members before the base activates the dialog, so the fields find their values in
// place. A record that is not wanted, not valid, not readable or of another point leaves the id
// alone, with the other fields empty or invalid.
void RecordCoordViewDlgC::activate()
{
    // Reset at every activation, so nothing from an earlier one stays when the record can no
    // longer be read.
    m_east = m_north = m_height = INVALID_DOUBLE;
    m_shownId.clear();
    m_sourceText.clear();
    m_stamp = TimeStampT();
    char id[POINT_ID_BUFFER_SIZE] = {};
    // Read into locals first, because the id that decides whether the values may be shown arrives
    // in the same call.
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    TimeStampT stamp;
    std::int32_t source = 0;
    // The tests run from left to right, so the record is not touched unless reading was asked for
    // and the reference is valid. Without m_recordTime no stamp is requested, and date and time
    // keep the default one.
    if (m_read && m_record.isValid() &&
        readPointRecord(m_record, id, &east, &north, &height, m_recordTime ? &stamp : nullptr, nullptr, &source,
                        false))
    {
        // The record gives its id as narrow text; it is converted so that it can be compared with
        // the wanted id.
        FixStringT recordId;
        recordId.assignNarrow(id);
        // Another point's record shows nothing of it.
        if (recordId.equals(m_pointId))
        {
            m_east = east;
            m_north = north;
            m_height = height;
            m_stamp = stamp;
            getCoordSourceText(source, m_sourceText);
        }
    }
    // The id shown is the one asked for, even when no record matched.
    m_shownId = m_pointId;
    UserDialogAdgC::activate();
}

void RecordCoordViewDlgC::close(CommandC*& command)
{
    // Frees the command it replaces; null is allowed, as when a key arrives before any command
    // exists.
    delete command;
    auto* closing = new DlgCmdC();
    closing->setOperation(this, DLG_OP_CLOSE);
    closing->setTarget(this);
    command = closing;
}

void RecordCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Keys are handled here in full and do not reach the base's handleEvent; all other events go
    // there.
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
    // The focused part sees the key only after escape and Enter have been ruled out, so it cannot
    // take those two for itself.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // Only a missing target is filled in. One already set must stay, since filterCommand
    // recognises the softkey bar by it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    // Called directly because this path leaves out the base's handleEvent; it may pass null, which
    // filterCommand hands to the base.
    filterCommand(command);
}

void RecordCoordViewDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Both must match: the command comes from the bar, and the key pressed is the closing one.
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == m_closeSoftkey)
    {
        close(command);
        return;
    }
    // Any other user dialog command ends here as an empty one, so it counts as answered and has no
    // effect.
    delete command;
    command = new NopCmdC();
}
