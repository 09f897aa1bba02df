#pragma once
#include <cstdint>
#include <memory>

#include "app/exchange/idex/IdexImport.h"

class IdexCodeListSourceC;
class IdexMeteoSourceC;
class IdexRecordSourceC;

// One IDEX export of a fixed-point job, a measurement job or the code list,
// driven by a dialog's timer: each step writes the lines of one record (one
// station with its observations in the setup phase) through the output
// channel's status write, to the export file or the serial line the output
// object is set to. While it lives, the import's status 188 holds 1 (its
// reader part). Application thread only, one export at a time.
class IdexWriterC
{
public:
    // What is exported.
    static constexpr std::int32_t KIND_FIXED_POINTS = 0;
    static constexpr std::int32_t KIND_MEASUREMENTS = 1;
    static constexpr std::int32_t KIND_CODE_LIST = 2;
    // Step results.
    static constexpr short STEP_MORE = 0;
    static constexpr short STEP_FAILED = 26;
    static constexpr short STEP_DONE = 29;

    // Makes the named job (none: the current one) the current job (system
    // text 913) before anything is written.
    IdexWriterC(const char* jobName, std::int32_t kind);
    ~IdexWriterC();
    IdexWriterC(const IdexWriterC&) = delete;
    IdexWriterC& operator=(const IdexWriterC&) = delete;

    // 0 call again, 26 a write failed (the file ends after the lines
    // written), 29 the file is complete; after the end the same answer.
    short step();
    std::int32_t getWrittenCount() const { return m_written; }
    std::int16_t getCodeCount() const { return m_codeCount; }
    std::int32_t getKind() const { return m_kind; }

private:
    enum StepT : std::int32_t
    {
        STEP_HEADER = 1,
        STEP_MEASURED = 2,
        STEP_FREE_STATION_TARGETS = 3,
        STEP_HEIGHT_TRANSFER_TARGETS = 4,
        STEP_ORIENTATION_TARGETS = 5,
        STEP_STAKEOUT = 6,
        STEP_STATIONS = 7,
        STEP_THEMATIC = 8,
        STEP_ANNOTATIONS = 9,
        STEP_ELEMENTS = 10,
        STEP_INSTRUMENT = 11,
        STEP_CONFIGURATIONS = 12,
        STEP_SETUPS = 13,
        STEP_FIXED_POINTS = 14,
        STEP_CODES = 15,
        STEP_ATTRIBUTES = 16,
        STEP_HIDDEN_POINT_TARGETS = 17,
        STEP_FINISHED = 18,
    };

    short runStep();
    void writeStart();
    // One row of the record source; 29 after its last record, else 0.
    short pointStep(std::int32_t block);
    void endPointStep();
    short elementsStep();
    short setupStep();
    short codeStep();
    void newSource(std::int32_t kind, bool unflaggedOnly);

    // Constructed first and destroyed last: status 188 for the writer's life.
    IdexReaderC m_reader;
    std::int32_t m_step = STEP_HEADER;
    std::int32_t m_kind;
    std::int32_t m_written = 0;
    std::int16_t m_codeCount = 0;
    int m_elementRuns = 0;
    bool m_failed = false;
    std::unique_ptr<IdexRecordSourceC> m_source;
    std::unique_ptr<IdexRecordSourceC> m_measurements;
    std::unique_ptr<IdexMeteoSourceC> m_meteo;
    std::unique_ptr<IdexCodeListSourceC> m_codes;
};

// The block writer of the serial interface: sets the output status to 0
// and writes the block (0 HEADER, short when a is 5; 4 DEFINITIONS; 29 the
// POINTS rows of kind a, with the DATABASE start when b and its end when c;
// 37 METEO; 40, 41, 43 INSTRUMENTS, CONFIGS or the setups, "THEODOLITE"
// before when b and "END THEODOLITE" after when c). The output status.
short idexWriteBlock(std::int32_t block, std::int32_t a, std::int32_t b, std::int32_t c);
