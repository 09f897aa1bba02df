/*
 * Imports IDEX text into stored points and codes: the parser hands each record to
 * idexRecordCallback, which checks it against the mask and passes it to the handler of its kind.
 * Points are stored at once in the job set by the last PROJECT, while codes and attributes gather
 * in a table in memory that idexStoreCodeTable writes later. The handlers share s_idexImport, so
 * only one import can run at a time. idexImportStep advances a file import by one step,
 * idexImportAll runs a whole import in one call, and both settle the job they made through
 * idexFinishImport.
 */
#include "app/exchange/idex/IdexImport.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/idex/IdexLineSource.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short IDEX_STATUS_ACTIVE = 188;
const unsigned short IDEX_TEXT_CURRENT_JOB = 913;
const unsigned short IDEX_TEXT_IMPORTED_JOB = 1011;
const double IDEX_MIN_FREE_PERCENT = 1.0;
const std::size_t IDEX_VALUE_LENGTH = 16;

// The state of the running import. It is global because the parser's callback gets only a record
// type and a record, no context.
struct IdexImportStateT
{
    // The record kinds taken; 0 between runs, which makes the callback pass over every record.
    std::uint16_t mask = 0;
    // Set only while idexImportStep parses; idexCodeList then does not store the code table
    // itself.
    bool fileMode = false;
    // The job of the last PROJECT block; kept across imports.
    char jobName[FS_TEXT_CAPACITY] = {};
    std::int16_t firstError = IDEX_IMPORT_OK;
    std::int16_t savedActive = 0;
    // The job's points are deleted at the first POINTS table, inside its
    // transaction.
    bool emptyPending = false;
    // The import made the job: deleted again when it fails.
    bool createdJob = false;
    // The job's name stands in text 1011 and idexFinishImport has to clear it.
    bool namedInText = false;
};
IdexImportStateT s_idexImport;

// Only the first count entries are valid; the vector keeps its full size and its old entries
// beyond them.
struct IdexCodeTableT
{
    std::vector<FSCodelistC> codes;
    std::uint16_t count = 0;
};

IdexCodeTableT& idexTable()
{
    // Sized once, on first use, and not resized afterwards, so pointers to entries stay valid.
    static IdexCodeTableT table;
    if (table.codes.empty())
        table.codes.resize(IDEX_CODE_TABLE_SIZE);
    return table;
}

