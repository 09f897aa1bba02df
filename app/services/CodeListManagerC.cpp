/*
 * Keeps the current code with its description and attributes, and moves it between the device's
 * system texts, the code list and the measurement records of a job. m_entry holds the list record
 * including the attribute flags, while m_values, m_scheme and m_codeNo hold the working copy;
 * setCurrentCode and copyValuesToEntry carry data between the two. Filtering and stepping act on
 * the shared CodelistIteratorC, after which loadCurrentFromCursor refreshes both sides. recordCode
 * writes the working copy as a scheme and a coding that refers to it.
 */
#include "app/services/CodeListManagerC.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

CodeListManagerC* CodeListManagerC::s_instance = nullptr;

namespace
{
const unsigned short CODELISTMGR_CODE_TEXT = 41;
const unsigned short CODELISTMGR_DESCRIPTION_TEXT = 75;
// First of a run with one text per attribute: value i is system text 42 + i.
const unsigned short CODELISTMGR_FIRST_VALUE_TEXT = 42;
const unsigned short CODELISTMGR_JOB_TEXT = 913;
const unsigned short CODELISTMGR_CODE_ORDER_STATUS = 138;
const TEXT_ID CODELISTMGR_FIRST_NAME_TEXT = 52;

// At most capacity - 1 characters and always the terminator; null is empty.
template <std::size_t N>
void codeListCopyText(char (&to)[N], const char* from)
{
    std::size_t i = 0;
    if (from != nullptr)
        for (; i + 1 < N && from[i] != '\0'; ++i)
            to[i] = from[i];
    to[i] = '\0';
}

void codeListReadSysText(unsigned short id, char (&text)[DEV_SYS_TEXT_SIZE])
{
    // A failed read counts as an empty text. The last byte is forced to a terminator, so the
    // string ends inside the buffer whatever the device wrote.
    if (devGetSysAscii(id, text) != 0)
        text[0] = '\0';
    text[DEV_SYS_TEXT_SIZE - 1] = '\0';
}

// Shared result buffer of toNarrowTemp: each call overwrites the text the previous one returned.
char g_codeListNarrowTemp[FS_TEXT_CAPACITY];
} // namespace

CodeListManagerC::CodeListManagerC()
    : m_codeNo(NO_CODE_NO), m_freeCodeCleared(0), m_pendingFilter(0), m_changed(0), m_jobName{}, m_pointId{},
      m_filter{}, m_appId(0), m_appSubId(0), m_acceptAllowed(1), m_recordAllowed(1)
{
    loadFromSysText();
}

CodeListManagerC::~CodeListManagerC()
{
    // reset ends by storing the emptied state, so destroying the manager also blanks the code,
    // description and value texts of the device.
    reset();
}

CodeListManagerC* CodeListManagerC::instance()
{
    // Built on first use from the system texts. The class keeps ownership, and a pointer obtained
    // here is invalid after destroyInstance.
    if (s_instance == nullptr)
        s_instance = new CodeListManagerC();
    return s_instance;
}

void CodeListManagerC::destroyInstance()
{
    delete s_instance;
    // Without the null, instance() would hand out the deleted object instead of building a new
    // one.
    s_instance = nullptr;
}

void CodeListManagerC::readJobName()
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    codeListReadSysText(CODELISTMGR_JOB_TEXT, name);
    codeListCopyText(m_jobName, name);
}

// Attribute names go to m_scheme and the rest to m_values and m_codeNo. The flags are not copied,
// so the mandatory and fixed checks keep reading m_entry; an entry other than m_entry needs
// copyAttributeFlags as well.
void CodeListManagerC::setCurrentCode(const FSCodelistC& entry)
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_scheme.setAttributeName(i, entry.getAttributeName(i));
    m_values.setCode(entry.getCode());
    m_values.setDescription(entry.getDescription());
    m_codeNo = entry.getCodeNo();
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_values.setAttributeType(i, static_cast<std::uint8_t>(entry.getAttributeType(i)));
        m_values.setAttributeValue(i, entry.getAttributeValue(i));
    }
}

