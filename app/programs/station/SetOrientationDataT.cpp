/*
 * Keeps the backsight targets of a station orientation and turns their observations into an
 * orientation, instrument settings and job records. System values are loaded first; a target is
 * then added or selected, its readings are filed by face, and the two faces are combined into one
 * observation reduced to face I. The orientation is the mean over the targets of coordinate
 * azimuth minus combined Hz, with residuals written back into the targets. Applying it to the
 * instrument and storing the results both rely on that computation having run. Target numbers
 * passed between methods are 1-based, while the record writers take 0-based indexes.
 */
#include "app/programs/station/SetOrientationDataT.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "app/framework/DevFacade.h"
#include "app/programs/station/calc/FaceReductions.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double SORDATA_PI = std::numbers::pi;
constexpr double SORDATA_TWO_PI = 2.0 * std::numbers::pi;
// Twice the earth radius, for the curvature and refraction of a sight.
constexpr double SORDATA_EARTH_DIAMETER = 12756000.0;
// Item type that findStationRecord() filters the job on.
constexpr std::uint8_t SORDATA_STATION_TYPE = 2;
// Written as the target kind of each stored backsight point.
constexpr std::int32_t SORDATA_COORD_SOURCE = 10;

// Absent values carry INVALID_DOUBLE. The less-than test also rejects NaN, since a comparison with
// NaN is false, so a failed calculation counts as absent too.
bool sorPresent(double value)
{
    return value < INVALID_DOUBLE;
}

// The return code of the read is not looked at. Both values start out invalid, so a read that
// leaves them untouched comes back as absent.
double sorReadValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    devGetSysValue(id, VALUE_CURRENT, display, value);
    return value;
}

// Reads into a buffer of the full system text size, then cuts to the smaller field. The field is
// cleared first and at most TEXT_SIZE - 1 characters are copied, so it stays terminated.
void sorReadText(unsigned short id, char (&to)[SOR_CoordPointC::TEXT_SIZE])
{
    char buffer[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(id, buffer);
    buffer[DEV_SYS_TEXT_SIZE - 1] = '\0';
    std::memset(to, 0, sizeof to);
    std::memcpy(to, buffer, strnlen(buffer, SOR_CoordPointC::TEXT_SIZE - 1));
}

// Deletes the stored record behind the reference: 1 deleted, 0 none there
// (no reference, or no record behind it), -1 failed: the delete refused, or
// a read that could not look (the record may be there).
template <class RecordT>
int sorDeleteRecord(const FSRecordRefT& ref)
{
    if (!ref.isValid())
        return 0;
    // The watch has to exist before the load, because it is what tells a read that failed from a
    // record that is not there.
    const FSReadWatchC watch;
    RecordT record;
    if (!record.load(ref))
        return watch.failed() ? -1 : 0;
    return record.deleteStored() ? 1 : -1;
}

// The entered targets with an id, a plan position and a valid observation
// of the given kind (face I, face II or combined).
int sorCountValidTargets(const SetOrientationDataT& data, int observation)
{
    // Only a valid flag of exactly 1 counts here, whereas combineFaces() accepts any non-zero
    // flag.
    int count = 0;
    for (int i = 0; i < data.enteredTargets && i < SetOrientationDataT::TARGETS; ++i)
    {
        const SorTargetT& t = data.targets[i];
        if (t.point.pointId[0] != '\0' && t.point.hasPlanPosition() && t.observations[observation].valid == 1)
            ++count;
    }
    return count;
}
}  // namespace

// Fills the fields shared by the records written here. The time is taken at each call, so records
// of one set-up can carry slightly different stamps.
void sorRecordHeader(FSFieldbookItemC& record, const char* jobName, std::uint8_t applicationCode)
{
    record.setJobName(jobName);
    record.setAppId(applicationCode);
    record.setAppSubId(SetOrientationDataT::SUB_ID);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}

// Azimuth clockwise from north in 0 to 2 pi. The arctangent covers only half a circle, so the
// signs choose the quadrant: dE = -1, dN = 1 gives -pi/4, and adding 2 pi makes 7 pi/4. Two equal
// points give 0 rather than a division by zero.
double sorAzimuth(double deltaEasting, double deltaNorthing)
{
    double a = 0.0;
    if (deltaNorthing != 0.0)
        a = std::atan(deltaEasting / deltaNorthing);
    else
        a = deltaEasting > 0.0 ? SORDATA_PI / 2.0 : 3.0 * SORDATA_PI / 2.0;
    if (deltaNorthing < 0.0)
        a += SORDATA_PI;
    else if (deltaEasting == 0.0)
        a = 0.0;
    else if (deltaEasting < 0.0)
        a += SORDATA_TWO_PI;
    return std::fmod(a, SORDATA_TWO_PI);
}

// Returns the angle shifted by a whole turn where needed, so that it lies within pi of the
// reference. With angle 0.1 and reference 6.2 the gap is 6.1, so the result is 0.1 + 2 pi = 6.383.
// It may thus be negative or above 2 pi. One shift is enough only while the reference is itself
// near the range of a single turn.
double normalizeNear(double angle, double reference)
{
    const double e = std::fmod(angle, SORDATA_TWO_PI);
    if (std::fabs(e - reference) > SORDATA_PI)
        return e > reference ? e - SORDATA_TWO_PI : e + SORDATA_TWO_PI;
    return e;
}