// At most size - 1 characters of the text, zero-ended.
void idexCopyCut(char* to, std::size_t size, const char* from)
{
    // Reads no further than size - 1 characters, so a longer text is cut: a size of 17 keeps 16.
    const std::size_t n = strnlen(from, size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void idexSetFirstError(std::int16_t error)
{
    // Later errors do not replace the first one, which is nearest to the cause.
    if (s_idexImport.firstError == IDEX_IMPORT_OK)
        s_idexImport.firstError = error;
}

FSStorageC& idexStorage()
{
    return *FSStorageC::getInstance();
}

// The records of the item types in the job, in record-id order.
std::vector<FSRecordRefT> idexRecordsOf(const char* jobName, int contentType, std::initializer_list<uint8_t> types,
                                        bool unflaggedOnly)
{
    // An empty list comes back both when there are no records and when the walk does not start.
    // Callers that must tell these apart hold an FSReadWatchC across the call.
    std::vector<FSRecordRefT> refs;
    FSItemIteratorC walk;
    walk.setWrapAround(false);
    walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    walk.setJobName(jobName);
    walk.setContentType(contentType);
    for (uint8_t t : types)
        walk.addItemType(t);
    walk.setUnflaggedOnly(unflaggedOnly ? 1 : 0);
    if (!walk.start(false) || walk.getCount() <= 0)
        return refs;
    do
    {
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        refs.push_back(ref);
    } while (!walk.isLast() && walk.next());
    return refs;
}

// Goes on after a failed row and reports it at the end, so false can mean that some rows are
// already gone; undoing that takes a transaction around the call. An empty list gives true.
bool idexDeleteRecords(const std::vector<FSRecordRefT>& refs)
{
    FSStorageC& storage = idexStorage();
    bool all = true;
    for (const FSRecordRefT& ref : refs)
    {
        uint8_t type = 0;
        if (!storage.getItemType(ref, type) || !storage.deleteRow(ref, type))
            all = false;
    }
    return all;
}

enum IdexJobLookupT
{
    IDEX_JOB_ABSENT,
    IDEX_JOB_PRESENT,
    // Registered but its file not attached, or the look-up failed: it may
    // hold points.
    IDEX_JOB_UNREADABLE,
};

IdexJobLookupT idexFixedPointJob(const char* name)
{
    // Made before the look-up, so that it covers the reads made there.
    const FSReadWatchC watch;
    std::string alias;
    int id = 0;
    const ISDatabaseC::LookupT state = idexStorage().getDatabase().lookupJob(name, FS_CONTENT_FIXPOINT, alias, id);
    if (watch.failed() || (state != ISDatabaseC::LOOKUP_OK && state != ISDatabaseC::LOOKUP_NOT_REGISTERED))
        return IDEX_JOB_UNREADABLE;
    return state == ISDatabaseC::LOOKUP_OK ? IDEX_JOB_PRESENT : IDEX_JOB_ABSENT;
}

bool idexCreateJob(const char* name)
{
    FSJobC job;
    job.setName(name);
    job.setCreator("");
    job.setContentType(FS_CONTENT_FIXPOINT);
    TimeStampT now;
    now.setNow();
    job.setCreationTime(now);
    return job.store();
}

// PROJECT: the fixed-point job of the current job's name exists afterwards;
// one that holds points is marked to be emptied.
short idexProject()
{
    IdexImportStateT& s = s_idexImport;
    char name[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(IDEX_TEXT_CURRENT_JOB, name);
    idexCopyCut(s.jobName, sizeof s.jobName, name);
    s.emptyPending = false;
    // A job or count that could not be read may hold points: the import
    // would add beside them (or make a second job), so it ends here.
    const IdexJobLookupT job = idexFixedPointJob(s.jobName);
    if (job == IDEX_JOB_PRESENT)
    {
        const FSReadWatchC watch;
        const int count = idexStorage().countItems(s.jobName, FS_CONTENT_FIXPOINT, 0);
        if (count < 0 || watch.failed())
        {
            idexSetFirstError(IDEX_IMPORT_JOB_FAILED);
            return IDEX_RC_ABORTED;
        }
        s.emptyPending = count > 0;
        return IDEX_RC_OK;
    }
    if (job == IDEX_JOB_UNREADABLE)
    {
        idexSetFirstError(IDEX_IMPORT_JOB_FAILED);
        return IDEX_RC_ABORTED;
    }
    // Below this limit no job is made, yet the import goes on; createdJob stays false, so the end
    // of the import deletes nothing.
    if (getJobMemoryUsePercent() < IDEX_MIN_FREE_PERCENT)
        return IDEX_RC_OK;
    // The start-up clean-up of text 1011 deletes the measurement job of the
    // name too: the name goes there only when no such job exists (one that
    // could not be looked up may).
    const FSReadWatchC watch;
    FSRecordRefT measurement;
    const bool measurementExists = findJobRecord(s.jobName, measurement) &&
                                   idexStorage().getContentType(measurement) == FS_CONTENT_MEASUREMENT;
    if (watch.failed())
    {
        idexSetFirstError(IDEX_IMPORT_JOB_FAILED);
        return IDEX_RC_ABORTED;
    }
    // The name is in the text before the job exists, so an import broken off at any later moment
    // leaves it there for the start-up clean-up.
    if (!measurementExists && s.jobName[0] != '\0')
    {
        devSetSysAscii(IDEX_TEXT_IMPORTED_JOB, s.jobName);
        s.namedInText = true;
    }
    if (!idexCreateJob(s.jobName))
    {
        idexSetFirstError(IDEX_IMPORT_JOB_FAILED);
        return IDEX_RC_ABORTED;
    }
    // Set only for a job made here, so a failed import does not delete one that was there before.
    s.createdJob = true;
    return IDEX_RC_OK;
}

// The first POINTS table after a PROJECT that found points: they go now,
// in the table's transaction. False: some could not be read or deleted.
bool idexEmptyJobIfPending()
{
    IdexImportStateT& s = s_idexImport;
    if (!s.emptyPending)
        return true;
    // Cleared before the deletion, so it runs once: otherwise the second point would delete the
    // first one just imported.
    s.emptyPending = false;
    const FSReadWatchC watch;
    const std::vector<FSRecordRefT> points =
        idexRecordsOf(s.jobName, FS_CONTENT_FIXPOINT, {FS_ITEM_FIXED_POINT, FS_ITEM_UGT_FIXED_POINT}, false);
    return !watch.failed() && idexDeleteRecords(points);
}

// Stores one point in the PROJECT job. A missing half is stored as INVALID_DOUBLE: a row without
// elevation keeps its east and north and gets no height. A row with neither half ends the import.
short idexPoint(const IdexPointRecordT& row)
{
    const bool position = (row.flags & IDEX_POINT_NO_POSITION) == 0;
    const bool elevation = (row.flags & IDEX_POINT_NO_ELEVATION) == 0;
    if (!position && !elevation)
        return IDEX_RC_ABORTED;
    // Has to come before the store, or the new point would be deleted with the old ones.
    if (!idexEmptyJobIfPending())
    {
        idexSetFirstError(IDEX_IMPORT_POINT_FAILED);
        return IDEX_RC_ABORTED;
    }
    FSFixedPointC point;
    point.setJobName(s_idexImport.jobName);
    point.setPointClass(0);
    point.setPointId(row.pointId);
    point.setEasting(position ? row.east : INVALID_DOUBLE);
    point.setNorthing(position ? row.north : INVALID_DOUBLE);
    point.setHeight(elevation ? row.elevation : INVALID_DOUBLE);
    // An empty name means that no job has been set to take the point.
    if (s_idexImport.jobName[0] == '\0' || !point.store())
    {
        idexSetFirstError(IDEX_IMPORT_POINT_FAILED);
        return IDEX_RC_ABORTED;
    }
    return IDEX_RC_OK;
}

short idexCode(const IdexCodeRecordT& row)
{
    FSCodelistC code;
    code.setCode(row.code);
    code.setDescription(row.name);
    // A shortcut out of range is left out but the code is kept: 99 is set, 100 is not.
    if ((row.flags & IDEX_CODE_NO_SHORTCUT) == 0 && row.shortcut < 100)
        code.setCodeNo(row.shortcut);
    // The same numbers that the export turns into words: 1 POINT, 2 LINE, 3 POLYGON, and 0 for the
    // rest.
    switch (row.objType)
    {
    case IDEX_UNIT_POINT:
        code.setObjectType(1);
        break;
    case IDEX_UNIT_LINE:
        code.setObjectType(2);
        break;
    case IDEX_UNIT_POLYGON:
        code.setObjectType(3);
        break;
    default:
        code.setObjectType(0);
        break;
    }
    // The code only joins the table in memory here; attributes that follow are attached to it
    // there.
    if (idexAddCode(code) != IDEX_TABLE_OK)
    {
        idexSetFirstError(IDEX_IMPORT_TABLE_FULL);
        return IDEX_RC_ABORTED;
    }
    return IDEX_RC_OK;
}

// The code list's name record replaces the stored ones.
bool idexStoreCodeListName(const char* name)
{
    FSStorageC& storage = idexStorage();
    // Begins a transaction only when none is open. Inside an enclosing one, a false result leaves
    // the undoing to whoever began that.
    const bool own = !storage.getConnection().isInTransaction() && storage.transaction(FSStorageC::TRANSACTION_BEGIN);
    // Names that could not be read may be there: no second one beside them.
    const FSReadWatchC watch;
    const std::vector<FSRecordRefT> names =
        idexRecordsOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST, {FS_ITEM_CODELIST_NAME}, false);
    // Each step runs only if the one before succeeded: nothing is deleted after a failed read, and
    // no name is stored beside an old one that could not be deleted.
    bool stored = !watch.failed() && idexDeleteRecords(names);
    FSCodelistNameC record;
    record.setName(name);
    stored = stored && record.store();
    if (own)
        storage.transaction(stored ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    return stored;
}

short idexCodeList(const IdexCodeListRecordT& block)
{
    // The codes must go before the name. idexStoreCodeTable replaces the stored list when it finds
    // a name record and adds to the list when it finds none, so a name stored first would make
    // every import a replacement and would itself be deleted with the old list.
    if (!s_idexImport.fileMode && idexStoreCodeTable() != IDEX_TABLE_OK)
    {
        idexSetFirstError(IDEX_IMPORT_CODE_LIST_FAILED);
        return IDEX_RC_ABORTED;
    }
    if (ExchangeFormatsIC* formats = ExchangeFormatsIC::instance())
        formats->setActiveCodeListNo(block.templateId);
    if (!idexStoreCodeListName(block.name))
    {
        idexSetFirstError(IDEX_IMPORT_CODE_LIST_FAILED);
        return IDEX_RC_ABORTED;
    }
    return IDEX_RC_OK;
}

// The end of an import: a failed one deletes the job it made; the name in
// text 1011 goes either way.
void idexFinishImport(bool failed)
{
    // Clears its marks at the end, so a second call does nothing. The reader's destructor relies
    // on this: it always reports failure, which deletes no job once the import has been finished
    // properly.
    IdexImportStateT& s = s_idexImport;
    if (failed && s.createdJob)
        deleteFixPointJob(s.jobName);
    if (s.namedInText)
        devSetSysAscii(IDEX_TEXT_IMPORTED_JOB, "");
    s.createdJob = false;
    s.namedInText = false;
    s.emptyPending = false;
}

void idexRemoveStoredName()
{
    if (CodeListFileC* list = CodeListFileC::current())
        list->removeStoredName();
}

void idexCopyValue(FSCodelistC& code, int index, const char* text)
{
    char value[IDEX_VALUE_LENGTH + 1] = {};
    // Cuts the value to 16 characters.
    idexCopyCut(value, sizeof value, text);
    code.setAttributeValue(index, value);
}
}

IdexReaderC::IdexReaderC(std::FILE* file, bool isFile)
{
    idexResetLineSource(file, isFile);
    // Drops marks left by an earlier import without deleting its job.
    idexFinishImport(false);
    // The first error belongs to one import, so a new reader starts without one.
    s_idexImport.firstError = IDEX_IMPORT_OK;
    // Read before the status is overwritten below, so that the old value can be put back.
    m_savedActive = devGetStatusOr(IDEX_STATUS_ACTIVE, 0);
    s_idexImport.savedActive = m_savedActive;
    devSetStatus(IDEX_STATUS_ACTIVE, 1);
}

IdexReaderC::~IdexReaderC()
{
    // A job made by an import that did not reach its end goes again.
    idexFinishImport(true);
    devSetStatus(IDEX_STATUS_ACTIVE, m_savedActive);
}

// Parses one step of a file import. An abort deletes a job made by the import, the end of the
// input keeps it, and any other result leaves the marks in place for the next step. The reader
// must therefore live until the last step: destroying it earlier counts as a failure.
std::uint16_t idexImportStep(IdexReaderC& reader, std::uint16_t mask)
{
    s_idexImport.fileMode = true;
    s_idexImport.mask = mask;
    const short result = idexParseStep(reader.stepState(), idexRecordCallback);
    // Both are set only for the length of the call, so the callback takes nothing outside a step.
    s_idexImport.fileMode = false;
    s_idexImport.mask = 0;
    if (result == IDEX_RC_ABORTED)
    {
        idexFinishImport(true);
        idexRemoveStoredName();
    }
    else if (result == IDEX_RC_INPUT_END)
        idexFinishImport(false);
    devSetStatus(IDEX_STATUS_ACTIVE, reader.savedActive());
    return static_cast<std::uint16_t>(result);
}

// Runs a whole import from the serial source, beginning with the given first line, and returns the
// parser's result. Only an abort counts as failure here; with any other result a job made by the
// import is kept.
std::uint16_t idexImportAll(const char* firstLine, std::uint16_t mask)
{
    std::int16_t saved = 0;
    {
        // A short-lived reader clears the line source, old marks and the first error. It has to
        // come before idexResetSerialSource, as its constructor resets the source. Its destructor
        // finds no job made yet, so it deletes nothing.
        IdexReaderC reader(nullptr, false);
        saved = reader.savedActive();
    }
    idexResetSerialSource(firstLine);
    s_idexImport.mask = mask;
    // A whole import begins with an empty table; idexImportStep does not empty it, so that codes
    // can gather over the steps.
    idexResetCodeTable();
    std::uint16_t errors = 0;
    std::uint16_t warnings = 0;
    const short result = idexParse(idexRecordCallback, errors, warnings);
    idexFinishImport(result == IDEX_RC_ABORTED);
    if (result == IDEX_RC_ABORTED)
        idexRemoveStoredName();
    idexResetLineSource(nullptr, false);
    devSetStatus(IDEX_STATUS_ACTIVE, saved);
    s_idexImport.mask = 0;
    return static_cast<std::uint16_t>(result);
}

// Holds its value until the next reader is made, so it can still be asked for after the import has
// ended.
std::int16_t idexGetFirstError()
{
    return s_idexImport.firstError;
}

// Passes one parsed record to its handler. Kinds outside the mask and unknown kinds answer OK, so
// the parser goes on past them. The record type alone decides the cast, so it must match the
// structure that the pointer leads to.
short idexRecordCallback(short recordType, const void* record)
{
    const std::uint16_t mask = s_idexImport.mask;
    switch (recordType)
    {
    case IDEX_REC_PROJECT:
        return (mask & IDEX_IMPORT_PROJECT) != 0 ? idexProject() : IDEX_RC_OK;
    case IDEX_REC_CODELIST:
        return (mask & IDEX_IMPORT_CODELIST) != 0 ? idexCodeList(*static_cast<const IdexCodeListRecordT*>(record))
                                                  : IDEX_RC_OK;
    case IDEX_REC_CODE:
        return (mask & IDEX_IMPORT_CODES) != 0 ? idexCode(*static_cast<const IdexCodeRecordT*>(record)) : IDEX_RC_OK;
    case IDEX_REC_ATTRIBUTE:
        if ((mask & IDEX_IMPORT_ATTRIBUTES) == 0)
            return IDEX_RC_OK;
        // The code must already be in the table. Attributes taken without CODES in the mask
        // therefore end the import at the first one whose code is not there from before.
        if (idexAddAttribute(*static_cast<const IdexAttributeRecordT*>(record)) != IDEX_TABLE_OK)
        {
            idexSetFirstError(IDEX_IMPORT_NO_SUCH_CODE);
            return IDEX_RC_ABORTED;
        }
        return IDEX_RC_OK;
    case IDEX_REC_POINT:
        return (mask & IDEX_IMPORT_POINTS) != 0 ? idexPoint(*static_cast<const IdexPointRecordT*>(record))
                                                : IDEX_RC_OK;
    default:
        return IDEX_RC_OK;
    }
}

void idexResetCodeTable()
{
    IdexCodeTableT& table = idexTable();
    // An empty name marks a free attribute slot, so clearing the names and the count is enough;
    // idexAddCode overwrites the entry as a whole.
    for (FSCodelistC& code : table.codes)
        for (int a = 0; a < FSCodelistC::ATTRIBUTES; ++a)
            if (code.getAttributeName(a)[0] != '\0')
                code.setAttributeName(a, "");
    table.count = 0;
    idexSetFirstRead();
}

// Appends in the order of the input and does not look for duplicates; idexStoreCodeTable passes
// over the later ones.
short idexAddCode(const FSCodelistC& code)
{
    IdexCodeTableT& table = idexTable();
    if (table.count >= IDEX_CODE_TABLE_SIZE)
        return IDEX_TABLE_FULL;
    table.codes[table.count++] = code;
    return IDEX_TABLE_OK;
}

short idexAddAttribute(const IdexAttributeRecordT& row)
{
    const bool hasDefault = (row.flags & IDEX_ATTR_NO_DEFAULT) == 0;
    const char* defaultText = hasDefault ? row.defaultText : "";
    IdexCodeTableT& table = idexTable();
    FSCodelistC* code = nullptr;
    // The first entry with exactly this code gets the attribute. Among duplicates that is also the
    // one idexStoreCodeTable would store.
    for (std::uint16_t i = 0; i < table.count && code == nullptr; ++i)
        if (std::strcmp(table.codes[i].getCode(), row.code) == 0)
            code = &table.codes[i];
    // Here the value means that the code was not found; the callback reports it as
    // IDEX_IMPORT_NO_SUCH_CODE.
    if (code == nullptr)
        return IDEX_TABLE_FULL;
    // Takes the first slot without a name: with slots 0 and 1 in use, the attribute goes to slot
    // 2.
    int slot = -1;
    for (int a = 0; a < FSCodelistC::ATTRIBUTES && slot < 0; ++a)
        if (code->getAttributeName(a)[0] == '\0')
            slot = a;
    // A ninth attribute is dropped.
    if (slot < 0)
        return IDEX_TABLE_OK;
    code->setAttributeName(slot, row.attribute);
    char value[32] = {};
    switch (row.dataType)
    {
    case IDEX_UNIT_TEXT:
    {
        code->setAttributeType(slot, CodeListManagerC::TYPE_TEXT);
        char first[IDEX_VALUE_LENGTH + 1] = {};
        // The cut comes before the leading spaces are skipped, so they use up part of the 16
        // characters: three spaces before a long text leave 13 of it.
        idexCopyCut(first, sizeof first, defaultText);
        const char* p = first;
        while (*p == ' ')
            ++p;
        code->setAttributeValue(slot, p);
        break;
    }
    case IDEX_UNIT_REAL:
        code->setAttributeType(slot, CodeListManagerC::TYPE_REAL);
        // A default of 2.5 becomes "2.5000", a missing one "0.0000".
        std::snprintf(value, sizeof value, "%.4f", hasDefault ? row.defaultNumber : 0.0);
        idexCopyValue(*code, slot, value);
        break;
    case IDEX_UNIT_INT:
        code->setAttributeType(slot, CodeListManagerC::TYPE_INTEGER);
        // The cast drops the fraction: 7.9 becomes "7". A missing default becomes "0".
        std::snprintf(value, sizeof value, "%d", hasDefault ? static_cast<int>(row.defaultNumber) : 0);
        idexCopyValue(*code, slot, value);
        break;
    default:
        code->setAttributeType(slot, 0);
        idexCopyValue(*code, slot, defaultText);
        break;
    }
    // Mandatory wins when a row says yes to both.
    std::int32_t flag = CodeListManagerC::FLAG_OPTIONAL;
    if (row.mandatory == IDEX_UNIT_YES)
        flag = CodeListManagerC::FLAG_MANDATORY;
    else if (row.hidden == IDEX_UNIT_YES)
        flag = CodeListManagerC::FLAG_FIXED;
    code->setAttributeFlag(slot, flag);
    return IDEX_TABLE_OK;
}

std::uint16_t idexGetCodeCount()
{
    return idexTable().count;
}

// Gives the table's own entry, not a copy: a reset or a later import changes what the pointer
// shows. Null from the count upwards.
const FSCodelistC* idexGetCode(std::uint16_t i)
{
    IdexCodeTableT& table = idexTable();
    return i < table.count ? &table.codes[i] : nullptr;
}

short idexStoreCode(std::uint16_t i)
{
    // IDEX_TABLE_END lets a caller count i up from 0 until the table is through; IDEX_TABLE_FULL
    // here means that the store failed.
    IdexCodeTableT& table = idexTable();
    if (i >= table.count)
        return IDEX_TABLE_END;
    // store() runs on a copy, so the table's entry stays as it was parsed.
    FSCodelistC copy = table.codes[i];
    return copy.store() ? IDEX_TABLE_OK : IDEX_TABLE_FULL;
}

// Writes the table to storage as one unit. If the stored list has a name record, its codes and
// name are deleted and the table takes their place; without one, the table's codes are added to
// those already there.
short idexStoreCodeTable()
{
    FSStorageC& storage = idexStorage();
    // Inside the DEFINITIONS transaction the enclosing one stays in charge.
    const bool own = !storage.getConnection().isInTransaction();
    if (own && !storage.transaction(FSStorageC::TRANSACTION_BEGIN))
        return IDEX_TABLE_FULL;
    // What decides between replacing and adding, and what is replaced or
    // kept, must have been read: a name or code that could not be may be
    // there, and the list would grow beside it.
    const FSReadWatchC watch;
    const std::vector<FSRecordRefT> names =
        idexRecordsOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST, {FS_ITEM_CODELIST_NAME}, false);
    // The codes that need no storing: those kept from before and, as the loop below goes on, those
    // it has stored.
    std::set<std::string> stored;
    bool ok = !watch.failed();
    if (ok && !names.empty())
    {
        const std::vector<FSRecordRefT> old =
            idexRecordsOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST, {FS_ITEM_CODELIST_NAME, FS_ITEM_CODELIST}, false);
        ok = !watch.failed() && idexDeleteRecords(old);
    }
    else if (ok)
    {
        // Codes kept from before are not stored again.
        for (const FSRecordRefT& ref :
             idexRecordsOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST, {FS_ITEM_CODELIST}, false))
        {
            FSCodelistC old;
            if (old.load(ref))
                stored.insert(old.getCode());
        }
        ok = !watch.failed();
    }
    const std::string current = CodeListManagerC::instance()->getCode();
    bool currentKept = false;
    IdexCodeTableT& table = idexTable();
    for (std::uint16_t i = 0; ok && i < table.count; ++i)
    {
        const FSCodelistC& code = table.codes[i];
        // Tested before duplicates are passed over, so a current code that is in the table counts
        // as kept even when it was stored earlier.
        if (current == code.getCode())
            currentKept = true;
        // insert reports false for a code already in the set. With A stored and A, B, B in the
        // table, only the first B is stored.
        if (!stored.insert(code.getCode()).second)
            continue;
        FSCodelistC copy = code;
        ok = copy.store();
    }
    if (!ok)
    {
        if (own)
            storage.transaction(FSStorageC::TRANSACTION_ROLLBACK);
        return IDEX_TABLE_FULL;
    }
    if (own && !storage.transaction(FSStorageC::TRANSACTION_COMMIT))
    {
        // A failed commit is rolled back, so that no transaction is left open.
        storage.transaction(FSStorageC::TRANSACTION_ROLLBACK);
        return IDEX_TABLE_FULL;
    }
    // Comes after the commit, so a failed store leaves the current code alone. One that the table
    // does not hold is replaced by the default record.
    if (!currentKept)
    {
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        CodeListManagerC::instance()->setCurrentCode(entry);
        CodeListManagerC::instance()->storeToSysText();
    }
    return IDEX_TABLE_OK;
}