// The reverse of setCurrentCode. It leaves the attribute flags of m_entry alone.
void CodeListManagerC::copyValuesToEntry()
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_entry.setAttributeName(i, m_scheme.getAttributeName(i));
    m_entry.setCode(m_values.getCode());
    m_entry.setDescription(m_values.getDescription());
    m_entry.setCodeNo(m_codeNo);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_entry.setAttributeType(i, m_values.getAttributeType(i));
        m_entry.setAttributeValue(i, m_values.getAttributeValue(i));
    }
}

void CodeListManagerC::copyAttributeFlags(const FSCodelistC& entry)
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_entry.setAttributeFlag(i, entry.getAttributeFlag(i));
}

// Takes a typed code that has no list entry behind it; null counts as empty. If "A1" is current,
// an unforced "A1" returns early and keeps description, values and number, while "B2" clears all
// three and sets m_changed. Attribute names and types stay as they were.
void CodeListManagerC::setFreeCode(const char* text, bool force)
{
    const char* code = text != nullptr ? text : "";
    if (!force && std::strcmp(code, m_values.getCode()) == 0)
        return;
    m_values.setCode(code);
    m_changed = code[0] != '\0' ? 1 : 0;
    m_values.setDescription("");
    m_codeNo = NO_CODE_NO;
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_values.setAttributeValue(i, "");
    // The flag tells that the code taken last was an empty free code.
    m_freeCodeCleared = code[0] == '\0' ? 1 : 0;
}

void CodeListManagerC::loadFromSysText()
{
    readJobName();
    // The system texts hold only code, description and values, so names, types and flags must come
    // from the defaults first.
    initDefaultCodeRecord(m_entry);
    char text[DEV_SYS_TEXT_SIZE] = {};
    codeListReadSysText(CODELISTMGR_CODE_TEXT, text);
    m_entry.setCode(text);
    codeListReadSysText(CODELISTMGR_DESCRIPTION_TEXT, text);
    m_entry.setDescription(text);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        codeListReadSysText(static_cast<unsigned short>(CODELISTMGR_FIRST_VALUE_TEXT + i), text);
        m_entry.setAttributeValue(i, text);
    }
    setCurrentCode(m_entry);
    m_codeNo = NO_CODE_NO;
}

void CodeListManagerC::storeToSysText()
{
    devSetSysAscii(CODELISTMGR_CODE_TEXT, m_values.getCode());
    devSetSysAscii(CODELISTMGR_DESCRIPTION_TEXT, m_values.getDescription());
    for (int i = 0; i < ATTRIBUTES; ++i)
        devSetSysAscii(static_cast<unsigned short>(CODELISTMGR_FIRST_VALUE_TEXT + i), m_values.getAttributeValue(i));
}

void CodeListManagerC::reset()
{
    // Forced, because a code that is already empty would return early and keep its old description
    // and values. The call leaves m_freeCodeCleared at 1.
    setFreeCode("", true);
    m_changed = 0;
    m_pointId[0] = '\0';
    m_filter[0] = '\0';
    m_pendingFilter = 0;
    resetCodelistCursor();
    initDefaultCodeRecord(m_entry);
    m_scheme.setRecordRef(-1, 0);
    for (int i = 0; i < ATTRIBUTES; ++i)
        m_scheme.setAttributeName(i, "");
    // Has to follow setFreeCode, since it writes out what m_values holds by then.
    storeToSysText();
}

void CodeListManagerC::setPointId(const char* id)
{
    codeListCopyText(m_pointId, id);
}

void CodeListManagerC::setFilterText(const char* text)
{
    codeListCopyText(m_filter, text);
}

bool CodeListManagerC::isAttributeMandatory(int index) const
{
    return m_entry.getAttributeFlag(index) == FLAG_MANDATORY;
}

bool CodeListManagerC::isAttributeFixed(int index) const
{
    return m_entry.getAttributeFlag(index) == FLAG_FIXED;
}

// A fixed flag stays untouched. Only m_entry in memory changes; no store is made here.
void CodeListManagerC::clearMandatoryFlag(int index)
{
    if (isAttributeMandatory(index))
        m_entry.setAttributeFlag(index, FLAG_OPTIONAL);
}

bool CodeListManagerC::hasMandatoryAttribute() const
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        if (isAttributeMandatory(i))
            return true;
    return false;
}

