#pragma once
#include <cstdint>

class RLICoordPointC;

// The one geometry state of the reference line, arc and construction
// programs: the current line (origin shift, direction, grade, height rule),
// the last measured or wanted line coordinates, the computed target and the
// stake-out target as seen from the station. All zero at load (no line).
// Reached through the functions below; the grid dialogs reset the two grid
// counters through refGeometryState().
//
// Bearings run from north towards east; along is positive from base point 1
// towards base point 2, an offset to the right of the line (for an arc:
// towards the centre). A value that cannot be computed is INVALID_DOUBLE.
struct RefGeometryStateT
{
    bool valid;
    double lineAzimuth;
    double cosDir;
    double negSinDir;
    double grade;
    double shiftE;
    double shiftN;
    double heightShift;
    std::int32_t heightMode;
    double stationE;
    double stationN;
    double stationH;
    double along;
    double offset;
    double heightDiff;
    double targetE;
    double targetN;
    double targetH;
    double stakeE;
    double stakeN;
    double stakeH;
    double stakeBearing;
    std::uint8_t faceFlag;
    double gridAlongIndex;
    double gridOffsetIndex;
};

// Height rules of lineHeightOfPoint and lineTargetHeight.
enum RefHeightModeT : std::int32_t
{
    REF_HEIGHT_BASE_1 = 0,
    REF_HEIGHT_BASE_2 = 1,
    REF_HEIGHT_GRADE = 2,
    REF_HEIGHT_NONE = 3,
};

RefGeometryStateT& refGeometryState();

// Definition and measurement. Only the points' east, north and height are
// read.
void setRefLine(const RLICoordPointC& base1, const RLICoordPointC& base2, const RLICoordPointC& station,
                double rotation, double alongShift, double offsetShift, double heightShift);
void lineOffsetsOfPoint(const RLICoordPointC& base1, double easting, double northing);
void lineHeightOfPoint(const RLICoordPointC& base1, const RLICoordPointC& base2, double height);
void arcOffsetsOfPoint(const RLICoordPointC& centre, const RLICoordPointC& start, double radius, double easting,
                       double northing, double height);

// Targets and stake-out.
void pointFromLineOffsets(const RLICoordPointC& base1);
void lineTargetHeight(const RLICoordPointC& base1, const RLICoordPointC& base2);
void setLineStakeTarget(const RLICoordPointC& base1, const RLICoordPointC& base2);
void setArcStakeTarget(const RLICoordPointC& centre, const RLICoordPointC& start, const RLICoordPointC& station,
                       double radius, double arcLength, double radialOffset);
void setStakeTarget(const RLICoordPointC& target, const RLICoordPointC& station);
// The angle to turn (positive clockwise, in (-pi, pi]) and, when a distance
// was measured, the horizontal distance still to go.
void stakeDifferences(double& angle, double& distance, double measuredDistance, double measuredHz,
                      bool distanceMeasured);
// Horizontal distance from the station to the stake target and the
// target's height above the line of sight at that distance.
void stakeDistanceAndHeight(double zenith, double& distance, double& height);

// The stake-out grid: signed step counters.
double stepGridAlong(double start, double step, bool forward);
double stepGridOffset(double step, bool forward);
double gridAlong(double start, double step);
double gridOffset(double step);

double getLineAlong();
double getLineOffset();
double getLineHeightDiff();
void setLineAlong(double value);
void setLineOffset(double value);
void setLineHeightDiff(double value);
void clearLineOffsets();
void clearLineHeightDiff();
void clearTargetPosition();
void clearTargetHeight();
double getTargetEasting();
double getTargetNorthing();
double getTargetHeight();
double getStakeEasting();
double getStakeNorthing();
double getStakeHeight();
std::int32_t getHeightMode();
void setHeightMode(std::int32_t mode);
