#pragma once
#include <cstdint>

#include "app/exchange/export/ApaC.h"
#include "app/exchange/export/StateStackC.h"
#include "app/exchange/userformat/FormatLineT.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSRecordRefT.h"

class CFormat;

// The fixed points of one fixed-point job to and from text lines in the
// selected output format: GSI8/GSI16 lines, the "G," point lines of the
// CAD format, or the coordinate lines (record kind 14) of a user format.
// Export writes one line per step through the output channel; import
// reads one line into the temporary pool and stores the point, with the
// caller's conflict mode for ids already in the job. Application thread.
class FixC : public StateStackC, public ApaC
{
public:
    enum FixStateT : std::int32_t
    {
        STATE_FILE_HEADER = 0,
        STATE_JOB_HEADER = 1,
        STATE_JOB = 2,
        STATE_RECORD_HEADER = 4,
        STATE_FOOTER = 5,
        STATE_NEXT_POINT = 6,
        STATE_RECORD = 7,
        STATE_NEXT_GSI_POINT = 9,
        STATE_GSI_POINT = 10,
        STATE_PRINT = 12,
        STATE_DONE = 13,
        STATE_SYN = 14,
        STATE_ERROR = 15,
    };
    static constexpr short STEP_FOOTER_NEXT = 5;
    static constexpr short STEP_LINE = 12;
    static constexpr short STEP_DONE = 13;
    static constexpr short STEP_ERROR = 15;

    static constexpr std::int32_t KIND_COORDINATES = 14;
    static constexpr unsigned short ID_POINT = 11;
    static constexpr unsigned short ID_REMARK = 71;
    static constexpr unsigned short ID_EASTING = 81;
    static constexpr unsigned short ID_NORTHING = 82;
    static constexpr unsigned short ID_HEIGHT = 83;
    static constexpr unsigned short ID_CODE = 620;
    static constexpr unsigned short ID_SECOND_HEIGHT = 831;
    static constexpr char SYN = 22;

    // jobName null: the current job. sendSyn: a point without record line in
    // the user format gives a line of the SYN byte. firstOfOutput: this job
    // opens the output (file header line, counters from 1); otherwise the
    // counters go on from the previous exporter of the same output.
    FixC(const char* jobName, bool sendSyn, bool firstOfOutput);
    ~FixC() override;
    FixC(const FixC&) = delete;
    FixC& operator=(const FixC&) = delete;

    void prepareImport();
    void prepareExport();
    // The line (without its line feed) into the pool; true for a usable
    // point.
    bool scanImportLine(const char* line);
    // After a scan that gave false: true when the line was refused (a GSI
    // coordinate in a unit the format does not define, no number, or out
    // of range), not merely no point line.
    bool isLineRefused() const { return m_lineRefused; }
    // After a scan that gave false: true when the GSI line is damaged (a
    // word cut short, a word without its index, half a position) and holds
    // a coordinate word (81 to 83), its id word damaged or not: a file
    // import counts it as refused; the serial receive answers it and drops
    // it, as before. A damaged line of other words (a station line of 84 to
    // 86, a measurement) is passed over.
    bool isLineDamaged() const { return m_lineDamaged; }
    // 0 stored, 1 no id, 2 invalid or no free new id, 4 storing failed,
    // 20 skipped, 24 conflict (the id copied to conflictId, 17 characters).
    short storeImportedPoint(std::int32_t& mode, char* conflictId);

    bool startJob();
    // 5 footer next, 12 a line written, 13 done, 15 error.
    short step();
    bool isAtLastRecord() const { return m_points.isLast(); }
    std::uint16_t getRecordsDone();
    const char* getJobName() const { return m_jobName; }
    double getCounterA() const { return m_counterA; }
    double getCounterB() const { return m_counterB; }

private:
    enum GsiValueT : std::uint8_t
    {
        GSI_VALUE_READ,
        GSI_VALUE_MISSING,
        GSI_VALUE_BAD,
    };
    // A length word's value in metres by its unit digit.
    static GsiValueT readGsiLength(const char* word, double& metres);
    bool scanGsiLine(const char* line);
    bool storeGsiWord(const char* word, bool& idSeen, bool& eastingSeen, bool& northingSeen, bool& heightSeen);
    bool exportCurrentPoint();
    bool findLine(std::uint8_t type, std::int32_t code);
    void nextPoint(std::int32_t endState);
    short stepGsiPoint();
    short stepPrint();

    bool m_gsiSelected = false;
    bool m_lineRefused = false;
    bool m_lineDamaged = false;
    bool m_ownsFormatList = false;
    bool m_started = false;
    bool m_firstOfOutput = true;
    std::int32_t m_sectionKey = KIND_COORDINATES;
    bool m_footerPause = false;
    bool m_sendSyn = false;
    double m_counterA = 1.0;
    double m_counterB = 1.0;
    char m_jobName[18] = {};
    FSRecordRefT m_currentRef;
    FSFixedPointIteratorC m_points;
    FormatLineKeyT m_lineKey;
    FormatLineT* m_foundLine = nullptr;
    CFormat* m_format = nullptr;
    double m_lengthFactor = 1.0;
    std::uint8_t m_itemType = 0;
};
