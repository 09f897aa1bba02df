#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/programs/reference/RLIStationC.h"
#include "app/storage/FSRecordRefT.h"

// What the reference line and arc program knows of its line or arc: the
// base points (or the arc's centre, start, end and third point), the
// station, the line's shifts and rotation, the grid, line-segment and arc
// stake-out settings, the job name and the program's step and methods. One
// object, made on first use and released when the program ends; its dialogs
// read and write the plain fields directly. The geometry itself lives in
// RefGeometryStateT.
class RLIDataC
{
public:
    static constexpr int POINT_COUNT = 4;
    static constexpr std::uint8_t SUB_ID_LINE = 3;
    static constexpr std::uint8_t SUB_ID_ARC = 4;
    // Base points (arc centre and start) closer than this are one point.
    static constexpr double MIN_APART = 0.01;

    // Null when it cannot be made (tried again on the next call).
    static RLIDataC* getInstance();
    static void release();

    RLIDataC(const RLIDataC&) = delete;
    RLIDataC& operator=(const RLIDataC&) = delete;

    // The job name from system text 913 and the station from 84 to 86.
    void loadJobAndStation();
    // Takes the job point of the reference as point i (0 to 3) and shows the
    // point-selected box; false, the point reset, for a point without plan
    // position or a record that cannot be read.
    bool readPoint(int index, const FSRecordRefT& ref, bool enabled);
    // Along, offset and height difference of the job point against the
    // line (which setRefLine defined); true only with along and offset.
    bool reduceLinePoint(const FSRecordRefT& ref, bool enabled);
    // Stores point i as a given point of the line (sub-id 3, item 23) or arc
    // (sub-id 4, item 26) and proposes the next point id in text 11; false
    // for another sub-id or a failed store (nothing proposed then).
    bool storeGivenPoint(int index);
    // Sets point i from the entered values, then stores it as above.
    bool storeEnteredPoint(int index, const FixStringT& id, double easting, double northing, double height,
                           std::int32_t pointClass);
    // The next free id after id into the point, the one after that into
    // text 11 (and id).
    int assignNextPointId(FixStringT& id, RLICoordPointC& point);
    // The next free id after id into text 11 (and id).
    int proposeNextPointId(FixStringT& id);
    // The total arc length of the stake-out series: a x b.
    double setArcProduct(double a, double b);
    // The distribution's mode and its language text (an unknown mode is
    // END); the keyword the records carry.
    void setStakeMode(std::int32_t mode);
    const char* stakeKeyword() const;

    // The arc checks and constructions.
    bool firstTwoPointsApart() const;
    bool pointsApart(int i, int j) const;
    bool threePointsApart(int i, int j, int k) const;
    // Distance from the centre to the start (1) or end (2) point.
    double radiusToPoint(int which);
    // The mean of the centre's distances to start and end; true when they
    // differ by less than 0.004.
    bool radiusFromCentre();

    std::uint8_t getAppId() const { return m_appId; }
    void setAppId(std::uint8_t id) { m_appId = id; }
    std::uint8_t getAppSubId() const { return m_appSubId; }
    void setAppSubId(std::uint8_t id) { m_appSubId = id; }
    std::int32_t getPointIndex() const { return m_pointIndex; }
    void setPointIndex(std::int32_t index) { m_pointIndex = index; }
    std::int32_t getStep() const { return m_step; }
    void setStep(std::int32_t step) { m_step = step; }
    std::int32_t getGroup() const { return m_group; }
    void setGroup(std::int32_t group) { m_group = group; }
    std::int32_t getArcMethod() const { return m_arcMethod; }
    void setArcMethod(std::int32_t method) { m_arcMethod = method; }
    std::int32_t getArcStakeMethod() const { return m_arcStakeMethod; }
    void setArcStakeMethod(std::int32_t method) { m_arcStakeMethod = method; }
    double getLineLength() const { return m_lineLength; }
    void setLineLength(double length) { m_lineLength = length; }
    double getRadius() const { return m_radius; }
    void setRadius(double value) { m_radius = value; }
    double getSignedRadius() const { return m_signedRadius; }
    void setSignedRadius(double value) { m_signedRadius = value; }

    // [0] base point 1 or arc centre, [1] base point 2 or arc start, [2] arc
    // end, [3] the third point of the three-point arc.
    RLICoordPointC points[POINT_COUNT];
    RLIStationC station;
    double rotation = 0.0;
    double alongShift = 0.0;
    double offsetShift = 0.0;
    double heightShift = 0.0;
    double pointAlong = 0.0;
    double pointOffset = 0.0;
    double pointHeightDiff = 0.0;
    std::uint8_t stakeFlag = 0;
    double gridAlongStart;
    double gridAlongStep;
    double gridOffsetStep;

private:
    double m_lineLength;

public:
    // Segment length, number of stake points, remainder.
    double segmentValues[3];
    std::int32_t segmentWord = 0;
    double segmentPointNumber = 1.0;

private:
    double m_radius = 0.0;
    double m_signedRadius = 0.0;

public:
    // [0] reflector height, [1] arc-length, [2] chord and [3] angle
    // increment, [4] total arc length, [5] step angle, [6] last regular
    // position, [7] share of the remainder per step.
    double arcStakeValues[8] = {};
    // The distribution of the arc stake-out series as its mode (0 END,
    // 1 START, 2 EQUAL, 3 STARTEND) and the text shown for it. The mode
    // decides; the text and the recorded keyword come from it, so a
    // language change in between changes neither the series nor the record.
    std::int32_t stakeMode = 0;
    FixStringT stakeText;
    std::int32_t arcStakeWord = 0;
    double arcStakeLast;
    char jobName[RLICoordPointC::TEXT_SIZE] = {};

private:
    RLIDataC();
    ~RLIDataC() = default;

    bool storeProposing(int index);

    std::int32_t m_pointIndex = 0;
    std::uint8_t m_appId = 0;
    std::uint8_t m_appSubId = 0;
    std::int32_t m_step = 0;
    std::int32_t m_group = 0;
    std::int32_t m_arcMethod = 0;
    std::int32_t m_arcStakeMethod = 0;

    static RLIDataC* s_instance;
};
