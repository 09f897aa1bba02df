/*
 * Shows one stored point and writes nothing back. The constructor reads the record into members
 * through loadValues, then builds the fields on those members and gives them all the same idle
 * edit state. Every control id is an offset from the dialog id, so one class serves both dialogs.
 * The softkey, ESC and ENTER all lead to close, which swaps the command for one that closes the
 * dialog.
 */
#include "app/data/search/PtSrchViewDataDlgC.h"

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
#include "app/services/PointRecords.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
// These are text ids for loadText. PtSrchC uses 8390 as a dialog id as well, so the number alone
// does not tell which is meant.
const TEXT_ID PTSRCHVIEW_KIND_MEASURED = 8390;
const TEXT_ID PTSRCHVIEW_KIND_STATION = 8391;
const TEXT_ID PTSRCHVIEW_KIND_FIXED = 8392;
const TEXT_ID PTSRCHVIEW_COORDS = 8393;
const std::int32_t PTSRCHVIEW_EDIT_IDLE = 3;
// readPointRecord is given the id and code buffers without their size, so this must not fall below
// what it writes, terminator included.
const std::size_t PTSRCHVIEW_TEXT_SIZE = 18;
} // namespace

PtSrchViewDataDlgC::PtSrchViewDataDlgC(std::int16_t dialogId, const FSRecordRefT& ref)
    : UserDialogAdgC(dialogId), m_jobName(), m_pointId(), m_code(), m_coordsLabel(), m_kind(), m_remark(),
      m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_secondHeight(INVALID_DOUBLE), m_time(), m_softkeyCommand(CMD_KIND_USER, 0), m_fields{},
      m_softkeys(new SoftkeysAdgC(static_cast<std::int16_t>(dialogId + 11)))
{
    loadValues(ref);
    // For dialog 8340, id(1) is 8341 and the highest offset used, 14, gives 8354, just below the
    // mining dialog's 8355. A larger offset would run into that dialog's ids.
    const auto id = [dialogId](int offset) { return static_cast<std::int16_t>(dialogId + offset); };
    m_fields[0] = new StringAdgC(id(1), &m_jobName, nullptr);
    m_fields[1] = new PointNoAdgC(id(2), &m_pointId, nullptr);
    m_fields[2] = new CoordinateAdgC(id(3), &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_fields[3] = new CoordinateAdgC(id(4), &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_fields[4] = new DistanceAdgC(id(5), &m_height, nullptr, 0, INVALID_DOUBLE);
    m_fields[5] = new StringAdgC(id(6), &m_code, nullptr);
    m_fields[6] = new StringAdgC(id(7), &m_coordsLabel, nullptr);
    m_fields[7] = new StringAdgC(id(8), &m_kind, nullptr);
    // Date and time fields show two parts of the same time stamp.
    m_fields[8] = new DateAdgC(id(9), &m_time, nullptr);
    m_fields[9] = new TimeAdgC(id(10), &m_time, nullptr);
    // Offsets 11 and 12 belong to the softkeys, so these two continue at 13. They are created for
    // both dialogs; without a mining record they keep an empty remark and INVALID_DOUBLE.
    m_fields[10] = new PointNoAdgC(id(13), &m_remark, nullptr);
    m_fields[11] = new DistanceAdgC(id(14), &m_secondHeight, nullptr, 0, INVALID_DOUBLE);
    // The last slot stays null, so loops over the fields must allow for it: dynamic_cast of null
    // gives null, and deleting null does nothing.
    m_fields[12] = nullptr;
    for (AdgetC* field : m_fields)
        if (auto* leaf = dynamic_cast<LeafAdgC*>(field))
            leaf->setEditState(nullptr, PTSRCHVIEW_EDIT_IDLE);
    m_softkeys->addSoftkey(id(12), &m_softkeyCommand);
}

PtSrchViewDataDlgC::~PtSrchViewDataDlgC()
{
    // Hidden before the controls are deleted.
    hide();
    delete m_softkeys;
    for (AdgetC* field : m_fields)
        delete field;
}

void PtSrchViewDataDlgC::loadValues(const FSRecordRefT& ref)
{
    char id[PTSRCHVIEW_TEXT_SIZE] = {};
    char code[PTSRCHVIEW_TEXT_SIZE] = {};
    TimeStampT time;
    // For a record that cannot be read the texts stay empty and the time keeps its default; the
    // dialog is still built.
    if (!readPointRecord(ref, id, &m_easting, &m_northing, &m_height, &time, code, nullptr, false))
        return;
    char job[FS_TEXT_CAPACITY] = {};
    fillRecordJobName(job, ref);
    m_jobName.assignNarrow(job);
    m_pointId.assignNarrow(id);
    const bool fixedPoint = ref.type == FS_ITEM_FIXED_POINT || ref.type == FS_ITEM_UGT_FIXED_POINT;
    const bool station = ref.type == FS_ITEM_STATION;
    // Measured points carry no code of their own here, fixed points no time.
    m_code.assignNarrow(fixedPoint || station ? code : " ");
    if (fixedPoint || station)
        m_coordsLabel.loadText(PTSRCHVIEW_COORDS);
    else
        m_coordsLabel.assignNarrow(" ");
    // Any type that is neither a fixed point nor a station counts as measured; a mining fixed
    // point gets the same kind text as a plain one.
    m_kind.loadText(fixedPoint ? PTSRCHVIEW_KIND_FIXED
                               : (station ? PTSRCHVIEW_KIND_STATION : PTSRCHVIEW_KIND_MEASURED));
    if (!fixedPoint)
        m_time = time;
    // The read above does not deliver remark and second height, so the record is loaded a second
    // time. If that fails, the values already set stay.
    if (ref.type == FS_ITEM_UGT_FIXED_POINT)
    {
        FSUgtFixedPointC mining;
        if (mining.load(ref))
        {
            m_remark.assignNarrow(mining.getRemark());
            m_secondHeight = mining.getSecondHeight();
        }
    }
}

void PtSrchViewDataDlgC::close(CommandC*& command)
{
    // Takes over the incoming command, which may be null, and leaves a new one in its place.
    delete command;
    auto* closing = new DlgCmdC();
    closing->setOperation(nullptr, DLG_OP_CLOSE);
    command = closing;
}

void PtSrchViewDataDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // An event that is not a key gives null here; it counts as KEY_NONE and goes to the base
    // class.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : KEY_NONE;
    if (code == KEY_ESC || code == KEY_ENTER)
    {
        close(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void PtSrchViewDataDlgC::filterCommand(CommandC*& command)
{
    // The softkey has the id given by id(12) in the constructor: 8352 for dialog 8340, 8367 for
    // 8355.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == getId() + 12)
    {
        close(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool PtSrchViewDataDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || !m_softkeys->isUsable())
        return false;
    for (const AdgetC* field : m_fields)
        if (field != nullptr && !field->isUsable())
            return false;
    return true;
}