// V runs from 0 at the zenith through a full circle, so the first half turn is face I; exactly pi
// counts as face I.
bool isFaceOne(double v)
{
    return v <= SORDATA_PI;
}

// With one value absent the other is returned unchanged; with both absent the result is absent as
// well.
double meanOfValid(double a, double b)
{
    if (sorPresent(a) && sorPresent(b))
        return (a + b) / 2.0;
    return sorPresent(a) ? a : b;
}

void reduceToFaceOne(double& hz, double& v)
{
    hz = std::fmod(hz + 5.0 * SORDATA_PI, SORDATA_TWO_PI);
    v = SORDATA_TWO_PI - v;
}

// The faces should differ by half a turn, so the difference is taken modulo pi. A remainder just
// under pi is really a small deviation and is folded back: Hz 1.0 and 4.1426 leave 3.1406, which
// becomes about 0.001.
double hzFaceDeviation(double hzFaceOne, double hzFaceTwo)
{
    const double d = std::fmod(std::fabs(hzFaceOne - hzFaceTwo + SORDATA_TWO_PI), SORDATA_PI);
    return d > SORDATA_PI / 4.0 ? std::fabs(d - SORDATA_PI) : d;
}

// Copies only readings and conditions. The valid flag, the distance flag and the record reference
// are left to the caller; the old reference must survive so that storeCurrentObservation() can
// delete the record it replaces.
void fillObservation(SorObservationT& observation, const MeasurementC& measurement,
                     const SorMeasConditionsT& conditions)
{
    observation.hz = measurement.getHz();
    observation.v = measurement.getV();
    observation.slopeDistance = measurement.getSlopeDistance();
    observation.horizontalDistance = measurement.getHorizontalDistance();
    observation.heightDifference = measurement.getHeightDifference();
    observation.reflectorHeight = measurement.getReflectorHeight();
    observation.conditions = conditions;
}

// The defaults of -1 match neither 0 nor 1, so a status that cannot be read leaves its flag at 0.
void readMeasConditions(SorMeasConditionsT& conditions)
{
    conditions.hzRight = devGetStatusOr(171, -1) == 0 ? 1 : 0;
    conditions.status179 = devGetStatusOr(179, -1) == 1 ? 1 : 0;
    conditions.status176 = devGetStatusOr(176, -1) == 1 ? 1 : 0;
    conditions.status178 = devGetStatusOr(178, -1) == 1 ? 1 : 0;
    conditions.compensatorOn = devGetStatusOr(173, -1) == 1 ? 1 : 0;
    // This copy, not compensatorOn, is what storeObservationRecord() writes to the job.
    conditions.compensatorOnCopy = conditions.compensatorOn;
    conditions.prismConstant = sorReadValue(58);
    conditions.edmMode = devGetStatusOr(161, 0);
    conditions.prismType = devGetStatusOr(130, 0);
}

// A status that cannot be read counts as 0, which means recording to the job.
bool isRecordingToSerial()
{
    return devGetStatusOr(76, 0) != 0;
}

bool combineFaces(SorObservationT& out, const SorObservationT& faceOne, const SorObservationT& faceTwo)
{
    const bool one = faceOne.valid != 0;
    const bool two = faceTwo.valid != 0;
    if (!one && !two)
    {
        out.valid = 0;
        out.distanceMeasured = 0;
        out.reflectorHeight = out.hz = out.v = INVALID_DOUBLE;
        out.slopeDistance = out.horizontalDistance = out.heightDifference = INVALID_DOUBLE;
        return false;
    }
    if (!two)
    {
        out = faceOne;
        return true;
    }
    if (!one)
    {
        out = faceTwo;
        reduceToFaceOne(out.hz, out.v);
        return true;
    }
    out.reflectorHeight = (faceOne.reflectorHeight + faceTwo.reflectorHeight) / 2.0;
    // The mean of face I and face II less a half turn, taken the short way
    // round: (Hz I + Hz II + pi) / 2 lands a half turn off when face I is
    // just under pi and face II has wrapped past 0.
    out.hz = stationcalc::meanHzOfFaces(faceOne.hz, faceTwo.hz, 0);
    // Face II is first reduced to 2 pi - V, which removes the index error from the mean: 1.500 and
    // 4.790 give (1.500 + 1.493) / 2 = 1.497.
    out.v = (faceOne.v + SORDATA_TWO_PI - faceTwo.v) / 2.0;
    // A distance measured in just one face is used as it stands, which is also why the distance
    // flag below needs only one face.
    out.slopeDistance = meanOfValid(faceOne.slopeDistance, faceTwo.slopeDistance);
    out.horizontalDistance = meanOfValid(faceOne.horizontalDistance, faceTwo.horizontalDistance);
    out.heightDifference = meanOfValid(faceOne.heightDifference, faceTwo.heightDifference);
    out.valid = 1;
    out.distanceMeasured = (faceOne.distanceMeasured != 0 || faceTwo.distanceMeasured != 0) ? 1 : 0;
    return true;
}

