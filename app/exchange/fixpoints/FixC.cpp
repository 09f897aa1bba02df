#include "app/exchange/fixpoints/FixC.h"

#include <cmath>
#include <cstring>

#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/PoolValues.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/JobFormatters.h"
#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobNames.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
const std::uint8_t FIX_LINE_RECORD = 1;
const std::uint8_t FIX_LINE_RECORD_HEADER = 2;
const std::uint8_t FIX_LINE_FILE_HEADER = 4;
const std::uint8_t FIX_LINE_FOOTER = 5;
const std::uint8_t FIX_LINE_DEFAULT = 7;
const std::int32_t FIX_KIND_JOB = 13;
const unsigned short FIX_VALUE_GSI_BLOCK = 920;
const int FIX_GROUP_FIXED_POINTS = 2;

const std::size_t FIX_GSI8_WORD = 16;
const std::size_t FIX_GSI16_WORD = 24;
const std::size_t FIX_WORD_LIMIT = 26;

char FIX_TEMPLATE_POINT[] = "(\"\",\"GSI\"),ST196^1,ID11,ID81,ID82,ID83";
char FIX_TEMPLATE_UGT_POINT[] = "(\"\",\"GSI\"),ST196^1,ID11,ID71,ID81,ID82,ID83,ID831";

// The list of the fixed-point exchange, shared with an export that runs
// alongside; the object that made it frees it.
FormatListC* g_fixFormatList = nullptr;
// What prepareImport found; read by the line scan.
bool g_fixImportReady = false;
// The counters where the last exporter of an output stopped, for the next
// job of the same output.
double g_fixLastCounterA = 1.0;
double g_fixLastCounterB = 1.0;

bool g_fixFormatListMadeNow = false;

FormatListC& fixFormatList()
{
    g_fixFormatListMadeNow = g_fixFormatList == nullptr;
    if (g_fixFormatList == nullptr)
        g_fixFormatList = new FormatListC(true);
    return *g_fixFormatList;
}

bool fixIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool fixStartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Whether a damaged GSI line is a point line: it holds a coordinate word
// (81, 82 or 83) among its blank-separated pieces, whatever became of its
// id word (a point-id word that lost its index is the damage itself). A
// word cut short puts the fixed widths out of step; the blanks between the
// words stay where they were. A line of other words (a station's 84 to 86,
// a measurement) is no line the import takes, damaged or not.
bool fixHoldsCoordinateWord(const char* line)
{
    const char* p = line[0] == '*' ? line + 1 : line;
    while (*p != '\0')
    {
        while (*p == ' ')
            ++p;
        if (p[0] == '8' && (p[1] == '1' || p[1] == '2' || p[1] == '3') && p[2] != '\0' && !fixIsDigit(p[2]))
            return true;
        while (*p != '\0' && *p != ' ')
            ++p;
    }
    return false;
}

// A word's index is two digits (three for some): a word without them
// cannot be read, and which value it held is not known.
bool fixHasWordIndex(const char* word)
{
    return fixIsDigit(word[0]) && fixIsDigit(word[1]);
}

bool fixIsApaCadSelected(FormatListC& list)
{
    return list.isApaCadFormat(list.getSelectedFormatIndex());
}

short fixWriteCoordinate(unsigned short id, double metres, bool gsi)
{
    return writeNumberValue(id, metres, SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, gsi);
}

// A value the point does not have is left out of its GSI line: the
// formatters write 0.0 there, which reads back as a position (or height)
// the point never had.
void fixLeaveOutUnset(unsigned short id, double value)
{
    if (!(value < INVALID_DOUBLE))
        devSetTempPoolData(id, "", INVALID_DOUBLE, SPL_UNIT_COORDINATE, FIELD_NO_PRECISION, false);
}

void fixLeaveOutUnsetCoordinates(const FSFixedPointC& point)
{
    fixLeaveOutUnset(FixC::ID_EASTING, point.getEasting());
    fixLeaveOutUnset(FixC::ID_NORTHING, point.getNorthing());
    fixLeaveOutUnset(FixC::ID_HEIGHT, point.getHeight());
}

} // namespace