// Returns the cursor's count under the new pattern, or 0 without a cursor. An empty filter is
// counted too but does not search for a match. With load set, the current code is replaced even
// when the count is 0.
int CodeListManagerC::setFilter(const char* text, bool load)
{
    setFilterText(text);
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    if (cursor == nullptr)
        return 0;
    cursor->setPattern(m_filter);
    const int count = cursor->getCount();
    if (count > 0 && m_filter[0] != '\0')
        cursor->findMatch();
    if (load)
        loadCurrentFromCursor();
    return count;
}

// The result 1 means only that a cursor exists, not that ref was found.
int CodeListManagerC::positionAt(const FSRecordRefT& ref, bool load)
{
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    if (cursor == nullptr)
        return 0;
    FSRecordRefT current;
    cursor->getCurrentRef(current);
    // Found by its key, not by stepping through up to the whole list; a code
    // the list does not hold leaves the cursor where it stood, as a full
    // round of steps (every code and the place without one) did.
    if (!(current.isValid() && current.key == ref.key && current.type == ref.type))
        cursor->seek(ref);
    if (load)
        loadCurrentFromCursor();
    return 1;
}

// Returns 1 when a code or the default record was loaded, and 0 without a cursor or while it is
// locked.
int CodeListManagerC::stepCode(bool backwards)
{
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    if (cursor == nullptr)
        return 0;
    // A nonzero result uses up this call: the entry the cursor stands on is loaded without
    // stepping.
    if (cursor->ensureOpen() != 0)
    {
        loadCurrentFromCursor();
        return 1;
    }
    if (cursor->isLocked())
        return 0;
    // A pending filter also uses up the step: the filter is dropped, the cursor is reset and
    // reopened, and the direction is ignored.
    if (m_pendingFilter != 0)
    {
        m_pendingFilter = 0;
        m_filter[0] = '\0';
        cursor->reset();
        cursor->ensureOpen();
        loadCurrentFromCursor();
        return 1;
    }
    if (backwards)
        cursor->previous();
    else
        cursor->next();
    loadCurrentFromCursor();
    return 1;
}

int CodeListManagerC::loadCurrentFromCursor()
{
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    FSRecordRefT ref;
    if (cursor != nullptr)
        cursor->getCurrentRef(ref);
    // load fills m_entry before setCurrentCode copies it. If there is no valid reference or the
    // load fails, both sides get the defaults, so the former code does not remain current.
    if (ref.isValid() && m_entry.load(ref))
    {
        setCurrentCode(m_entry);
        return 1;
    }
    initDefaultCodeRecord(m_entry);
    setCurrentCode(m_entry);
    return 0;
}

void CodeListManagerC::getListPosition(int& position, int& count)
{
    // Zeroed first, so that a caller without a cursor sees position 0 of 0.
    position = 0;
    count = 0;
    CodelistIteratorC* cursor = CodelistIteratorC::getInstance();
    if (cursor == nullptr)
        return;
    count = cursor->getCount();
    position = cursor->getPosition();
}

bool CodeListManagerC::isCodeNoUsed()
{
    // NO_CODE_NO marks a code without a number, which cannot clash with another.
    if (m_codeNo == NO_CODE_NO)
        return false;
    FSRecordRefT ref;
    if (!findCodeByNumber(m_codeNo, ref))
        return false;
    // The entry the current code came from does not count against itself.
    const FSRecordRefT& own = m_entry.getRecordRef();
    return !(own.isValid() && own.key == ref.key && own.type == ref.type);
}

// Attribute names are left out here, as they belong to the scheme record that writeSchemeRecord
// fills.
void CodeListManagerC::writeCodeRecord(FSCodingValueC* record) const
{
    if (record == nullptr)
        return;
    record->setCode(m_values.getCode());
    record->setDescription(m_values.getDescription());
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        record->setAttributeType(i, m_values.getAttributeType(i));
        record->setAttributeValue(i, m_values.getAttributeValue(i));
    }
    record->setJobName(m_jobName);
}

void CodeListManagerC::writeSchemeRecord(FSCodingSchemeC* record) const
{
    if (record == nullptr)
        return;
    for (int i = 0; i < ATTRIBUTES; ++i)
        record->setAttributeName(i, m_scheme.getAttributeName(i));
    record->setJobName(m_jobName);
}