// Deletes unflagged codes by their place in record-id order: the first n with fromStart, else all
// after the first n. Of five codes with n = 2, the first two go in one case and the last three in
// the other. A negative n counts as 0, which deletes none with fromStart and all without.
bool idexTrimCodeList(std::int32_t n, bool fromStart)
{
    // One transaction: a code that could not be read or deleted keeps the
    // list whole, never trimmed by some (the first n counted from codes
    // that could not be read would be the wrong ones).
    FSWriteTransactionC whole(nullptr, {});
    const FSReadWatchC watch;
    // The references first: deleting while walking would move the walk.
    const std::vector<FSRecordRefT> codes =
        idexRecordsOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST, {FS_ITEM_CODELIST}, true);
    const std::size_t kept = n > 0 ? static_cast<std::size_t>(n) : 0;
    bool deleted = !watch.failed();
    for (std::size_t i = 0; deleted && i < codes.size(); ++i)
    {
        // The places passed over here are the codes that stay.
        if (fromStart ? i >= kept : i < kept)
            continue;
        FSCodelistC code;
        deleted = code.load(codes[i]) && code.deleteStored();
    }
    // Nothing is committed unless every deletion succeeded, and a failed commit is rolled back as
    // well.
    if (!deleted || !whole.commit())
    {
        whole.rollback();
        return false;
    }
    return true;
}
