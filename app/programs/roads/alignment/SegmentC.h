#pragma once
#include <cmath>
#include <cstdint>

#include "app/programs/roads/alignment/RoadPointC.h"

// The chain an element is asked about: its plan (x easting, y northing) or
// its profile (x chainage, y height). Every segment operation takes the kind
// of the path that holds the segment.
enum PathKind : std::int32_t
{
    PATH_HORIZONTAL = 0,
    PATH_VERTICAL = 1,
    PATH_UNSET = 2,
};

enum SegmentKind : std::int32_t
{
    SEGMENT_LINE = 0,
    SEGMENT_CURVE = 1,
    SEGMENT_SPIRAL = 2,
    SEGMENT_PARABOLA = 3,
    SEGMENT_UNSET = 4,
};

// |a - b| < tolerance.
bool isWithinTolerance(double a, double b, double tolerance);

// A number the kernel may hand out: finite and below INVALID_DOUBLE. Records
// and dialogs fed from the kernel never see an infinity or a NaN.
inline bool isRoadNumber(double value)
{
    return std::isfinite(value) && value < INVALID_DOUBLE;
}

inline double roadNumberOrInvalid(double value)
{
    return isRoadNumber(value) ? value : INVALID_DOUBLE;
}

inline bool hasPlanCoordinates(const GmpPointC& point)
{
    return isRoadNumber(point.getX()) && isRoadNumber(point.getY());
}

// One element of a horizontal or vertical alignment. Directions run
// counter-clockwise from the easting axis in [0, 2 pi); offsets are positive
// to the right of travel; a positive radius turns right (in a profile: a
// sag). Outputs are INVALID_DOUBLE until computed.
class SegmentC
{
public:
    // Results of the projection and of the location against the ends.
    static constexpr int RESULT_BESIDE = 0;
    static constexpr int RESULT_FAILED = 1;
    static constexpr int RESULT_BEFORE_START = 2;
    static constexpr int RESULT_AFTER_END = 3;
    static constexpr int RESULT_BEFORE_AND_AFTER = 4;
    // Length of the lead-in and lead-out straights and of the lines the
    // location against the ends builds.
    static constexpr double LEAD_LENGTH = 99999999.999;

    SegmentC();
    SegmentC(const SegmentC&) = delete;
    SegmentC& operator=(const SegmentC&) = delete;
    virtual ~SegmentC();

    // Length in that chain, or INVALID_DOUBLE.
    virtual double length(PathKind mode);
    // Direction of travel at the start and at the end point.
    virtual double startAzimuth();
    virtual double endAzimuth();
    // The point s along the element and offset to the right of it: 0 done,
    // 1 failed.
    virtual int pointAt(double s, double offset, GmpPointC* out, PathKind mode);
    // The foot of p on the element, its distance along, offset and the
    // direction there (each out may be null): a RESULT_ code.
    virtual int projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                             double* direction);
    // Where p lies against the two ends given their directions: 1 beside,
    // 2 behind the start, 3 at or ahead of the end, 4 both.
    virtual int locatePoint(const GmpPointC& p, double& startDirection, double& endDirection);

    RoadPointC& getStartPoint() { return m_startPoint; }
    RoadPointC& getEndPoint() { return m_endPoint; }
    const RoadPointC& getStartPoint() const { return m_startPoint; }
    const RoadPointC& getEndPoint() const { return m_endPoint; }
    void setKind(SegmentKind kind) { m_kind = kind; }
    SegmentKind getKind() const { return m_kind; }

protected:
    // Copies name and coordinates of both end points.
    void storePoints(const GmpPointC& start, const GmpPointC& end);

    RoadPointC m_startPoint;
    RoadPointC m_endPoint;
    SegmentKind m_kind = SEGMENT_UNSET;
    double m_length = INVALID_DOUBLE;
};
