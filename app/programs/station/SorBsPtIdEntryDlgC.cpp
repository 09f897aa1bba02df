/*
 * Turns an entered backsight id into a target of the set-up, or into a point search where the job
 * gives no single answer. Commands arrive in filterCommand: the close command from the softkey bar
 * goes to onSoftkey, the user command from the fields and the search keys goes to onEntry. Each
 * path leaves a command that the caller can run and a code in m_result that says why the dialog
 * ended. The reflector height lives in the SetOrientationDataT given to the constructor, which
 * this class does not delete, and is exchanged with system value 87.
 */
#include "app/programs/station/SorBsPtIdEntryDlgC.h"

#include <cstring>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/services/ErrPtNotFoundDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSItemIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t SORENTRY_FIXED_POINT = 18;
constexpr std::uint8_t SORENTRY_FIXED_POINT_REMARK = 56;
constexpr std::uint8_t SORENTRY_STATION = 2;
constexpr std::uint8_t SORENTRY_MEASUREMENT = 10;
constexpr std::int32_t SORENTRY_FILTER_KIND = 1;

}  // namespace

SorBsPtIdEntryDlgC::SorBsPtIdEntryDlgC(SetOrientationDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_result(0), m_closeCommand(DIALOG_ID),
      m_userCommand(CMD_KIND_USER, DIALOG_ID)
{
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    m_pointIdField = new PointNoAdgC(POINT_ID_FIELD, &m_pointId, &m_userCommand);
    // The field works on the height inside data, so data must live as long as the dialog. Null
    // data gives the field no value, and isUsable then refuses the dialog.
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT_FIELD, data != nullptr ? &data->reflectorHeight : nullptr,
                                              &m_userCommand, 0, 0.0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The command given to a key decides its route: these three send the user command, which
    // onEntry replaces with a search, while the next two send the close command.
    for (std::int16_t key : {KEY_SEARCH, KEY_SEARCH_ALL, KEY_COORDINATES})
        m_softkeys->addSoftkey(key, &m_userCommand);
    for (std::int16_t key : {KEY_ENTERED_HZ, KEY_ACCEPT})
        m_softkeys->addSoftkey(key, &m_closeCommand);
}

SorBsPtIdEntryDlgC::~SorBsPtIdEntryDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_reflectorHeightField;
    delete m_pointIdField;
}

CommandC* SorBsPtIdEntryDlgC::makeClose()
{
    // Commands are deleted by whoever handles them, so a clone is handed out and the member is
    // kept for the next use.
    CommandC* close = m_closeCommand.clone();
    close->setTarget(this);
    return close;
}

void SorBsPtIdEntryDlgC::filterCommand(CommandC*& command)
{
    // The target tells who sent the command. Once it has been set to the dialog itself, a close
    // command no longer matches here and goes on to the base class.
    if (command != nullptr && command->getValue() == DIALOG_ID && command->getKind() == CMD_KIND_DLG &&
        command->getTarget() == m_softkeys)
        onSoftkey(command);
    else if (command != nullptr && command->getValue() == DIALOG_ID && command->getKind() == CMD_KIND_USER)
        onEntry(command);
    else
        UserDialogAdgC::filterCommand(command);
}

bool SorBsPtIdEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_data != nullptr && getKind() == KIND;
}

void SorBsPtIdEntryDlgC::activate()
{
    if (m_data != nullptr)
    {
        double display = 0.0;
        double height = m_data->reflectorHeight;
        // A failed read leaves the height in the data as it was. This runs before the base class
        // activates, so the field's value is in place by then.
        if (devGetSysValue(87, VALUE_CURRENT, display, height) == 0)
            m_data->reflectorHeight = height;
    }
    UserDialogAdgC::activate();
}

void SorBsPtIdEntryDlgC::onSoftkey(CommandC*& command)
{
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == KEY_ENTERED_HZ)
    {
        m_result = RESULT_ENTERED_HZ;
        // The close command of the key is kept and only its target changes, so the dialog ends
        // with result 2 and no target is added.
        command->setTarget(this);
    }
    else if (pressed == KEY_ACCEPT)
    {
        // The key's command may be deleted and replaced in this call, so it must not be used
        // through an older pointer afterwards. Value 87 is written below whatever came of the id.
        acceptPointId(command);
        if (m_data != nullptr)
            devSetSysValue(87, m_data->reflectorHeight, false);
    }
}

void SorBsPtIdEntryDlgC::onEntry(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    if (from == m_pointIdField)
    {
        // Confirming the field works like the accept key, except that value 87 is then written
        // only where a point is taken.
        acceptPointId(command);
        return;
    }
    if (from == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case KEY_SEARCH:
            startPointSearch(command, SEARCH_LIST, false);
            m_result = RESULT_SEARCH;
            return;
        case KEY_SEARCH_ALL:
            startPointSearch(command, SEARCH_LIST, true);
            m_result = RESULT_SEARCH_ALL;
            return;
        case KEY_COORDINATES:
            startPointSearch(command, SEARCH_COORDINATES, false);
            m_result = RESULT_SEARCH_COORDINATES;
            return;
        default:
            break;
        }
    }
    // The reflector height is in the data already.
    delete command;
    command = new NopCmdC();
}

