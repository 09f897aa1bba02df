#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

class FSFieldbookItemC;

// A point of the road 2D element: easting, northing, height; a missing
// coordinate holds INVALID_DOUBLE.
struct Road2DPointT
{
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;

    void set(double e, double n, double h)
    {
        east = e;
        north = n;
        height = h;
    }
    void clear() { set(INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE); }
};

// Which point the program takes next.
enum ROAD2D_POINT : std::int32_t
{
    ROAD2D_POINT_NONE = 0,
    ROAD2D_POINT_START = 1,
    ROAD2D_POINT_END = 2,
    ROAD2D_POINT_LOCATED = 3,
    ROAD2D_POINT_STAKE = 4,
};

enum ROAD2D_ELEMENT : std::int32_t
{
    ROAD2D_STRAIGHT = 0,
    ROAD2D_CURVE = 1,
    ROAD2D_SPIRAL = 2,
};

enum ROAD2D_SIDE : std::int32_t
{
    ROAD2D_SIDE_LEFT = 0,
    ROAD2D_SIDE_RIGHT = 1,
    ROAD2D_SIDE_CENTRE = 2,
};

// The one element the road 2D program works on (a straight, a circular
// curve or a clothoid spiral from two points), the point located against it
// and the stake-out entries. Lengths in metres, angles in radians, azimuths
// clockwise from north. Held by RoadApplC; the dialogs reach it through the
// application.
struct Road2DDataT
{
    // Program code and sub-id of the road 2D records.
    static constexpr std::uint8_t PROGRAM_CODE = 96;
    static constexpr std::uint8_t SUB_ID = 1;
    // Coordinate sources of a point taken from the job.
    static constexpr std::int32_t SOURCE_OTHER = 0;
    static constexpr std::int32_t SOURCE_FIXED = 1;
    static constexpr std::int32_t SOURCE_MEASURED = 2;
    static constexpr std::int32_t SOURCE_STATION = 3;
    // Slots of pointIds.
    static constexpr int ID_START = 0;
    static constexpr int ID_END = 1;
    static constexpr int ID_LOCATED = 2;
    static constexpr int ID_STAKE = 3;
    static constexpr int ID_DIRECTION = 4;
    static constexpr int ID_STAKE_CHAINAGE = 5;
    // Direction words of curve and spiral entries.
    static constexpr TEXT_ID TEXT_RIGHT_HAND = 182;
    static constexpr TEXT_ID TEXT_LEFT_HAND = 183;
    // arcChoice: the other centre (the long arc).
    static constexpr std::int32_t ARC_LONG = 2;

    std::int32_t curveDirection = 0;
    std::int32_t spiralStartsAtCurve = 0;
    FixStringT pointIds[6];
    double elementLength = INVALID_DOUBLE;
    double startChainage = 0.0;
    double locatedChainage = INVALID_DOUBLE;
    double stakeStartChainage = 0.0;
    double locatedOffset = INVALID_DOUBLE;
    double locatedDistance = INVALID_DOUBLE;
    double locatedHeight = INVALID_DOUBLE;
    double stakeHeight = 0.0;
    double leftOffset = 0.0;
    double rightOffset = 0.0;
    double chainageInterval = 0.0;
    double stakeChainage = INVALID_DOUBLE;
    double radius = 0.0;
    double spiralParameter = INVALID_DOUBLE;
    double targetAcross = INVALID_DOUBLE;
    double targetAlong = INVALID_DOUBLE;
    double arcCentreEast = INVALID_DOUBLE;
    double arcCentreNorth = INVALID_DOUBLE;
    Road2DPointT startPoint;
    Road2DPointT endPoint;
    Road2DPointT locatedPoint;
    Road2DPointT chordCentre;
    Road2DPointT stakePoint;
    std::int32_t stationIndex = 0;
    // The located-point record's second value: nothing gives it a meaning,
    // so it stays without a value.
    double locatedExtra = INVALID_DOUBLE;
    // Words of the stake-out display.
    FixStringT stakeTexts[8];
    // The station as read for the graphics and the stake-out.
    Road2DPointT station;
    double instrumentHeight = INVALID_DOUBLE;
    double targetEast = INVALID_DOUBLE;
    double targetNorth = INVALID_DOUBLE;
    FixStringT stationId;
    FixStringT spareTexts[2];
    std::uint8_t keepOutOfRange = 0;
    std::uint8_t askOutOfRange = 1;
    std::int32_t startCoordSource = SOURCE_OTHER;
    std::int32_t endCoordSource = SOURCE_OTHER;
    std::int32_t locatedCoordSource = SOURCE_OTHER;
    std::int32_t arcChoice = 0;
    ROAD2D_POINT pointBeingTaken = ROAD2D_POINT_NONE;
    ROAD2D_ELEMENT elementKind = ROAD2D_STRAIGHT;
    ROAD2D_SIDE stakeSide = ROAD2D_SIDE_CENTRE;
    std::uint8_t stakeCentre = 0;

