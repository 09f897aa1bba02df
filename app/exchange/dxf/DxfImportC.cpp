/*
 * Reads a DXF drawing as pairs of lines, a group code and its value, and stores points, block
 * references and line ends as fixed points of a job. Pairs come from a file, one a call, or from
 * text received piece by piece, and both ways meet in handlePair. Coordinates and attribute text
 * gather in members until the next group 0 closes the entity; finishEntity then passes its points
 * through onePoint to storePoint. A point whose id conflicts waits in m_pending until
 * retryPendingPoint settles it, and a line's end point waits for a later call.
 */
#include "app/exchange/dxf/DxfImportC.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/PoolValues.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short STATUS_DISTANCE_UNIT = 41;
const unsigned short VALUE_READ_LINES = 505;
const unsigned short VALUE_READ_BLOCKS = 506;
const unsigned short VALUE_NO_HEIGHT = 507;
const unsigned short VALUE_ATTRIBUTE_TAG = 508;
const unsigned short VALUE_ID_PREFIX = 509;
const double NO_HEIGHT_TOLERANCE = 0.001;

// The first line of a binary drawing, as the line reader gives it (its
// blanks dropped).
const char* const BINARY_SENTINEL = "AutoCADBinaryDXF";

bool sameName(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
    {
        char x = *a;
        char y = *b;
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    // The loop stops at the shorter name, so this is true only when both have ended: "LINE" does
    // not match "LINES".
    return *a == *b;
}

void copyOption(char (&to)[DxfImportC::OPTION_TEXT_SIZE], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from != nullptr ? from : "");
}

const DxfListEntryT* findExact(const std::vector<DxfListEntryT>& list, const char* name)
{
    // Searched from the back, so of two entries with the same name the later one decides. Unlike
    // sameName this comparison heeds upper and lower case.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (std::strcmp(it->name, name) == 0)
            return &*it;
    return nullptr;
}

enum LineResultT
{
    LINE_OK,
    LINE_END,
    LINE_BAD,
    // Longer than LINE_LIMIT: the first LINE_LIMIT characters kept, the
    // rest read past to the line end.
    LINE_LONG,
};
} // namespace

// Lines from the file or from the received text. NUL, tabs and blanks are
// dropped wherever they stand; CR LF, LF and CR each end one line (the file
// is read as bytes).
struct DxfImportC::SourceT
{
    // One of file and text is set by the caller; file is asked first when both are there.
    std::FILE* file = nullptr;
    const std::string* text = nullptr;
    // Characters of text used up so far; importReceivedLine cuts the text here to keep what is
    // left.
    std::size_t pos = 0;
    // The last line read had a dropped character between two it kept: a
    // value with a gap inside ("1 002.5") is not one number.
    bool gap = false;

    int get()
    {
        if (file != nullptr)
            return std::getc(file);
        return pos < text->size() ? static_cast<unsigned char>((*text)[pos++]) : EOF;
    }
    void unget(int c)
    {
        if (file != nullptr)
            std::ungetc(c, file);
        else
            --pos;
    }
    // The rest of a line too long, to its line end (or the file's end).
    LineResultT skipRest(char* out, std::size_t n)
    {
        out[n] = '\0';
        for (;;)
        {
            const int c = get();
            if (c == EOF)
                return file != nullptr && std::ferror(file) ? LINE_BAD : LINE_LONG;
            // In received text the byte 0xFF makes the line bad, while in a file it is a character
            // like others.
            if (text != nullptr && c == 0xFF)
                return LINE_BAD;
            if (c == '\n')
                return LINE_LONG;
            if (c == '\r')
            {
                const int after = get();
                if (after != '\n' && after != EOF)
                    unget(after);
                return LINE_LONG;
            }
        }
    }
    LineResultT readLine(char* out)
    {
        std::size_t n = 0;
        bool any = false;
        bool dropped = false;
        gap = false;
        for (;;)
        {
            const int c = get();
            if (c == EOF)
            {
                out[n] = '\0';
                // An end with nothing read before it is the true end; even a lone blank makes it a
                // line, though an empty one.
                if (file != nullptr && std::ferror(file))
                    return LINE_BAD;
                // A last line without its line end is a line all the same;
                // whether the drawing is complete the EOF entity tells.
                return any ? LINE_OK : LINE_END;
            }
            any = true;
            if (c == '\r' || c == '\n')
            {
                if (c == '\r')
                {
                    // The character after a CR belongs to the next line unless it is LF, so it has
                    // to be put back.
                    const int after = get();
                    if (after != '\n' && after != EOF)
                        unget(after);
                }
                out[n] = '\0';
                return LINE_OK;
            }
            if (text != nullptr && c == 0xFF)
                return LINE_BAD;
            if (c == '\0' || c == '\t' || c == ' ')
            {
                // Blanks before the first kept character do not count, and blanks at the end count
                // only if another character follows. So " 12 " has no gap, and "1 2" has one.
                dropped = dropped || n > 0;
                continue;
            }
            gap = gap || dropped;
            // Tested before the character is stored, which leaves the last place of a buffer of
            // LINE_LIMIT + 1 for the terminator.
            if (n >= LINE_LIMIT)
                return skipRest(out, n);
            out[n++] = static_cast<char>(c);
        }
    }
};

