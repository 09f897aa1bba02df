#pragma once
#include <cstdint>

#include "app/programs/traverse/traverse/TraCalcResultT.h"
#include "app/programs/traverse/traverse/TraHelmert2DT.h"
#include "app/programs/traverse/traverse/TraPointC.h"
#include "app/storage/FSTypes.h"

// The codes of the four known points.
enum TraCalcPointT : std::int32_t
{
    TRA_CALC_START = 1,
    TRA_CALC_START_REF = 2,
    TRA_CALC_END = 4,
    TRA_CALC_END_REF = 8,
};

enum TraAdjustMethodT : std::int32_t
{
    TRA_ADJ_BY_DISTANCE = 0,
    TRA_ADJ_BY_COORD_DIFF = 1,
    TRA_ADJ_NONE = 2,
};

enum TraHeightAdjustT : std::int32_t
{
    TRA_HEIGHT_NONE = 0,
    TRA_HEIGHT_PER_LEG = 1,
    TRA_HEIGHT_BY_LENGTH = 2,
};

enum TraTraverseKindT : std::int32_t
{
    TRA_KIND_LINKED = 0,
    TRA_KIND_LINKED_UNORIENTED = 1,
    TRA_KIND_LOOP = 2,
    TRA_KIND_OPEN = 3,
};

// What every traverse computation works on: the four known points (start,
// start reference, end, end reference), the adjustment settings, the kind
// found last, the fit of a start without orientation, the job computed and
// the result block. One instance for the process (getTraverseCalcState); it
// outlives a run of the program and is reset when the operator answers how
// the traverse is closed.
class TraCalcStateT
{
public:
    TraCalcStateT();

    void reset();
    // Null for a code other than 1, 2, 4 and 8.
    TraPointC* getPoint(std::int32_t code);
    const TraPointC* getPoint(std::int32_t code) const;
    void setPoint(const TraPointC& point, std::int32_t code);
    TraCalcResultT& getResult() { return m_result; }
    const TraCalcResultT& getResult() const { return m_result; }

    bool getUseStartAzimuth() const { return m_useStartAzimuth != 0; }
    void setUseStartAzimuth(bool use) { m_useStartAzimuth = use ? 1 : 0; }
    std::int32_t getAdjustMethod() const { return m_adjustMethod; }
    void setAdjustMethod(std::int32_t method) { m_adjustMethod = method; }
    std::int32_t getHeightAdjust() const { return m_heightAdjust; }
    void setHeightAdjust(std::int32_t mode) { m_heightAdjust = mode; }
    bool getKeepSideShotDistances() const { return m_keepSideShotDistances != 0; }
    void setKeepSideShotDistances(bool keep) { m_keepSideShotDistances = keep ? 1 : 0; }
    std::int32_t getTraverseKind() const { return m_traverseKind; }
    // Written by the result computation only.
    void setTraverseKind(std::int32_t kind) { m_traverseKind = kind; }
    TraHelmert2DT& getFit() { return m_fit; }
    const TraHelmert2DT& getFit() const { return m_fit; }
    const char* getJobName() const { return m_jobName; }
    // The records the result's keys leave to the adjustment run, which
    // writes them in its transaction with the points (storing before the
    // run would leave the traverse closed without its points when the run
    // is cut short).
    static constexpr std::uint8_t DUE_RESULT = 1;
    static constexpr std::uint8_t DUE_PARAMETERS = 2;
    std::uint8_t getRecordsDue() const { return m_recordsDue; }
    void setRecordsDue(std::uint8_t due) { m_recordsDue = due; }

    bool isPresent(std::int32_t code) const;
    bool isLinked() const;
    bool hasAngularClosure() const;
    bool closesOnEndReference() const;
    // The start equals the closing point (end point first, else the end
    // reference it closes on) within 0.001 m in both axes.
    bool isLoop() const;

private:
    void readJobName();

    TraPointC m_startPoint;
    TraPointC m_startRefPoint;
    TraPointC m_endPoint;
    TraPointC m_endRefPoint;
    TraCalcResultT m_result;
    std::uint8_t m_useStartAzimuth = 0;
    std::int32_t m_adjustMethod = TRA_ADJ_BY_DISTANCE;
    std::int32_t m_heightAdjust = TRA_HEIGHT_PER_LEG;
    std::int32_t m_keepSideShotDistances = 0;
    std::int32_t m_traverseKind = TRA_KIND_LINKED;
    std::uint8_t m_recordsDue = 0;
    TraHelmert2DT m_fit;
    char m_jobName[FS_TEXT_CAPACITY + 1] = {};
};

// The one state, built on first use.
TraCalcStateT& getTraverseCalcState();
// Frees it when the application library goes.
void destroyTraverseCalcState();