FixC::FixC(const char* jobName, bool sendSyn, bool firstOfOutput)
    : StateStackC(), ApaC(fixFormatList()), m_firstOfOutput(firstOfOutput), m_sendSyn(sendSyn)
{
    g_fixImportReady = false;
    m_ownsFormatList = g_fixFormatListMadeNow;
    m_gsiSelected = g_fixFormatList->getSelectedFormatIndex() == 0;
    if (jobName != nullptr)
        std::strncpy(m_jobName, jobName, sizeof m_jobName - 1);
    else if (!getCurrentJobName(m_jobName, sizeof m_jobName))
        m_jobName[0] = '\0';
    m_jobName[sizeof m_jobName - 1] = '\0';
    m_points.setWrapAround(false);
}

FixC::~FixC()
{
    noteJobCount(m_jobName, m_jobName[0] != '\0'
                     ? FSStorageC::getInstance()->countItems(m_jobName, FS_CONTENT_FIXPOINT, FIX_GROUP_FIXED_POINTS)
                     : 0);
    if (m_started)
    {
        g_fixLastCounterA = m_counterA;
        g_fixLastCounterB = m_counterB;
    }
    if (m_ownsFormatList)
    {
        delete g_fixFormatList;
        g_fixFormatList = nullptr;
    }
    resetSerialHandshake();
}

void FixC::prepareImport()
{
    g_fixImportReady = g_fixFormatList != nullptr && g_fixFormatList->startPrintContext() == 1;
}

void FixC::prepareExport()
{
    if (g_fixFormatList != nullptr)
        g_fixFormatList->attachPrintEngine();
}

bool FixC::scanImportLine(const char* line)
{
    m_lineRefused = false;
    m_lineDamaged = false;
    devCleanTempPool();
    if (line == nullptr || g_fixFormatList == nullptr)
        return false;
    if (fixIsApaCadSelected(*g_fixFormatList))
        return ApaC::readPointLine(line) == 1;
    const std::int32_t selected = g_fixFormatList->getSelectedFormatIndex();
    if (selected == 0)
        return scanGsiLine(line);
    if (selected == 1 || !FormatListC::isUserFormatLoaded() || !g_fixImportReady)
        return false;
    const short answer = CPSEngineQuill::instance().scanText(line);
    if (answer == CPSEngineQuill::SCAN_RC_NO_MATCH)
        devCleanTempPool();
    return answer == FORMAT_RC_DONE;
}

bool FixC::scanGsiLine(const char* line)
{
    // The end-of-text mark a serial transfer ends with is no line.
    if (line[0] == '\x1A' && line[1] == '\0')
        return false;
    const bool gsi16 = line[0] == '*';
    const std::size_t width = gsi16 ? FIX_GSI16_WORD : FIX_GSI8_WORD;
    bool idSeen = false;
    bool eastingSeen = false;
    bool northingSeen = false;
    bool heightSeen = false;
    char word[FIX_WORD_LIMIT + 1] = {};
    std::size_t length = 0;
    for (const char* p = gsi16 ? line + 1 : line; *p != '\0'; ++p)
    {
        word[length++] = *p;
        if (length == width && *p == ' ')
        {
            // The closing blank is not part of the data.
            word[length - 1] = '\0';
            if (word[0] != ' ' && !fixHasWordIndex(word))
            {
                m_lineDamaged = fixHoldsCoordinateWord(line);
                return false;
            }
            if (word[0] != ' ' && !storeGsiWord(word, idSeen, eastingSeen, northingSeen, heightSeen))
                return false;
            length = 0;
        }
        else if (length >= FIX_WORD_LIMIT)
        {
            // A word cut short (or run on) puts every word after it out of
            // step: the line is damaged, refused when it held a point.
            m_lineDamaged = fixHoldsCoordinateWord(line);
            return false;
        }
    }
    // The last word of a line needs no blank after it: the line end closes
    // it as well (trailing blanks of a shorter rest are no word).
    word[length] = '\0';
    while (length > 0 && word[length - 1] == ' ')
        word[--length] = '\0';
    if (length != 0 && length != width - 1)
    {
        // The last word cut short: a file cut in the middle of a line.
        m_lineDamaged = fixHoldsCoordinateWord(line);
        return false;
    }
    if (length == width - 1 && !fixHasWordIndex(word))
    {
        m_lineDamaged = fixHoldsCoordinateWord(line);
        return false;
    }
    if (length == width - 1 && !storeGsiWord(word, idSeen, eastingSeen, northingSeen, heightSeen))
        return false;
    if (idSeen && eastingSeen != northingSeen)
    {
        // Half a position (the other value in dashes or not written) is
        // no point the job can hold as the file means it.
        m_lineDamaged = true;
        return false;
    }
    return idSeen && ((eastingSeen && northingSeen) || heightSeen);
}

