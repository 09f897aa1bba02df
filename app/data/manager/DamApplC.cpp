/*
 * Runs the data manager: it chooses the first dialog, keeps the filtered record list its viewers
 * step through, edits one code-list entry and reacts to keys and device messages. Dialogs set the
 * job and filters, openRecordList() applies them to m_records, and stepping then produces a
 * command that refreshes or replaces the viewer. Commands pass through a single slot owned by
 * whoever holds it, so a replaced command is deleted first. m_listReady blocks stepping until a
 * list is open, and m_remembered lets a list opened again return to its place.
 */
#include "app/data/manager/DamApplC.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamEvd31DlgC.h"
#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/data/manager/DamInit1DlgC.h"
#include "app/data/manager/DamViewerTable.h"
#include "app/data/manager/viewers/DamShownRecord.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DataManagerDialogsIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SystemMsgBoxesIC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/NotAvailableBox.h"
#include "app/services/PointIds.h"
#include "app/services/SharedToken.h"
#include "app/services/ShutdownCleanup.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
// Device status asked for in saveCode(); a value of 1 there refuses the save.
const unsigned short DAMAPPL_SERIAL_RECORDING_STATUS = 76;
const std::int32_t DAMAPPL_USB_REMOVED_MESSAGE = 19;
// The three status dialogs tell onDeviceMessage() which kind of transfer was running.
const std::int16_t DAMAPPL_EXPORT_STATUS = 14590;
const std::int16_t DAMAPPL_IMPORT_STATUS = 14740;
const std::int16_t DAMAPPL_BACKUP_RESTORE_STATUS = 14750;
// Attribute names have consecutive text ids: attribute 2 takes text 54.
const TEXT_ID DAMAPPL_FIRST_ATTRIBUTE_TEXT = 52;
// The dialogs Escape leaves (besides the viewers): the selection, search,
// delete-data and list dialogs.
const std::int16_t DAMAPPL_ESCAPE_DIALOGS[] = {7100, 7120, 7140, 7165, 7200, 7210, 7600, 7630,
                                                7650, 7670, 7700, 7710, 7760, 7820, 14770};
// Name of the "not available" box of the data transfer.
const TEXT_ID DAMAPPL_TRANSFER_NAME = 27067;

void copyNarrow(char (&to)[DamApplC::NAME_SIZE], const FixStringT& from)
{
    // The array is cleared before the conversion and again if it fails, so a failure leaves an
    // empty string and never part of a name.
    std::memset(to, 0, sizeof(to));
    if (!from.toNarrow(to, sizeof(to)))
        std::memset(to, 0, sizeof(to));
}

void replaceCommand(CommandC*& command, CommandC* with)
{
    // The old command goes first, so the new one must not be the same object; null simply empties
    // the slot.
    delete command;
    command = with;
}

// '*' stands for any run of characters, every other character for itself
// (the text-id filter's glob of an operator's pattern, upper case).
bool globMatches(const char* pattern, const char* text)
{
    if (*pattern == '\0')
        return *text == '\0';
    // A star either ends here or takes one more character and stays. For "A*3" and "A123" it takes
    // "1" and "2", then "3" matches and both texts end together. At the end of the text any other
    // pattern character fails, so the recursion does not run past the terminator.
    if (*pattern == '*')
        return globMatches(pattern + 1, text) || (*text != '\0' && globMatches(pattern, text + 1));
    return *text == *pattern && globMatches(pattern + 1, text + 1);
}
} // namespace

DamApplC::DamApplC(std::int16_t startPage)
    : m_fixJobName(), m_fixIdFilter(), m_fixJobText(), m_fixAllJobs(false), m_allJobs(false), m_jobName(),
      m_stationFilter(), m_pointFilter(), m_forward(true), m_records(), m_listReady(false),
      m_remembered(FSRecordRefT::empty()), m_selectedFixedPoint(FSRecordRefT::empty()), m_code(), m_codeExists(0),
      m_startPage(startPage), m_notStarted(true), m_singleStep(false), m_layoutEntries(), m_prepared(nullptr)
{
    // The arrays are zeroed above, so one star makes the complete string "*", which lets every
    // record pass.
    m_stationFilter[0] = '*';
    m_pointFilter[0] = '*';
}