// Puts the absolute differences between the faces into the output. A zero can mean agreement or
// that there was nothing to compare, so read it together with the flags. The inputs are not const
// for a reason: their distance flags can be cleared here.
void compareFaces(SorObservationT& out, SorObservationT& faceOne, SorObservationT& faceTwo)
{
    out.reflectorHeight = out.hz = out.v = 0.0;
    if (faceOne.valid != 0 && faceTwo.valid != 0)
    {
        out.reflectorHeight = std::fabs(faceOne.reflectorHeight - faceTwo.reflectorHeight);
        out.hz = hzFaceDeviation(faceOne.hz, faceTwo.hz);
        // V of both faces adds up to a full turn, so the rest is twice the index error plus
        // reading noise: 1.5000 + 4.7830 is 0.0002 short of 2 pi.
        out.v = std::fabs(faceOne.v + faceTwo.v - SORDATA_TWO_PI);
    }
    out.slopeDistance = out.horizontalDistance = out.heightDifference = 0.0;
    if (faceOne.distanceMeasured != 0 && faceTwo.distanceMeasured != 0)
    {
        double SorObservationT::*const values[] = {&SorObservationT::slopeDistance,
                                                   &SorObservationT::horizontalDistance,
                                                   &SorObservationT::heightDifference};
        for (double SorObservationT::*value : values)
        {
            // One missing value among the three clears the distance flag of both faces, and the
            // flag of the output, set after the loop, follows from that. Differences already found
            // for the other values stay.
            if (faceOne.*value != INVALID_DOUBLE && faceTwo.*value != INVALID_DOUBLE)
            {
                out.*value = std::fabs(faceOne.*value - faceTwo.*value);
            }
            else
            {
                out.*value = 0.0;
                faceOne.distanceMeasured = 0;
                faceTwo.distanceMeasured = 0;
            }
        }
    }
    out.valid = (faceOne.valid != 0 || faceTwo.valid != 0) ? 1 : 0;
    out.distanceMeasured = (faceOne.distanceMeasured != 0 || faceTwo.distanceMeasured != 0) ? 1 : 0;
}

// The results start as absent, so sorPresent() tells whether they have been computed. The code
// passed in goes into the header of the records stored later.
SetOrientationDataT::SetOrientationDataT(std::uint8_t code)
    : orientation(INVALID_DOUBLE), orientationDeviation(INVALID_DOUBLE), runningOrientation(INVALID_DOUBLE),
      backsightAzimuth(INVALID_DOUBLE), applicationCode(code), heightDeviation(INVALID_DOUBLE)
{}

// Run this before targets are measured or stored: the job name and station id are needed to find
// the station record, and the corrections are copied into a target as it is observed.
void SetOrientationDataT::loadSystemValues()
{
    sorReadText(913, jobName);
    reflectorHeight = sorReadValue(87);
    sorReadText(912, station.pointId);
    sorReadText(71, station.code);
    station.easting = sorReadValue(84);
    station.northing = sorReadValue(85);
    station.height = sorReadValue(86);
    station.instrumentHeight = sorReadValue(88);
    corrections.projectionPpm = sorReadValue(524);
    corrections.heightPpm = sorReadValue(523);
    corrections.refraction = sorReadValue(538);
}

// Returns the 1-based number of the target, or -1. Both limits are checked so that the count can
// never lead past the array.
int SetOrientationDataT::findTarget(const FixStringT& pointId) const
{
    for (int i = 0; i < enteredTargets && i < TARGETS; ++i)
    {
        FixStringT id;
        id.assignNarrow(targets[i].point.pointId);
        if (id.equals(pointId))
            return i + 1;
    }
    return -1;
}

// Makes the point the current target and returns its 1-based number, or -1 when all slots hold
// completed targets. A new id goes into the slot after the last completed one, so an entered but
// uncompleted target is replaced: with 2 completed and 3 entered, the new point becomes number 3.
// An id already listed is updated in place and the counts stay.
int SetOrientationDataT::addTarget(const SOR_CoordPointC& point)
{
    FixStringT id;
    id.assignNarrow(point.pointId);
    int index = findTarget(id);
    // A target chosen again keeps the reference of its stored point record,
    // so that storing it again replaces that record instead of adding one.
    FSRecordRefT stored;
    if (index < 0)
    {
        if (completedTargets >= TARGETS)
            return -1;
        index = completedTargets + 1;
        enteredTargets = index;
    }
    else
    {
        stored = targets[index - 1].point.recordRef;
    }
    targets[index - 1].point.assign(point);
    if (stored.isValid())
        targets[index - 1].point.recordRef = stored;
    // Makes the next storeCurrentObservation() write the point record again, deleting the one
    // behind the kept reference.
    targetStored = 0;
    currentTarget = index;
    return index;
}

// Takes a 1-based number and leaves the current target alone if it is out of range. The point
// record is marked as not stored, so it is rewritten with the next observation.
int SetOrientationDataT::selectTarget(int n)
{
    if (n < 1 || n > enteredTargets)
        return -1;
    targetStored = 0;
    currentTarget = n;
    return n;
}

// Null when no target is chosen or the number is outside the entered range. Callers must test it,
// since currentTarget can be 0.
SorTargetT* SetOrientationDataT::getCurrentTarget()
{
    if (currentTarget < 1 || currentTarget > enteredTargets || currentTarget > TARGETS)
        return nullptr;
    return &targets[currentTarget - 1];
}

const SorTargetT* SetOrientationDataT::getCurrentTarget() const
{
    return const_cast<SetOrientationDataT*>(this)->getCurrentTarget();
}

// The flag decides whether computeOrientation() takes the target into the mean; a target left out
// still gets distance and height residuals.
void SetOrientationDataT::setCurrentTargetUsed(std::uint8_t flag)
{
    if (SorTargetT* target = getCurrentTarget())
        target->used = flag;
}

