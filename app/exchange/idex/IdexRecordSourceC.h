#pragma once
#include <cstdint>

#include "app/exchange/idex/IdexOutput.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSRecordRefT.h"

// The kinds of point record a source reads.
enum IdexPointKindT : std::int32_t
{
    IDEX_KIND_FIXED = 0,
    IDEX_KIND_MEASURED = 1,
    IDEX_KIND_STATION = 2,
    // Not a source: the THEMINFO and ANNOTATIONS tables of the block writer.
    IDEX_KIND_THEMATIC = 4,
    IDEX_KIND_FREE_STATION_TARGET = 6,
    IDEX_KIND_HEIGHT_TRANSFER_TARGET = 7,
    IDEX_KIND_ORIENTATION_TARGET = 8,
    IDEX_KIND_STAKEOUT = 9,
    IDEX_KIND_HIDDEN_POINT_TARGET = 11,
};

// Results of fetchNextObservation.
inline constexpr short IDEX_OBSERVATION_MORE = 0;
inline constexpr short IDEX_OBSERVATION_LAST = 24;
inline constexpr short IDEX_OBSERVATION_NONE = 3;

// The records of one kind of the current job, in stored order, with the
// values of the current one: POINTS rows, the THEMINFO rows of a measured
// point, the annotation of a station, and, in setup mode, a station's SETUP
// lines and the SLOPE rows of its observations. Each source reads the job
// anew; flagged records are left out on request for the kinds whose
// iterator honours it (measured points, stations, orientation targets).
class IdexRecordSourceC
{
public:
    static constexpr int ATTRIBUTES = 8;
    static constexpr int TEXT_SIZE = 17;

    IdexRecordSourceC(std::int32_t kind, bool unflaggedOnly);

    // False when the current record loaded and its values of the block
    // (29 a POINTS row, 35 THEMINFO, 36 the annotation) are ready.
    bool fetch(std::int32_t block);
    // The lines of the current values; false when it wrote nothing.
    bool writeRow(std::int32_t block);
    bool next();
    bool isLast(std::int32_t block) const;
    bool hasRecords() const { return m_hasRecords; }
    // The station's reference (key -1 when it does not load); setup mode.
    FSRecordRefT fetchSetupStation();
    // From the current measurement on, the next observation from the
    // station: 0 found and more follow, 24 found at the last, 3 none.
    short fetchNextObservation(std::int32_t stationKey);
    // Back to the first record.
    void restart();
    int getCount() { return m_records.getCount(); }

private:
    struct ThematicT
    {
        char name[TEXT_SIZE];
        char value[TEXT_SIZE];
        std::int32_t type;
    };

    bool fetchPoint();
    bool fetchThematic();
    bool fetchAnnotation();
    bool writePointRow();
    void writeObservationRow();

    std::int32_t m_kind;
    char m_jobName[18] = {};
    bool m_hasRecords = false;
    bool m_setupMode = false;
    bool m_observation = false;
    FSItemIteratorC m_records;
    FSRecordRefT m_ref;

    std::int32_t m_key = -1;
    char m_pointId[TEXT_SIZE] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    char m_date[IDEX_DATE_SIZE] = {};
    char m_code[TEXT_SIZE] = {};
    double m_instrumentHeight = 0.0;
    ThematicT m_thematic[ATTRIBUTES] = {};
    char m_annotation[TEXT_SIZE] = {};

    double m_hz = 0.0;
    double m_v = 0.0;
    double m_slopeDistance = 0.0;
    double m_reflectorHeight = 0.0;
    double m_ppm = 0.0;
    std::int16_t m_appId = 0;
    std::int16_t m_flags[4] = {};
};