DamApplC::~DamApplC()
{
    // The shared file list is released only if start() was called; a manager that merely prepared
    // its first dialog leaves it alone.
    if (!m_notStarted)
        if (DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance())
            dialogs->releaseFileList(0);
    FileListC::release(FileListC::OWNER_DATA_MANAGER);
    // Not null only when prepareStart() built a dialog that was never taken. The open dialogs
    // follow here in the body, while the application members they refer to still exist.
    delete m_prepared;
    while (getTopDialog() != nullptr)
        delete popDialog();
    // Settings changed only while the data manager ran go back.
    m_layoutEntries.restoreAll();
}

DialogAdgC* DamApplC::createStartDialog()
{
    // A prepared dialog is handed out once and then belongs to the caller; a further call builds a
    // new one.
    if (m_prepared != nullptr)
    {
        DialogAdgC* dialog = m_prepared;
        m_prepared = nullptr;
        return dialog;
    }
    // The provider of the transfer dialogs can be absent. The backup and transfer pages then give
    // null, while the three pages built here still work.
    DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
    switch (m_startPage)
    {
    case PAGE_SELECTION:
        return new DamEvd31DlgC(*this);
    case PAGE_DELETE_DATA:
        return new DamInit1DlgC(*this);
    case PAGE_MENU:
        return new DamDMDlgC(*this);
    case PAGE_BACKUP_EXPORT:
        return dialogs != nullptr ? dialogs->createBackupExportStatusDialog(*this, 1) : nullptr;
    case PAGE_BACKUP_RESTORE:
        return dialogs != nullptr ? dialogs->createBackupRestoreStatusDialog(*this, 1) : nullptr;
    default:
        break;
    }
    // The transfer pages share the file list; the data manager asks first.
    FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    if (dialogs == nullptr)
        return nullptr;
    // Pages 0 to 6, 11 and 12 have a dialog to start with; page 7, for example, gives null and the
    // start fails.
    const std::int32_t page = dialogs->getTransferPage(0);
    if ((page >= 0 && page <= 6) || page == 11 || page == 12)
        return dialogs->createTransferPageDialog(*this, page);
    return nullptr;
}

bool DamApplC::prepareStart()
{
    // Builds the first dialog ahead of start(), so a caller learns whether there is one. Calling
    // it again keeps the dialog already built, and start() takes that one over.
    if (m_prepared == nullptr)
        m_prepared = createStartDialog();
    return m_prepared != nullptr;
}

bool DamApplC::start()
{
    acquireSharedToken();
    m_notStarted = false;
    DialogAdgC* first = createStartDialog();
    // A dialog that could not be pushed is still owned here and has to be deleted; the test of the
    // top dialog below then reports the failure.
    if (first != nullptr && !pushDialog(first))
        delete first;
    if (getTopDialog() == nullptr)
        return false;
    // If the base cannot start, the first dialog is taken off again, so no dialog pushed here
    // stays behind.
    if (!UserApplicationC::start())
    {
        delete popDialog();
        return false;
    }
    return true;
}

bool DamApplC::stop()
{
    releaseSharedToken();
    // The base stops while the dialog is still on the stack; the dialog is deleted afterwards and
    // the base's result is returned.
    const bool stopped = UserApplicationC::stop();
    delete popDialog();
    return stopped;
}

void DamApplC::setFixedPointJob(const FixStringT& name)
{
    // The name is kept twice: as narrow characters and as the original text. Both have to change
    // together.
    copyNarrow(m_fixJobName, name);
    m_fixJobText.assign(name);
}

void DamApplC::setFixedPointIdFilter(const FixStringT& filter)
{
    copyNarrow(m_fixIdFilter, filter);
}

void DamApplC::setJobName(const FixStringT& name)
{
    copyNarrow(m_jobName, name);
}

void DamApplC::setStationFilter(const FixStringT& filter)
{
    copyNarrow(m_stationFilter, filter);
}

void DamApplC::setPointFilter(const FixStringT& filter)
{
    copyNarrow(m_pointFilter, filter);
}