FixC::GsiValueT FixC::readGsiLength(const char* word, double& metres)
{
    // Data: the sign at 6, the digits after it. Dashes (or blanks alone)
    // are how instruments write a value they do not have.
    const char* data = word + 6;
    if (*data != '+' && *data != '-')
        return GSI_VALUE_BAD;
    const bool minus = *data == '-';
    const char* digits = data + 1;
    if (*digits == '\0')
        return GSI_VALUE_BAD;
    bool dash = false;
    bool blanksOnly = true;
    bool digitsOnly = true;
    for (const char* p = digits; *p != '\0'; ++p)
    {
        dash = dash || *p == '-';
        blanksOnly = blanksOnly && *p == ' ';
        digitsOnly = digitsOnly && fixIsDigit(*p);
    }
    if (dash || blanksOnly)
        return GSI_VALUE_MISSING;
    if (!digitsOnly)
        return GSI_VALUE_BAD;
    double raw = 0.0;
    for (const char* p = digits; *p != '\0'; ++p)
        raw = raw * 10.0 + (*p - '0');
    // The unit digit of lengths: 0 mm, 1 ft/1000, 6 mm/10, 7 ft/10000,
    // 8 mm/100; any other digit is no unit of a length.
    switch (word[5])
    {
    case '0':
        metres = raw / 1e3;
        break;
    case '1':
        metres = raw * 3.048e-4;
        break;
    case '6':
        metres = raw / 1e4;
        break;
    case '7':
        metres = raw * 3.048e-5;
        break;
    case '8':
        metres = raw / 1e5;
        break;
    default:
        return GSI_VALUE_BAD;
    }
    if (minus)
        metres = -metres;
    // What a job's coordinate fields hold.
    return isCoordinateInRange(metres) ? GSI_VALUE_READ : GSI_VALUE_BAD;
}

bool FixC::storeGsiWord(const char* word, bool& idSeen, bool& eastingSeen, bool& northingSeen, bool& heightSeen)
{
    char copy[FIX_WORD_LIMIT + 1] = {};
    std::strncpy(copy, word, FIX_WORD_LIMIT);
    const bool secondHeight = fixStartsWith(copy, "831");
    if (secondHeight)
        copy[2] = '.';
    // The coordinates are read here, not by the general decoder: a value
    // the word does not hold is missing, and one in a unit the format does
    // not define, or that is no number or out of range, refuses the line
    // (the decoder read such a word as 0).
    const bool coordinate =
        (fixStartsWith(copy, "81") || fixStartsWith(copy, "82") || fixStartsWith(copy, "83")) && !fixIsDigit(copy[2]);
    if (secondHeight || coordinate)
    {
        if (std::strlen(copy) < 8)
        {
            m_lineRefused = true;
            return false;
        }
        double metres = 0.0;
        const GsiValueT read = readGsiLength(copy, metres);
        if (read == GSI_VALUE_BAD)
        {
            m_lineRefused = true;
            return false;
        }
        if (read == GSI_VALUE_MISSING)
            return true;
        unsigned short id = ID_HEIGHT;
        if (secondHeight)
            id = ID_SECOND_HEIGHT;
        else if (copy[1] == '1')
        {
            id = ID_EASTING;
            eastingSeen = true;
        }
        else if (copy[1] == '2')
        {
            id = ID_NORTHING;
            northingSeen = true;
        }
        else
            heightSeen = true;
        return fixWriteCoordinate(id, metres, m_gsiSelected) == 0;
    }
    unsigned short index = 0;
    char data[DEV_GSI_DATA_SIZE] = {};
    double value = 0.0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    if (devGSIWordToSystem(copy, index, data, value, unit) != 0)
        return true; // a word the decoder cannot read is passed over
    // A point-id word with a block number in its info field ("110001+...")
    // reads as index 110 over three digits; it is the point id.
    if (!secondHeight && copy[0] == '1' && copy[1] == '1' && fixIsDigit(copy[2]) && fixIsDigit(copy[3]) &&
        fixIsDigit(copy[4]) && fixIsDigit(copy[5]))
        index = ID_POINT;
    if (secondHeight)
        return fixWriteCoordinate(ID_SECOND_HEIGHT, value, m_gsiSelected) == 0;
    switch (index)
    {
    case ID_POINT:
        idSeen = true;
        return writeTextValue(ID_POINT, data, true) == 0;
    case ID_REMARK:
        return writeTextValue(ID_REMARK, data, true) == 0;
    case ID_EASTING:
        eastingSeen = true;
        return fixWriteCoordinate(ID_EASTING, value, m_gsiSelected) == 0;
    case ID_NORTHING:
        northingSeen = true;
        return fixWriteCoordinate(ID_NORTHING, value, m_gsiSelected) == 0;
    case ID_HEIGHT:
        heightSeen = true;
        return fixWriteCoordinate(ID_HEIGHT, value, m_gsiSelected) == 0;
    default:
        return true;
    }
}