// Only the newest target raises the count. Measuring target 2 again while 3 are entered changes
// nothing.
void SetOrientationDataT::markTargetCompleted()
{
    if (enteredTargets == currentTarget)
        completedTargets = enteredTargets;
}

// Counts the combined observations, so it is up to date only after combineFaces() has run for the
// targets.
int SetOrientationDataT::countMeasuredTargets()
{
    return sorCountValidTargets(*this, SorTargetT::COMBINED);
}

int SetOrientationDataT::countFaceOneTargets() const
{
    return sorCountValidTargets(*this, SorTargetT::FACE_ONE);
}

// With both faces valid, a non-zero flag clears the last stored face, and a zero flag switches it:
// 0 becomes 1, anything else becomes 0. With a face still lacking, the face is cleared, and the
// running orientation restarts if no more than one target is entered.
void SetOrientationDataT::updateFaceState(std::uint8_t flag)
{
    const SorTargetT* target = getCurrentTarget();
    if (target != nullptr && target->observations[SorTargetT::FACE_ONE].valid != 0 &&
        target->observations[SorTargetT::FACE_TWO].valid != 0)
    {
        if (flag != 0)
            lastStoredFace = NO_FACE;
        else
            lastStoredFace = lastStoredFace == 0 ? 1 : 0;
        return;
    }
    lastStoredFace = NO_FACE;
    if (enteredTargets <= 1)
        runningOrientation = INVALID_DOUBLE;
}

// A negative number stands for the current target; 0 or a number beyond the entered targets gives
// an absent azimuth.
double SetOrientationDataT::targetAzimuth(int n) const
{
    if (n < 0)
        n = currentTarget;
    if (n == 0 || n > enteredTargets || n > TARGETS)
        return INVALID_DOUBLE;
    const SOR_CoordPointC& p = targets[n - 1].point;
    return sorAzimuth(p.easting - station.easting, p.northing - station.northing);
}

// The height difference is worked out separately from the plan values, so it can be present even
// when the method returns false for want of a plan position.
bool SetOrientationDataT::pointPolar(const SOR_CoordPointC& point, double& azimuth, double& distance,
                                     double& heightDifference) const
{
    heightDifference = sorPresent(point.height) && sorPresent(station.height) ? point.height - station.height
                                                                             : INVALID_DOUBLE;
    if (!point.hasPlanPosition() || !station.hasPlanPosition())
    {
        azimuth = INVALID_DOUBLE;
        distance = INVALID_DOUBLE;
        return false;
    }
    const double dE = point.easting - station.easting;
    const double dN = point.northing - station.northing;
    azimuth = sorAzimuth(dE, dN);
    distance = std::sqrt(dN * dN + dE * dE);
    return true;
}

// If the record cannot be read, the id, code and coordinates are emptied so that no values of an
// earlier point remain. The time stamp is set only on success.
void SetOrientationDataT::readTargetPoint(const FSRecordRefT& ref, SOR_CoordPointC& point) const
{
    char id[SOR_CoordPointC::TEXT_SIZE] = {};
    char code[SOR_CoordPointC::TEXT_SIZE] = {};
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    TimeStampT stamp;
    std::int32_t source = 0;
    if (ref.isValid() && readPointRecord(ref, id, &e, &n, &h, &stamp, code, &source, false))
    {
        id[SOR_CoordPointC::TEXT_SIZE - 1] = '\0';
        code[SOR_CoordPointC::TEXT_SIZE - 1] = '\0';
        point.setPointId(id);
        point.setCode(code);
        point.easting = e;
        point.northing = n;
        point.height = h;
        point.timeStamp = stamp;
        return;
    }
    point.setPointId(nullptr);
    point.setCode(nullptr);
    point.easting = point.northing = point.height = INVALID_DOUBLE;
}

// The vertical angle picks the face slot, and an earlier observation in that slot is overwritten.
// The return value tells whether a distance was measured, not whether storing worked: an
// angle-only observation is kept and still returns false.
bool SetOrientationDataT::storeObservation(std::uint8_t valid, const MeasurementC& measurement,
                                           const SorMeasConditionsT& conditions)
{
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr)
        return false;
    SorObservationT& o =
        target->observations[isFaceOne(measurement.getV()) ? SorTargetT::FACE_ONE : SorTargetT::FACE_TWO];
    fillObservation(o, measurement, conditions);
    o.valid = valid;
    const bool distance = sorPresent(measurement.getSlopeDistance());
    o.distanceMeasured = distance ? 1 : 0;
    // Each target keeps the corrections in force when it was observed, so later changes do not
    // alter its residuals.
    target->corrections = corrections;
    return distance;
}

// Sets the valid and distance flags together. The combined observation is not touched and follows
// at the next combineFaces().
void SetOrientationDataT::setObservationFlags(int face, std::uint8_t flag)
{
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr || face < 0 || face > 1)
        return;
    target->observations[face].valid = flag;
    target->observations[face].distanceMeasured = flag;
}