// ---- the record list ---------------------------------------------------------

bool DamApplC::standAtStart()
{
    // False means there is no list to stand in, and the position is then not moved.
    if (!m_records.start(false))
        return false;
    if (m_forward)
        m_records.previous(); // the list wraps: the first forward step lands on the first record
    return true;
}

bool DamApplC::listsOneJob() const
{
    // The job field can hold the displayed text for all jobs instead of a name, so that text
    // counts as no single job. It goes through the same conversion as m_jobName, otherwise the
    // comparison could miss it.
    FixStringT allJobs;
    allJobs.loadText(ALL_JOBS_TEXT);
    char allJobsName[NAME_SIZE] = {};
    copyNarrow(allJobsName, allJobs);
    return !m_allJobs && std::strcmp(m_jobName, allJobsName) != 0;
}

bool DamApplC::openRecordList(bool restore)
{
    // Cleared first, so a failed opening leaves the list closed to stepping. The iterator is used
    // again and again, hence each condition of the former list is either set anew or cleared.
    m_listReady = false;
    m_records.invalidate();
    m_records.clearItemTypes();
    if (listsOneJob())
        m_records.setJobName(m_jobName);
    else
        m_records.clearJobName();
    if (std::strcmp(m_pointFilter, "*") == 0)
        m_records.clearPattern();
    else
        m_records.setPattern(m_pointFilter);
    // The pattern has to be set or cleared before this line, which passes on whether one is
    // active.
    m_records.addItemTypeGroup(1, m_records.isPatternActive());
    m_records.setUnflaggedOnly(1);
    m_records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    FSReadTransactionC reads;
    // An empty result counts as a failure, so a true result promises at least one record.
    if (!m_records.start(false) || m_records.getCount() <= 0)
        return false;
    // Standing one before the first record makes the first forward step show the first and not the
    // second.
    if (m_forward)
        m_records.previous();
    if (restore && m_remembered.key >= 0 && m_remembered.type != 0)
    {
        // By key, not by steps; a record deleted meanwhile is not searched
        // for again: the list stands as after a plain open.
        if (m_records.seekKey(m_remembered.key))
            m_records.previous();
    }
    m_listReady = true;
    return true;
}

bool DamApplC::passesStationFilter(const FSRecordRefT& ref)
{
    if (std::strcmp(m_stationFilter, "*") == 0)
        return true; // every id and a missing station pass: no lookup
    // The record is loaded only for a real filter; one that cannot be loaded does not pass.
    std::unique_ptr<FSFieldbookItemC> record = loadShownRecord(ref);
    return record != nullptr && passesStationFilter(*record);
}

bool DamApplC::passesStationFilter(FSFieldbookItemC& record)
{
    if (std::strcmp(m_stationFilter, "*") == 0)
        return true;
    // A station is its own station; any other record is judged by the station it is linked to.
    FSRecordRefT stationRef = FSRecordRefT::empty();
    if (record.getItemType() == FS_ITEM_STATION)
    {
        record.getRecordRef(stationRef);
    }
    else
    {
        FSRecordRefT held = FSRecordRefT::empty();
        record.getLinkedRef(stationRef, FS_ITEM_STATION, held, true);
    }
    FSStationC station;
    // Without a station there is no id to compare, so only a filter beginning with a star lets the
    // record pass: "*5" does, "S*" does not.
    if (!stationRef.isValid() || !station.load(stationRef))
        return m_stationFilter[0] == '*';
    // Zeroed and filled to one less than its size, so the id is always terminated, even when cut.
    char id[NAME_SIZE] = {};
    std::strncpy(id, station.getPointId(), sizeof(id) - 1);
    return matchIdPattern(id, m_stationFilter);
}