short FixC::storeImportedPoint(std::int32_t& mode, char* conflictId)
{
    FSFixedPointC plain;
    FSUgtFixedPointC extended;
    plain.setJobName(m_jobName);
    plain.setPointClass(0);
    extended.setJobName(m_jobName);
    extended.setPointClass(0);
    char text[FS_TEXT_CAPACITY] = {};
    if (!readPoolText(ID_POINT, text, sizeof text))
        return IMPORT_NO_ID;
    plain.setPointId(text);
    bool isExtended = false;
    if (readPoolText(ID_REMARK, text, sizeof text))
    {
        extended.setRemark(text);
        isExtended = true;
    }
    double value = INVALID_DOUBLE;
    readPoolNumber(ID_EASTING, value);
    plain.setEasting(value);
    readPoolNumber(ID_NORTHING, value);
    plain.setNorthing(value);
    readPoolNumber(ID_HEIGHT, value);
    plain.setHeight(value);
    readPoolText(ID_CODE, text, sizeof text);
    plain.setCode(text);
    if (readPoolNumber(ID_SECOND_HEIGHT, value))
    {
        extended.setSecondHeight(value);
        isExtended = true;
    }
    devCleanTempPool();
    FSFixedPointC* point = &plain;
    if (isExtended)
    {
        extended.setPointId(plain.getPointId());
        extended.setEasting(plain.getEasting());
        extended.setNorthing(plain.getNorthing());
        extended.setHeight(plain.getHeight());
        extended.setCode(plain.getCode());
        point = &extended;
    }
    return storeImportedFixedPoint(*point, m_jobName, mode, conflictId);
}

bool FixC::startJob()
{
    if (m_started)
        return true;
    m_points.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (m_jobName[0] == '\0')
        return false;
    m_points.open(m_jobName);
    if (!findJobRecord(m_jobName, m_currentRef))
        return false;
    FSJobC job;
    if (!job.load(m_currentRef))
        return false;
    m_currentRef = FSRecordRefT::empty();
    m_foundLine = nullptr;
    devCleanTempPool();
    clear();
    m_footerPause = true;
    if (!m_gsiSelected)
    {
        if (g_fixFormatList == nullptr || g_fixFormatList->attachPrintEngine() != 1 || !FormatListC::isUserFormatLoaded())
            return false;
        m_format = &CFormat::instance();
        // The format's length factor; there is no program-wide length-unit
        // override to set.
        m_lengthFactor = m_format->getScaleFactor(FORMAT_CLASS_LENGTH);
        CAdaptorQuill::resetScaleFactors();
        for (std::uint8_t unitClass = FORMAT_CLASS_ANGLE; unitClass <= FORMAT_CLASS_PRESSURE; ++unitClass)
            CAdaptorQuill::setScaleFactor(unitClass, m_format->getScaleFactor(unitClass));
        if (m_firstOfOutput)
            pushState(STATE_FILE_HEADER);
        m_sectionKey = KIND_COORDINATES;
        if (findLine(FIX_LINE_RECORD_HEADER, KIND_COORDINATES))
        {
            pushState(STATE_JOB_HEADER);
            pushState(STATE_JOB);
            pushState(STATE_RECORD_HEADER);
        }
        pushState(STATE_NEXT_POINT);
    }
    else
        pushState(STATE_NEXT_GSI_POINT);
    if (m_firstOfOutput)
    {
        m_counterA = 1.0;
        m_counterB = 1.0;
        devSetSysValue(FIX_VALUE_GSI_BLOCK, 1.0, false);
    }
    else
    {
        m_counterA = g_fixLastCounterA;
        m_counterB = g_fixLastCounterB;
    }
    if (formatJob(&job, m_counterA, m_counterB, m_gsiSelected) != FORMAT_OK)
        return false;
    m_started = true;
    return true;
}

