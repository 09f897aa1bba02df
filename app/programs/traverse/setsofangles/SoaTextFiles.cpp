/*
 * Writes the records of one kind in a job as comma-separated text. writeSoaFile opens a scratch
 * file, picks the iterator, record type and line builder for the kind, and lets soaFileWriteAll
 * walk the records; the scratch file takes the target's place after flush and close have
 * succeeded. Numbers and angles pass through small formatters that turn an unset value into an
 * empty field, so the columns after it keep their places.
 */
#include "app/programs/traverse/setsofangles/SoaTextFiles.h"

#include <cstdio>
#include <cstring>

#include "app/data/files/FileNameRules.h"
#include "app/framework/DevFacade.h"
#include "app/programs/traverse/RadiansToDms.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaStnInfoIteratorC.h"
#include "app/storage/FSSoaTgInfoC.h"
#include "app/storage/FSSoaTgInfoIteratorC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"

namespace
{
constexpr const char16_t* SOAFILE_TEMPORARY = u"\\data.tmp";
constexpr std::size_t SOAFILE_PIECE = 64 * 1024;

bool soaFileValid(double v)
{
    // Written as less-than so that NaN counts as unset along with the mark itself: a comparison
    // with NaN is false.
    return v < INVALID_DOUBLE;
}

// A value printed with the format, or nothing where the record holds no
// value: an unset value is neither a zero nor a number of 309 digits.
std::string soaFileNumber(const char* format, double v)
{
    if (!soaFileValid(v))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string soaFileInt(std::int32_t v)
{
    // A number equal to either mark prints as an empty field, whatever the width of the record
    // field it came from.
    if (v == FS_NO_VALUE_INT32 || v == FS_NO_VALUE_INT16)
        return std::string();
    return std::to_string(v);
}

std::string soaFileText(const char* text)
{
    // At most 16 characters, as the records hold them.
    return std::string(text, strnlen(text, FS_TEXT_CAPACITY - 1));
}

// The bool is not used; it is there so that the signature fits the line builder pointer that
// soaFileWriteAll takes.
std::string soaStationLine(const FSSoaStnInfoC& r, bool)
{
    return soaFileText(r.m_stationId) + "," + soaFileNumber("%.3lf", r.m_value1) + "," + soaFileInt(r.m_count1) +
           "," + soaFileInt(r.m_count2) + "," + soaFileInt(r.m_number) + "," + soaFileNumber("%7.0f", r.m_value2);
}

std::string soaTargetLine(const FSSoaTgInfoC& r, bool)
{
    return soaFileText(r.m_id1) + "," + soaFileText(r.m_id2) + "," + soaFileNumber("%.3lf", r.m_value) + "," +
           soaFileInt(r.m_number);
}

std::string soaMeasLine(const FSSoaMeasC& r, bool tenth)
{
    const TimeStampT& t = r.getTimeStamp();
    char stamp[64];
    // The parts are not padded with zeros, so a time of 09:07:03 goes out as 9:7:3, and the comma
    // makes date and time two columns.
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d,%d:%d:%d", t.getDay(), t.getMonth(), t.getYear(), t.getHour(),
                  t.getMinute(), t.getSecond());
    return soaFileText(r.m_id1) + "," + soaFileText(r.m_id2) + "," + soaFileInt(r.m_set) + "," +
           soaFileInt(r.m_number2) + "," + soaFileInt(r.m_number3) + "," + soaAngleText(r.m_angle1, tenth) + "," +
           soaAngleText(r.m_angle2, tenth) + "," + soaAngleText(r.m_angle3, tenth) + "," +
           soaAngleText(r.m_angle4, tenth) + "," + soaFileNumber("%.7lf", r.m_value5) + "," +
           soaFileNumber("%.7lf", r.m_value6) + "," + stamp;
}

std::string soaResultLine(const FSSoaResultC& r, bool tenth)
{
    return soaFileText(r.m_id1) + "," + soaFileText(r.m_id2) + "," + soaAngleText(r.m_result1, tenth) + "," +
           soaAngleText(r.m_result2, tenth) + "," + soaFileNumber("%.7lf", r.m_result3) + "," +
           soaFileNumber("%.3lf", r.m_result7) + "," + soaFileNumber("%.3lf", r.m_result8);
}

// Every unflagged record of the kind in the job, each line written to the
// open file; NOTHING when none loads or one does not, FAILED on a write.
template <class IteratorT, class RecordT>
SoaFileResultT soaFileWriteAll(plat::FileC& file, const char* job, bool tenth,
                               std::string (*lineOf)(const RecordT&, bool), int& lines)
{
    lines = 0;
    IteratorT records;
    // The loop below ends only when next() returns false, so the walk must not start over after
    // its last record.
    records.setWrapAround(false);
    if (!records.open(job, false))
        return SOA_FILE_NOTHING;
    const int count = records.getCount();
    if (count <= 0)
        return SOA_FILE_NOTHING;
    int seen = 0;
    // The lines go out in pieces: each write is a system call and, on the
    // stick, a look at the room left.
    std::string pending;
    // A piece goes out once it has reached 64 KB, so it can be longer by part of a line; the extra
    // 256 bytes leave room for that overhang.
    pending.reserve(SOAFILE_PIECE + 256);
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        RecordT record;
        if (!ref.isValid() || !record.load(ref))
            return SOA_FILE_NOTHING;
        // In a do-while loop, continue goes to the condition, so next() still runs and a flagged
        // record is stepped over.
        if (record.getFlagBits() != 0)
            continue;
        ++seen;
        pending += lineOf(record, tenth);
        pending += "\r\n";
        ++lines;
        if (pending.size() >= SOAFILE_PIECE)
        {
            if (file.write(pending.data(), pending.size()) != plat::Rc::Ok)
                return SOA_FILE_FAILED;
            pending.clear();
        }
    } while (records.next());
    if (!pending.empty() && file.write(pending.data(), pending.size()) != plat::Rc::Ok)
        return SOA_FILE_FAILED;
    // A job whose records are all flagged passes the count test above but yields no line, and gets
    // the same answer as an empty job.
    return lines == 0 || lines != seen ? SOA_FILE_NOTHING : SOA_FILE_WRITTEN;
}
} // namespace