bool DamApplC::showCurrentRecord(CommandC*& command)
{
    // The slot is emptied first, so a false result always leaves it null and the caller can step
    // on to the next record.
    replaceCommand(command, nullptr);
    FSRecordRefT ref;
    m_records.getCurrentRef(ref);
    if (!ref.isValid())
        return false;
    FSReadTransactionC reads;
    std::unique_ptr<FSFieldbookItemC> record = loadShownRecord(ref);
    if (record == nullptr || !passesStationFilter(*record))
        return false;
    // A type without a viewer (or whose viewer is not built yet) is passed over.
    const DamViewerRowT* viewer = findDamViewer(ref.type);
    if (viewer == nullptr || viewer->create == nullptr)
        return false;
    DialogAdgC* top = getTopDialog();
    // When the right viewer is already open it only reloads its contents, and the NopCmdC reports
    // the step as done.
    if (top != nullptr && top->getId() == viewer->dialogId)
    {
        if (auto* open = dynamic_cast<DamEvd3XDlgC*>(top))
        {
            open->refresh();
            command = new NopCmdC();
            return true;
        }
    }
    auto* replace = new DlgCmdC();
    // The new viewer belongs to the command until it is executed; a command thrown away needs
    // discardCommand() to delete both.
    replace->setOperation(viewer->create(*this), DLG_OP_REPLACE);
    replace->setExecutor(this);
    command = replace;
    return true;
}

bool DamApplC::stepToMatchingRecord(CommandC*& command, bool backwards)
{
    // Needs a successful openRecordList() before it.
    if (!m_listReady)
        return false;
    const int count = m_records.getCount();
    if (count <= 0)
        return false;
    FSReadTransactionC reads;
    // At most one round of the wrapping list. With five records and the third current, forward
    // steps try 4, 5, 1, 2 and then 3 itself, so a filter that nothing passes still ends the loop.
    for (int i = 0; i < count; ++i)
    {
        if (backwards)
            m_records.previous();
        else
            m_records.next();
        if (showCurrentRecord(command))
            return true;
        // In single-step mode one record is tried, and a record that cannot be shown ends the
        // search.
        if (m_singleStep)
            return false;
    }
    return false;
}

void DamApplC::discardCommand(CommandC*& command)
{
    // Replace commands carry a dialog that nothing else owns yet, so it is deleted before the
    // command. A close command's dialog is not touched. A null command is accepted.
    if (DlgCmdC* dialogCommand = DlgCmdC::fromCommand(command))
        if (dialogCommand->getOperation() != DLG_OP_CLOSE)
            delete dialogCommand->getDialog();
    delete command;
    command = nullptr;
}

void DamApplC::prepareDelete()
{
    FSReadTransactionC reads;
    // To be called before the deletion: carryOnAfterDelete() can only take rows out of entries
    // that are already loaded.
    m_records.loadAround();
}

bool DamApplC::carryOnAfterDelete(const std::vector<FSRecordRefT>& gone)
{
    {
        FSReadTransactionC reads;
        // Only the rows the deletion took leave the list.
        std::vector<FSRecordRefT> deleted;
        for (const FSRecordRefT& ref : gone)
        {
            // A row counts as deleted when the storage no longer finds its type; one that survived
            // a partial deletion stays in the list.
            std::uint8_t type = 0;
            if (ref.isValid() && !FSStorageC::getInstance()->getItemType(ref, type))
                deleted.push_back(ref);
        }
        // The list carries on from the deleted record's neighbour; counting
        // a large job again would cost far more than the deletion.
        if (m_records.dropRows(deleted))
            return m_records.getCount() > 0;
    }
    // Rows the list cannot place among its loaded entries: open it again
    // before the next record that can be shown.
    CommandC* discarded = nullptr;
    {
        // Steps forward only to find the next record that can be shown. The command made on the
        // way is not wanted, but the position reached is remembered, and openRecordList(true) then
        // stands just before it.
        FSReadTransactionC reads;
        stepToMatchingRecord(discarded, false);
    }
    discardCommand(discarded); // with the viewer inside it
    m_records.getCurrentRef(m_remembered);
    return openRecordList(true);
}

bool DamApplC::showMeasurementByRef(CommandC*& command, std::int32_t key)
{
    if (m_records.getCount() <= 0)
        return false;
    FSReadTransactionC reads;
    // This moves the list's position, and it stays moved even if the record found turns out not to
    // be a measurement.
    if (!m_records.seekKey(key))
        return false;
    FSRecordRefT ref;
    m_records.getCurrentRef(ref);
    if (ref.type != FS_ITEM_MEASUREMENT)
        return false;
    // True means the measurement was found; if the filter or a missing viewer keeps it from being
    // shown, the command is null.
    showCurrentRecord(command);
    return true;
}