    // The stake-out's readings and results (RoadStoDlgC), INVALID_DOUBLE
    // when not available. Hz, V and the distances in unit selection 22 are
    // computed with; their selection-23 copies are kept beside them.
    double stakeReflectorHeight = INVALID_DOUBLE;
    double hz = INVALID_DOUBLE;
    double vertical = INVALID_DOUBLE;
    double slopeDistance = INVALID_DOUBLE;
    double horizontalDistance = INVALID_DOUBLE;
    double heightDifference = INVALID_DOUBLE;
    double hzShown = INVALID_DOUBLE;
    double verticalShown = INVALID_DOUBLE;
    double slopeDistanceShown = INVALID_DOUBLE;
    double horizontalDistanceShown = INVALID_DOUBLE;
    double heightDifferenceShown = INVALID_DOUBLE;
    double targetHeight = INVALID_DOUBLE;
    // System values 522, 523, 524, 58, 538.
    double corrections[5] = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    std::int16_t prismType = -1;
    // 1 when status 122 (121) is 0, 0 when it is 1.
    std::uint8_t faceFlag122 = 0;
    std::uint8_t faceFlag121 = 0;
    double azimuthToStake = INVALID_DOUBLE;
    double correctedDistance = INVALID_DOUBLE;
    double stakeDistance = INVALID_DOUBLE;
    double graphDistance = INVALID_DOUBLE;
    double turnAngle = INVALID_DOUBLE;
    double distanceToGo = INVALID_DOUBLE;
    double distanceToGoShown = INVALID_DOUBLE;
    double heightToGo = INVALID_DOUBLE;
    double stakeHeightCopy = INVALID_DOUBLE;
    // Set while no distance was measured since the stake-out opened.
    std::uint8_t noDistance = 1;
    // stakeTexts: the direction words of the turn, distance, height, along
    // and across.
    static constexpr int WORD_TURN = 0;
    static constexpr int WORD_DISTANCE = 1;
    static constexpr int WORD_HEIGHT = 2;
    static constexpr int WORD_ALONG = 3;
    static constexpr int WORD_ACROSS = 4;

    // Empties the 17 texts; no point is being taken.
    void clear();
    // A new element: the start id the next free point id (copied into the
    // end, located and stake ids), the points and results without value,
    // the entries 0, the out-of-range question on.
    void reset();

    ROAD2D_ELEMENT getElementKind() const { return elementKind; }
    void setElementKind(ROAD2D_ELEMENT kind)
    {
        elementKind = kind;
        stakeCentre = 0;
    }
    ROAD2D_POINT getPointBeingTaken() const { return pointBeingTaken; }
    void setPointBeingTaken(ROAD2D_POINT point) { pointBeingTaken = point; }
    void setStakeSide(ROAD2D_SIDE side) { stakeSide = side; }
    void setStakeCentre(std::uint8_t on) { stakeCentre = on; }
    std::uint8_t getStakeCentre() const { return stakeCentre; }
    // The point of the slot (1 start, 2 end, 3 located), null for others.
    Road2DPointT* point(std::int32_t which);
    // The id slot of the point being taken (start, end, located), null when
    // none is.
    FixStringT* idBeingTaken();

    // The target of the last distance (system values 81 to 83) into point
    // 1, 2 or 3; false for another slot.
    bool readTargetPoint(std::int32_t which);
    // The station id (text 912), position (84 to 86) and instrument height
    // (88); what cannot be read stays without value.
    bool readStation();

