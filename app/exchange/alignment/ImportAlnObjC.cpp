/*
 * Turns the lines of a GSI alignment file into the records of a new alignment job. The caller
 * alternates two steps: scanLine splits a line into words and pools their values, and processLine
 * takes them out and stores records. A line gives the start, type and parameters of an element
 * whose end only the next line tells, so members carry these over and storing runs one line
 * behind. Until the import is finished, destroying the object deletes the job again.
 */
#include "app/exchange/alignment/ImportAlnObjC.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/fixpoints/PoolValues.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSParabolaC.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dEndC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSR3dSpiralC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// Both widths include the blank that ends a word, so a word has 15 or 23 characters of its own.
const std::size_t ALN_IN_GSI8_WORD = 16;
const std::size_t ALN_IN_GSI16_WORD = 24;
const std::size_t ALN_IN_WORD_LIMIT = 25;

// The first two digits as a number, or -1. An empty word already fails on its first character, so
// nothing behind its end is read.
int alnWordIndex(const char* word)
{
    if (word[0] < '0' || word[0] > '9' || word[1] < '0' || word[1] > '9')
        return -1;
    return (word[0] - '0') * 10 + (word[1] - '0');
}
} // namespace

ImportAlnObjC::ImportAlnObjC()
    : m_prevX(INVALID_DOUBLE), m_prevY(INVALID_DOUBLE), m_param1(INVALID_DOUBLE), m_param2(INVALID_DOUBLE),
      m_prevChainage(INVALID_DOUBLE)
{
}

ImportAlnObjC::~ImportAlnObjC()
{
    if (m_stored)
    {
        // An import that did not reach its end leaves nothing behind.
        if (!m_finished)
        {
            char name[FS_TEXT_CAPACITY] = {};
            std::snprintf(name, sizeof name, "%s", m_alignment.getJobName());
            deleteAlignmentJob(name, sizeof name);
        }
        // Cleared after the deletion, not before it: a crash in between would otherwise leave a
        // job that no system text names.
        devSetSysAscii(TEXT_IMPORTED_ALIGNMENT, "");
    }
    resetSerialHandshake();
}

bool ImportAlnObjC::storeWord(const char* word)
{
    // Zeroed and longer than the longest word, so the places up to 6 used below exist for a short
    // word too and the text stays terminated.
    char copy[ALN_IN_WORD_LIMIT + 2] = {};
    std::strncpy(copy, word, ALN_IN_WORD_LIMIT);
    const int index = alnWordIndex(copy);
    bool negate = false;
    if (index == 11 || index == 72 || index == 74)
    {
        // Read as a distance with the file's unit digit; "NON" reads as 0.
        copy[0] = '3';
        copy[1] = '3';
        if (std::strlen(copy) > 5)
        {
            copy[4] = m_unitInfo[0];
            copy[5] = m_unitInfo[1];
        }
        // "NON" becomes "000" here, so a missing parameter decodes like a number.
        for (char* p = copy; *p != '\0'; ++p)
            if (*p == 'N' || *p == 'O')
                *p = '0';
        // The decoder gets the amount with a plus sign, and the minus is put back on the decoded
        // value.
        if (copy[6] == '-')
        {
            copy[6] = '+';
            negate = true;
        }
    }
    unsigned short decoded = 0;
    char data[DEV_GSI_DATA_SIZE] = {};
    double value = 0.0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    if (devGSIWordToSystem(copy, decoded, data, value, unit) != 0)
        return false;
    if (negate)
        value = -value;
    // The choice goes by the index read from the file, not by the decoded one, since words 11, 72
    // and 74 were turned into 33 above.
    switch (index)
    {
    case 11:
    case 72:
    case 74:
    case 81:
    case 82:
    case 83:
        return writeNumberValue(static_cast<unsigned short>(index), value, SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE,
                                m_gsiFlag) == 0;
    case 41:
        // From here on scanLine no longer empties the pool; processLine does so after each line it
        // has worked through.
        m_headerSeen = true;
        return writeTextValue(41, data, true) == 0;
    case 42:
    case 71:
        return writeTextValue(static_cast<unsigned short>(index), data, true) == 0;
    default:
        // Other words are dropped, but only after decoding, so a malformed one still stops the
        // import.
        return true;
    }
}

