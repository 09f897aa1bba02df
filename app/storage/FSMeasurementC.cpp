#include "app/storage/FSMeasurementC.h"

#include <cmath>

#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSKeptRecordT.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSUserIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
// The constants of the reduction, as the instrument has always used them.
constexpr double HALF_PI = 1.570796326794895;
constexpr double PI = 3.14159265358979;
constexpr double TWO_PI = 6.28318530717958;
constexpr double TWICE_EARTH_RADIUS = 12756000.0;
constexpr double INVERSE_TWICE_EARTH_RADIUS = 7.839448102853559e-08;

// The records in force that measurements link to, kept while they repeat
// (a job's measurements mostly share them).
FSKeptRecordT<FSCorrectionsC>& keptCorrections()
{
    thread_local FSKeptRecordT<FSCorrectionsC> kept;
    return kept;
}

FSKeptRecordT<FSStationC>& keptStation()
{
    thread_local FSKeptRecordT<FSStationC> kept;
    return kept;
}

FSKeptRecordT<FSOrientationResultC>& keptOrientation()
{
    thread_local FSKeptRecordT<FSOrientationResultC> kept;
    return kept;
}
} // namespace

template <class ListT>
bool FSMeasurementC::fields(ListT& fields)
{
    const int32_t own = getRecordRef().key;
    fields.text(m_pointId).real(m_hz).real(m_v).real(m_slopeDistance).real(m_targetHeight);
    fields.byte(m_kind);
    if (fields.isReading())
        m_kind &= 3;
    fields.flag(m_hasDistance)
        .flag(m_compensatorOn)
        .flag(m_status178)
        .flag(m_status179)
        .flag(m_status176)
        .flag(m_hzRight)
        .real(m_reflectorConstant)
        .int16(m_edmType)
        .int16(m_reflectorKind)
        .rowLink(m_correctionsRef, FS_ITEM_CORRECTIONS, own)
        .rowLink(m_stationRef, FS_ITEM_STATION, own)
        .rowLink(m_orientationRef, FS_ITEM_ORIENTATION_RESULT, own)
        .rowLink(m_codingRef, FS_ITEM_THEMATIC_CODING, own)
        .int16(m_purpose)
        .uint16(m_face)
        .uint16(m_sampleCount);
    return fields.isGood();
}

bool FSMeasurementC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSMeasurementC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldReaderC list(in);
    if (!fields(list))
        return false;
    m_computed = COMPUTED_NONE;
    return true;
}

void FSMeasurementC::linkNewest(FSRecordRefT& held, uint8_t itemType)
{
    if (held.isValid())
        return;
    FSUserIteratorC it;
    it.setJobName(getJobName());
    it.addItemType(itemType);
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    FSRecordRefT ref;
    if (it.start(true))
        it.getCurrentRef(ref);
    held = ref.isValid() ? ref : FSRecordRefT::empty();
}

bool FSMeasurementC::store()
{
    linkNewest(m_correctionsRef, FS_ITEM_CORRECTIONS);
    linkNewest(m_stationRef, FS_ITEM_STATION);
    linkNewest(m_orientationRef, FS_ITEM_ORIENTATION_RESULT);
    return FSFieldbookItemC::store();
}

bool FSMeasurementC::update()
{
    return updateInJob();
}

void FSMeasurementC::setPointId(const char* id)
{
    copyText(m_pointId, id);
    clearSaved();
}

void FSMeasurementC::setKindBits(uint8_t kind)
{
    m_kind = static_cast<uint8_t>(kind & 3);
    clearSaved();
}

void FSMeasurementC::getCorrectionsRef(FSRecordRefT& ref)
{
    getLinkedRef(ref, FS_ITEM_CORRECTIONS, m_correctionsRef, true);
}

const FSCorrectionsC* FSMeasurementC::getCorrectionsInForce()
{
    FSRecordRefT ref;
    getCorrectionsRef(ref);
    // A link given as another type's reference is no corrections record.
    if (!ref.isValid() || ::getItemType(ref) != FS_ITEM_CORRECTIONS)
        return nullptr;
    return keptCorrections().load(ref);
}

void FSMeasurementC::getStationRef(FSRecordRefT& ref)
{
    getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true);
}

void FSMeasurementC::getOrientationRef(FSRecordRefT& ref, bool backward)
{
    getLinkedRef(ref, FS_ITEM_ORIENTATION_RESULT, m_orientationRef, backward);
}

int FSMeasurementC::computeCoordinates()
{
    m_computed = compute();
    return m_computed;
}