// Adds the current target to a running mean without going through the earlier targets. On false
// the previous mean is kept.
bool SetOrientationDataT::updateRunningOrientation()
{
    const double p = sorPresent(runningOrientation) ? runningOrientation : 0.0;
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr)
        return false;
    const double az = targetAzimuth(-1);
    if (enteredTargets < 1 || !sorPresent(az))
        return false;
    SorObservationT& combined = target->observations[SorTargetT::COMBINED];
    if (!combineFaces(combined, target->observations[SorTargetT::FACE_ONE],
                      target->observations[SorTargetT::FACE_TWO]) ||
        combined.valid == 0 || !sorPresent(combined.hz) || !sorPresent(combined.v))
        return false;
    // Three extra turns keep the argument of fmod positive, as fmod keeps the sign: azimuth 0.5
    // and Hz 1.0 give 5.783 instead of -0.5.
    double o = std::fmod(az - combined.hz + 6.0 * SORDATA_PI, SORDATA_TWO_PI);
    // The new value must lie on the same side of north as the mean before averaging. With a mean
    // of 0.02, a value of 6.263 becomes -0.02 and the new mean is about 0 instead of 3.14.
    if (enteredTargets > 1)
        o = normalizeNear(o, p);
    const double n = enteredTargets;
    // The old mean counts for the n - 1 earlier targets. The result is not brought back into 0 to
    // 2 pi and can be slightly negative.
    runningOrientation = ((n - 1.0) * p + o) / n;
    return true;
}

// Works in passes: first an orientation value per completed target, then the mean of the used
// ones, then the residuals against that mean, and last the deviations. The three result fields are
// written only at the end, so a failure after the first check leaves the previous orientation in
// place. The combined observations, and from the second pass the residuals, are updated in the
// targets along the way.
bool computeOrientation(SetOrientationDataT& data)
{
    const int n = data.completedTargets < SetOrientationDataT::TARGETS ? data.completedTargets
                                                                         : SetOrientationDataT::TARGETS;
    const StationPointC& s = data.station;
    if (n < 1)
    {
        data.orientation = data.orientationDeviation = data.heightDeviation = INVALID_DOUBLE;
        const SOR_CoordPointC& first = data.targets[0].point;
        // The azimuth to the first target is still provided, although without a completed target
        // there is no orientation.
        data.backsightAzimuth = sorAzimuth(first.easting - s.easting, first.northing - s.northing);
        return false;
    }
    double values[SetOrientationDataT::TARGETS] = {};
    double azimuths[SetOrientationDataT::TARGETS] = {};
    double distances[SetOrientationDataT::TARGETS] = {};
    for (int k = 0; k < n; ++k)
    {
        SorTargetT& t = data.targets[k];
        const double dE = t.point.easting - s.easting;
        const double dN = t.point.northing - s.northing;
        azimuths[k] = sorAzimuth(dE, dN);
        distances[k] = std::sqrt(dN * dN + dE * dE);
        SorObservationT& c = t.observations[SorTargetT::COMBINED];
        combineFaces(c, t.observations[SorTargetT::FACE_ONE], t.observations[SorTargetT::FACE_TWO]);
        if (c.valid == 0 || c.hz == INVALID_DOUBLE || c.v == INVALID_DOUBLE)
            return false;
        values[k] = std::fmod(azimuths[k] - c.hz + 6.0 * SORDATA_PI, SORDATA_TWO_PI);
        // All values are brought within half a turn of the first, otherwise values around north
        // would average to the south: 0.01 and 6.27 become 0.01 and -0.013, with mean -0.0016.
        values[k] = normalizeNear(values[k], values[0]);
    }
    data.backsightAzimuth = azimuths[0];
    int used = 0;
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        if (data.targets[k].used != 0)
        {
            sum += values[k];
            ++used;
        }
    // No target in the mean: there is no orientation (the operator cannot
    // exclude targets yet, so this does not happen in the program).
    if (used == 0)
        return false;
    // Brings the mean back into 0 to 2 pi: -0.0016 becomes 6.2816.
    const double mean = std::fmod(sum / used + 6.0 * SORDATA_PI, SORDATA_TWO_PI);
    double squares = 0.0;
    double heightSum = 0.0;
    int heights = 0;
    for (int k = 0; k < n; ++k)
    {
        SorTargetT& t = data.targets[k];
        const SorObservationT& c = t.observations[SorTargetT::COMBINED];
        const bool inMean = t.used != 0;
        // Residuals are cleared first, so a target without a distance, or one outside the mean,
        // shows absent values and not those of an earlier run.
        t.angularResidual = t.distanceResidual = t.heightResidual = t.lateralResidual = INVALID_DOUBLE;
        if (inMean)
        {
            // Taken near 0, so the residual is a small signed angle even when value and mean lie
            // on different sides of north.
            t.angularResidual = normalizeNear(values[k] - mean, 0.0);
            squares += t.angularResidual * t.angularResidual;
        }
        if (c.distanceMeasured == 1 && sorPresent(c.slopeDistance))
        {
            const double slope = c.slopeDistance;
            // Elevation above the horizon, from a V counted from the zenith.
            const double e = SORDATA_PI / 2.0 - c.v;
            // Raises the elevation for earth curvature less refraction. A level sight of 1000 m
            // with refraction 0.13 gains 0.87 * 1000 / 12756000 = 0.000068 rad, which makes nv
            // about 0.068 m.
            const double k2 = e + (1.0 - t.corrections.refraction) * slope * std::cos(e) / SORDATA_EARTH_DIAMETER;
            const double nv = slope * std::sin(k2);
            // Horizontal distance after scaling by both ppm values, 20 ppm being 0.02 m on 1000 m.
            // The middle factor takes off half the height difference over the earth radius,
            // bringing the distance to the level of the station.
            const double dm = slope * (1.0 + (t.corrections.projectionPpm + t.corrections.heightPpm) * 1e-6) *
                              (1.0 - nv / (std::fabs(nv) + SORDATA_EARTH_DIAMETER)) * std::fabs(std::cos(k2));
            if (sorPresent(t.point.height) && sorPresent(s.height) && sorPresent(s.instrumentHeight) &&
                sorPresent(c.reflectorHeight))
            {
                // Known height minus measured height. With target 105.00, station 100.00, nv 5.01
                // and both instrument and reflector at 1.50, the residual is -0.01.
                t.heightResidual = t.point.height - s.height - nv - s.instrumentHeight + c.reflectorHeight;
                if (inMean)
                {
                    heightSum += t.heightResidual;
                    ++heights;
                }
            }
            // Distance from coordinates minus measured distance, so it is negative when the
            // measurement is too long.
            t.distanceResidual = distances[k] - dm;
            // The angular residual as an offset across the sight: 0.0001 rad at 100 m is 0.01 m.
            if (inMean)
                t.lateralResidual = distances[k] * t.angularResidual;
        }
    }
    // The mean height residual and its deviation count the targets that have
    // a height residual; below two of them the deviation is 0.
    const double heightMean = heights > 0 ? heightSum / heights : 0.0;
    double heightSquares = 0.0;
    for (int k = 0; k < n; ++k)
    {
        const SorTargetT& t = data.targets[k];
        if (t.used != 0 && sorPresent(t.heightResidual))
            heightSquares += (t.heightResidual - heightMean) * (t.heightResidual - heightMean);
    }
    // Standard deviation of a single value, with one degree of freedom spent on the mean.
    // Residuals of +0.0001 and -0.0001 give 0.00014; a single target has nothing to compare and
    // gives 0.
    const double deviation = used < 2 ? 0.0 : std::sqrt(squares / (used - 1));
    const double heightDeviation = heights < 2 ? 0.0 : std::sqrt(heightSquares / (heights - 1));
    // Catches NaN from bad input before anything is written to the results.
    if (!sorPresent(mean) || !sorPresent(deviation))
        return false;
    data.orientation = mean;
    data.orientationDeviation = deviation;
    data.heightDeviation = heightDeviation;
    return true;
}

