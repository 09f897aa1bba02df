#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

class FSMeasurementC;

// The point being recorded by a stake-out: narrow id and code, 18 bytes
// each with the terminator, and its coordinates.
struct StakeoutPointRecT
{
    static constexpr std::size_t TEXT_SIZE = 18;

    char pointId[TEXT_SIZE];
    char code[TEXT_SIZE];
    double easting;
    double northing;
    double height;

    void clear();
    // Copy at most 17 characters; nothing without a text.
    void setPointId(const char* text);
    void setCode(const char* text);
};

// The computation of a stake-out: the station, the target, the telescope's
// reading and the last distance, and how far and which way the reflector
// must move to reach the target. Also writes the records of a staked point.
// Every double without a value holds INVALID_DOUBLE, and every result that
// depends on one is INVALID_DOUBLE. Owners read the results directly.
class StakeoutCalcC
{
public:
    // Easting, northing, height.
    struct TripleT
    {
        double e;
        double n;
        double h;
    };

    StakeoutCalcC();

    // Program start: job, station, reading and corrections afresh, the
    // first point of the job as the target (unless m_selectOnInit is off).
    void init();
    bool update(std::int32_t mode);
    bool readMeasurement(std::int32_t mode);
    bool readCorrections();
    bool readStation();
    bool readCodeTexts();

    bool readTargetPoint(const FSRecordRefT& ref);
    // The lookup on the first usable point that matches m_pointPattern.
    void selectFirstPoint();
    void setTargetFromPolar();

    bool computeDifferences();
    void computeElements();
    double azimuthToTarget() const;
    // The shared plane geometry's (GmpGeometry.h) plan distance, missing
    // when any input is, and its angle difference.
    static double horizontalDistance(double e1, double n1, double e2, double n2);
    static double angleDifference(double a, double b);
    double sightedHeightDifference() const;

    bool readMeasurementAndCompute(std::int32_t mode);
    bool readCorrectionsAndCompute(std::int32_t mode);
    bool readStationAndCompute();
    bool readTargetAndCompute(const FSRecordRefT& ref);
    bool updateAndCompute(std::int32_t mode);
    bool updateAndComputeElements();
    void updateAndComputeAll();
    void readMeasurementAndComputeElements(std::int32_t mode);
    void readCorrectionsAndComputeElements(std::int32_t mode);
    void readStationAndComputeElements();
    void remeasureAndCompute();

    bool isPointReady() const;
    bool isPolarPointReady() const;
    bool isStationReady() const;
    // Not empty, at most 18 narrow bytes, no "*".
    static bool isUsablePointId(const FixStringT& id);

    bool recordResult(const StakeoutPointRecT& point, std::uint8_t applicationId);
    bool sendMeasRecord();
    // Narrow, at most 16 characters; out holds at least 17 bytes.
    static void buildStakedPointId(char* out, const StakeoutPointRecT& point);
    void readRecordFlags(FSMeasurementC& measurement) const;

    FixStringT m_jobName;
    FixStringT m_polarPointId;
    FixStringT m_pointPattern;
    FixStringT m_targetId;
    FixStringT m_targetCode;
    FixStringT m_coordSourceText;
    double m_reflectorHeight;
    double m_instrumentHeight;
    double m_targetHorizDist;
    double m_deltaHz;
    double m_deltaHorizDist;
    double m_deltaHeight;
    double m_deltaAlong;
    double m_deltaAcross;
    double m_deltaEasting;
    double m_deltaNorthing;
    double m_hz;
    double m_hzAtDistance;
    double m_targetAzimuth;
    bool m_azimuthGiven;
    double m_polarBearing;
    double m_v;
    double m_vAtDistance;
    double m_horizDist;
    double m_horizDistAtDistance;
    double m_horizDistKept;
    double m_scaledHorizDist;
    double m_stationTargetDist;
    double m_sightedHeightDiff;
    double m_polarDistance;
    double m_slopeDistAtDistance;
    double m_slopeDistKept;
    double m_slopeDist;
    double m_heightDiff;
    double m_heightDiffAtDistance;
    double m_heightDiffKept;
    FixStringT m_codeTexts[9];
    FixStringT m_stationId;
    TripleT m_station;
    TripleT m_target;
    TimeStampT m_targetTime;
    TripleT m_polarTarget;
    TripleT m_measured;
    double m_heightAddend;
    double m_atmosphericPpm;
    double m_heightReductionPpm;
    double m_projectionPpm;
    double m_prismConstant;
    double m_refraction;
    std::int16_t m_prismType;
    bool m_status122IsZero;
    bool m_secondFaceAbovePi;
    bool m_targetFound;
    bool m_noManualCoords;
    PointLookupC m_lookup;
    bool m_selectOnInit;
    std::uint8_t m_savedItemType;
    FSRecordRefT m_savedRecordRef;

private:
    // The reading compared with a target direction: Hz, or Hz + pi in the
    // second face.
    double faceCorrectedHz() const;
    // E and N of the point at m_polarBearing and m_polarDistance from the
    // station; its H is left alone.
    void placeByPolar(TripleT& point) const;
    // What both computations work out the same way towards their target:
    // the station's distance to it, the height, E and N differences, along
    // and across.
    void computeOffsetsTo(const TripleT& target);
    void computeScaledHorizDist();
    void clearTarget();
};