bool ImportAlnObjC::scanLine(const char* line)
{
    if (line == nullptr)
        return false;
    // Lines before the one that names the alignment must not leave values behind for it.
    if (!m_headerSeen)
        devCleanTempPool();
    const bool gsi16 = line[0] == '*';
    const char* words = gsi16 ? line + 1 : line;
    const std::size_t width = gsi16 ? ALN_IN_GSI16_WORD : ALN_IN_GSI8_WORD;
    // The unit digits come from the first coordinate or height word of the file. They are looked
    // up before the words are stored, because words 11 and 72 stand ahead of 81 or 83 in a line
    // and need them already.
    if (!m_unitTaken)
    {
        for (std::size_t at = 0; std::strlen(words) >= at + width; at += width)
            if (std::strncmp(words + at, "81", 2) == 0 || std::strncmp(words + at, "83", 2) == 0)
            {
                m_unitInfo[0] = words[at + 4];
                m_unitInfo[1] = words[at + 5];
                m_unitTaken = true;
                break;
            }
    }
    char word[ALN_IN_WORD_LIMIT + 2] = {};
    std::size_t length = 0;
    for (const char* p = words; *p != '\0'; ++p)
    {
        if (*p == '\r' || *p == '\n')
            break;
        word[length++] = *p;
        // A word is complete when a blank stands at its last place. If another character stands
        // there, the word grows past the limit and the line is refused.
        if (length == width && *p == ' ')
        {
            word[length - 1] = '\0';
            if (word[0] != ' ' && !storeWord(word))
                return false;
            length = 0;
        }
        else if (length > ALN_IN_WORD_LIMIT)
            return false;
    }
    // processLine tells the header, the first point and the elements apart by this count, so it
    // has to run once after each scanned line.
    ++m_lineCount;
    return true;
}

bool ImportAlnObjC::processHeader()
{
    char name[18] = {};
    char kind[18] = {};
    if (!readPoolText(41, name, sizeof name) || !readPoolText(42, kind, sizeof kind))
        return false;
    std::int16_t alignmentKind = 0;
    const char* prefix = nullptr;
    if (std::strcmp(kind, "HZALIGNM") == 0)
        prefix = "ALN_";
    else if (std::strcmp(kind, "VALIGNM") == 0)
    {
        prefix = "PRF_";
        alignmentKind = 1;
    }
    else
        return false;
    // With the prefix of four this allows job names of up to 16 characters.
    if (std::strlen(name) > NAME_LIMIT)
        return false;
    char jobName[FS_TEXT_CAPACITY] = {};
    std::strcpy(jobName, prefix);
    std::strcat(jobName, name);
    // An alignment of the name refuses the import; one that could not be
    // looked for may be there, and refuses it too.
    const FSReadWatchC watch;
    FSR3dAlignmentIteratorC existing;
    existing.setKindFilter(alignmentKind);
    existing.setUnflaggedOnly(1);
    if ((existing.open(jobName) && existing.getCount() > 0) || watch.failed())
        return false;
    // Only noted here; the record is stored with the second line, when the start chainage is
    // known.
    m_alignment.setKind(alignmentKind);
    return m_alignment.setJobName(jobName);
}