// Finds the Hz the circle should show for the present pointing: the current reading plus the
// orientation. With orientation 1.0 and Hz 2.0 it is 3.0, or 3.0 + pi if faceOneFlag is not 1. The
// extra turns only keep the sum positive. Absent if there is no orientation or an angle cannot be
// read.
double SetOrientationDataT::computeCircleValue() const
{
    devMeasAngle();
    const double hz = getCurrentValueRetried(21);
    const double v = getCurrentValueRetried(22);
    if (!sorPresent(orientation) || !sorPresent(hz) || !sorPresent(v))
        return INVALID_DOUBLE;
    return std::fmod(orientation + (faceOneFlag == 1 ? 4.0 : 3.0) * SORDATA_PI + hz, SORDATA_TWO_PI);
}

// Hands the result to the instrument. The id, code and coordinates of the first target are set
// before the circle value is checked, so they stay set even when the method returns false.
bool SetOrientationDataT::applyToInstrument() const
{
    const SOR_CoordPointC& first = targets[0].point;
    const short rcId = devSetSysAscii(72, first.pointId);
    const short rcCode = devSetSysAscii(73, first.code);
    storeTempCoordinates(first.easting, first.northing, first.height);
    // Must come before value 21 is written below, because it starts from the reading of that same
    // value.
    const double circle = computeCircleValue();
    if (circle == INVALID_DOUBLE)
        return false;
    devMeasDist(TMC_MEASURE_PRG(3), true);
    const short rcHz = devSetSysValue(21, circle, false);
    const short rcAzimuth = devSetSysValue(426, backsightAzimuth, false);
    devSetStatus(121, faceOneFlag == 1 ? 0 : 1);
    // Success rests on these four codes; the outcome of the distance call and of the status
    // setting is not included.
    return rcId == 0 && rcCode == 0 && rcHz == 0 && rcAzimuth == 0;
}

bool SetOrientationDataT::storeCurrentObservation()
{
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr)
        return false;
    const int index = currentTarget - 1;
    // The face comes from instrument status 122, while storeObservation() goes by the vertical
    // angle. The two must agree for the slot just filled to be the one stored here.
    const int face = devGetStatusOr(122, 0) != 0 ? 1 : 0;
    // The old records go only together with the new target point and
    // observation: a failure leaves the job, and the references to it, as
    // they were.
    FSWriteTransactionC whole(jobName, {FS_CONTENT_MEASUREMENT});
    const bool own = whole.isOwn();
    // The members are not part of the transaction, so their values are saved here to be put back
    // by hand after a rollback.
    const std::uint8_t targetStoredBefore = targetStored;
    const FSRecordRefT targetRefBefore = target->point.recordRef;
    const FSRecordRefT observationRefBefore = target->observations[face].recordRef;
    // An old record that stays (its delete refused or not read) fails the
    // store: none is left beside the new one.
    bool deleted = true;
    // The point record is written once per choice of a target; the observation of the second face
    // then skips this step.
    if (targetStored == 0)
    {
        deleted = sorDeleteRecord<FSOrientationTargetPointC>(target->point.recordRef) >= 0;
        FSRecordRefT ref;
        targetStored = storeTargetPointRecord(index, ref) ? 1 : 0;
        target->point.recordRef = ref;
    }
    SorObservationT& o = target->observations[face];
    if (o.recordRef.isValid())
    {
        deleted = sorDeleteRecord<FSMeasurementC>(o.recordRef) >= 0 && deleted;
        o.recordRef = FSRecordRefT::empty();
    }
    FSRecordRefT ref;
    // A refused delete stops the new record from being written. The reference is then empty until
    // it is restored below.
    const bool stored = deleted && storeObservationRecord(index, face, ref);
    o.recordRef = ref;
    if (stored && targetStored != 0 && whole.commit())
        return true;
    // Inside a transaction opened by a caller the rollback is not decided here, so the members are
    // not put back.
    if (own)
    {
        // Rolled back (at the failed commit, or as this scope ends).
        targetStored = targetStoredBefore;
        target->point.recordRef = targetRefBefore;
        o.recordRef = observationRefBefore;
    }
    return false;
}