std::uint16_t FixC::getRecordsDone()
{
    const int done = m_points.isLast() ? m_points.getCount() : m_points.getPosition();
    return static_cast<std::uint16_t>(done < 0 ? 0 : done);
}

bool FixC::findLine(std::uint8_t type, std::int32_t code)
{
    m_foundLine = nullptr;
    if (m_format == nullptr)
        return false;
    m_lineKey.kind = 1;
    m_lineKey.type = type;
    m_lineKey.code = code;
    m_lineKey.number = 0;
    return m_format->findLine(m_lineKey, m_foundLine, CFormat::NO_ITEM_FILTER) == FORMAT_RC_DONE;
}

bool FixC::exportCurrentPoint()
{
    if (!m_started && !startJob())
        return false;
    m_points.getCurrentRef(m_currentRef);
    if (!m_currentRef.isValid())
        return false;
    FSFixedPointC plain;
    FSUgtFixedPointC extended;
    // The iterator's reference carries the row's item type; asking the
    // storage again costs a statement (and its file lock) per point.
    m_itemType = m_currentRef.type;
    if (m_itemType == 0 && !FSStorageC::getInstance()->getItemType(m_currentRef, m_itemType))
        return false;
    publishBlockCounters(m_counterA, m_counterB, m_gsiSelected);
    short formatted = FORMAT_OK;
    if (m_itemType == FS_ITEM_FIXED_POINT)
    {
        if (!plain.load(m_currentRef))
            return false;
        formatted = formatFixedPoint(&plain, m_gsiSelected);
        if (m_gsiSelected)
            fixLeaveOutUnsetCoordinates(plain);
    }
    else if (m_itemType == FS_ITEM_UGT_FIXED_POINT)
    {
        if (!extended.load(m_currentRef))
            return false;
        formatted = formatUgtFixedPoint(&extended, m_gsiSelected);
        if (m_gsiSelected)
        {
            fixLeaveOutUnsetCoordinates(extended);
            fixLeaveOutUnset(ID_SECOND_HEIGHT, extended.getSecondHeight());
        }
    }
    else
        return false;
    if (formatted != FORMAT_OK)
        return false;
    m_sectionKey = KIND_COORDINATES;
    pushState(m_gsiSelected ? STATE_GSI_POINT : STATE_RECORD);
    return true;
}

void FixC::nextPoint(std::int32_t endState)
{
    const std::int32_t next = m_current;
    while (getState() == next)
        popState();
    while (isEmpty())
    {
        if (m_points.getCount() <= 0)
        {
            pushState(endState);
            break;
        }
        exportCurrentPoint();
        // A walk that cannot go on ends the job as its last point does.
        if (m_points.isLast() || !m_points.next())
            pushState(endState);
    }
}