DxfImportC::DxfImportC()
{
    m_distanceUnit = devGetStatusOr(STATUS_DISTANCE_UNIT, 0);
    clearCoordinates();
}

// Takes over the choices of another import but none of its progress: pending point, names used,
// line count and faults start afresh. The distance unit is read again from the device.
DxfImportC::DxfImportC(const DxfImportC& options, bool allLayers)
    : m_readLines(options.m_readLines), m_readBlocks(options.m_readBlocks), m_noHeight(options.m_noHeight),
      m_layers(options.m_layers), m_tags(options.m_tags), m_allLayers(allLayers ? 1 : 0)
{
    copyOption(m_jobName, options.m_jobName);
    copyOption(m_idPrefix, options.m_idPrefix);
    m_distanceUnit = devGetStatusOr(STATUS_DISTANCE_UNIT, 0);
    for (const DxfListEntryT& tag : m_tags)
        if (tag.selected != 0)
            m_capture = true;
    clearCoordinates();
}

DxfImportC::~DxfImportC() = default;

void DxfImportC::takeSerialOptions(const char* jobName)
{
    setJobName(jobName);
    m_readLines = devGetSysValueOr(VALUE_READ_LINES, 0.0) > 0.0 ? 1 : 0;
    m_readBlocks = devGetSysValueOr(VALUE_READ_BLOCKS, 0.0) > 0.0 ? 1 : 0;
    const double metres = devGetSysValueOr(VALUE_NO_HEIGHT, DEFAULT_NO_HEIGHT);
    double drawing = metres;
    // setCoordinate compares heights before it converts them, so this value has to be in the
    // drawing's unit. If the conversion fails, the unconverted number is used.
    if (devConvertSystemToUnit(VALUE_NO_HEIGHT, metres, SPL_UNIT_DISTANCE, m_distanceUnit, drawing) != 0)
        drawing = metres;
    m_noHeight = drawing;
    char text[DEV_SYS_TEXT_SIZE] = {};
    m_tags.clear();
    if (devGetSysAscii(VALUE_ATTRIBUTE_TAG, text) == 0 && text[0] != '\0')
        addEntry(m_tags, text, true);
    m_capture = !m_tags.empty();
    text[0] = '\0';
    if (devGetSysAscii(VALUE_ID_PREFIX, text) == 0)
        setIdPrefix(text);
    m_allLayers = 1;
}

void DxfImportC::setJobName(const char* name)
{
    copyOption(m_jobName, name);
}

void DxfImportC::setIdPrefix(const char* prefix)
{
    copyOption(m_idPrefix, prefix);
}

void DxfImportC::addEntry(std::vector<DxfListEntryT>& list, const char* name, bool selected)
{
    DxfListEntryT entry;
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
    entry.selected = selected ? 1 : 0;
    list.push_back(entry);
}

void DxfImportC::clearCoordinates()
{
    // A coordinate the entity does not give keeps this value, so nothing carries over from the
    // entity before.
    m_x = m_y = m_z = m_x2 = m_y2 = m_z2 = INVALID_DOUBLE;
    // Index 0 stands for the point or a line's start, index 1 for a line's end; 0 means no bad
    // value.
    m_badLine[0] = m_badLine[1] = 0;
}