// Stores the current code under the given job, or under the open one if jobName is null or empty.
// True means both records were stored and the commit succeeded; otherwise refOut, if given, holds
// the empty reference.
bool CodeListManagerC::recordCode(const TimeStampT& timeStamp, std::uint8_t appId, std::uint8_t subId,
                                  const char* pointId, const char* jobName, FSRecordRefT* refOut)
{
    if (refOut != nullptr)
        *refOut = FSRecordRefT::empty();
    FSCodingSchemeC scheme;
    for (int i = 0; i < ATTRIBUTES; ++i)
        scheme.setAttributeName(i, m_scheme.getAttributeName(i));
    scheme.setTimeStamp(timeStamp);
    scheme.setAppId(appId);
    scheme.setAppSubId(subId);
    const bool givenJob = jobName != nullptr && jobName[0] != '\0';
    if (!givenJob)
    {
        // The name is read again after ensureJobOpen, because m_jobName may date from before that
        // call.
        ensureJobOpen(appId);
        readJobName();
    }
    const char* job = givenJob ? jobName : m_jobName;
    scheme.setJobName(job);
    // The scheme and the coding that points at it: together or neither
    // (inside a caller's transaction the caller's commit decides).
    FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT});
    const bool schemeStored = scheme.store();

    FSThematicCodingValueC coding;
    writeCodeRecord(&coding);
    // The scheme is stored before this point, so the coding can take the reference of the stored
    // record.
    coding.setCodingSchemeRef(scheme.getRecordRef());
    coding.setTimeStamp(timeStamp);
    coding.setAppId(appId);
    coding.setAppSubId(subId);
    // A null or empty pointId falls back to the id set through setPointId.
    coding.setPointId(pointId != nullptr && pointId[0] != '\0' ? pointId : m_pointId);
    // Replaces the m_jobName that writeCodeRecord put in, so that coding and scheme name the same
    // job.
    coding.setJobName(job);
    // The order matters: a failed scheme skips the coding, and a failure of either skips the
    // commit.
    const bool codingStored = schemeStored && coding.store() && whole.commit();
    if (codingStored && refOut != nullptr)
        *refOut = coding.getRecordRef();
    return codingStored;
}

bool CodeListManagerC::isCodeBeforeMeasurement() const
{
    // Only a successful read of 0 gives true; a failed read gives false.
    short value = 1;
    return devGetStatus(CODELISTMGR_CODE_ORDER_STATUS, value) == 0 && value == 0;
}

void initDefaultCodeRecord(FSCodelistC& entry)
{
    // Drops the link to a stored record, so the defaults do not pass for the entry loaded before.
    entry.setRecordRef(-1, 0);
    entry.setCode("");
    entry.setDescription("");
    entry.setCodeNo(CodeListManagerC::NO_CODE_NO);
    for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
    {
        FixStringT name;
        // Default names are consecutive texts too: attribute 0 takes text 52, attribute 1 text 53.
        name.loadText(static_cast<TEXT_ID>(CODELISTMGR_FIRST_NAME_TEXT + i));
        entry.setAttributeName(i, toNarrowTemp(name));
        entry.setAttributeValue(i, "");
        entry.setAttributeType(i, CodeListManagerC::TYPE_TEXT);
        entry.setAttributeFlag(i, CodeListManagerC::FLAG_OPTIONAL);
    }
}

const char* toNarrowTemp(const FixStringT& text)
{
    // A character beyond 8 bits cannot be stored in a code; it becomes '?'.
    std::size_t n = 0;
    // Stops one short of the buffer to leave room for the terminator; longer text is cut. For
    // example, U+00E9 is kept as byte E9, while U+20AC becomes '?'.
    for (; n < text.length() && n + 1 < sizeof g_codeListNarrowTemp; ++n)
    {
        const char16_t c = text.data()[n];
        g_codeListNarrowTemp[n] = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    g_codeListNarrowTemp[n] = '\0';
    return g_codeListNarrowTemp;
}

// Works on a narrow copy, so the limits of toNarrowTemp apply to the whole text: a wide character
// comes back as '?' even if from does not occur.
void replaceChar(FixStringT& text, char from, char to)
{
    char buffer[FS_TEXT_CAPACITY] = {};
    codeListCopyText(buffer, toNarrowTemp(text));
    // The loop also runs over the zero bytes behind the text; the test for '\0' keeps the
    // terminator even if from is '\0'.
    for (char& c : buffer)
        if (c == from && c != '\0')
            c = to;
    text.assignNarrow(buffer);
}