short FixC::step()
{
    if (!m_started && !startJob())
        return STEP_ERROR;
    for (;;)
    {
        m_current = getState();
        switch (m_current)
        {
        case STATE_FILE_HEADER:
        case STATE_JOB_HEADER:
        case STATE_JOB:
        case STATE_RECORD_HEADER:
        {
            bool found = false;
            if (m_current == STATE_FILE_HEADER)
                found = findLine(FIX_LINE_FILE_HEADER, 0);
            else if (m_current == STATE_JOB_HEADER)
                found = findLine(FIX_LINE_RECORD_HEADER, FIX_KIND_JOB);
            else if (m_current == STATE_JOB)
                found = findLine(FIX_LINE_RECORD, FIX_KIND_JOB);
            else
                found = findLine(FIX_LINE_RECORD_HEADER, m_sectionKey);
            if (found)
                setState(STATE_PRINT);
            else
                popState();
            break;
        }
        case STATE_FOOTER:
            if (m_footerPause)
            {
                m_footerPause = false;
                return STEP_FOOTER_NEXT;
            }
            if (!findLine(FIX_LINE_FOOTER, 0))
                return STEP_DONE;
            setState(STATE_PRINT);
            pushState(STATE_DONE);
            break;
        case STATE_NEXT_POINT:
            nextPoint(STATE_FOOTER);
            break;
        case STATE_NEXT_GSI_POINT:
            nextPoint(STATE_DONE);
            break;
        case STATE_RECORD:
            if (findLine(FIX_LINE_RECORD, m_sectionKey) || findLine(FIX_LINE_DEFAULT, m_sectionKey))
                setState(STATE_PRINT);
            else if (m_sendSyn)
            {
                // The SYN line takes the record's place: queued behind the
                // end state of the last point it was never written.
                setState(STATE_SYN);
            }
            else
            {
                pushState(STATE_NEXT_POINT);
                popState();
            }
            break;
        case STATE_GSI_POINT:
        {
            const short result = stepGsiPoint();
            if (result != 0)
                return result;
            break;
        }
        case STATE_EMPTY:
            pushState(m_gsiSelected ? STATE_NEXT_GSI_POINT : STATE_NEXT_POINT);
            break;
        case STATE_PRINT:
        {
            const short result = stepPrint();
            if (result != 0)
                return result;
            break;
        }
        case STATE_DONE:
            return STEP_DONE;
        case STATE_SYN:
            outputLineBuffer()[0] = SYN;
            outputLineBuffer()[1] = '\0';
            popState();
            return writeOutputLineResult() == OUTPUT_STATUS_OK ? STEP_LINE : STEP_ERROR;
        default:
            popState();
            if (m_current == STATE_ERROR)
                return STEP_ERROR;
            break;
        }
    }
}

short FixC::stepGsiPoint()
{
    pushState(STATE_NEXT_GSI_POINT);
    if (printSectionMark(KIND_COORDINATES) == 0)
    {
        m_counterA += 1.0;
        m_counterB += 1.0;
        popState();
        return STEP_LINE;
    }
    char* line = outputLineBuffer();
    line[0] = '\0';
    char* tpl = m_itemType == FS_ITEM_UGT_FIXED_POINT ? FIX_TEMPLATE_UGT_POINT : FIX_TEMPLATE_POINT;
    if (GsiCutTallyC::scanLine(tpl, static_cast<unsigned short>(OUTPUT_LINE_SIZE), line) != 0 || line[0] == '\0')
    {
        popState();
        return 0;
    }
    // The encoder ends the line with CR LF; the channel writes its own end.
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    if (writeOutputLineResult() != OUTPUT_STATUS_OK)
        return STEP_ERROR;
    m_counterA += 1.0;
    m_counterB += 1.0;
    popState();
    return STEP_LINE;
}

short FixC::stepPrint()
{
    char* line = outputLineBuffer();
    const short printed = CPSEngineQuill::instance().printLine(m_foundLine, line, OUTPUT_LINE_SIZE);
    if (printed != FORMAT_RC_DONE && printed != FORMAT_RC_NOT_FOUND)
    {
        // The point goes without its line; the next call goes on.
        pushState(STATE_ERROR);
        pushState(STATE_NEXT_POINT);
        popState();
        return 0;
    }
    m_counterB += 1.0;
    if (m_sectionKey == KIND_COORDINATES)
        m_counterA += 1.0;
    popState();
    const std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    return writeOutputLineResult() == OUTPUT_STATUS_OK ? STEP_LINE : STEP_ERROR;
}