void DxfImportC::setFault(FaultT fault, std::uint32_t line)
{
    // The first fault is kept, with its line; later ones often only follow from it.
    if (m_fault != FAULT_NONE)
        return;
    m_fault = fault;
    m_faultLine = line;
}

void DxfImportC::countRefused(std::uint32_t line)
{
    // A point refused for a value is counted when its entity ends, after
    // a long line further on may have been: the first is the lowest line.
    if (m_refusedCount++ == 0 || line < m_firstRefusedLine)
        m_firstRefusedLine = line;
}

// Reads one code and its value and moves m_lineNumber on by two, so after success it names the
// value's line. Only here is the end of the file told apart from a cut: it is a proper end when
// the EOF entity was seen and no code line follows.
short DxfImportC::readPair(SourceT& source, char* code, char* value, bool& longValue)
{
    longValue = false;
    const LineResultT first = source.readLine(code);
    if (first == LINE_END)
    {
        if (m_sawEof)
            return RESULT_END;
        setFault(FAULT_CUT, m_lineNumber);
        return RESULT_ERROR;
    }
    if (first == LINE_BAD)
    {
        // The line that failed has not been counted yet, hence the one added.
        setFault(FAULT_READ, m_lineNumber + 1);
        return RESULT_ERROR;
    }
    const std::uint32_t codeLine = ++m_lineNumber;
    if (codeLine == 1 && std::strcmp(code, BINARY_SENTINEL) == 0)
    {
        setFault(FAULT_BINARY, codeLine);
        return RESULT_ERROR;
    }
    // Without a usable code the pairing of lines is lost, so this ends the import. A value that is
    // too long keeps the pairing and is left to the caller.
    if (first == LINE_LONG || code[0] == '\0')
    {
        setFault(FAULT_DAMAGED, codeLine);
        return RESULT_ERROR;
    }
    const LineResultT second = source.readLine(value);
    if (second == LINE_END)
    {
        // A group code without its value: the drawing is cut there.
        setFault(FAULT_CUT, codeLine);
        return RESULT_ERROR;
    }
    if (second == LINE_BAD)
    {
        setFault(FAULT_READ, codeLine + 1);
        return RESULT_ERROR;
    }
    ++m_lineNumber;
    longValue = second == LINE_LONG;
    m_valueGap = source.gap;
    return RESULT_READ;
}

bool DxfImportC::takesCurrentEntity() const
{
    return !m_inBlock && (m_type == DXF_POINT || (m_type == DXF_INSERT && m_readBlocks != 0) ||
                          (m_type == DXF_LINE && m_readLines != 0));
}

// Collects the names for the operator's choice without storing points: new layers start selected,
// new attribute tags do not. The file is read from where it stands, so the caller has to place it
// at the start before this and again before the import.
short DxfImportC::scanLayersAndTags(std::FILE* file, std::vector<DxfListEntryT>& layers,
                                    std::vector<DxfListEntryT>& tags)
{
    if (file == nullptr || std::ferror(file))
        return RESULT_ERROR;
    SourceT source;
    source.file = file;
    // On the stack, as importNextPair's: in thread-local storage they were 2 KB
    // of every thread's start (each thread's block is laid out and cleared
    // when it is created), for a scan only the application thread runs.
    char code[LINE_LIMIT + 1];
    char value[LINE_LIMIT + 1];
    std::string object;
    bool firstLine = true;
    for (;;)
    {
        const LineResultT first = source.readLine(code);
        if (first != LINE_OK && first != LINE_LONG)
            break;
        if (firstLine && std::strcmp(code, BINARY_SENTINEL) == 0)
            break;
        firstLine = false;
        const LineResultT second = source.readLine(value);
        if (second != LINE_OK && second != LINE_LONG)
            break;
        // A value too long (a header value of a newer drawing) names no
        // layer or tag the lists can hold: passed over, as the import does.
        if (first == LINE_LONG || second == LINE_LONG)
            continue;
        const int number = std::atoi(code);
        if (number == 0)
            object = value;
        else if ((number == 8 && object != "SECTION") || (number == 2 && sameName(object.c_str(), "LAYER")))
        {
            if (findExact(layers, value) == nullptr)
                addEntry(layers, value, true);
        }
        else if (number == 2 && sameName(object.c_str(), "ATTDEF"))
        {
            if (findExact(tags, value) == nullptr)
                addEntry(tags, value, false);
        }
    }
    // The loop leaves at the end, at a read error and at a binary drawing alike; only a read error
    // is reported as one.
    return std::ferror(file) ? RESULT_ERROR : RESULT_READ;
}

