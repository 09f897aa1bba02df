/*
 * Turns the stored traverse records of a job into text lines and puts them into a file.
 * writeTrvReport gets its lines from trvReportLines, which walks the records in order and gives
 * each one it can load to the formatter for its type. The formatters only append to the shared
 * vector, so the order of the records is the order of the report. A number without value is
 * printed as "--", which keeps the comma-separated places filled.
 */
#include "app/programs/traverse/secondtraverse/TrvReport.h"

#include <cstdio>
#include <cstring>

#include "app/data/files/FileNameRules.h"
#include "app/framework/DevFacade.h"
#include "app/programs/traverse/RadiansToDms.h"
#include "app/storage/FSItemC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTrvAdjustmentC.h"
#include "app/storage/FSTrvInfoC.h"
#include "app/storage/FSTrvResultC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"

namespace
{
constexpr const char16_t* TRVREPORT_TEMPORARY = u"\\data.tmp";
constexpr const char16_t* TRVREPORT_ENDING = u"_Adjustment.txt";
constexpr std::size_t TRVREPORT_NAME_MAX = 56;

// INVALID_DOUBLE and its negative both stand for "no value", hence the strict comparison on both
// sides. A NaN fails both comparisons and so counts as without value too.
bool trvReportValid(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

std::string trvReportText(const char* text)
{
    // The length is bounded, so a text that fills its record field without a terminator is not
    // read past FS_TEXT_CAPACITY - 1 characters.
    return std::string(text, strnlen(text, FS_TEXT_CAPACITY - 1));
}

std::string trvReportLength(double v)
{
    if (!trvReportValid(v))
        return "--";
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

void trvReportInfo(const FSTrvInfoC& r, std::vector<std::string>& lines)
{
    lines.push_back("First Station: " + trvReportText(r.getFirstStation()) + "," +
                    trvReportLength(r.getFirstStationCoordinate1()) + "," +
                    trvReportLength(r.getFirstStationCoordinate2()) + "," +
                    trvReportLength(r.getFirstStationCoordinate3()));
    lines.push_back("First BackSight: " + trvReportText(r.getFirstBacksight()) + "," +
                    trvReportAngle(r.getFirstBacksightValue()));
    const std::string last = trvReportText(r.getLastStation());
    const std::string fore = trvReportText(r.getLastForesight());
    // The first coordinate decides for both lines: without it the other coordinates and the
    // foresight angle are not looked at, and just the two ids are printed.
    if (trvReportValid(r.getLastStationCoordinate1()))
    {
        lines.push_back("Last Station: " + last + "," + trvReportLength(r.getLastStationCoordinate1()) + "," +
                        trvReportLength(r.getLastStationCoordinate2()) + "," +
                        trvReportLength(r.getLastStationCoordinate3()));
        lines.push_back("Last ForeSight: " + fore + "," + trvReportAngle(r.getLastForesightValue()));
    }
    else
    {
        lines.push_back("Last Station: " + last + ",--,--,--");
        lines.push_back("Last ForeSight: " + fore + ",--");
    }
}

void trvReportResult(const FSTrvResultC& r, std::vector<std::string>& lines)
{
    char text[128];
    // The text ends in a comma because length and station count are appended to it. Kind 1 with a
    // length of 1234.5 and 6 stations gives "Adjust Result: 1,1234.5000,6".
    std::snprintf(text, sizeof text, "Adjust Result: %d,", static_cast<int>(r.getResult()));
    lines.push_back(text + trvReportLength(r.getValue5()) + "," + std::to_string(static_cast<int>(r.getCount())));
    // The first misclosure stands for the whole group; where it has a value, the other three are
    // still checked one by one as they are printed.
    if (trvReportValid(r.getValue1()))
        lines.push_back("Adjust Close: " + trvReportLength(r.getValue1()) + "," + trvReportLength(r.getValue2()) +
                        "," + trvReportLength(r.getValue3()) + "," + trvReportAngle(r.getValue4()));
    else
        lines.push_back("Adjust Close: --,--,--,--");
}

void trvReportPoint(const FSTrvAdjustmentC& r, std::vector<std::string>& lines)
{
    lines.push_back("Adjust Point: " + trvReportText(r.getPointId()) + "," +
                    std::to_string(static_cast<int>(r.getKind())));
    lines.push_back("Adjust Coordinate: " + trvReportLength(r.getCoordinate1()) + "," +
                    trvReportLength(r.getCoordinate2()) + "," + trvReportLength(r.getCoordinate3()));
    if (trvReportValid(r.getResidual2()))
        lines.push_back("Adjust Residual: " + trvReportLength(r.getResidual2()) + "," +
                        trvReportLength(r.getResidual3()) + "," + trvReportLength(r.getResidual4()) + "," +
                        trvReportAngle(r.getResidual1()));
    else
        lines.push_back("Adjust Residual: --,--,--,--,--");
}
} // namespace

std::string trvReportAngle(double radians)
{
    if (!trvReportValid(radians))
        return "--";
    char text[64];
    // Five decimals hold two digits of minutes, two of seconds and one of tenths: 45 degrees 30
    // minutes is printed as "45.30000".
    std::snprintf(text, sizeof text, "%.5f", radiansToDms(radians));
    return text;
}

// A null or empty job name, a failed start and a job without matching records all give an empty
// vector. A record that cannot be loaded is left out and the walk goes on.
std::vector<std::string> trvReportLines(const char* jobName, bool& anyResult)
{
    // Cleared before the first return, so the caller has a defined answer on each path. An info
    // record alone leaves it false.
    anyResult = false;
    std::vector<std::string> lines;
    if (jobName == nullptr || jobName[0] == '\0')
        return lines;
    FSItemIteratorC records;
    records.setWrapAround(false);
    records.setContentType(FS_CONTENT_FIXPOINT);
    records.setJobName(jobName);
    records.setUnflaggedOnly(1);
    records.clearItemTypes();
    records.addItemType(FS_ITEM_TRAVERSE2_INFO);
    records.addItemType(FS_ITEM_TRAVERSE2_ADJUSTMENT);
    records.addItemType(FS_ITEM_TRAVERSE2_RESULT);
    if (!records.start(false) || records.getCount() <= 0)
        return lines;
    // start() already stands on the first record, so the body runs before next() is asked; the
    // count check above makes sure there is one.
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        switch (getItemType(ref))
        {
        case FS_ITEM_TRAVERSE2_INFO:
        {
            FSTrvInfoC info;
            if (info.load(ref))
                trvReportInfo(info, lines);
            break;
        }
        case FS_ITEM_TRAVERSE2_RESULT:
        {
            FSTrvResultC result;
            if (result.load(ref))
            {
                trvReportResult(result, lines);
                anyResult = true;
            }
            break;
        }
        case FS_ITEM_TRAVERSE2_ADJUSTMENT:
        {
            FSTrvAdjustmentC point;
            if (point.load(ref))
            {
                trvReportPoint(point, lines);
                anyResult = true;
            }
            break;
        }
        default:
            break;
        }
    } while (records.next());
    return lines;
}

std::u16string trvReportFileName(const char* jobName)
{
    std::u16string name;
    // The limit applies to the raw job name, before it is made a plain file name. The cast through
    // unsigned char keeps bytes from 0x80 up in range: where char is signed, 0xE4 would otherwise
    // become 0xFFE4 instead of 0x00E4.
    for (const char* c = jobName; c != nullptr && *c != '\0' && name.size() < TRVREPORT_NAME_MAX; ++c)
        name += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return makePlainFileName(name) + TRVREPORT_ENDING;
}

// The order matters: the scratch file is written, flushed and closed first, and only then moved
// onto the target. A failure before the move therefore leaves the target untouched.
TrvReportResultT writeTrvReport(const char* jobName, const std::u16string& folder)
{
    bool anyResult = false;
    const std::vector<std::string> lines = trvReportLines(jobName, anyResult);
    const char16_t* memory = devGetRemovableMemoryPath();
    const std::u16string scratch = std::u16string(memory != nullptr ? memory : u"") + TRVREPORT_TEMPORARY;
    const std::u16string target = folder + u"\\" + trvReportFileName(jobName);
    // Removes a leftover of an earlier run. The result is ignored, since usually there is nothing
    // to delete.
    plat::deleteFile(scratch);
    bool written = false;
    {
        // The block ends the life of the file object before moveFile works on the same path.
        plat::FileC file;
        if (file.open(scratch, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) != plat::Rc::Ok)
            return TRV_REPORT_FAILED;
        written = true;
        for (const std::string& line : lines)
        {
            const std::string ended = line + "\r\n";
            // The first failed write ends the loop, but flush and close below still run so that
            // the file is released before the scratch is deleted.
            if (file.write(ended.data(), ended.size()) != plat::Rc::Ok)
            {
                written = false;
                break;
            }
        }
        // Flush and close count like writes, because data held back in a buffer may fail only
        // here.
        if (file.flush(true) != plat::Rc::Ok)
            written = false;
        if (file.close() != plat::Rc::Ok)
            written = false;
    }
    if (written && plat::moveFile(scratch, target, true) != plat::Rc::Ok)
        written = false;
    if (!written)
    {
        plat::deleteFile(scratch);
        return TRV_REPORT_FAILED;
    }
    // An empty report is a written one as well: a job with nothing but an info record leaves a
    // file in the folder and returns TRV_REPORT_EMPTY.
    return anyResult ? TRV_REPORT_WRITTEN : TRV_REPORT_EMPTY;
}
