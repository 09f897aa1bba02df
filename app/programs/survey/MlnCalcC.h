#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"

// The tie distance between two points (tie distance program, code 108):
// holds the two points, polygonal or radial chaining, computes azimuth,
// horizontal, reduced horizontal and slope distance and height difference
// and stores them as a tie-distance record. Its lookup part starts the point
// search and reads the found point back.
class MlnCalcC : public PointLookupC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 108;
    static constexpr std::int32_t MODE_NONE = 0;
    static constexpr std::int32_t MODE_POLYGONAL = 1;
    static constexpr std::int32_t MODE_RADIAL = 2;
    // Below this in every axis two points are the same point (metres).
    static constexpr double SAME_POINT = 0.003;

    struct PointT
    {
        FixStringT id;
        double easting;
        double northing;
        double height;
        std::uint8_t relative;
        std::int32_t stationRef;
        std::uint8_t stationRefType;
    };

    MlnCalcC();

    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t getMode() const { return m_mode; }
    void reset();
    // which 1 or 2; whether the point is usable (see the source).
    bool setPoint(std::int32_t which, const FixStringT& id, double easting, double northing, double height,
                  bool relative, std::int32_t stationRef, std::uint8_t stationRefType);
    FixStringT getFirstPointId() const { return m_first.id; }
    FixStringT getSecondPointId() const { return m_second.id; }
    const PointT& getFirstPoint() const { return m_first; }
    const PointT& getSecondPoint() const { return m_second; }
    bool compute();
    bool computeAndGet(FixStringT& firstId, FixStringT& secondId, double& azimuth, double& horizontal,
                       double& reducedHorizontal, double& slope, double& heightDifference);
    void nextPair();
    // The tie-distance record into the current job, then its box; false
    // when the store failed.
    bool storeResult();

    double getAzimuth() const { return m_azimuth; }
    double getHorizontalDistance() const { return m_horizontal; }
    double getReducedHorizontalDistance() const { return m_reducedHorizontal; }
    double getSlopeDistance() const { return m_slope; }
    double getHeightDifference() const { return m_heightDifference; }

    // The grade of a tie by the grade unit (status 300): ratio, percent or
    // one in n, "%03.4f"; "----" without a horizontal distance or unit.
    static void formatTieDistanceGrade(double horizontal, double heightDifference, FixStringT& text);

    bool m_searchPending;

private:
    static void clearPoint(PointT& point);

    std::int32_t m_mode;
    PointT m_first;
    PointT m_second;
    double m_azimuth;
    double m_horizontal;
    double m_reducedHorizontal;
    double m_slope;
    double m_heightDifference;
};
