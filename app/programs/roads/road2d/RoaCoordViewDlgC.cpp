/*
 * Shows one point's coordinates from a record that is read when the dialog becomes active. The
 * fields are bound to members, which activate() clears and refills only from a record carrying the
 * wanted id. ESC, ENTER and the back softkey end in close(), which turns the pending command into
 * a dialog close; other user-dialog commands are neutralised.
 */
#include "app/programs/roads/road2d/RoaCoordViewDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "platform/CoreTypes.h"

RoaCoordViewDlgC::RoaCoordViewDlgC(const FixStringT& pointId, const FSRecordRefT& record, bool read)
    : UserDialogAdgC(DIALOG_ID), m_pointId(pointId), m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_record(record), m_read(read ? 1 : 0), m_backCommand(0, -1)
{
    m_idField = new PointNoAdgC(POINT_ID, &m_shownId, nullptr);
    m_sourceField = new StringAdgC(SOURCE, &m_sourceText, nullptr);
    m_eastField = new CoordinateAdgC(EAST, &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new CoordinateAdgC(NORTH, &m_north, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_dateField = new DateAdgC(DATE, &m_stamp, nullptr);
    m_timeField = new TimeAdgC(TIME, &m_stamp, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(BACK_SOFTKEY, &m_backCommand);
}

RoaCoordViewDlgC::~RoaCoordViewDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_heightField;
    delete m_northField;
    delete m_eastField;
    delete m_sourceField;
    delete m_idField;
}

bool RoaCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_sourceField->isUsable() &&
           m_eastField->isUsable() && m_northField->isUsable() && m_heightField->isUsable() &&
           m_dateField->isUsable() && m_timeField->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void RoaCoordViewDlgC::activate()
{
    // Cleared first, so a second activation cannot show values from an earlier read.
    m_east = m_north = m_height = INVALID_DOUBLE;
    m_shownId.clear();
    m_sourceText.clear();
    m_stamp = TimeStampT();
    // The record is read into locals, so a failed read or a record of another point leaves the
    // members empty.
    char id[POINT_ID_BUFFER_SIZE] = {};
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    TimeStampT stamp;
    std::int32_t source = 0;
    if (m_read != 0 && m_record.isValid() &&
        readPointRecord(m_record, id, &east, &north, &height, &stamp, nullptr, &source, false))
    {
        FixStringT recordId;
        recordId.assignNarrow(id);
        // Another point's record shows nothing.
        if (recordId.equals(m_pointId))
        {
            m_east = east;
            m_north = north;
            m_height = height;
            m_stamp = stamp;
            getCoordSourceText(source, m_sourceText);
        }
    }
    // The id is shown even when no record matched; the base class runs after this, once the bound
    // values are final.
    m_shownId = m_pointId;
    UserDialogAdgC::activate();
}

void RoaCoordViewDlgC::close(CommandC*& command)
{
    // The command slot owns its object: whatever is pending is deleted before the close command
    // takes its place.
    delete command;
    auto* pop = new DlgCmdC();
    pop->setOperation(nullptr, DLG_OP_CLOSE);
    command = pop;
}

void RoaCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key first; a command it made is dropped if the key is ESC or
    // ENTER, since closing wins.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER)
        close(command);
    // A command that names no target is addressed to this dialog before it is filtered.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RoaCoordViewDlgC::filterCommand(CommandC*& command)
{
    // Commands of other kinds are left to the base class; only user-dialog commands are decided
    // here.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == BACK_SOFTKEY)
    {
        close(command);
        return;
    }
    // Remaining user-dialog commands are swallowed; a no-op takes the slot so the caller still
    // receives a command.
    delete command;
    command = new NopCmdC();
}
