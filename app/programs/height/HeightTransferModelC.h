#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/station/HeightTransferProcessorC.h"
#include "app/programs/station/StationSolutionT.h"
#include "app/programs/station/TargMeasSetC.h"
#include "app/programs/station/TargetMeasProcessorC.h"
#include "app/programs/station/TargetMeasT.h"
#include "app/services/PointLookupC.h"
#include "app/framework/TimeStampT.h"

struct FSRecordRefT;

// The height transfer's working data and rules: up to five targets of known
// height, each measured in one or both faces, the station height computed
// from them on the free station's target set and processors, and the
// program's records. The dialogs read and write the members directly, as the
// measurement model of the set-up programs is used.
class HeightTransferModelC
{
public:
    static constexpr std::int16_t TARGETS = 5;
    static constexpr std::uint8_t PROGRAM_CODE = 123;
    // A repeated face of a target differing beyond these is refused.
    static constexpr double LIMIT_ANGLE = 0.01570796;
    static constexpr double LIMIT_DISTANCE = 0.2;
    static constexpr double LIMIT_TARGET_HEIGHT = 0.0002;

    // Answers of selectOrAddTarget.
    enum SelectT : std::int32_t
    {
        SELECT_LIST_FULL = -1,
        SELECT_CURRENT = 0,
        SELECT_MEASURED = 1,
        SELECT_STATION = 2,
    };

    HeightTransferModelC();
    HeightTransferModelC(const HeightTransferModelC&) = delete;
    HeightTransferModelC& operator=(const HeightTransferModelC&) = delete;

    void reset();
    std::int32_t selectOrAddTarget(const FixStringT& pointId, double easting, double northing, double height);
    bool isStationUsable() const;
    bool isTargetUsable() const;
    bool checkTargetFaces();
    // 1.0 - the lowest valid known height when that is 0 or below, else 0.
    double heightOffset() const;
    bool computeStationHeight();

    // Takes the face reading into the current target (face I below pi) and
    // checks it against the other face: a refused reading shows its box and
    // leaves the target, the count and the indicators as they were.
    bool takeMeasurement(const MeasValuesT& face);
    // The reading just taken, to the serial line (status 76) or into the
    // job, with the target's point record before its first measurement
    // (both in one transaction).
    bool recordMeasurement(const MeasValuesT& face);

    bool storeTargetPoint(std::int16_t index, std::uint8_t programCode, std::uint8_t subCode, FSRecordRefT* ref);
    bool storeResult(std::uint8_t programCode, std::uint8_t subCode, FSRecordRefT* ref);
    bool storeResidual(std::int16_t index, std::uint8_t programCode, std::uint8_t subCode, FSRecordRefT* ref);
    // The result and the residuals of the last computation, each once and
    // all in one transaction: once stored they are not stored again until
    // the next computation; a failure leaves none of them (the caller
    // shows the memory box).
    bool storeAll();
    // Text 912, value 86 and a station record (program code 123); shows
    // the memory box when it fails.
    bool writeStationHeight(double height);

    // The current target: id, source text, coordinates and time cleared.
    void clearCurrentTarget();
    // The measurement of the telescope's face (status 122) of the current
    // target.
    void clearCurrentFace();
    TargetMeasT& currentRecord() { return m_targets[m_index < TARGETS ? m_index : TARGETS - 1]; }
    const TargetMeasT& currentRecord() const { return m_targets[m_index < TARGETS ? m_index : TARGETS - 1]; }
    std::int16_t countListed() const { return m_targetSet.countNamedTargets(); }

    std::uint16_t m_index;
    std::uint16_t m_count;
    TargetCheckT m_check;
    StationSolutionT m_result;
    TargetMeasT m_targets[TARGETS];
    TargMeasSetC m_targetSet;
    PointLookupC m_lookup;
    std::uint8_t m_searchPending;
    std::uint8_t m_countOnNextMeasurement;
    std::uint8_t m_existingTarget;
    std::uint8_t m_showStoredTarget;
    std::uint8_t m_nextTarget;
    std::uint8_t m_stationCheckDue;
    std::uint8_t m_targetMeasured;
    FixStringT m_stationId;
    double m_stationEasting;
    double m_stationNorthing;
    double m_stationHeight;
    FixStringT m_targetId;
    FixStringT m_coordSource;
    double m_targetEasting;
    double m_targetNorthing;
    double m_targetHeight;
    TimeStampT m_targetTime;
    std::int16_t m_face;
    std::int32_t m_startMode;
    TargetMeasProcessorC m_targetProcessor;
    HeightTransferProcessorC m_heightProcessor;
    // The target's point record goes before its first measurement record.
    std::uint8_t m_targetRecordDue;
    // Bit 0 the result, bit 1 + k the residual of target k: stored since the
    // last computation.
    std::uint16_t m_stored;
};
