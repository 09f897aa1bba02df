/*
 * Keeps the stored code list's name and count, and exchanges its codes as GSI words or user-format
 * lines, a choice the constructor makes once. To receive, receiveLine decodes a line into the
 * value pool, then addReceivedCode builds a record from the pool and cleans it. To send,
 * prepareNextCode fills the pool, formatLine prints from it and cleans it, and nextCode moves on
 * once the code's own line is out; formatFooter ends the list. Name and count are file statics
 * shared by all objects, while the walk, the pending headers and the line counters belong to each
 * object.
 */
#include "app/exchange/codelist/CodeListFileC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/formatters/CodingFormatters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
const unsigned short CODELIST_STATUS_FORMAT = 136;
const std::int32_t CODELIST_RECORD_KIND = 12;
const std::uint8_t CODELIST_LINE_RECORD = 1;
const std::uint8_t CODELIST_LINE_RECORD_HEADER = 2;
const std::uint8_t CODELIST_LINE_FILE_HEADER = 4;
const std::uint8_t CODELIST_LINE_FOOTER = 5;
const std::uint8_t CODELIST_LINE_DEFAULT = 7;
const unsigned short CODELIST_WORD_CODE = 41;
const unsigned short CODELIST_WORD_FIRST_VALUE = 42;
const unsigned short CODELIST_WORD_FIRST_NAME = 642;
// A pool write the decoder's word cannot take, passed over.
const short CODELIST_WRITE_PASSED = 7;
// GSI8 and GSI16 words with their closing blank; a longer word is broken.
const std::size_t CODELIST_GSI8_WORD = 16;
const std::size_t CODELIST_GSI16_WORD = 24;
const std::size_t CODELIST_WORD_LIMIT = 25;
// The words of one code line; there is no block number.
const char* const CODELIST_GSI_TEMPLATE = "(\"\",\"GSI\"),ST196^1,ID41,ID42,ID43,ID44,ID45,ID46,ID47,ID48,ID49";

// The constructor resets both values, so creating a new object also changes what an older one
// reports.
char s_codeListName[FS_TEXT_CAPACITY] = {};
std::int16_t s_codeListCount = 0;

void codeListSetName(const char* name)
{
    const char* text = name != nullptr ? name : "";
    const std::size_t n = strnlen(text, sizeof s_codeListName - 1);
    std::memcpy(s_codeListName, text, n);
    s_codeListName[n] = '\0';
}

std::int16_t codeListCountCodes()
{
    // A separate iterator, so that counting does not move m_codes while codes are being sent.
    FSItemIteratorC walk;
    walk.setWrapAround(false);
    if (!walk.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST, true, false))
        return 0;
    const int count = walk.getCount();
    return static_cast<std::int16_t>(count > 0 ? count : 0);
}

// A pool text as the value source reads it; null when absent (a cleaned
// entry reads as an empty text).
const char* codeListPoolText(unsigned short id)
{
    FormatValueT value;
    if (CAdaptorQuill::instance().getValue(id, value, FORMAT_KIND_TEXT) != FORMAT_RC_DONE || value.text == nullptr ||
        value.text[0] == '\0')
        return nullptr;
    return value.text;
}
}

CodeListFileC* CodeListFileC::s_current = nullptr;

CodeListFileC::CodeListFileC()
{
    m_guard.setOnline(1);
    m_formats = new FormatListC(true);
    m_gsi = devGetStatusOr(CODELIST_STATUS_FORMAT, 0) == 0;
    codeListSetName("");
    s_codeListCount = 0;
    m_codes.setWrapAround(false);
    m_nameRef = FSRecordRefT::empty();
    FSItemIteratorC names;
    names.setWrapAround(false);
    names.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (names.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST_NAME, false, false))
    {
        do
        {
            FSRecordRefT ref;
            names.getCurrentRef(ref);
            if (m_nameRecord.load(ref))
            {
                codeListSetName(m_nameRecord.getName());
                m_nameRef = ref;
                break;
            }
        } while (!names.isLast() && names.next());
    }
    s_codeListCount = codeListCountCodes();
    // User-format lines are read by the format's scan lines of code 12.
    if (!m_gsi && m_formats->attachPrintEngine() == 1 && FormatListC::isUserFormatLoaded())
        m_scanReady = CPSEngineQuill::instance().startScan(&CFormat::instance(),
                                                           static_cast<std::int16_t>(CODELIST_RECORD_KIND)) == 1;
}