bool ImportAlnObjC::storeElement(double x, double y, double chainage)
{
    const FSR3dPointC start("", m_prevX, m_prevY);
    const FSR3dPointC end("", x, y);
    // Type and parameters are those of the line before, while the arguments come from the current
    // one. Chainages 100 and then 150 make an element of length 50.
    const double length = chainage - m_prevChainage;
    std::unique_ptr<FSR3dSegmentC> element;
    // The reverse of the export's clothoid parameter: 100 over a length of 50 gives 10000 / 50 =
    // 200, and -100 gives -200.
    const auto clothoidRadius = [&] {
        const double r = m_param1 * m_param1 / length;
        return m_param1 < 0.0 ? -r : r;
    };
    // SPIRIN and SPIROUT carry a clothoid parameter that is turned into a radius, with the other
    // end left unset; CURVEIN and CURVEOUT carry both radii as they are.
    if (std::strcmp(m_elementType, "STRAIGHT") == 0)
        element = std::make_unique<FSR3dLineC>(start, end, length);
    else if (std::strcmp(m_elementType, "CURVE") == 0)
        element = std::make_unique<FSR3dCurveC>(start, end, length, m_param1);
    else if (std::strcmp(m_elementType, "SPIRIN") == 0)
        element = std::make_unique<FSR3dSpiralC>(start, end, length, INVALID_DOUBLE, clothoidRadius());
    else if (std::strcmp(m_elementType, "SPIROUT") == 0)
        element = std::make_unique<FSR3dSpiralC>(start, end, length, clothoidRadius(), INVALID_DOUBLE);
    else if (std::strcmp(m_elementType, "CURVEIN") == 0 || std::strcmp(m_elementType, "CURVEOUT") == 0)
        element = std::make_unique<FSR3dSpiralC>(start, end, length, m_param1, m_param2);
    else if (std::strcmp(m_elementType, "PARABOLA") == 0)
        element = std::make_unique<FSParabolaC>(start, end, length, m_param1);
    else
        return false;
    element->setJobName(m_alignment.getJobName());
    return element->store();
}

bool ImportAlnObjC::processLine()
{
    if (m_lineCount == 1)
        return processHeader();
    const bool horizontal = m_alignment.getKind() == 0;
    double chainage = INVALID_DOUBLE;
    double x = INVALID_DOUBLE;
    double y = INVALID_DOUBLE;
    const bool hasChainage = readPoolNumber(11, chainage);
    // On a vertical alignment word 11 serves twice, as the chainage and as the x of the point.
    const bool hasPair = horizontal ? readPoolNumber(81, x) && readPoolNumber(82, y)
                                    : readPoolNumber(11, x) && readPoolNumber(83, y);
    if (m_lineCount == 2)
    {
        if (!hasChainage)
            return false;
        m_alignment.setStartChainage(chainage);
        TimeStampT now;
        makeCurrentTimeStamp(now);
        m_alignment.setTimeStamp(now);
        // The name is noted before the record is stored, so that at no moment a stored alignment
        // exists that the text does not name.
        devSetSysAscii(TEXT_IMPORTED_ALIGNMENT, m_alignment.getJobName());
        if (!m_alignment.store())
        {
            // m_stored is still false, so the destructor would leave the text standing.
            devSetSysAscii(TEXT_IMPORTED_ALIGNMENT, "");
            return false;
        }
        m_stored = true;
    }
    else
    {
        if (!hasChainage || !hasPair)
            return false;
        if (!storeElement(x, y, chainage))
            return false;
    }
    // Replaced only after storeElement has used the old point as the start of its element.
    m_prevX = x;
    m_prevY = y;
    char type[31] = {};
    if (!readPoolText(71, type, sizeof type))
        return false;
    std::strcpy(m_elementType, type);
    bool answer = true;
    if (std::strcmp(type, "EOP") == 0 || m_lineCount == LINE_LIMIT)
    {
        FSR3dEndC endRecord;
        endRecord.setJobName(m_alignment.getJobName());
        if (!endRecord.store())
            return false;
        if (m_lineCount == LINE_LIMIT)
        {
            m_limitReached = true;
            answer = false;
        }
        else
            m_finished = true;
    }
    // Read this late because storeElement above still needed the parameter of the line before. A
    // line without word 72 ends the import.
    if (!readPoolNumber(72, m_param1))
        return false;
    readPoolNumber(74, m_param2);
    m_prevChainage = chainage;
    // A word missing from the next line must not be answered with a value of this one.
    devCleanTempPool();
    return answer;
}