short DxfImportC::importNextPair(std::FILE* file, std::int32_t& conflictMode)
{
    // The end of the last line goes before any further pair, but not while its start point still
    // waits for an answer, as a second conflict would overwrite m_pending.
    if (m_lineEndWaiting && m_pending == nullptr)
    {
        m_lineEndWaiting = false;
        const short result = onePoint(nullptr, m_lineEnd, conflictMode);
        // Noted whatever came of storing it, so a line that starts here does not offer the same
        // point again.
        m_lastLineEnd = m_lineEnd;
        return result;
    }
    if (file == nullptr || std::ferror(file))
        return RESULT_ERROR;
    SourceT source;
    source.file = file;
    char code[LINE_LIMIT + 1];
    char value[LINE_LIMIT + 1];
    bool longValue = false;
    const short read = readPair(source, code, value, longValue);
    if (read != RESULT_READ)
        return read;
    const int number = std::atoi(code);
    // A cut group 0 value goes on to handlePair, because it still closes the entity before it.
    if (longValue && number != 0)
    {
        // A value cut at the limit is not its value: a value the point is
        // read from refuses the entity and is counted; any other (a
        // header's, a text's, extended data) is passed over, as the point
        // does not depend on it.
        if (!takesCurrentEntity() || !readsGroup(number))
            return RESULT_READ;
        if (number == 8 || m_inAttribute)
        {
            // Counted at once, since finishEntity leaves at layerTaken for a refused entity and
            // does no counting of its own.
            countRefused(m_lineNumber);
            m_entityRefused = true;
        }
        else
            // As a coordinate that is no number: that point alone (a
            // line's start or end), counted when the entity ends.
            refuseCoordinate(number);
        return RESULT_READ;
    }
    // An attribute has a layer of its own, which must not replace that of the block reference
    // around it.
    if (number == 8 && !m_inAttribute)
        m_layer = value;
    if (number == 0 && sameName(value, "EOF"))
        m_sawEof = true;
    return handlePair(number, value, conflictMode);
}

bool DxfImportC::readsGroup(int code) const
{
    // In an attribute its tag and text (the point's id); in the entity its
    // layer and coordinates.
    if (m_inAttribute)
        return code == 1 || code == 2;
    switch (code)
    {
    case 8:
    case 10:
    case 20:
    case 30:
        return true;
    case 11:
    case 21:
    case 31:
        return m_type == DXF_LINE;
    default:
        return false;
    }
}

void DxfImportC::refuseCoordinate(int code)
{
    // Codes 11, 21 and 31 leave 1 and belong to a line's end; 10, 20 and 30 leave 0.
    std::uint32_t& badLine = m_badLine[code % 10 == 1 ? 1 : 0];
    if (badLine == 0)
        badLine = m_lineNumber > 0 ? m_lineNumber : 1;
}

short DxfImportC::handlePair(int code, const char* value, std::int32_t& conflictMode)
{
    if (code == 0)
        return handleEntityStart(value, conflictMode);
    if (m_inAttribute)
    {
        // The text may come before its tag. It is then taken on trial and dropped when the tag
        // turns out not to be selected; with the tag first, m_capture already decides.
        if (code == 1 && m_capture)
            m_attributeText = value;
        else if (code == 2)
        {
            m_capture = false;
            for (const DxfListEntryT& tag : m_tags)
                if (tag.selected != 0 && sameName(tag.name, value))
                    m_capture = true;
            if (!m_capture)
                m_attributeText.clear();
        }
        return RESULT_READ;
    }
    if (m_type == DXF_POINT || (m_type == DXF_INSERT && m_readBlocks != 0) || (m_type == DXF_LINE && m_readLines != 0))
        setCoordinate(code, value);
    return RESULT_READ;
}