CodeListFileC::~CodeListFileC()
{
    delete m_formats;
}

const char* CodeListFileC::getName(int) const
{
    return s_codeListName;
}

std::int16_t CodeListFileC::getCodeCount(int n)
{
    if (!isValidListNo(n))
        return 0;
    s_codeListCount = codeListCountCodes();
    return s_codeListCount;
}

int CodeListFileC::setName(const char* name, int n)
{
    if (!isValidListNo(n))
        return 0;
    // The old record's delete and the new record in one transaction: an
    // old record that could not be read may be there, and two names are
    // never left. The delete first, so that inside a caller's transaction
    // a failed one has stored nothing.
    FSWriteTransactionC whole(nullptr, {});
    FSCodelistNameC record;
    record.setName(name != nullptr ? name : "");
    if (!deleteNameRecord() || !record.store() || !whole.commit())
    {
        whole.rollback();
        return 0;
    }
    // Changed only after the commit, so a failed call leaves the cached name and reference on the
    // old record.
    codeListSetName(record.getName());
    record.getRecordRef(m_nameRef);
    return 1;
}

bool CodeListFileC::removeStoredName()
{
    FSWriteTransactionC whole(nullptr, {});
    if (!deleteNameRecord() || !whole.commit())
    {
        whole.rollback();
        return false;
    }
    return true;
}

bool CodeListFileC::deleteNameRecord()
{
    if (!m_nameRef.isValid())
        return true;
    // Only a record that is not there is done with; one that could not be
    // read may be.
    const FSReadWatchC watch;
    // The watch has to exist before this load, so that a failed load can be told apart as a
    // missing record or a read error.
    FSCodelistNameC old;
    if (old.load(m_nameRef))
        return old.deleteStored();
    return !watch.failed();
}

bool CodeListFileC::clearCodeList()
{
    FSStorageC* storage = FSStorageC::getInstance();
    storage->deleteJobs(nullptr, FS_CONTENT_CODELIST);
    if (!storage->isOpenFailed() && storage->isMemoryFull())
    {
        float ratio = 0.0f;
        storage->checkMemoryFull(&ratio);
    }
    // Success is judged by counting again, not by deleteJobs; if codes are left, the cached name
    // and reference stay untouched.
    if (getCodeCount(1) != 0)
        return false;
    codeListSetName("");
    s_codeListCount = 0;
    m_nameRef = FSRecordRefT::empty();
    CodeListManagerC* manager = CodeListManagerC::instance();
    FSCodelistC entry;
    initDefaultCodeRecord(entry);
    manager->setCurrentCode(entry);
    manager->storeToSysText();
    manager->reset();
    return true;
}

// Decodes one word and writes its data to the pool. The code word 41 must be taken, while other
// words may be passed over: result 7 for word 42 lets the line go on, the same result for word 41
// refuses it.
bool CodeListFileC::receiveGsiWord(const char* word, bool& code)
{
    unsigned short index = 0;
    char data[DEV_GSI_DATA_SIZE] = {};
    double value = 0.0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    if (devGSIWordToSystem(word, index, data, value, unit) != 0)
        return false;
    const short written = writeTextValue(index, data, true);
    if (index == CODELIST_WORD_CODE)
    {
        code = true;
        return written == 0;
    }
    return written == 0 || written == CODELIST_WRITE_PASSED;
}

bool CodeListFileC::receiveLine(const char* line)
{
    // Values of the line before must go first, or addReceivedCode could take them for attributes
    // this line does not have.
    devCleanTempPool();
    if (line == nullptr)
        return false;
    if (!m_gsi)
    {
        // A format without scan lines of code 12 takes no code from a line.
        if (!m_scanReady)
            return false;
        // The line end closes the line's last field.
        char text[OUTPUT_LINE_SIZE] = {};
        std::snprintf(text, sizeof text, "%s\n", line);
        if (CPSEngineQuill::instance().scanText(text) != FORMAT_RC_DONE)
            return false;
        return codeListPoolText(CODELIST_WORD_CODE) != nullptr;
    }
    const char* p = line[0] == '*' ? line + 1 : line;
    char word[CODELIST_WORD_LIMIT + 1] = {};
    std::size_t length = 0;
    bool code = false;
    for (; *p != '\0'; ++p)
    {
        // Up to 25 characters may gather without a close; the next one refuses the line, which
        // keeps the writes inside the buffer.
        if (length >= CODELIST_WORD_LIMIT)
            return false;
        word[length++] = *p;
        // A word closes on a blank as its 16th character (GSI8) or its 24th (GSI16). A blank at
        // another position is kept as data and does not split the word.
        if (*p == ' ' && (length == CODELIST_GSI8_WORD || length == CODELIST_GSI16_WORD))
        {
            // The closing blank is not part of the data.
            word[length - 1] = '\0';
            if (!receiveGsiWord(word, code))
                return false;
            length = 0;
        }
    }
    return code;
}

