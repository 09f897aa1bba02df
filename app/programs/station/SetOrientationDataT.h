#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/station/MeasurementC.h"
#include "app/programs/station/SOR_CoordPointC.h"
#include "app/programs/station/StationPointC.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

class FSFieldbookItemC;

// The working data of the set orientation: the station, up to five
// backsight targets with their face I, face II and combined observations,
// the orientation computed from them and the operations that take the
// observations, compute, set the circle and store the records. Angles in
// radians, lengths in metres, INVALID_DOUBLE where a value is missing.

// The measurement conditions kept with an observation.
struct SorMeasConditionsT
{
    std::uint8_t hzRight = 1;
    std::uint8_t status179 = 1;
    std::uint8_t status176 = 1;
    std::uint8_t status178 = 1;
    std::uint8_t compensatorOn = 1;
    std::uint8_t compensatorOnCopy = 1;
    double prismConstant = 0.0;
    std::int16_t edmMode = 0;
    std::int16_t prismType = 0;
};

// One observation of one target.
struct SorObservationT
{
    std::uint8_t valid = 0;
    std::uint8_t distanceMeasured = 0;
    double reflectorHeight = 0.0;
    double hz = 0.0;
    double v = 0.0;
    double slopeDistance = 0.0;
    double horizontalDistance = 0.0;
    double heightDifference = 0.0;
    SorMeasConditionsT conditions;
    FSRecordRefT recordRef;
};

// Projection and height-reduction scales (ppm) and the refraction
// coefficient.
struct SorCorrectionsT
{
    double projectionPpm = 0.0;
    double heightPpm = 0.0;
    double refraction = 1.0;
};

struct SorTargetT
{
    static constexpr int FACE_ONE = 0;
    static constexpr int FACE_TWO = 1;
    static constexpr int COMBINED = 2;

    SOR_CoordPointC point;
    SorCorrectionsT corrections;
    SorObservationT observations[3];
    double angularResidual = 0.0;
    double distanceResidual = 0.0;
    double heightResidual = 0.0;
    double lateralResidual = 0.0;
    std::int32_t used = 1;
};

struct SetOrientationDataT
{
    static constexpr int TARGETS = 5;
    static constexpr std::uint8_t SUB_ID = 5;
    static constexpr std::int32_t NO_FACE = 4;

    explicit SetOrientationDataT(std::uint8_t applicationCode = 0);

    void loadSystemValues();
    int addTarget(const SOR_CoordPointC& point);
    int findTarget(const FixStringT& pointId) const;
    int selectTarget(int n);
    SorTargetT* getCurrentTarget();
    const SorTargetT* getCurrentTarget() const;
    SorTargetT* getCurrentTargetRecord() { return getCurrentTarget(); }
    void setCurrentTargetUsed(std::uint8_t flag);
    void markTargetCompleted();
    int countMeasuredTargets();
    int countFaceOneTargets() const;
    void updateFaceState(std::uint8_t flag);
    double targetAzimuth(int n) const;
    bool pointPolar(const SOR_CoordPointC& point, double& azimuth, double& distance, double& heightDifference) const;
    void readTargetPoint(const FSRecordRefT& ref, SOR_CoordPointC& point) const;
    bool storeObservation(std::uint8_t valid, const MeasurementC& measurement, const SorMeasConditionsT& conditions);
    void setObservationFlags(int face, std::uint8_t flag);
    bool updateRunningOrientation();
    double computeCircleValue() const;
    bool applyToInstrument() const;
    bool storeCurrentObservation();
    bool storeObservationRecord(int target, int face, FSRecordRefT& ref);
    bool storeTargetPointRecord(int target, FSRecordRefT& ref) const;
    // True when the face's record went; a record whose delete failed stays
    // referenced.
    bool deleteObservationRecord(int face);
    // Both faces' records of the current target in one transaction (none
    // when recording to the serial port); false, with the job and every
    // reference as they were, when either stays.
    bool deleteCurrentObservations();
    bool findStationRecord(FSRecordRefT& ref) const;
    // Whether the results have what their record needs (a completed
    // target, a job, the station's record in it).
    bool canStoreResults() const;
    bool storeResults() const;
    void setManualOrientationApplied(std::uint8_t flag) { manualOrientationApplied = flag; }
    bool isManualOrientationApplied() const { return manualOrientationApplied != 0; }

    std::uint8_t manualHzPending = 0;
    std::uint8_t manualOrientationApplied = 0;
    char jobName[SOR_CoordPointC::TEXT_SIZE] = {};
    StationPointC station;
    std::uint8_t faceOneFlag = 1;
    std::uint8_t targetStored = 0;
    double reflectorHeight = 0.0;
    std::int32_t enteredTargets = 0;
    std::int32_t completedTargets = 0;
    std::int32_t currentTarget = 0;
    SorTargetT targets[TARGETS];
    double orientation;
    double orientationDeviation;
    double runningOrientation;
    double backsightAzimuth;
    SorCorrectionsT corrections;
    std::uint8_t applicationCode;
    PointLookupC pointLookup;
    FixStringT enteredPointId;
    std::int32_t lastStoredFace = NO_FACE;
    double heightDeviation;
};

double sorAzimuth(double deltaEasting, double deltaNorthing);
double normalizeNear(double angle, double reference);
bool isFaceOne(double v);
double meanOfValid(double a, double b);
void reduceToFaceOne(double& hz, double& v);
double hzFaceDeviation(double hzFaceOne, double hzFaceTwo);
void fillObservation(SorObservationT& observation, const MeasurementC& measurement,
                     const SorMeasConditionsT& conditions);
void readMeasConditions(SorMeasConditionsT& conditions);
bool isRecordingToSerial();
bool combineFaces(SorObservationT& out, const SorObservationT& faceOne, const SorObservationT& faceTwo);
// The absolute face differences in out: reflector height, Hz (from a half
// turn), V (of the sum from a full turn), slope and horizontal distance and
// height difference.
void compareFaces(SorObservationT& out, SorObservationT& faceOne, SorObservationT& faceTwo);
bool computeOrientation(SetOrientationDataT& data);

// The manual orientation (entered azimuth or Hz): values as arguments.
bool publishTargetValues(const char* pointId, const char* code, double easting, double northing, double height);
bool applyManualOrientation(const char* pointId, double value, std::uint8_t faceOneFlag);
bool storeManualTargetPoint(const char* pointId, const char* code, double easting, double northing, double height,
                            const char* jobName, std::uint8_t applicationCode);
bool storeManualOrientationResult(const char* pointId, double azimuth, std::int16_t targetCount,
                                  std::uint8_t orientationFlag, std::uint8_t methodFlag, double resultValue,
                                  double secondResultValue, const char* jobName, std::uint8_t applicationCode);
void setCircleFaceStatus(std::uint8_t flag);
// The header every record of the set orientation carries: job, the
// program's code, sub-id 5, the current time, unflagged.
void sorRecordHeader(FSFieldbookItemC& record, const char* jobName, std::uint8_t applicationCode);