    // Straight: chord above 0.01; curve and spiral: both points in plan and
    // more than 0.01 apart.
    bool isElementValid();
    // The length along the element, also kept in elementLength (a curve's
    // from its chord and radius: INVALID_DOUBLE when the chord is longer
    // than the diameter beyond 1e-5 of it).
    double computeElementLength();
    // The curve's centre from its points, radius, direction and arc choice,
    // and its arc length (returned and kept).
    double computeArcCentre();
    // The centre of the circle through both points with the signed radius
    // (the stake-out of the centre).
    void computeChordCentre();

    // The located chainage lies before the start (by more than 1e-12) or
    // beyond the end of the element; a point not located lies nowhere.
    bool isLocatedOutOfRange() const;
    // What an out-of-range point gets: true while the question is due;
    // otherwise the chainage goes unless it is to be kept.
    bool applyOutOfRange();

    // The entry records (true when stored or when status 76 sends records to
    // the serial interface; false after the memory box).
    bool storeChainageEntry();
    bool storeLocatedPoint();
    bool storeStakeEntry();
    bool storeCurveEntry();
    bool storeSpiralEntry();

    // Azimuth and plan distance from p1 to p2; false (both 0) when they
    // coincide within 0.0001 in both coordinates.
    static bool azimuthDistance(const Road2DPointT& p1, const Road2DPointT& p2, double& azimuth, double& distance);
    // The stake-out: stakeChainage from the first chainage and the index;
    // its text in pointIds[ID_STAKE_CHAINAGE].
    void updateStakeChainage();
    // The point to stake at stakeChainage on the chosen side (or the curve
    // centre); false for an unknown element kind.
    bool computeStakePoint();
    bool stakeOnStraight();
    bool stakeOnCurve();
    bool stakeOnSpiral();
    // The spiral's tangent azimuth at its start point.
    double spiralStartAzimuth(const Road2DPointT& start, const Road2DPointT& end, double length,
                              double parameter) const;
    // The point of the spiral at chainage c and its tangent azimuth.
    void spiralPointAt(double c0, double c, const Road2DPointT& start, const Road2DPointT& end, double r,
                       double parameter, double alpha0, double& east, double& north, double& tangent);
    // The point at chainage c of a clothoid that starts straight at origin
    // (chainage c0) in direction alpha.
    void spiralPointFromOrigin(double c0, double c, const Road2DPointT& origin, double parameter, double alpha,
                               double& east, double& north, double& tangent) const;
    // Hz, V, the distances and the target; false when any read failed.
    bool readMeasurement();
    // Reflector height, the corrections, the prism type and face flags.
    void readStakeSettings();
    void computeStakeoutValues();
    void computeTargetOffsets();
    // Reads, computes and words the stake-out values.
    void refreshStakeout();

    // The signed angle in [-pi, pi) at the centre from the start point to
    // the located point; angle unchanged when a point lies on the centre.
    static void angleAtCentre(const Road2DPointT& start, const Road2DPointT& centre, const Road2DPointT& located,
                              double& angle);
    // The coordinate source of a found record's item type.
    static std::int32_t coordSourceOfItemType(std::int32_t itemType);
};

// Local coordinates of the clothoid of signed A^2 a2 at arc length l: x
// along the initial tangent, y across it (left positive), tangent angle tau.
// The series stops at terms of 0.0001.
void clothoidCoordinates(double l, double a2, double& x, double& y, double& tau);
// The series' next term (k counts the terms).
double clothoidNextTerm(double tau, double term, int& k);

// Locates locatedPoint against the element: distance along, offset (right
// positive) and chainage, each exactly 0 below 0.0001.
void computeRoad2DPoint(Road2DDataT& data);

// A road 2D record stored in the job named: time stamp, program 96 and
// sub-id 1, unflagged; false after the memory-full box.
bool storeRoad2DRecord(FSFieldbookItemC& record, const char* job);
// A text for a record's text field; empty when it does not fit.
void narrowRoad2DText(const FixStringT& text, char (&out)[FS_TEXT_CAPACITY]);