void SorBsPtIdEntryDlgC::acceptPointId(CommandC*& command)
{
    if (m_data == nullptr || !checkPointIdUsable(m_pointId, true))
    {
        delete command;
        command = new NopCmdC();
        // Wipes the code an earlier search may have left, so that a refused id is not taken for a
        // result.
        m_result = 0;
        return;
    }
    // A backsight of this set-up typed again is selected: its own
    // measurement records would otherwise send it to the point search.
    const int listed = m_data->findTarget(m_pointId);
    // findTarget counts from 1: an answer of 3 means targets[2], and 0 means the id is not in the
    // list.
    if (listed > 0)
    {
        m_data->addTarget(m_data->targets[listed - 1].point);
        devSetSysValue(87, m_data->reflectorHeight, false);
        delete command;
        command = makeClose();
        m_result = RESULT_TAKEN;
        return;
    }
    SOR_CoordPointC fixed;
    SOR_CoordPointC station;
    SOR_CoordPointC measured;
    const bool asFixed = findPointInJob(SORENTRY_FIXED_POINT, fixed);
    const bool asStation = findPointInJob(SORENTRY_STATION, station);
    const bool asMeasured = findPointInJob(SORENTRY_MEASUREMENT, measured);
    // The id is taken without asking only if it is a fixed point or a station, not both, and has
    // no measurement. Found as 18 alone it is taken; found as 18 and 2, or as 10 in whatever
    // company, it goes to the list.
    if (asMeasured || (asFixed && asStation))
    {
        startPointSearch(command, SEARCH_LIST, false);
        m_result = RESULT_SEARCH;
        return;
    }
    if (asFixed || asStation)
    {
        // Just one of the two flags is set at this point, so the choice cannot hide a second
        // match.
        m_data->addTarget(asFixed ? fixed : station);
        devSetSysValue(87, m_data->reflectorHeight, false);
        delete command;
        command = makeClose();
        m_result = RESULT_TAKEN;
        return;
    }
    {
        // The block destroys the box before the search is started.
        ErrPtNotFoundDlgC box;
        box.run();
    }
    startPointSearch(command, SEARCH_JOBS, false);
    // Job selection shares result 1 with the coordinate key, so the result alone does not tell the
    // caller which of the two searches ran.
    m_result = RESULT_SEARCH_COORDINATES;
}

bool SorBsPtIdEntryDlgC::findPointInJob(std::uint8_t itemType, SOR_CoordPointC& point) const
{
    char id[SOR_CoordPointC::TEXT_SIZE] = {};
    if (!m_pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    point.setPointId(id);
    // The coordinates start out invalid, so a search without a match cannot leave old numbers in
    // point.
    point.easting = point.northing = point.height = INVALID_DOUBLE;
    BusyStateGuardC busy;
    char job[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(913, job);
    // The id reaches the job only through the iterator's bound text filter.
    FSItemIteratorC it;
    it.setJobName(job);
    it.setTextIdFilter(id);
    it.setUnflaggedOnly(1);
    it.setWrapAround(false);
    it.addItemType(itemType);
    // Fixed points are kept under two item types; asking for 18 accepts a record of either.
    if (itemType == SORENTRY_FIXED_POINT)
        it.addItemType(SORENTRY_FIXED_POINT_REMARK);
    if (!it.start(true) || it.getCount() <= 0)
        return false;
    // The walk runs backwards from the newest record, so the first match wins and older records of
    // the same id are not looked at.
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        char found[SOR_CoordPointC::TEXT_SIZE + 8] = {};
        char code[SOR_CoordPointC::TEXT_SIZE + 8] = {};
        double e = INVALID_DOUBLE;
        double n = INVALID_DOUBLE;
        double h = INVALID_DOUBLE;
        // The text filter only narrows the records; the comparison demands the same id to the last
        // character. A record that cannot be read is passed over.
        if (readPointRecord(ref, found, &e, &n, &h, nullptr, code, nullptr, false) && std::strcmp(found, id) == 0)
        {
            // The buffer is 8 characters larger than TEXT_SIZE, so a long code is cut here to the
            // length a point text may have.
            code[SOR_CoordPointC::TEXT_SIZE - 1] = '\0';
            point.setCode(code);
            point.easting = e;
            point.northing = n;
            point.height = h;
            return true;
        }
    } while (it.previous());
    return false;
}

void SorBsPtIdEntryDlgC::startPointSearch(CommandC*& command, std::int16_t mode, bool wildcard)
{
    delete command;
    // Set to null so that the test after the lookup shows whether it supplied a command. If it did
    // not, a no-op takes its place and the caller still gets a valid pointer.
    command = nullptr;
    // Saved before the wildcard overwrites the field, so the id as typed can still be had through
    // getSavedPointId.
    m_savedPointId.assign(m_pointId);
    if (wildcard)
        m_pointId.assignNarrow("*");
    if (m_data != nullptr)
        m_data->pointLookup.startSearchFromDialog(command, m_pointId, m_data->applicationCode, false,
                                                  SORENTRY_FILTER_KIND, mode, false);
    if (command == nullptr)
        command = new NopCmdC();
    command->setTarget(this);
}