int FSMeasurementC::compute()
{
    m_easting = m_northing = m_height = m_horizontalDistance = m_heightDifference = INVALID_DOUBLE;
    if (!isValidDouble(m_v) || !isValidDouble(m_slopeDistance))
        return COMPUTED_NONE;
    const FSCorrectionsC* kept = m_correctionsRef.isValid() ? keptCorrections().load(m_correctionsRef) : nullptr;
    if (kept == nullptr)
        return COMPUTED_NONE;
    const FSCorrectionsC& corrections = *kept;
    const double s = m_slopeDistance;
    const double v = curvatureReducedZenith(m_v, s, corrections.getRefractionCoefficient());
    const double h0 = s * std::cos(v);
    const double d0 = s * std::fabs(std::sin(v));
    // Reduction to the mean height of the line.
    const double q = 1.0 - h0 / (std::fabs(h0) + TWICE_EARTH_RADIUS);
    m_horizontalDistance = std::fabs(q * d0);
    const double grid =
        q * (1.0 + (corrections.getProjectionPpm() + corrections.getHeightReductionPpm()) * 1e-06) * s *
        std::fabs(std::sin(v));

    const FSStationC* keptAt = m_stationRef.isValid() ? keptStation().load(m_stationRef) : nullptr;
    if (keptAt == nullptr)
        return COMPUTED_DISTANCE;
    const FSStationC& station = *keptAt;
    if (!isValidDouble(station.getInstrumentHeight()) || !isValidDouble(m_targetHeight))
        return COMPUTED_NONE;
    m_heightDifference = (station.getInstrumentHeight() - m_targetHeight) + h0;
    m_height = station.getHeight() + m_heightDifference;

    const FSOrientationResultC* orientation =
        m_orientationRef.isValid() ? keptOrientation().load(m_orientationRef) : nullptr;
    if (orientation == nullptr)
        return COMPUTED_HEIGHT;
    // The orientation holds for the face it was taken in; a measurement in
    // the other face looks the opposite way.
    const bool faceTwo = m_v > PI;
    const double turn = orientation->getOrientationFlag() == faceTwo ? PI : 0.0;
    const double t = std::fmod(m_hz + turn + TWO_PI, TWO_PI);
    m_easting = station.getEasting() + grid * std::sin(t);
    m_northing = station.getNorthing() + grid * std::cos(t);
    return COMPUTED_COORDINATES;
}

double FSMeasurementC::getEasting()
{
    if (m_computed != COMPUTED_COORDINATES)
        computeCoordinates();
    return m_easting;
}

double FSMeasurementC::getNorthing()
{
    if (m_computed != COMPUTED_COORDINATES)
        computeCoordinates();
    return m_northing;
}

double FSMeasurementC::getHeight()
{
    if (m_computed < COMPUTED_HEIGHT)
        computeCoordinates();
    return m_height;
}

double FSMeasurementC::getHeightDifference()
{
    if (m_computed < COMPUTED_HEIGHT)
        computeCoordinates();
    return m_heightDifference;
}

double FSMeasurementC::getHorizontalDistance()
{
    if (m_computed == COMPUTED_NONE)
        computeCoordinates();
    return m_horizontalDistance;
}

bool FSMeasurementC::removeIndividualPpm(double distance, double& out)
{
    out = distance;
    const FSCorrectionsC* corrections =
        m_correctionsRef.isValid() ? keptCorrections().load(m_correctionsRef) : nullptr;
    if (corrections == nullptr || !isValidDouble(distance))
        return false;
    out = distance / (1.0 + corrections->getIndividualPpm() * 1e-06);
    return true;
}

double curvatureReducedZenith(double v, double slopeDistance, double refractionCoefficient)
{
    const double dV =
        (1.0 - refractionCoefficient) * slopeDistance * std::cos(HALF_PI - v) * INVERSE_TWICE_EARTH_RADIUS;
    return v - dV;
}

bool findMeasurement(const char* jobName, const char* pointId, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (pointId == nullptr || pointId[0] == '\0')
        return false; // an empty pattern would match every measurement
    FSMeasurementIteratorC it;
    it.setContentType(FS_CONTENT_MEASUREMENT);
    it.addItemType(FS_ITEM_MEASUREMENT);
    it.setJobName(jobName);
    it.setPattern(pointId);
    if (!it.FSItemIteratorC::start(true))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

std::unique_ptr<FSMeasurementC> loadMeasurement(const char* pointId, const char* jobName)
{
    FSRecordRefT ref;
    if (!findMeasurement(jobName, pointId, ref))
        return nullptr;
    auto measurement = std::make_unique<FSMeasurementC>();
    if (!measurement->load(ref))
        return nullptr;
    return measurement;
}
