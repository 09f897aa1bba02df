/*
 * Exports a job as delimited text through the shared output file. The constructor names the file,
 * reads the column layout from device statuses and opens one of two iterators, for fixed points or
 * for measurements and stations. The caller then asks for one line at a time until something other
 * than LINE_DONE comes back. A record is first gathered into a row, which is then laid out column
 * by column; the titles go through the same layout code. LINE_DONE can also mean that a record was
 * passed over and nothing was written.
 */
#include "app/exchange/ascii/AsciiExportC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecordQueries.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "platform/CoreTypes.h"

namespace ACI
{
namespace
{
const unsigned short ASCII_EXPORT_DISTANCE_ID = 81;
const std::uint8_t ASCII_SUB_ID_SETUP = 5;
const std::uint8_t ASCII_SUB_ID_ORIENTATION = 6;
// Titles, rows and the copying from the coding record all loop to this count, which keeps the
// header and the rows equally wide.
const int ASCII_ATTRIBUTE_COUNT = 8;

// Cuts to 16 characters and turns null into an empty text, so the row fields are terminated
// whatever the record holds.
void asciiCopyText(char (&out)[17], const char* text)
{
    std::strncpy(out, text != nullptr ? text : "", sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

// Characters below 256 keep their value and the others become '?': 0xE4 passes unchanged, 0x3A9
// does not. Null gives an empty text.
std::string asciiNarrowOf(const char16_t* text)
{
    std::string out;
    for (const char16_t* p = text; p != nullptr && *p != u'\0'; ++p)
        out += *p < 256 ? static_cast<char>(*p) : '?';
    return out;
}
} // namespace

// The values start unset, and distance() turns an unset value into an empty field, so what a
// record does not provide stays blank in the line.
AsciiRowT::AsciiRowT() : northing(INVALID_DOUBLE), easting(INVALID_DOUBLE), height(INVALID_DOUBLE),
                         secondHeight(INVALID_DOUBLE)
{
}

AsciiExportC::AsciiExportC(const char16_t* outputFile, const char16_t* jobName, bool fixedPointJob)
    : m_fixedPointJob(fixedPointJob)
{
    // The helper is a single shared instance, so a second exporter created meanwhile would
    // redirect the output of this one.
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(outputFile);
    const std::string narrow = asciiNarrowOf(jobName);
    std::strncpy(m_jobName, narrow.c_str(), sizeof m_jobName - 1);
    // Both calls use m_jobName, the first for the definition and the second to open the records,
    // so the name has to be in place before them.
    loadDefinition();
    countRecords();
}

AsciiExportC::~AsciiExportC()
{
    GsiPrintfOutputHelperC::CleanUp();
}

short AsciiExportC::loadDefinition()
{
    // Starting from a fresh definition keeps a repeated call from appending its columns to the old
    // ones.
    m_definition = AsciiExportDefT();
    m_definition.header = devGetStatusOr(STATUS_HEADER, 0) != 0;
    m_definition.delimiter =
        delimiterOf(devGetStatusOr(STATUS_DELIMITER, 0), devGetStatusOr(STATUS_EXPORT_CHARACTER, ','));
    m_definition.source = SOURCE_FILE;
    // The columns stand in consecutive statuses, one for each position in the line; an unset
    // status reads as 0.
    for (int i = 0; i < EXPORT_COLUMNS; ++i)
        m_definition.columns.push_back(devGetStatusOr(static_cast<unsigned short>(STATUS_FIRST_COLUMN + i), 0));
    std::snprintf(m_definition.jobName, sizeof m_definition.jobName, "%s", m_jobName);
    return 0;
}

void AsciiExportC::countRecords()
{
    if (m_fixedPointJob)
    {
        m_fixedPoints.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (m_fixedPoints.open(m_jobName))
            m_recordCount = m_fixedPoints.getCount();
        // With no records the flag is up from the start, so the first request for a record answers
        // EXPORT_END without touching the iterator.
        m_fixedPointsDone = m_recordCount <= 0;
        return;
    }
    // Measurements and stations come through one iterator sorted by record id, so they are not
    // separated into groups.
    m_records.setJobName(m_jobName);
    m_records.clearItemTypes();
    m_records.addItemType(FS_ITEM_MEASUREMENT);
    m_records.addItemType(FS_ITEM_STATION);
    m_records.setUnflaggedOnly(1);
    m_records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (m_records.start(false))
        m_recordCount = m_records.getCount();
    m_recordsDoneFlag = m_recordCount <= 0;
}

std::string AsciiExportC::distance(double metres)
{
    // Written as a negated comparison so that NaN gives an empty field too.
    if (!(metres < INVALID_DOUBLE))
        return std::string();
    double shown = metres;
    // If the conversion to the display unit fails, the metres are written as they are. Four
    // decimals are always shown: 12.5 becomes "12.5000".
    if (devConvertSystemToMmi(ASCII_EXPORT_DISTANCE_ID, metres, SPL_UNIT_DISTANCE, shown, false) != 0)
        shown = metres;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", shown);
    return text;
}

void AsciiExportC::loadColumnTitle(int column, std::string& title)
{
    title.clear();
    TEXT_ID id = 0;
    switch (column)
    {
    case COLUMN_EASTING:
        id = 232;
        break;
    case COLUMN_NORTHING:
        id = 233;
        break;
    case COLUMN_HEIGHT:
        id = 234;
        break;
    case COLUMN_SECOND_HEIGHT:
        id = 237;
        break;
    case COLUMN_REMARK:
        id = 238;
        break;
    // A column without a text of its own gets an empty title but keeps its place in the line.
    default:
        return;
    }
    FixStringT text;
    text.loadText(id);
    char narrow[FIELD_LIMIT + 1] = {};
    // If the text cannot be narrowed, the title stays empty.
    if (text.toNarrow(narrow, sizeof narrow))
        title = narrow;
}

// Appends to the line rather than replacing it, so the caller passes an empty one. A null row asks
// for the column titles.
void AsciiExportC::formatLine(const AsciiRowT* row, std::string& line)
{
    const char delimiter = static_cast<char>(m_definition.delimiter);
    // The value -1 ends the list, while COLUMN_NONE is only a gap: it adds no field and the loop
    // goes on behind it.
    for (std::size_t i = 0; m_definition.column(i) != -1; ++i)
    {
        const int column = m_definition.column(i);
        std::string field;
        if (column != COLUMN_NONE)
        {
            if (row == nullptr)
            {
                if (column == COLUMN_POINT_ID)
                    field = "PtID";
                else if (column == COLUMN_CODE)
                    field = "Code";
                else if (column == COLUMN_ATTRIBUTES)
                {
                    // One title a value: the rows write eight attribute
                    // fields here, and a reader keys each by the header.
                    for (int a = 0; a < ASCII_ATTRIBUTE_COUNT; ++a)
                    {
                        if (a > 0)
                            field += delimiter;
                        field += "Info" + std::to_string(a + 1);
                    }
                }
                else
                    loadColumnTitle(column, field);
            }
            else
                switch (column)
                {
                case COLUMN_POINT_ID:
                    field = row->pointId;
                    break;
                case COLUMN_EASTING:
                    field = distance(row->easting);
                    break;
                case COLUMN_NORTHING:
                    field = distance(row->northing);
                    break;
                case COLUMN_HEIGHT:
                    field = distance(row->height);
                    break;
                case COLUMN_CODE:
                    // A row without a code still gets the field, left empty, so the columns behind
                    // it do not shift.
                    field = row->coded ? row->code : "";
                    break;
                case COLUMN_ATTRIBUTES:
                    // The delimiters between the values are written for uncoded rows too: such a
                    // row gives seven delimiters and no text, matching the eight titles.
                    for (int a = 0; a < ASCII_ATTRIBUTE_COUNT; ++a)
                    {
                        if (a > 0)
                            field += delimiter;
                        if (row->coded)
                            field += row->attributes[a];
                    }
                    break;
                case COLUMN_SECOND_HEIGHT:
                    field = distance(row->secondHeight);
                    break;
                case COLUMN_REMARK:
                    // The remark is shown only together with a second height, which is set from
                    // extended fixed points alone.
                    field = row->secondHeight < INVALID_DOUBLE ? row->remark : "";
                    break;
                default:
                    break;
                }
            // The attribute column holds eight values with their delimiters in one field, so the
            // limit for a single field would cut values off; each was already cut to 16 characters
            // when it was copied.
            if (column != COLUMN_ATTRIBUTES && field.size() > FIELD_LIMIT)
                field.resize(FIELD_LIMIT);
            line += field;
        }
        // The delimiter depends on the next column, not on this one. For point id, gap, easting
        // nothing follows the id, but the gap sees the easting and writes one delimiter:
        // "P1,100.0000". Gaps at the end add none.
        const int next = m_definition.column(i + 1);
        if (next != COLUMN_NONE && next != -1)
            line += delimiter;
    }
}

// The iterator stays on the last record, so the flag and not the position tells that all have been
// handled.
void AsciiExportC::passRecord(FSItemIteratorC& iterator, bool& done)
{
    if (!iterator.isLast())
    {
        ++m_recordsDone;
        iterator.next();
    }
    else
        done = true;
}

short AsciiExportC::formatRecord(std::string& line)
{
    // One call uses up one record, whether it yields a line, is passed over or fails.
    AsciiRowT row;
    FSRecordRefT ref;
    if (m_fixedPointJob && !m_fixedPointsDone)
    {
        m_fixedPoints.getCurrentRef(ref);
        std::uint8_t type = 0;
        short result = LINE_DONE;
        FSUgtFixedPointC extended;
        FSFixedPointC plain;
        // Points at whichever of the two objects was loaded and stays null if neither was, so the
        // common fields are read in one place below.
        const FSFixedPointC* point = nullptr;
        if (!FSStorageC::getInstance()->getItemType(ref, type))
            result = EXPORT_ERROR;
        else if (type == FS_ITEM_FIXED_POINT && plain.load(ref))
            point = &plain;
        else if (type == FS_ITEM_UGT_FIXED_POINT && extended.load(ref))
        {
            point = &extended;
            row.secondHeight = extended.getSecondHeight();
            asciiCopyText(row.remark, extended.getRemark());
        }
        else
            result = EXPORT_ERROR;
        if (point != nullptr)
        {
            row.northing = point->getNorthing();
            row.easting = point->getEasting();
            row.height = point->getHeight();
            asciiCopyText(row.pointId, point->getPointId());
            formatLine(&row, line);
        }
        // Also done after an error, so the same record is not met again by the next call.
        passRecord(m_fixedPoints, m_fixedPointsDone);
        return result;
    }
    if (!m_fixedPointJob && !m_recordsDoneFlag)
    {
        m_records.getCurrentRef(ref);
        std::uint8_t type = 0;
        short result = LINE_DONE;
        bool use = false;
        if (!FSStorageC::getInstance()->getItemType(ref, type))
            result = EXPORT_ERROR;
        else if (type == FS_ITEM_MEASUREMENT)
        {
            FSMeasurementC measurement;
            // Measurements with the setup and orientation sub ids are left out; they give no line
            // and no error. The same goes for a measurement that does not load.
            if (measurement.load(ref) && measurement.getAppSubId() != ASCII_SUB_ID_SETUP &&
                measurement.getAppSubId() != ASCII_SUB_ID_ORIENTATION)
            {
                use = true;
                row.northing = measurement.getNorthing();
                row.easting = measurement.getEasting();
                row.height = measurement.getHeight();
                asciiCopyText(row.pointId, measurement.getPointId());
                FSRecordRefT linked;
                measurement.getLinkedRef(linked);
                FSThematicCodingValueC coding;
                // A linked record without a code counts as uncoded, and its attributes are not
                // taken over either.
                if (linked.isValid() && coding.load(linked) && coding.getCode()[0] != '\0')
                {
                    row.coded = true;
                    asciiCopyText(row.code, coding.getCode());
                    for (int a = 0; a < ASCII_ATTRIBUTE_COUNT; ++a)
                    {
                        const char* value = coding.getAttributeValue(a);
                        asciiCopyText(row.attributes[a], value);
                    }
                }
            }
        }
        else if (type == FS_ITEM_STATION)
        {
            FSStationC station;
            // Only an answer of exactly 1 exports the station; with any other it is passed over
            // like a measurement left out above.
            if (station.load(ref) && stationHasObservations(m_jobName, ref) == 1)
            {
                use = true;
                row.northing = station.getNorthing();
                row.easting = station.getEasting();
                row.height = station.getHeight();
                asciiCopyText(row.pointId, station.getPointId());
            }
        }
        else
            result = EXPORT_ERROR;
        if (use)
            formatLine(&row, line);
        passRecord(m_records, m_recordsDoneFlag);
        return result;
    }
    // Reached on the call after the last record, so three records take four calls to reach the
    // end, and one more if a header is written.
    return EXPORT_END;
}

short AsciiExportC::writeNextLine()
{
    std::string line;
    short result = LINE_DONE;
    // The header takes a call of its own and uses up no record.
    if (m_headerPending && m_definition.header)
    {
        m_headerPending = false;
        formatLine(nullptr, line);
    }
    else
        result = formatRecord(line);
    // An empty line stands for a record that was passed over or failed, and no blank line is
    // written for it.
    if (!line.empty())
    {
        if (line.back() == '\n')
            line.pop_back();
        // The text goes in as an argument and not as the format, so a percent sign in a point id
        // stays as it is. A line longer than the buffer is cut.
        std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", line.c_str());
        writeOutputLine();
    }
    // The file is closed at the end and after an error alike.
    if (result != LINE_DONE)
        GsiPrintfOutputHelperC::Instance()->CloseFile();
    return result;
}
} // namespace ACI