bool DamApplC::isPointIdUsedElsewhere(const char* pointId)
{
    // With one record at most there is no other that could carry the id.
    const int count = m_records.getCount();
    if (count <= 1 || pointId == nullptr)
        return false;
    // A record of the list carries the id only when the id passes the
    // list's own point filter.
    if (m_records.isPatternActive())
    {
        // Both sides are brought to upper case, then matched as a glob if the filter has a star
        // and compared whole otherwise. With filter "P*" the id "q7" becomes "Q7", cannot be in
        // the list, and the storage is not searched.
        const std::string pattern = FSStorageC::upperTextId(m_pointFilter);
        const std::string id = FSStorageC::upperTextId(pointId);
        if (pattern.find('*') != std::string::npos ? !globMatches(pattern.c_str(), id.c_str())
                                                   : pattern != id)
            return false;
    }
    FSRecordRefT current;
    m_records.getCurrentRef(current);
    FSReadTransactionC reads;
    // The measurements of the same jobs whose text id is the id (case-blind
    // in the storage, on its index), then compared exactly as the walk over
    // the list does.
    const std::string jobName = m_jobName;
    std::vector<FSRecordRefT> same;
    if (!FSStorageC::getInstance()->findRowsByTextId(listsOneJob() ? &jobName : nullptr, FS_CONTENT_MEASUREMENT,
                                                     FS_ITEM_MEASUREMENT, pointId, same))
        return false;
    for (const FSRecordRefT& ref : same)
    {
        // The current record carries the id itself and must not count as a second use.
        if (ref.key == current.key)
            continue;
        FSMeasurementC measurement;
        // The exact comparison narrows the case-blind search: "p1" is found for "P1" but does not
        // count as the same id.
        if (measurement.load(ref) && std::strcmp(measurement.getPointId(), pointId) == 0)
            return true;
    }
    return false;
}

// ---- the code-list entry -------------------------------------------------------

void DamApplC::resetCode()
{
    // Starts from a fresh object, so nothing of the entry edited before remains; each attribute
    // then gets its default name, an empty value, type 3 and flag 0.
    m_code = FSCodelistC();
    m_code.setCode("");
    m_code.setDescription("");
    m_code.setCodeNo(-1);
    m_code.setObjectType(1);
    for (int i = 0; i < FSCodelistC::ATTRIBUTES; ++i)
    {
        FixStringT name;
        name.loadText(static_cast<TEXT_ID>(DAMAPPL_FIRST_ATTRIBUTE_TEXT + i));
        char narrow[FixStringT::MAX_LENGTH + 1] = {};
        name.toNarrow(narrow, sizeof(narrow));
        m_code.setAttributeName(i, narrow);
        m_code.setAttributeValue(i, "");
        m_code.setAttributeType(i, 3);
        m_code.setAttributeFlag(i, 0);
    }
}

bool DamApplC::loadCodeByName(const char* name, bool resetWhenNew)
{
    // Every path that finds no entry leaves this at 0, and saveCode() then has no old entry to
    // delete.
    m_codeExists = 0;
    if (name == nullptr)
        name = "";
    // The search below takes a pattern, so a name with a star could match several codes; it is
    // refused and the code left empty.
    if (std::strchr(name, '*') != nullptr)
    {
        resetCode();
        m_code.setCode("");
        return false;
    }
    FSCodelistIteratorC codes;
    if (codes.openWithPattern(name))
    {
        const int count = codes.getCount();
        for (int i = 0; i < count; ++i, codes.next())
        {
            FSRecordRefT ref;
            codes.getCurrentRef(ref);
            FSCodelistC entry;
            // The pattern search may return codes that are not written exactly like the name, and
            // those are skipped.
            if (!entry.load(ref) || std::strcmp(entry.getCode(), name) != 0)
                continue;
            // The entry counts as existing even if this load fails; the result reports only the
            // load.
            const bool loaded = m_code.load(ref);
            m_codeExists = 1;
            return loaded;
        }
    }
    // Without the reset, the description and attributes of the former entry stay and serve the new
    // code.
    if (resetWhenNew)
        resetCode();
    m_code.setCode(name);
    return false;
}

