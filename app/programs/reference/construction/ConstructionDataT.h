#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"

// The work state of the construction program: the base line (start and end
// point, measured and given), the instrument station, the layout, as-built
// and shift values and the last measurement. Held by the application and
// handed to its dialogs.
//
// The line system: origin in the base-line start point, northing along the
// line towards the end point, easting to the right of it, heights against
// the start point. After the station was computed the instrument, the
// station and the given base-line points are in this system. "No value" is
// INVALID_DOUBLE.
struct ConstructionDataT
{
    static constexpr std::uint8_t PROGRAM_CODE = 92;
    static constexpr int STATION_ID_SIZE = 18;

    ConstructionDataT();

    FixStringT startId;
    double startDistance;
    double startHeightDiff;
    double startE, startN, startH;
    double startUnshiftedE, startUnshiftedN, startUnshiftedH;
    double startTargetE, startTargetN, startTargetH;
    double startHz;

    FixStringT endId;
    double endDistance;
    double endHeightDiff;
    double endE, endN, endH;
    double endUnshiftedE, endUnshiftedN, endUnshiftedH;
    double endTargetE, endTargetN, endTargetH;
    double endHz;

    double measuredBaseLength;
    double givenBaseLength;
    double measuredHeightDiff;
    double lengthDifference;

    double stationE, stationN, stationH;
    double designStationE, designStationN, designStationH;
    double orientationCorrection;
    double lineAzimuth;
    double stationAlong, stationOffset, stationHeightDiff;

    FixStringT asBuiltId;
    double asBuiltAlong, asBuiltOffset, asBuiltHeightDiff;

    double shiftOffset, shiftAlong, shiftHeight;

    FixStringT layoutId;
    double layoutAlong, layoutOffset, layoutHeight;
    double layoutLongitudinal, layoutLateral, layoutHeightDiff;
    double layoutE, layoutN, layoutH;
    double angleToTurn;

    double horizontalDistance;
    double instrumentHeight;
    double savedInstrumentHeight;
    double reflectorHeight;
    double horizontalAngle;
    double heightDiff;
    double targetE, targetN, targetH;

    double foundFixedE, foundFixedN, foundFixedH;
    double foundMeasuredE, foundMeasuredN, foundMeasuredH;

    std::uint8_t keepIds;
    PointLookupC lookup;
    std::int32_t step;
    std::int32_t subApplicationRequest;
    std::uint8_t endGiven;
    std::uint8_t startGiven;
    std::int32_t previousStep;
    char stationId[STATION_ID_SIZE];
};

// Along, offset and height difference of a point against a line.
struct ConstructionOffsetsT
{
    double along;
    double offset;
    double heightDiff;
};

// ---- state ------------------------------------------------------------------
void resetConstructionData(ConstructionDataT& data);
void setConstructionStep(ConstructionDataT& data, std::int32_t step);
// The base line between runs: texts 401, 402 and values 434 to 439. Save
// answers false when a value or text could not be written.
bool saveBaseLine(const ConstructionDataT& data);
// The same from the ids and the six coordinates (start E, N, H, end E, N, H).
bool saveBaseLineValues(const FixStringT& startId, const FixStringT& endId, const double* values);
// 0 when no site is kept (all six coordinates exactly 0.0), else 1.
std::int32_t loadBaseLine(ConstructionDataT& data);
void clearBaseLinePoints(ConstructionDataT& data);
// The base line as it is now becomes the one shifts start from.
void keepUnshiftedBaseLine(ConstructionDataT& data);
void readConstructionMeasurement(ConstructionDataT& data);
void takeStartMeasurement(ConstructionDataT& data);
void takeEndMeasurement(ConstructionDataT& data);
void readReflectorHeight(ConstructionDataT& data);
void saveInstrumentHeight(ConstructionDataT& data);
void restoreInstrumentHeight(ConstructionDataT& data);
void saveInstrumentStation(ConstructionDataT& data);
void clearInstrumentStation(ConstructionDataT& data);
void writeSavedStation(const ConstructionDataT& data);
void restoreDesignStation(ConstructionDataT& data);
bool areBothBasePointsGiven(const ConstructionDataT& data);
bool isMeasuredBaseLineLongEnough(const ConstructionDataT& data);
void computeMeasuredBaseLine(ConstructionDataT& data);
void computeGivenBaseLength(ConstructionDataT& data);
void computeBaseLengthDifference(ConstructionDataT& data);
double currentAzimuth(double correction);
double lineAzimuthOf(double e1, double n1, double e2, double n2);
double constructionPlanDistance(double e1, double n1, double e2, double n2);
bool isConstructionPointIdUsable(const FixStringT& id);
ConstructionOffsetsT offsetsAgainstBaseLine(ConstructionDataT& data, double easting, double northing,
                                            double height);
void computeStationOffsets(ConstructionDataT& data);

// ---- the station ------------------------------------------------------------
// 1 when the station was computed, set up and stored; 0 when it could not
// be computed or the instrument could not be set (nothing saved or stored).
std::int32_t computeConstructionStation(ConstructionDataT& data);
void completeBasePointsPlan(ConstructionDataT& data);
void completeBasePointsHeight(ConstructionDataT& data);
// The station library's result code (SC_OK on success).
std::int16_t solveConstructionPlanPosition(ConstructionDataT& data);
std::int16_t solveConstructionStationHeight(ConstructionDataT& data);
// The station id for a next free point id.
void makeConstructionStationIdFrom(const char* freeId, char* out);
void makeConstructionStationId(ConstructionDataT& data);
void transformStationToLineSystem(ConstructionDataT& data);
std::int32_t setConstructionInstrumentStation(ConstructionDataT& data);
bool storeConstructionStation(const ConstructionDataT& data);
bool storeConstructionOrientation(const ConstructionDataT& data);
// The instrument set up at the station and, when it took it, the station
// and orientation recorded; 0 when it could not be set.
std::int32_t setUpAndRecordConstructionStation(ConstructionDataT& data);

// ---- layout, as-built check and line shift -----------------------------------
void setCurrentBaseLine(const ConstructionDataT& data);
void setUnshiftedBaseLine(const ConstructionDataT& data);
void setLineStationToTarget(const ConstructionDataT& data);
void pointFromCurrentLine(const ConstructionDataT& data, double offset, double along, double height, double& easting,
                          double& northing, double& outHeight);
void pointFromUnshiftedLine(const ConstructionDataT& data, double offset, double along, double height,
                            double& easting, double& northing, double& outHeight);
void computeLayoutPoint(ConstructionDataT& data);
void computeAsBuilt(ConstructionDataT& data);
double bearingToLayoutPoint(const ConstructionDataT& data);
double angleToTurn(double horizontalAngle, double bearing);
// Mode 1 before a distance was measured to the current target, 0 after.
void computeLayoutDifferences(ConstructionDataT& data, std::int32_t mode);
void shiftBaseLine(ConstructionDataT& data);
std::int32_t findFixedPointById(ConstructionDataT& data, const FixStringT& id);
std::int32_t findMeasuredPointById(ConstructionDataT& data, const FixStringT& id);