bool CodeListFileC::addReceivedCode()
{
    // Codes are added only when a name record is known, so setName, or a name found at
    // construction, has to come first.
    if (!m_nameRef.isValid())
        return false;
    const char* text = codeListPoolText(CODELIST_WORD_CODE);
    // A missing code is no failure: nothing is stored, m_received stays, and the caller can go on.
    if (text == nullptr)
        return true;
    FSCodelistC code;
    initDefaultCodeRecord(code);
    code.setCode(text);
    // One more than the codes counted so far, wrapping at the table size: with a size of 200,
    // m_received 4 would give 5 and 199 would give 0.
    code.setCodeNo(static_cast<std::int16_t>((m_received + 1) % IDEX_CODE_TABLE_SIZE));
    for (int i = 0; i < FSCodelistC::ATTRIBUTES; ++i)
    {
        code.setAttributeType(i, CodeListManagerC::TYPE_TEXT);
        // Optional unless the value holds a question or exclamation mark. Value and name sit 600
        // words apart: attribute 2 reads its value from word 44 and its name from word 644.
        code.setAttributeFlag(i, CodeListManagerC::FLAG_OPTIONAL);
        if (const char* v = codeListPoolText(static_cast<unsigned short>(CODELIST_WORD_FIRST_VALUE + i)))
        {
            code.setAttributeValue(i, v);
            if (std::strpbrk(v, "?!") != nullptr)
                code.setAttributeFlag(i, CodeListManagerC::FLAG_MANDATORY);
        }
        // Absent names keep the default names (texts 52 to 59).
        if (const char* name = codeListPoolText(static_cast<unsigned short>(CODELIST_WORD_FIRST_NAME + i)))
            code.setAttributeName(i, name);
    }
    devCleanTempPool();
    if (idexAddCode(code) != IDEX_TABLE_OK)
        return false;
    ++m_received;
    return true;
}

bool CodeListFileC::restartCodes()
{
    m_codes.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    return m_codes.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST, true, false) &&
           m_codes.getCount() > 0;
}

bool CodeListFileC::findLine(std::uint8_t type, std::int32_t code)
{
    // Cleared first, so a failed search cannot leave the line of an earlier one for printFound.
    m_line = nullptr;
    m_key.kind = 1;
    m_key.type = type;
    m_key.code = code;
    m_key.number = 0;
    return CFormat::instance().findLine(m_key, m_line, CFormat::NO_ITEM_FILTER) == FORMAT_RC_DONE;
}

// Prints the line that the last successful findLine left in m_line. FORMAT_RC_NOT_FOUND still
// counts as printed; other failures empty the buffer so that no partial line goes out.
bool CodeListFileC::printFound(char* line)
{
    const short printed = CPSEngineQuill::instance().printLine(m_line, line, OUTPUT_LINE_SIZE);
    if (printed == FORMAT_RC_DONE || printed == FORMAT_RC_NOT_FOUND)
        return true;
    line[0] = '\0';
    return false;
}

bool CodeListFileC::beginSend()
{
    if (m_started)
        return true;
    if (!restartCodes())
        return false;
    FSCodelistNameC name;
    if (!m_nameRef.isValid() || !name.load(m_nameRef))
        return false;
    devCleanTempPool();
    if (!m_gsi)
    {
        // Without a loaded format the send still starts, but formatLine then reports that it
        // produced nothing.
        m_printable = m_formats->attachPrintEngine() == 1 && FormatListC::isUserFormatLoaded();
        if (m_printable)
        {
            m_fileHeaderPending = findLine(CODELIST_LINE_FILE_HEADER, 0);
            m_footerPending = findLine(CODELIST_LINE_FOOTER, 0);
        }
        m_recordHeaderPending = true;
    }
    m_counterA = 0.0;
    m_counterB = 0.0;
    publishBlockCounters(m_counterA, m_counterB, m_gsi);
    m_started = true;
    return true;
}