bool DamApplC::loadCode(const FSRecordRefT& ref)
{
    return m_code.load(ref);
}

void DamApplC::setCodeText(const char* text)
{
    m_code.setCode(text != nullptr ? text : "");
    // The changed text no longer stands for the stored row, so the entry is detached from it.
    m_code.setRecordRef(-1, 0);
}

bool DamApplC::saveCode(const char* newCodeList)
{
    short serial = 0;
    // While the status reads 1 nothing is stored: the operator gets a box, and the entry stays as
    // edited.
    if (devGetStatus(DAMAPPL_SERIAL_RECORDING_STATUS, serial) == 0 && serial == 1)
    {
        InfoRs232DlgC box;
        box.run();
        return false;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    // The old entries go and the new one is stored together, or neither: a
    // store that fails (the storage full) keeps the entry that was there.
    const bool own = !storage->getConnection().isInTransaction() &&
                     storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    // A new code list's name goes with its first entry, or neither goes.
    bool listMade = true;
    if (newCodeList != nullptr)
    {
        FSCodelistNameC name;
        name.setName(newCodeList);
        // If the list name cannot be stored, the entry is neither deleted nor written.
        listMade = name.store();
    }
    bool goOn = true;
    if (listMade && m_codeExists != 0)
    {
        FSCodelistIteratorC codes;
        if (codes.openWithPattern(m_code.getCode()))
        {
            int deleted = 0;
            const int count = codes.getCount();
            // The rows are collected first and deleted after the walk, so the iterator never steps
            // over rows that are disappearing.
            std::vector<FSRecordRefT> same;
            for (int i = 0; i < count; ++i, codes.next())
            {
                FSRecordRefT ref;
                codes.getCurrentRef(ref);
                FSCodelistC entry;
                if (entry.load(ref) && std::strcmp(entry.getCode(), m_code.getCode()) == 0)
                    same.push_back(ref);
            }
            for (const FSRecordRefT& ref : same)
                if (storage->deleteRow(ref, ref.type))
                    ++deleted;
            // Every entry of the code goes, or the replace fails (never an
            // old entry left beside the new one).
            goOn = deleted == static_cast<int>(same.size());
        }
    }
    bool stored = false;
    if (listMade && goOn)
    {
        for (int i = 0; i < FSCodelistC::ATTRIBUTES; ++i)
        {
            // One closing colon is taken off a name: "Width:" is stored as "Width", while a name
            // without one is not rewritten.
            std::string name = m_code.getAttributeName(i);
            if (!name.empty() && name.back() == ':')
            {
                name.pop_back();
                m_code.setAttributeName(i, name.c_str());
            }
            const char* value = m_code.getAttributeValue(i);
            // A "?" or "!" anywhere in the value sets flag 2; other values keep the flag they
            // have.
            if (std::strchr(value, '?') != nullptr || std::strchr(value, '!') != nullptr)
                m_code.setAttributeFlag(i, 2);
        }
        // Without a record reference the entry is stored as a new row, not written over the row
        // just deleted.
        m_code.setRecordRef(-1, 0);
        stored = m_code.store();
    }
    // Only a transaction begun here is ended here; inside a caller's transaction the caller
    // decides. A commit that fails counts as not stored and leads to the rollback below.
    if (own && stored && !storage->transaction(FSStorageC::TRANSACTION_COMMIT))
        stored = false;
    if (own && !stored)
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    // Drops a reference the failed attempt may have left, since its row does not exist after the
    // rollback.
    if (!stored && listMade && goOn)
        m_code.setRecordRef(-1, 0);
    if (stored)
    {
        // A second save of the same entry now replaces this one.
        m_codeExists = 1;
        return true;
    }
    // Every failure after the serial check ends in this box, whichever step failed.
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

// ---- keys and device messages ----------------------------------------------------

void DamApplC::replaceByProvided(DialogAdgC* dialog, TEXT_ID name, CommandC*& command)
{
    // A null dialog means the function is not provided: the operator sees its name in a box and
    // the present dialog stays. Otherwise the command takes the dialog over.
    if (dialog == nullptr)
    {
        showNotAvailableBox(name);
        replaceCommand(command, new NopCmdC());
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(this);
    replaceCommand(command, replace);
}

bool DamApplC::isEscapeDialog(std::int16_t dialogId) const
{
    for (std::int16_t id : DAMAPPL_ESCAPE_DIALOGS)
        if (id == dialogId)
            return true;
    // Viewers are recognised by their class, so a new one needs no entry in the table. This looks
    // at the top dialog and not at the id, so callers pass the top dialog's id.
    return dynamic_cast<const DamEvd3XDlgC*>(getTopDialog()) != nullptr;
}

void DamApplC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MIRT)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The next handler comes first; keys and device messages are handled here only if it left no
    // command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
            onKey(key->getKeyCode(), command);
        else if (const MirtEvtC* message = MirtEvtC::fromEvent(event))
            onDeviceMessage(message->getCode(), command);
    }
    // The target has to be set before the filter sees the command; one already addressed keeps its
    // target.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void DamApplC::onKey(std::int32_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ESC:
    {
        const DialogAdgC* top = getTopDialog();
        if (top == nullptr)
            return;
        // Escape in the menu, or in the dialogs of a manager started on the
        // selection, leaves the data manager; elsewhere it goes to the menu.
        const bool inMenu = top->getId() == PAGE_MENU;
        // In other dialogs Escape produces no command here.
        if (!inMenu && !isEscapeDialog(top->getId()))
            return;
        if (inMenu || m_startPage == PAGE_SELECTION)
        {
            // A manager started on the selection was never in the menu, so Escape ends it instead
            // of opening one.
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            command = end;
            return;
        }
        auto* menu = new DlgCmdC();
        menu->setOperation(new DamDMDlgC(*this), DLG_OP_REPLACE);
        menu->setExecutor(this);
        command = menu;
        return;
    }
    case KEY_TRIGGER_2:
    case KEY_TRIGGER_1:
    case KEY_SYSTEM:
        // These keys have no use here; the beep tells the operator, and the NopCmdC marks the key
        // as dealt with.
        devBeepAlarm();
        command = new NopCmdC();
        return;
    default:
        return;
    }
}

