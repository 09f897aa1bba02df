#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

// Which input point setProjectionInput takes.
enum ProjectionInputKindT : std::int32_t
{
    PROJECTION_BASE_POINT_1 = 1,
    PROJECTION_BASE_POINT_2 = 2,
    PROJECTION_POINT = 3,
};

// The results of one projection, in the order the result record's writer
// takes them.
struct ProjectionResultT
{
    double footNorth;
    double footEast;
    double lineHeight;
    double along;
    double offset;
    double heightDiff;
};

// One input point of the projection. A relative height is a height
// difference measured from the station record stationRef.
struct ProInputPointT
{
    FixStringT id;
    double east;
    double north;
    double height;
    std::uint8_t relativeHeight;
    FSRecordRefT stationRef;
};

// The data of one run of the point projection (program 320): the base line
// of two points, the point projected onto it and the results, the last base
// line kept across runs in system values 6000 to 6005 and texts 6051 and
// 6052, and the program's point search. Coordinates and results start
// without value, so a line is never tested, saved or projected on before
// both base points were taken.
class ProDataC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 127;
    // The pool's last base line: N1, E1, H1, N2, E2, H2, then the two ids.
    static constexpr unsigned short LAST_LINE_VALUE = 6000;
    static constexpr unsigned short LAST_LINE_ID_1 = 6051;
    static constexpr unsigned short LAST_LINE_ID_2 = 6052;
    // Base points closer than this make no line.
    static constexpr double MIN_BASE_LENGTH = 0.01;

    ProDataC();

    // Takes one input point (its id set before) and stores its record in
    // the job; false, nothing stored, when refused: an empty id, a missing
    // coordinate or height, or a base point 2 whose height is of another
    // kind than base point 1's (the coordinates of base point 2 then stay).
    bool setProjectionInput(std::int32_t kind, double east, double north, double height, bool relativeHeight,
                            std::int32_t stationKey, std::uint8_t stationType);
    void setBasePoint1Id(const FixStringT& id) { m_basePoint1.id.assign(id); }
    void setBasePoint2Id(const FixStringT& id) { m_basePoint2.id.assign(id); }
    void setProjectPointId(const FixStringT& id) { m_projectPoint.id.assign(id); }
    FixStringT getProjectPointId() const { return m_projectPoint.id; }

    // False for base points without easting or northing or closer than
    // MIN_BASE_LENGTH; otherwise saves the line as the last one.
    bool checkBaseLine();
    // The base line into the pool's last base line; false when a write fails.
    bool saveLastBaseLine();
    // False when no base line was ever saved (six values 0.0), the values
    // cannot be read or make no line (damaged pool files); with load the ids and coordinates become the base
    // points' (their height kinds stay).
    bool loadLastBaseLine(bool load);

    // The point to project onto the base line, into the six results.
    bool projectPointOnBaseLine();
    // Any point onto the same line; the stored results stay.
    bool projectCoordinatesOnBaseLine(double north, double east, double height, ProjectionResultT& out) const;
    void getProjectionResult(ProjectionResultT& out) const { out = m_result; }

    void setResultRecorded(bool recorded) { m_resultRecorded = recorded ? 1 : 0; }
    std::int32_t isResultRecorded() const { return m_resultRecorded; }

    PointLookupC& getLookup() { return m_lookup; }
    bool isPickPending() const { return m_pickPending != 0; }
    void setPickPending(bool pending) { m_pickPending = pending ? 1 : 0; }
    bool isBaseLineDefined() const { return m_baseLineDefined != 0; }
    void setBaseLineDefined() { m_baseLineDefined = 1; }

    const ProInputPointT& getBasePoint1() const { return m_basePoint1; }
    const ProInputPointT& getBasePoint2() const { return m_basePoint2; }
    const ProInputPointT& getProjectPoint() const { return m_projectPoint; }

private:
    PointLookupC m_lookup;
    std::uint8_t m_pickPending;
    std::uint8_t m_baseLineDefined;
    ProInputPointT m_basePoint1;
    ProInputPointT m_basePoint2;
    ProInputPointT m_projectPoint;
    ProjectionResultT m_result;
    std::int32_t m_resultRecorded;
};