// Takes a 0-based target index, unlike currentTarget, and a face of 0 to 2, where 2 is the
// combined observation. The reference is empty unless a record was stored.
bool SetOrientationDataT::storeObservationRecord(int target, int face, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (target < 0 || target > 4 || face < 0 || face > 2)
        return false;
    const SorTargetT& t = targets[target];
    const SorObservationT& o = t.observations[face];
    FSMeasurementC record;
    sorRecordHeader(record, jobName, applicationCode);
    record.setPointId(t.point.pointId);
    record.setTargetHeight(o.reflectorHeight);
    record.setHz(o.hz);
    record.setV(o.v);
    record.setSlopeDistance(o.slopeDistance);
    record.setKindBits(0);
    record.setHasDistance(o.distanceMeasured != 0);
    record.setHzRight(o.conditions.hzRight != 0);
    record.setStatus179Flag(o.conditions.status179 != 0);
    record.setStatus178Flag(o.conditions.status178 != 0);
    record.setStatus176Flag(o.conditions.status176 != 0);
    record.setCompensatorOn(o.conditions.compensatorOnCopy != 0);
    record.setReflectorConstant(o.conditions.prismConstant);
    record.setEdmType(o.conditions.edmMode);
    record.setReflectorKind(o.conditions.prismType);
    // The job counts faces from 1, the array from 0.
    record.setFace(static_cast<std::uint16_t>(face + 1));
    // When recording goes to the serial line nothing is put into the job. The call still succeeds,
    // so callers must not take true to mean that the reference is valid.
    if (isRecordingToSerial())
        return true;
    // Status 138 sets whether the code block comes before or after the measurement; 0, or a failed
    // read, puts it before.
    const bool codeFirst = devGetStatusOr(138, 0) == 0;
    CodeListManagerC* codes = CodeListManagerC::instance();
    if (codeFirst)
        recordCodeBlock(applicationCode, SUB_ID, t.point.pointId, codes, true, nullptr);
    const bool stored = record.store();
    if (!codeFirst)
        recordCodeBlock(applicationCode, SUB_ID, t.point.pointId, codes, true, nullptr);
    lastStoredFace = face;
    if (stored)
        ref = record.getRecordRef();
    return stored;
}

// Also takes a 0-based index. It leaves the members alone: the caller keeps the reference and sets
// targetStored.
bool SetOrientationDataT::storeTargetPointRecord(int target, FSRecordRefT& ref) const
{
    ref = FSRecordRefT::empty();
    if (target < 0 || target > 4)
        return false;
    const SOR_CoordPointC& p = targets[target].point;
    FSOrientationTargetPointC record;
    sorRecordHeader(record, jobName, applicationCode);
    record.setPointId(p.pointId);
    record.setCode(p.code);
    record.setTargetKind(SORDATA_COORD_SOURCE);
    record.setEasting(p.easting);
    record.setNorthing(p.northing);
    record.setHeight(p.height);
    const bool stored = record.store();
    if (stored)
        ref = record.getRecordRef();
    return stored;
}

// True only if a record was really deleted. Having none to delete also returns false but empties
// the reference, so the reference shows whether anything is left.
bool SetOrientationDataT::deleteObservationRecord(int face)
{
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr || face < 0 || face > 1)
        return false;
    SorObservationT& o = target->observations[face];
    const int deleted = sorDeleteRecord<FSMeasurementC>(o.recordRef);
    // A record that stays in the job stays referenced.
    if (deleted >= 0)
        o.recordRef = FSRecordRefT::empty();
    return deleted == 1;
}

bool SetOrientationDataT::deleteCurrentObservations()
{
    SorTargetT* target = getCurrentTarget();
    if (target == nullptr)
        return false;
    // With serial recording the observations have no job records, so resetting the state is all
    // there is to do.
    if (isRecordingToSerial())
    {
        targetStored = 0;
        lastStoredFace = NO_FACE;
        return true;
    }
    // Both faces' records go together or neither does; a record that stays
    // (its delete refused or not read) keeps its reference and fails the
    // whole.
    FSWriteTransactionC whole(jobName, {FS_CONTENT_MEASUREMENT});
    const bool own = whole.isOwn();
    const FSRecordRefT before[2] = {target->observations[0].recordRef, target->observations[1].recordRef};
    deleteObservationRecord(0);
    deleteObservationRecord(1);
    // Judged by the references and not by the return values, because a face that had no record
    // returns false and still counts as gone.
    const bool gone = !target->observations[0].recordRef.isValid() && !target->observations[1].recordRef.isValid();
    if (gone && whole.commit())
    {
        // The point record itself is not deleted here. Its reference stays, and the next store
        // replaces it.
        targetStored = 0;
        lastStoredFace = NO_FACE;
        return true;
    }
    if (own)
    {
        // Rolled back: the job holds both records again.
        target->observations[0].recordRef = before[0];
        target->observations[1].recordRef = before[1];
    }
    return false;
}