void DxfImportC::setCoordinate(int code, const char* value)
{
    double* target = nullptr;
    switch (code)
    {
    case 10: target = &m_x; break;
    case 20: target = &m_y; break;
    case 30: target = &m_z; break;
    case 11: target = &m_x2; break;
    case 21: target = &m_y2; break;
    case 31: target = &m_z2; break;
    default: return;
    }
    // A value that is no number or lies outside the job's range refuses
    // its point (the start or the end of a line), by the line it stands in.
    double read = 0.0;
    if (m_valueGap || !readCoordinateText(value, read))
    {
        refuseCoordinate(code);
        return;
    }
    // Such a height stays at INVALID_DOUBLE, so the point has none. The test is made in the
    // drawing's unit: with m_noHeight 0, a height of 0.0005 counts as none and 0.002 is a height.
    if ((code == 30 || code == 31) && std::fabs(read - m_noHeight) < NO_HEIGHT_TOLERANCE)
        return;
    double metres = read;
    if (devConvertUnitToSystem(read, SPL_UNIT_DISTANCE, m_distanceUnit, metres) != 0)
        metres = read;
    // Tested after the conversion, as the range applies to the system's unit and not to the
    // drawing's.
    if (!isCoordinateInRange(metres))
    {
        refuseCoordinate(code);
        return;
    }
    *target = metres;
}

short DxfImportC::handleEntityStart(const char* name, std::int32_t& conflictMode)
{
    // Everything inside a block definition is skipped up to ENDBLK, so its geometry gives no
    // points; only references to the block can.
    if (m_inBlock)
    {
        if (sameName(name, "ENDBLK"))
        {
            m_inBlock = false;
            m_type = DXF_OTHER;
        }
        return RESULT_READ;
    }
    // While no text has been captured, each further attribute is searched in turn. Once there is
    // one, the next ATTRIB falls through and finishes the reference, so the first selected tag
    // with a text gives the id.
    if (sameName(name, "ATTRIB") && m_attributeText.empty())
    {
        // The block reference is finished after its attributes.
        m_inAttribute = true;
        m_capture = !m_tags.empty();
        m_attributeText.clear();
        return RESULT_READ;
    }
    m_inAttribute = false;
    short result = RESULT_READ;
    if (m_type == DXF_POINT || (m_type == DXF_INSERT && m_readBlocks != 0) || (m_type == DXF_LINE && m_readLines != 0))
    {
        result = finishEntity(conflictMode);
        // After a failed store the old type and coordinates stay. With any other result, a
        // conflict included, the new entity is set up before returning, so reading can go on from
        // the next pair.
        if (result == RESULT_STORE_FAILED)
            return result;
    }
    static const struct
    {
        const char* name;
        DxfEntityTypeT type;
    } types[] = {{"POINT", DXF_POINT}, {"INSERT", DXF_INSERT}, {"BLOCK", DXF_BLOCK},
                 {"LINE", DXF_LINE},   {"CIRCLE", DXF_CIRCLE}, {"ATTRIB", DXF_ATTRIB}};
    m_type = DXF_OTHER;
    for (const auto& t : types)
        if (sameName(name, t.name))
            m_type = t.type;
    if (m_type == DXF_BLOCK)
        m_inBlock = true;
    // Compares by the order of the enumerators, so moving one in DxfEntityTypeT changes which
    // entities clear the text.
    if (m_type >= DXF_INSERT && m_type <= DXF_BLOCK)
        m_attributeText.clear();
    clearCoordinates();
    m_entityRefused = false;
    return result;
}

bool DxfImportC::layerTaken() const
{
    if (m_entityRefused)
        return false;
    if (m_allLayers != 0)
        return true;
    const DxfListEntryT* entry = findExact(m_layers, m_layer.c_str());
    // A layer missing from the list is taken; only an entry that was deselected keeps its entities
    // out. Choosing all layers overrides the list, but not a refusal.
    return entry == nullptr || entry->selected != 0;
}

