#pragma once
#include <cstdint>
#include <string>

#include "app/exchange/ascii/AsciiLayoutT.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSUserIteratorC.h"

namespace ACI
{
// One exported row: unset numbers hold INVALID_DOUBLE.
struct AsciiRowT
{
    double northing;
    double easting;
    double height;
    char pointId[17] = {};
    bool coded = false;
    char code[17] = {};
    char attributes[8][17] = {};
    double secondHeight;
    char remark[17] = {};
    AsciiRowT();
};

// The points of one job as delimited lines of the operator's export layout
// (statuses 327 to 337) into a file: the fixed points of a fixed-point job,
// or the measurements and the stations with measurements of a measurement
// job, coordinates in the display distance unit. One line per step.
class AsciiExportC
{
public:
    static constexpr short LINE_DONE = 0;
    static constexpr short EXPORT_END = 29;
    static constexpr short EXPORT_ERROR = 4;
    static constexpr std::size_t FIELD_LIMIT = 31;

    AsciiExportC(const char16_t* outputFile, const char16_t* jobName, bool fixedPointJob);
    virtual ~AsciiExportC();
    AsciiExportC(const AsciiExportC&) = delete;
    AsciiExportC& operator=(const AsciiExportC&) = delete;

    // 0 a line (or a skipped record), 29 no more records, 4 a record that
    // cannot be exported; the file is closed on 29 and 4.
    virtual short writeNextLine();
    virtual std::int32_t getRecordsDone() { return m_recordsDone; }
    virtual short loadDefinition();
    virtual short formatRecord(std::string& line);
    virtual void formatLine(const AsciiRowT* row, std::string& line);
    // The column's header text, 8-bit; empty when it does not fit or convert.
    virtual void loadColumnTitle(int column, std::string& title);

    std::int32_t getRecordCount() const { return m_recordCount; }
    const AsciiExportDefT& getDefinition() const { return m_definition; }

private:
    void countRecords();
    void passRecord(FSItemIteratorC& iterator, bool& done);
    static std::string distance(double metres);

    AsciiExportDefT m_definition;
    char m_jobName[18] = {};
    bool m_fixedPointJob = false;
    bool m_headerPending = true;
    std::int32_t m_recordsDone = 0;
    std::int32_t m_recordCount = 0;
    FSFixedPointIteratorC m_fixedPoints;
    FSUserIteratorC m_records;
    bool m_fixedPointsDone = false;
    bool m_recordsDoneFlag = false;
};
} // namespace ACI
