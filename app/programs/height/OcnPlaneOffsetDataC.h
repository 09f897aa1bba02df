#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"

// The data of the offsets program's plane method, owned by the program so
// that it survives the change of dialogs: the three plane points and the
// offset point (input points 1 to 4), their ids, the result (the foot of the
// perpendicular), its id, the axis vector, the perpendicular distance and
// the point lookup of the point search. The plane dialogs and the
// computation come with the plane method.
class OcnPlaneOffsetDataC
{
public:
    static constexpr int POINT_COUNT = 4;
    // Source word of a point taken from a measurement.
    static constexpr std::int32_t SOURCE_MEASURED = 2;

    OcnPlaneOffsetDataC();

    // Input point 1 to 4; any other number gives the result point.
    CoordPointC& point(int number);
    FixStringT& pointId(int number);
    CoordPointC& getResult() { return m_result; }
    FixStringT& getResultId() { return m_resultId; }
    FixStringT& getWorkText(int index) { return m_work[index == 1 ? 1 : 0]; }
    CoordPointC& getAxis() { return m_axis; }
    double getDistance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    PointLookupC& getLookup() { return m_lookup; }

    // The measured target (values 81 to 83) into input point 1 to 4 as a
    // measured point; its coordinates checked. Any other number: false,
    // nothing changed.
    bool takeMeasuredPoint(int number);
    // True when all three are set; otherwise all three become missing and
    // the alarm sounds.
    static bool checkPointCoordinates(double& easting, double& northing, double& height);

private:
    CoordPointC m_points[POINT_COUNT];
    CoordPointC m_result;
    FixStringT m_ids[POINT_COUNT];
    FixStringT m_work[2];
    FixStringT m_resultId;
    CoordPointC m_axis;
    double m_distance;
    PointLookupC m_lookup;
};