short DxfImportC::finishEntity(std::int32_t& conflictMode)
{
    if (!layerTaken())
        return RESULT_NOT_TAKEN;
    if (m_type == DXF_POINT || m_type == DXF_INSERT)
    {
        const PointT at{m_x, m_y, m_z};
        const std::string text = m_attributeText.substr(0, ID_TEXT_LIMIT);
        // Cleared before the check for bad coordinates, so a refused point does not hand its id on
        // to the next entity.
        m_attributeText.clear();
        if (m_badLine[0] != 0)
        {
            countRefused(m_badLine[0]);
            return RESULT_NOT_TAKEN;
        }
        return onePoint(text.empty() ? nullptr : text.c_str(), at, conflictMode);
    }
    if (m_type != DXF_LINE)
        return RESULT_NOT_TAKEN;
    const PointT start{m_x, m_y, m_z};
    const PointT end{m_x2, m_y2, m_z2};
    if (m_badLine[1] != 0)
        countRefused(m_badLine[1]);
    // Chained lines give each corner once: A-B stores A and B, then B-C finds its start equal to
    // the last end and stores only C. All three coordinates have to match exactly.
    if (m_badLine[0] == 0 && start.e == m_lastLineEnd.e && start.n == m_lastLineEnd.n &&
        start.h == m_lastLineEnd.h)
    {
        // Joined to the line before: its start point is stored already.
        if (m_badLine[1] != 0)
        {
            // NaN compares unequal to everything, so the next line is sure to store its own start.
            m_lastLineEnd = {NAN, NAN, NAN};
            return RESULT_NOT_TAKEN;
        }
        const short result = onePoint(nullptr, end, conflictMode);
        m_lastLineEnd = end;
        return result;
    }
    short result = RESULT_NOT_TAKEN;
    if (m_badLine[0] != 0)
        countRefused(m_badLine[0]);
    else
        result = onePoint(nullptr, start, conflictMode);
    // Only a failed store gives up the end point too. After a bad, skipped or conflicting start
    // the end still gets its turn.
    if (result == RESULT_STORE_FAILED)
        return result;
    if (m_badLine[1] != 0)
    {
        // No end point: the next line joins to none.
        m_lastLineEnd = {NAN, NAN, NAN};
        return result;
    }
    // The end point follows in the next call, so that a conflict of the
    // start point reaches the operator first and every point its count.
    m_lineEndWaiting = true;
    m_lineEnd = end;
    return result;
}

// Names the point, offers it to storePoint and keeps a copy if the id conflicts. A null idText
// asks for a generated id, made of the prefix and a number raised before use.
short DxfImportC::onePoint(const char* idText, const PointT& at, std::int32_t& conflictMode)
{
    char text[ID_TEXT_LIMIT + 1] = {};
    if (idText != nullptr)
        std::snprintf(text, sizeof text, "%s", idText);
    else
        std::snprintf(text, sizeof text, "%s%d", m_idPrefix, ++m_running);
    // Uses are counted under the text as it first stood, before a suffix is added: "P" stays "P"
    // the first time, then becomes "P(1)" and "P(2)".
    const int earlier = m_names[text]++;
    if (earlier > 0)
    {
        char distinct[ID_TEXT_LIMIT + 1] = {};
        std::snprintf(distinct, sizeof distinct, "%s(%d)", text, earlier);
        std::memcpy(text, distinct, sizeof text);
    }
    FSFixedPointC point;
    point.setJobName(m_jobName);
    point.setPointClass(0);
    point.setPointId(text);
    point.setEasting(at.e);
    point.setNorthing(at.n);
    point.setHeight(at.h);
    const short result = storePoint(point, conflictMode);
    if (result == RESULT_CONFLICT)
    {
        // The local point ends with this call, so the values have to live on in m_pending until
        // the operator has decided.
        m_pending = std::make_unique<FSFixedPointC>();
        m_pending->setJobName(m_jobName);
        m_pending->setPointClass(0);
        m_pending->setPointId(point.getPointId());
        m_pending->setEasting(at.e);
        m_pending->setNorthing(at.n);
        m_pending->setHeight(at.h);
    }
    return result;
}

