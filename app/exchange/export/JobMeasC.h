#pragma once
#include <cstdint>

#include "app/exchange/export/ApaC.h"
#include "app/exchange/export/StateStackC.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/exchange/userformat/FormatLineT.h"
#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSRecordRefT.h"

class TPLMgrIC;

class CFormat;
class FormatListC;
class FSMeasurementC;

// The export of one measurement job, record after record, in the output
// format selected in the format list (status 136): GSI lines for position
// 0, else the lines of the loaded user format, printed from the values the
// record formatters put into the temporary pool. Each step writes at most
// one line through the output channel, so that a dialog can drive it from
// its timer, show progress and stop between lines. The caller prepares the
// output object (file or serial line) and closes the file. Settings the
// export changes (status 171 in GSI mode) are written back when it ends.
// A step reads the job in one read transaction of the storage (when the
// caller holds none), which it ends before its line is written.
// Application thread only; one exporter at a time.
class JobMeasC : public StateStackC, public ApaC
{
public:
    // Step results and the states of the ring.
    enum ExportStateT : std::int32_t
    {
        STATE_FILE_HEADER = 0,
        STATE_JOB_HEADER = 1,
        STATE_JOB = 2,
        STATE_PROGRAM = 3,
        STATE_RECORD_HEADER = 4,
        STATE_FOOTER = 5,
        STATE_NEXT_RECORD = 6,
        STATE_RECORD = 7,
        STATE_NEXT_GSI_RECORD = 9,
        STATE_GSI_RECORD = 10,
        STATE_PRINT = 12,
        STATE_DONE = 13,
        STATE_SYN = 14,
        STATE_ERROR = 15,
    };
    static constexpr short STEP_FOOTER_NEXT = 5;
    static constexpr short STEP_LINE = 12;
    static constexpr short STEP_DONE = 13;
    static constexpr short STEP_ERROR = 15;

    static constexpr unsigned short STATUS_HZ_DIRECTION = 171;
    static constexpr unsigned short VALUE_GSI_BLOCK = 920;
    static constexpr char SYN = 22;

    // jobName null: the current job. sendSyn: a record without line in the
    // user format gets a line of the SYN character. resetCounters: counters
    // from 1 and the file header line. dropTagStack: the XML tags of an
    // earlier export are forgotten.
    JobMeasC(const char* jobName, bool sendSyn, bool resetCounters, bool dropTagStack);
    ~JobMeasC() override;
    JobMeasC(const JobMeasC&) = delete;
    JobMeasC& operator=(const JobMeasC&) = delete;

    // 1 ready (also when started before), 0 the job cannot be exported.
    short startJob();
    // 5 footer next (call again at once), 12 a line written, 13 done, 15 error.
    short step();
    std::int32_t getRecordsDone();
    bool isAtLastRecord() const { return m_iterator.isLast(); }
    bool isGsiMode() const { return m_gsiMode; }
    const char* getJobName() const { return m_jobName; }
    double getCounterA() const { return m_counterA; }
    double getCounterB() const { return m_counterB; }

private:
    static constexpr std::uint8_t NO_ITEM_TYPE = 127;

    // The states of one step, up to its line or its end.
    short stepStates();
    // Formats the current record and queues the states that print it;
    // 1 when states were queued.
    short dispatchRecord();
    short exportMeasurement(FSMeasurementC& measurement);
    void publishMeasurementCodes(FSMeasurementC& measurement);
    void publishNoOffsets();
    // Looks the line up in the current format; true when found.
    bool findLine(std::uint8_t type, std::int32_t code, std::int32_t filter);
    short stepGsiRecord();
    short stepPrint();
    // The line buffer through the output channel: 12, or 15 when the write
    // failed.
    short writeLine();
    std::int32_t itemFilter() const;

    char m_jobName[18] = {};
    bool m_gsiMode = false;
    bool m_ownsFormatList = false;
    bool m_started = false;
    std::uint16_t m_offsetState = 0;
    bool m_resetCounters = false;
    bool m_footerPause = true;
    bool m_sendSyn = false;
    std::int32_t m_recordKind = 0;
    // The GSI word list of the record, where not its kind's (0).
    std::int32_t m_gsiWords = 0;
    std::int16_t m_lastAppId = -1;
    std::int16_t m_currentAppId = -1;
    std::uint8_t m_currentItemType = 0;
    std::uint8_t m_lastHeaderItemType = NO_ITEM_TYPE;
    std::uint8_t m_lastPrintedItemType = NO_ITEM_TYPE;
    double m_counterA = 0.0;
    double m_counterB = 0.0;
    FSRecordRefT m_currentRef;
    FSFieldbookItemIteratorC m_iterator;
    FormatLineKeyT m_lineKey;
    FormatLineT* m_foundLine = nullptr;
    // m_foundLine is the record line dispatchRecord found in this step, for
    // the record state right after it (no second search); any search and
    // every step start clear it.
    bool m_recordLineFound = false;
    // The lines found by states 0 and 7, for the XML check and the counters.
    FormatLineT* m_fileHeaderLine = nullptr;
    FormatLineT* m_recordLine = nullptr;
    CFormat* m_format = nullptr;
    RecordDispatchC m_dispatch;
    // Status 171 as it was when the export started.
    short m_savedHzDirection = 0;
    bool m_hzDirectionSaved = false;
    // The pool and its write stamp after the empty code pair was last
    // written whole (0: not yet): the pair's entries the pool shows
    // unchanged since still hold it and are not written again.
    const TPLMgrIC* m_noCodePool = nullptr;
    std::uint64_t m_noCodeStamp = 0;
    // The empty pair's time stamp is left to the measurement's own time
    // stamp row, which writes the same entries right after it: written
    // after all when the measurement's rows stop before that row.
    bool m_noCodeStampPending = false;
};
