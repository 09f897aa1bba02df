#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/programs/traverse/secondtraverse/TrvWorkDataT.h"
#include "app/storage/FSRecordRefT.h"

class FSFixedPointC;

// The second traverse's computation: the sets-of-angles results of the
// working job chained from the first station to the last, classified,
// adjusted and stored in the same job (content type 2).

// π and its multiples as the traverse writes them.
constexpr double TRV_PI = 3.14159265358979;
constexpr double TRV_TWO_PI = 6.28318530717958;
constexpr double TRV_HALF_PI = 1.570796326794895;
constexpr double TRV_THREE_HALF_PI = 4.712388980384685;

// The code of every point the program writes.
constexpr const char* TRV_POINT_CODE = "TraversAdjust";
constexpr std::uint8_t TRV_PROGRAM_CODE = 89;

// One stored sets-of-angles result as the adjustment reads it.
struct TrvSoaResultT
{
    FSRecordRefT ref;
    std::string station;
    std::string target;
    // Mean reduced direction, mean elevation (above the horizon), mean slope
    // distance, instrument and target height.
    double hz;
    double v;
    double sd;
    double instrumentHeight;
    double targetHeight;
    // The refraction coefficient of the instrument's corrections in force,
    // or no value (no curvature and refraction reduction).
    double refraction = INVALID_DOUBLE;
};

// The unflagged results of the job in record order, read once.
std::vector<TrvSoaResultT> loadTrvResults(const char* jobName);

// True when some result of the working job has the id as its station (a
// scan of the stored results).
bool isTrvStation(const TrvWorkDataT& work, const char* pointId);
// The station's results toward its back and its fore target, as the scan
// over the stored results finds them.
bool findTrvStationResults(const TrvWorkDataT& work, const char* backId, const char* stationId, FSRecordRefT& back,
                           FSRecordRefT& fore);
// The same two scans over results read before (indexes into results).
bool isTrvStation(const std::vector<TrvSoaResultT>& results, const char* pointId);
bool findTrvStationResults(const std::vector<TrvSoaResultT>& results, const FSTrvInfoC& info, const char* backId,
                           const char* stationId, int& back, int& fore);

// The whole adjustment; true when a traverse was formed, false when nothing
// was done. Unless records go to the serial interface, the job's earlier
// traverse records are replaced in one transaction: a failed store (the
// memory box shown) or a power cut leaves the job as it was, and the run
// still answers true with its result in the working data.
bool adjustTrvTraverse(TrvWorkDataT& work);
// The first unflagged fixed point of the working job whose id equals the id
// exactly ("*" is a plain character), loaded into point.
bool findTrvFixedPoint(const TrvWorkDataT& work, const char* pointId, FSFixedPointC& point);

// Azimuth from point 1 to point 2, clockwise from north, [0, 2π).
double trvAzimuth(double n1, double e1, double n2, double e2);
double trvPlanDistance(double x1, double y1, double x2, double y2);

// True while records go to the serial interface (status 76).
bool isTrvRecordingToSerial();