// Walks the station records of the job backwards and takes the first one whose id matches the
// current station. Wrapping is off so that the loop ends at the first record.
bool SetOrientationDataT::findStationRecord(FSRecordRefT& ref) const
{
    ref = FSRecordRefT::empty();
    FSItemIteratorC it;
    it.setJobName(jobName);
    it.addItemType(SORDATA_STATION_TYPE);
    it.setWrapAround(false);
    if (!it.start(true) || it.getCount() <= 0)
        return false;
    do
    {
        FSRecordRefT candidate;
        it.getCurrentRef(candidate);
        FSStationC record;
        if (record.load(candidate) && std::strcmp(record.getPointId(), station.pointId) == 0)
        {
            ref = candidate;
            return true;
        }
    } while (it.previous());
    return false;
}

// Needs a completed target, a job name and a record of this station in that job.
bool SetOrientationDataT::canStoreResults() const
{
    FSRecordRefT stationRef;
    return completedTargets >= 1 && jobName[0] != '\0' && findStationRecord(stationRef);
}

// Writes what computeOrientation() left in the members, so it must have succeeded for the same
// targets before.
bool SetOrientationDataT::storeResults() const
{
    if (!canStoreResults())
        return false;
    FSOrientationResultC result;
    sorRecordHeader(result, jobName, applicationCode);
    result.setTargetCount(static_cast<std::int16_t>(completedTargets));
    result.setPointId(targets[0].point.pointId);
    result.setAzimuth(backsightAzimuth);
    result.setOrientationFlag(faceOneFlag != 0);
    result.setResultValue(orientation);
    result.setSecondResultValue(orientationDeviation);
    result.setSetupMethod(2);
    // The result and its residuals reach the job together or not at all.
    FSWriteTransactionC whole(jobName, {FS_CONTENT_MEASUREMENT});
    bool stored = result.store();
    // A single target defines the orientation, so its angular residual is 0 and no residuals are
    // stored. Three targets give one result and three residual records.
    if (completedTargets > 1)
        for (int k = 0; k < completedTargets && k < TARGETS; ++k)
        {
            const SorTargetT& t = targets[k];
            FSOrientationResidualC residual;
            sorRecordHeader(residual, jobName, applicationCode);
            residual.setPointId(t.point.pointId);
            residual.setAngleResidual(t.angularResidual);
            residual.setDistanceResidual(t.distanceResidual);
            residual.setHeightResidual(t.heightResidual);
            // After one failure no further records are written, and the missing commit below drops
            // those already stored.
            stored = stored && residual.store();
        }
    return stored && whole.commit();
}

// The texts pass through a point object, which gives them the field size that the target ids and
// codes have elsewhere. The outcome of the calls is not reported: the result is true in any case.
bool publishTargetValues(const char* pointId, const char* code, double easting, double northing, double height)
{
    SOR_CoordPointC texts;
    texts.setPointId(pointId);
    texts.setCode(code);
    devSetSysAscii(72, texts.pointId);
    devSetSysAscii(73, texts.code);
    storeTempCoordinates(easting, northing, height);
    return true;
}

// The entered value serves as both the azimuth (426) and the Hz reading (21), so the present
// pointing takes on exactly that direction. No computed orientation is involved.
bool applyManualOrientation(const char* pointId, double value, std::uint8_t faceOneFlag)
{
    SOR_CoordPointC texts;
    texts.setPointId(pointId);
    devSetSysAscii(72, texts.pointId);
    devMeasDist(TMC_MEASURE_PRG(3), true);
    devSetSysValue(426, value, false);
    devSetSysValue(21, value, false);
    setCircleFaceStatus(faceOneFlag);
    return true;
}

// Works without the target list: everything comes from the arguments, and no reference to the
// record is handed back.
bool storeManualTargetPoint(const char* pointId, const char* code, double easting, double northing, double height,
                            const char* jobName, std::uint8_t applicationCode)
{
    FSOrientationTargetPointC record;
    sorRecordHeader(record, jobName, applicationCode);
    record.setPointId(pointId);
    record.setCode(code);
    record.setEasting(easting);
    record.setNorthing(northing);
    record.setHeight(height);
    return record.store();
}

bool storeManualOrientationResult(const char* pointId, double azimuth, std::int16_t targetCount,
                                  std::uint8_t orientationFlag, std::uint8_t methodFlag, double resultValue,
                                  double secondResultValue, const char* jobName, std::uint8_t applicationCode)
{
    FSOrientationResultC record;
    sorRecordHeader(record, jobName, applicationCode);
    record.setPointId(pointId);
    record.setAzimuth(azimuth);
    record.setTargetCount(targetCount);
    record.setOrientationFlag(orientationFlag != 0);
    // A flag of 1 is stored as method 1, anything else as 2, the method storeResults() writes.
    record.setSetupMethod(methodFlag == 1 ? 1 : 2);
    record.setResultValue(resultValue);
    record.setSecondResultValue(secondResultValue);
    return record.store();
}

// Status 121 is inverted against the flag: 1 sets 0, any other value sets 1. applyToInstrument()
// uses the same rule.
void setCircleFaceStatus(std::uint8_t flag)
{
    devSetStatus(121, flag == 1 ? 0 : 1);
}