void DamApplC::onDeviceMessage(std::int32_t code, CommandC*& command)
{
    if (code != DAMAPPL_USB_REMOVED_MESSAGE)
        return;
    DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
    const DialogAdgC* top = getTopDialog();
    const std::int16_t id = top != nullptr ? top->getId() : 0;
    // -1 matches no page, so without the provider only the dialog ids decide.
    const std::int32_t page = dialogs != nullptr ? dialogs->getTransferPage(1) : -1;
    // Dialog 14740 or 14750, or page 2, means an import; dialog 14590 or page 4 an export. With
    // dialog 7700 and page 0 no transfer is running and the message is ignored.
    const bool importing = id == DAMAPPL_IMPORT_STATUS || id == DAMAPPL_BACKUP_RESTORE_STATUS || page == 2;
    if (!importing && id != DAMAPPL_EXPORT_STATUS && page != 4)
        return;
    if (SystemMsgBoxesIC* boxes = SystemMsgBoxesIC::instance())
    {
        int answer = 0;
        boxes->runBox(SystemMsgBoxesIC::BOX_USB_REMOVED, code, answer);
    }
    // The partly imported data is rolled back before the new import dialog is created. An export
    // has nothing to roll back.
    if (importing)
        rollBackInterruptedImports();
    DialogAdgC* replacement = nullptr;
    // The dialog for the same direction is opened again, so the operator can start the transfer
    // anew.
    if (dialogs != nullptr)
        replacement = importing ? dialogs->createImportDialog(*this) : dialogs->createExportDialog(*this, 0);
    if (replacement != nullptr)
    {
        replaceByProvided(replacement, DAMAPPL_TRANSFER_NAME, command);
        return;
    }
    // Nothing to go back to: the data manager ends.
    showNotAvailableBox(DAMAPPL_TRANSFER_NAME);
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    replaceCommand(command, end);
}