std::string soaAngleText(double radians, bool tenthSeconds)
{
    // An unset angle skips the conversion and is handed on as it is, so that soaFileNumber still
    // recognises it and returns an empty text. An angle of 30°15'20" prints as 30.1520, or as
    // 30.15200 with tenths.
    return soaFileNumber(tenthSeconds ? "%.5lf" : "%.4lf", soaFileValid(radians) ? radiansToDms(radians) : radians);
}

std::u16string soaFileName(SoaFileKindT kind, const char* jobName)
{
    std::u16string name;
    // Each byte becomes the character with the same number. Without the step through unsigned
    // char, a byte above 0x7F would be sign-extended where char is signed: 0xE9 would become
    // 0xFFE9 instead of 0x00E9.
    for (const char* c = jobName; c != nullptr && *c != '\0'; ++c)
        name += static_cast<char16_t>(static_cast<unsigned char>(*c));
    name = makePlainFileName(name);
    switch (kind)
    {
    case SOA_FILE_STATIONS:
        return name + u".Stn";
    case SOA_FILE_TARGETS:
        return name + u".Tgt";
    case SOA_FILE_MEASUREMENTS:
        return name + u".Meas";
    default:
        // Any kind but the first three ends here, as it does in the default branch of
        // writeSoaFile, so the name and the content go together.
        return name + u".AvgRes";
    }
}

SoaFileResultT writeSoaFile(SoaFileKindT kind, bool tenthSeconds, const char* jobName, const std::u16string& folder,
                            int& lines)
{
    lines = 0;
    // The path may be null, and a string must not be built from null, hence the empty text in its
    // place below.
    const char16_t* memory = devGetRemovableMemoryPath();
    const std::u16string scratch = std::u16string(memory != nullptr ? memory : u"") + SOAFILE_TEMPORARY;
    const std::u16string target = folder + u"\\" + soaFileName(kind, jobName);
    plat::deleteFile(scratch);
    SoaFileResultT result = SOA_FILE_FAILED;
    {
        plat::FileC file;
        if (file.open(scratch, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) != plat::Rc::Ok)
            return SOA_FILE_FAILED;
        switch (kind)
        {
        case SOA_FILE_STATIONS:
            result = soaFileWriteAll<FSSoaStnInfoIteratorC, FSSoaStnInfoC>(file, jobName, tenthSeconds,
                                                                          soaStationLine, lines);
            break;
        case SOA_FILE_TARGETS:
            result = soaFileWriteAll<FSSoaTgInfoIteratorC, FSSoaTgInfoC>(file, jobName, tenthSeconds, soaTargetLine,
                                                                        lines);
            break;
        case SOA_FILE_MEASUREMENTS:
            result = soaFileWriteAll<FSSoaMeasIteratorC, FSSoaMeasC>(file, jobName, tenthSeconds, soaMeasLine, lines);
            break;
        default:
            result = soaFileWriteAll<FSSoaResultIteratorC, FSSoaResultC>(file, jobName, tenthSeconds, soaResultLine,
                                                                        lines);
            break;
        }
        // Flush and close run whatever the walk answered, but they may only turn WRITTEN into
        // FAILED. NOTHING stays NOTHING, so the caller can still tell a job without records from a
        // full stick.
        if (file.flush(true) != plat::Rc::Ok && result == SOA_FILE_WRITTEN)
            result = SOA_FILE_FAILED;
        if (file.close() != plat::Rc::Ok && result == SOA_FILE_WRITTEN)
            result = SOA_FILE_FAILED;
    }
    if (result == SOA_FILE_WRITTEN && plat::moveFile(scratch, target, true) != plat::Rc::Ok)
        result = SOA_FILE_FAILED;
    // lines can hold the count of a walk that broke off halfway, so it goes back to 0 together
    // with the scratch file.
    if (result != SOA_FILE_WRITTEN)
    {
        plat::deleteFile(scratch);
        lines = 0;
    }
    return result;
}
