#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

// The data of the offsets program's plane method, owned by the program so
// that it survives the change of dialogs: the three plane points and the
// offset point (input points 1 to 4), their ids, the result (the foot of the
// perpendicular), its id, the axis vector, the perpendicular distance and
// the point lookup of the point search. Its records are those of the
// coordinate-geometry tasks (program code 125).
class OcnPlaneOffsetDataC
{
public:
    static constexpr int POINT_COUNT = 4;
    static constexpr std::uint8_t PROGRAM_CODE = 125;
    // Source word of a point taken from a measurement.
    static constexpr std::int32_t SOURCE_MEASURED = 2;
    // Source word of the computed foot in the plan graphic.
    static constexpr std::int32_t SOURCE_COMPUTED = 4;
    // |w| below this: the three points span no plane.
    static constexpr double PLANE_LIMIT = 0.01;
    // Points closer than this coincide.
    static constexpr double SAME_POINT = 0.001;
    static constexpr unsigned short TASK_TEXT = 11463;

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
    // The test value w of the last computation that reached it.
    double getLastTest() const { return m_lastTest; }

    // The measured target (values 81 to 83) into input point 1 to 4 as a
    // measured point; its coordinates checked. Any other number: false,
    // nothing changed.
    bool takeMeasuredPoint(int number);
    // True when all three are set; otherwise all three become missing and
    // the alarm sounds.
    static bool checkPointCoordinates(double& easting, double& northing, double& height);

    // The foot of the perpendicular from point 4 on the plane of points 1 to
    // 3, its distance and the axis vector; false without a plane or with a
    // point lacking a coordinate (the result's plan position then missing).
    bool compute();
    // Every pair (1,2), (1,3), (1,4), (2,3), (3,4) within 0.001 in each axis.
    bool areAllPointsIdentical() const;
    // Two plane points that coincide are both cleared after their box; true
    // when none do.
    bool checkDistinctPoints();
    // The point chosen in the point search into input point `number`; false
    // when none was chosen or it lacks a coordinate the point needs (its box,
    // the input point unchanged).
    bool takePickedPoint(int number);
    bool setInputPoint(int number, double easting, double northing, double height, std::int32_t source);
    // A fixed point of the current job under the id; its reference out.
    bool findFixedPoint(const FixStringT& pointId, FSRecordRefT& found);
    // The task's record, one key press: its entry (the four point ids and
    // its label), the fixed point and the result under the result id, in one
    // transaction, all or nothing (cogoRecordPlaneOffset). An existing fixed
    // point of that id is replaced when the operator agrees, asked before
    // anything is written: declined, nothing is. Nothing while records go to
    // the serial interface.
    bool storeTask();

private:
    CoordPointC m_points[POINT_COUNT];
    CoordPointC m_result;
    FixStringT m_ids[POINT_COUNT];
    FixStringT m_work[2];
    FixStringT m_resultId;
    CoordPointC m_axis;
    double m_distance;
    double m_lastTest = 0.0;
    PointLookupC m_lookup;
};