// Prepares what formatLine prints next. While a header is pending it returns before publishing any
// code values, and the caller must stay on the same code: with both headers in the format, the
// first code takes three rounds, for the file header, the record header and its own line.
bool CodeListFileC::prepareNextCode()
{
    if (!m_started && !beginSend())
        return true;
    FSRecordRefT ref;
    m_codes.getCurrentRef(ref);
    FSCodelistC code;
    if (!ref.isValid() || !code.load(ref))
        return false;
    // The first code brings its record header; marked before the headers
    // are printed, so that it comes once.
    if (m_recordKind != CODELIST_RECORD_KIND)
    {
        m_recordHeaderPending = !m_gsi;
        m_recordKind = CODELIST_RECORD_KIND;
    }
    // A header the format does not have holds nothing back: the code's own
    // line comes with its values.
    if (m_recordHeaderPending && m_printable && !findLine(CODELIST_LINE_RECORD_HEADER, CODELIST_RECORD_KIND))
        m_recordHeaderPending = false;
    if (!m_gsi && m_printable && (m_fileHeaderPending || m_recordHeaderPending))
        return true;
    // The counters hold the lines produced so far, headers included: after two printed headers
    // both are 2 here.
    publishBlockCounters(m_counterA, m_counterB, m_gsi);
    return formatCodelistEntry(&code, m_gsi) == FORMAT_OK;
}

// Reports through its arguments: produced 0 means no line, header 1 means the turn went to a
// header and the code is still due, and emitted 1 means printSectionMark gave 0 and the GSI line
// stays empty.
void CodeListFileC::formatLine(char* line, int& header, int& emitted, int& produced)
{
    produced = 1;
    header = 1;
    emitted = 0;
    line[0] = '\0';
    if (m_gsi)
    {
        header = 0;
        if (printSectionMark(CODELIST_RECORD_KIND) != 0)
        {
            char formatTemplate[96] = {};
            std::snprintf(formatTemplate, sizeof formatTemplate, "%s", CODELIST_GSI_TEMPLATE);
            if (devScanPrintFormat(formatTemplate, static_cast<unsigned short>(OUTPUT_LINE_SIZE), line) != 0)
            {
                line[0] = '\0';
                produced = 0;
            }
            // The output channel writes its own line end.
            std::size_t n = std::strlen(line);
            while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n'))
                line[--n] = '\0';
        }
        else
            emitted = 1;
    }
    else if (!m_printable)
    {
        produced = 0;
        header = 0;
    }
    else
    {
        bool found = false;
        if (m_fileHeaderPending)
        {
            // Cleared before the search, so the header gets one turn even if it cannot be found or
            // printed.
            m_fileHeaderPending = false;
            found = findLine(CODELIST_LINE_FILE_HEADER, 0);
        }
        else if (m_recordHeaderPending)
        {
            m_recordHeaderPending = false;
            found = findLine(CODELIST_LINE_RECORD_HEADER, CODELIST_RECORD_KIND);
        }
        // No header was due or the format lacks it, so the code's own line takes this turn; line
        // type 1 is preferred, and type 7 stands in when it is missing.
        if (!found)
        {
            header = 0;
            found = findLine(CODELIST_LINE_RECORD, CODELIST_RECORD_KIND) ||
                    findLine(CODELIST_LINE_DEFAULT, CODELIST_RECORD_KIND);
        }
        if (!found)
            produced = 0;
        else if (!printFound(line))
            produced = 0;
    }
    if (produced != 0)
    {
        m_counterA += 1.0;
        m_counterB += 1.0;
    }
    devCleanTempPool();
}

// The footer gets one turn: m_footerPending is cleared whether or not it printed, and GSI output
// has none. Unlike in printFound, FORMAT_RC_NOT_FOUND leaves printed at 0.
void CodeListFileC::formatFooter(char* line, int& printed)
{
    printed = 0;
    line[0] = '\0';
    if (!m_gsi && m_printable && m_footerPending && findLine(CODELIST_LINE_FOOTER, 0))
    {
        if (CPSEngineQuill::instance().printLine(m_line, line, OUTPUT_LINE_SIZE) == FORMAT_RC_DONE)
            printed = 1;
        else
            line[0] = '\0';
    }
    m_footerPending = false;
}

bool CodeListFileC::nextCode()
{
    // Tested before moving, so the walk ends on the last code instead of going past it.
    if (m_codes.isLast())
        return false;
    return m_codes.next();
}
