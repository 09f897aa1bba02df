#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/RoadPoint3DC.h"

// A road: its horizontal and vertical paths with the cross-section and the
// stake-out settings. Says where a point lies against the road (chainage,
// offset, height difference), which design height belongs to a chainage,
// and the values to stake out the road and its slope from the station.
class AlignmentC
{
public:
    // Reference lines of the offsets: the left edge, the centre line, the
    // right edge; REFERENCE_NONE works as the centre line.
    static constexpr std::int32_t REFERENCE_LEFT = 0;
    static constexpr std::int32_t REFERENCE_CENTRE = 1;
    static constexpr std::int32_t REFERENCE_RIGHT = 2;
    static constexpr std::int32_t REFERENCE_NONE = 3;

    AlignmentC();
    AlignmentC(const AlignmentC&) = delete;
    AlignmentC& operator=(const AlignmentC&) = delete;
    virtual ~AlignmentC();

    PathC& horizontalPath() { return m_horizontalPath; }
    PathC& verticalPath() { return m_verticalPath; }

    void setLeftWidth(double width) { m_leftWidth = width; }
    double getLeftWidth() const { return m_leftWidth; }
    void setRightWidth(double width) { m_rightWidth = width; }
    double getRightWidth() const { return m_rightWidth; }
    void setHeightOffset(double offset) { m_heightOffset = offset; }
    double getHeightOffset() const { return m_heightOffset; }
    void setFixedHeight(double height) { m_fixedHeight = height; }
    double getFixedHeight() const { return m_fixedHeight; }
    void setSlopeGradient(double gradient) { m_slopeGradient = gradient; }
    double getSlopeGradient() const { return m_slopeGradient; }
    void setUseProfile(std::uint8_t use) { m_useProfile = use; }
    std::uint8_t getUseProfile() const { return m_useProfile; }
    void setSlopeDefined(std::uint8_t defined) { m_slopeDefined = defined; }
    std::uint8_t getSlopeDefined() const { return m_slopeDefined; }
    void setSlopeType(std::int32_t type) { m_slopeType = type; }
    std::int32_t getSlopeType() const { return m_slopeType; }
    void setReferenceMode(std::int32_t mode) { m_referenceMode = mode; }
    std::int32_t getReferenceMode() const { return m_referenceMode; }
    // The next projection scans every segment.
    void requestFullSearch() { m_forceFullSearch = 1; }
    double getStationEasting() const { return m_stationEasting; }
    double getStationNorthing() const { return m_stationNorthing; }
    std::uint8_t getFaceFlag() const { return m_faceFlag; }

    // Stake-out stepping: station n lies at start + n * interval. A change
    // of either by more than 0.0001 starts again at station 0.
    void setStartChainage(double chainage);
    double getStartChainage() const { return m_startChainage; }
    void setInterval(double interval);
    double getInterval() const { return m_interval; }
    void resetStation() { m_stationIndex = 0.0; }
    double getStationIndex() const { return m_stationIndex; }
    double currentChainage() const;
    // The chainage of the next (previous) station; INVALID_DOUBLE with the
    // station kept when the start or the interval is missing.
    double stepStation(bool forward);

    // The offset of the reference line: -left width, +right width or 0.
    double referenceOffset() const;
    // The design height at that chainage (profile or fixed height, plus the
    // height offset), or INVALID_DOUBLE.
    double heightAtChainage(double chainage);
    // Where p lies: 0 on the road, 1 not located, 2 before its start, 3
    // beyond its end (by more than 0.001; the outputs are set then too).
    // The offset is taken from the reference line given (else the
    // reference mode's); outPoint gets the point of that line there.
    int projectPoint(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                     const double* reference = nullptr, GmpPointC* outPoint = nullptr);
    int locatePoint(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                    GmpPointC* outPoint = nullptr);

    // Stake-out values, from system values 84 and 85 (station), 21 and 22
    // (angles) and status 121 (face).
    void loadStationPosition();
    void loadFaceFlag();
    void polarStakeValues(const RoadPoint3DC& measured, const RoadPoint3DC& design, double& distanceDifference,
                          double& angleDifference);
    int roadDifferences(const RoadPoint3DC& measured, const RoadPoint3DC& design, double& angleDifference,
                        double& distanceDifference, double& heightDifference);
    int stakeRoadValues(const RoadPoint3DC& measured, RoadPoint3DC& design, double& angleDifference,
                        double& distanceDifference, double& chainageDifference, double& offset,
                        double& heightDifference);
    int stakeSlopeValues(const RoadPoint3DC& measured, RoadPoint3DC& design, double& chainageDifference,
                         double& horizontalCorrection, double& verticalCorrection, double& offset,
                         double& heightDifference, double& offsetFromReference, double& heightFromReference,
                         double& distance, double& distanceFromReference, double& ratio);
    int slopeCheckValues(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                         double& distance, double& offsetFromReference, double& heightFromReference,
                         double& distanceFromReference, double& ratio);

private:
    // Projects p on the segment at the cursor.
    int projectOnCurrent(const RoadPoint3DC& p, double& along, double& offset);
    bool hasElements() const { return m_horizontalPath.count() > 2; }

    double m_leftWidth = 0.0;
    double m_rightWidth = 0.0;
    double m_heightOffset = 0.0;
    double m_startChainage = INVALID_DOUBLE;
    double m_stationEasting = INVALID_DOUBLE;
    double m_stationNorthing = INVALID_DOUBLE;
    double m_interval = INVALID_DOUBLE;
    double m_fixedHeight = INVALID_DOUBLE;
    double m_slopeGradient = INVALID_DOUBLE;
    std::uint8_t m_useProfile = 1;
    std::uint8_t m_slopeDefined = 0;
    double m_stationIndex = 0.0;
    std::uint8_t m_faceFlag = 1;
    std::uint8_t m_forceFullSearch = 1;
    std::uint16_t m_lastSegmentIndex = 0;
    std::uint8_t m_tryLastFirst = 0;
    std::int32_t m_slopeType = 4;
    std::int32_t m_referenceMode = REFERENCE_NONE;
    PathC m_horizontalPath;
    PathC m_verticalPath;
};