short DxfImportC::storePoint(FSFixedPointC& point, std::int32_t& conflictMode)
{
    if (!point.checkCoordinates())
        return RESULT_NOT_TAKEN;
    FSRecordRefT ref;
    // With IMPORT_NO_CHECK the id is taken as free without a search and the point is stored
    // directly, so this mode gives no conflict.
    const ImportIdLookupT found =
        conflictMode == IMPORT_NO_CHECK ? IMPORT_ID_FREE : lookUpImportedId(m_jobName, point.getPointId(), ref);
    // When the search itself failed, nobody knows whether the id is in use, so nothing is stored.
    if (found == IMPORT_ID_UNREAD)
        return RESULT_STORE_FAILED;
    if (found == IMPORT_ID_FREE)
        return point.store() ? RESULT_STORED : RESULT_STORE_FAILED;
    switch (storeImportedFixedPoint(point, m_jobName, conflictMode, nullptr))
    {
    case IMPORT_STORED:
        return RESULT_STORED;
    case IMPORT_REFUSED:
        setFault(FAULT_NO_ID, m_lineNumber);
        return RESULT_ERROR;
    case IMPORT_SKIPPED:
        return RESULT_SKIPPED;
    case IMPORT_CONFLICT:
        return RESULT_CONFLICT;
    default:
        return RESULT_STORE_FAILED;
    }
}

const char* DxfImportC::getPendingPointId() const
{
    return m_pending != nullptr ? m_pending->getPointId() : "";
}

short DxfImportC::retryPendingPoint(std::int32_t& conflictMode)
{
    if (m_pending == nullptr)
        return RESULT_READ;
    const short result = storePoint(*m_pending, conflictMode);
    // A repeated conflict keeps the point for another try. Any other result, a failed store
    // included, drops it, and that lets a waiting line end through in importNextPair.
    if (result != RESULT_CONFLICT)
        m_pending.reset();
    return result;
}

// Adds the text to what is left from earlier calls and handles every complete pair in it. A call
// may bring a code alone: "10" waits, and the pair is handled once "5.5" arrives.
short DxfImportC::importReceivedLine(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The received text holds at most 1,023 characters.
    if (m_received.size() + length + 1 > LINE_LIMIT)
        return RESULT_ERROR;
    m_received.append(text != nullptr ? text : "", length);
    m_received += '\n';
    SourceT source;
    source.text = &m_received;
    // True when a code and its value are both there with their line ends. CR LF counts once, at
    // its LF. Without this check a code would be used up before its value had come.
    auto completeLines = [&] {
        int ends = 0;
        for (std::size_t i = source.pos; i < m_received.size() && ends < 2; ++i)
        {
            if (m_received[i] == '\n' || (m_received[i] == '\r' && (i + 1 >= m_received.size() || m_received[i + 1] != '\n')))
                ++ends;
        }
        return ends >= 2;
    };
    short last = RESULT_READ;
    bool stopped = false;
    char code[LINE_LIMIT + 1];
    char value[LINE_LIMIT + 1];
    // Nobody can be asked about a conflict here, and this mode raises none, so m_pending stays
    // unused on this path.
    std::int32_t mode = IMPORT_NO_CHECK;
    while (completeLines())
    {
        const bool pair = source.readLine(code) == LINE_OK && source.readLine(value) == LINE_OK;
        m_valueGap = source.gap;
        if (!pair || code[0] == '\0')
        {
            last = RESULT_ERROR;
            stopped = true;
            break;
        }
        const int number = std::atoi(code);
        if (number == 8 && !m_inAttribute)
            m_layer = value;
        last = handlePair(number, value, mode);
        // One call may handle several pairs, so the end point is stored straight after its start
        // instead of waiting for the next call. The result kept is then that of the end point.
        if (m_lineEndWaiting && last != RESULT_STORE_FAILED && last != RESULT_ERROR)
        {
            m_lineEndWaiting = false;
            last = onePoint(nullptr, m_lineEnd, mode);
            m_lastLineEnd = m_lineEnd;
        }
        if (last == RESULT_STORE_FAILED || last == RESULT_ERROR)
        {
            stopped = true;
            break;
        }
    }
    const std::string rest = m_received.substr(source.pos);
    // The text ends with a line feed, so no line end in the rest means that nothing is left.
    // Otherwise the rest is kept for the next call, and the answer is RESULT_READ unless an error
    // stopped the loop.
    if (rest.find_first_of("\r\n") == std::string::npos)
    {
        m_received.clear();
        return last;
    }
    m_received = rest;
    return stopped ? last : RESULT_READ;
}
