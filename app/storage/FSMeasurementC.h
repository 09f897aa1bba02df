#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/storage/FSFieldbookItemC.h"
#include "platform/CoreTypes.h"

class FSCorrectionsC;

// One observation (item type 10): target point id, angles and slope distance
// as measured, target height, sensor states, and links to the corrections,
// station, orientation and coding records in force in its job. From those it
// computes on demand the reduced horizontal distance, the height difference
// and the target's easting, northing and height.
class FSMeasurementC : public FSFieldbookItemC
{
public:
    // How far the computation got: nothing, horizontal distance, heights,
    // coordinates.
    enum ComputedT
    {
        COMPUTED_NONE = 0,
        COMPUTED_DISTANCE = 1,
        COMPUTED_HEIGHT = 2,
        COMPUTED_COORDINATES = 3,
    };

    // Inline: a walk makes one for every measurement it loads.
    FSMeasurementC() : FSFieldbookItemC(FS_ITEM_MEASUREMENT) {}
    ~FSMeasurementC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }
    bool update();

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* id);
    double getHz() const { return m_hz; }
    void setHz(double v) { set(m_hz, v); }
    double getV() const { return m_v; }
    void setV(double v) { set(m_v, v); }
    double getSlopeDistance() const { return m_slopeDistance; }
    void setSlopeDistance(double v) { set(m_slopeDistance, v); }
    double getTargetHeight() const { return m_targetHeight; }
    void setTargetHeight(double v) { set(m_targetHeight, v); }
    uint8_t getKindBits() const { return m_kind; }
    // Two bits: the value is masked with 3.
    void setKindBits(uint8_t kind);
    bool hasDistance() const { return m_hasDistance; }
    void setHasDistance(bool on) { set(m_hasDistance, on); }
    bool isCompensatorOn() const { return m_compensatorOn; }
    void setCompensatorOn(bool on) { set(m_compensatorOn, on); }
    bool getStatus178Flag() const { return m_status178; }
    void setStatus178Flag(bool on) { set(m_status178, on); }
    bool getStatus179Flag() const { return m_status179; }
    void setStatus179Flag(bool on) { set(m_status179, on); }
    bool getStatus176Flag() const { return m_status176; }
    void setStatus176Flag(bool on) { set(m_status176, on); }
    bool isHzRight() const { return m_hzRight; }
    void setHzRight(bool on) { set(m_hzRight, on); }
    double getReflectorConstant() const { return m_reflectorConstant; }
    void setReflectorConstant(double v) { set(m_reflectorConstant, v); }
    int16_t getEdmType() const { return m_edmType; }
    void setEdmType(int16_t v) { set(m_edmType, v); }
    int16_t getReflectorKind() const { return m_reflectorKind; }
    void setReflectorKind(int16_t v) { set(m_reflectorKind, v); }
    // Purpose, face and count are bookkeeping of the recording programs:
    // their setters leave the saved flag as it is.
    int16_t getPurpose() const { return m_purpose; }
    void setPurpose(int16_t v) { m_purpose = v; }
    uint16_t getFace() const { return m_face; }
    void setFace(uint16_t v) { m_face = v; }
    uint16_t getSampleCount() const { return m_sampleCount; }
    void setSampleCount(uint16_t v) { m_sampleCount = v; }

    // Links: true when the reference is valid.
    bool setCorrectionsRef(const FSRecordRefT& ref) { return holdRef(m_correctionsRef, ref); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }
    bool setOrientationRef(const FSRecordRefT& ref) { return holdRef(m_orientationRef, ref); }
    bool setLinkedRef(const FSRecordRefT& ref) { return holdRef(m_codingRef, ref); }
    // The held link, else the nearest record of the type before this one.
    void getCorrectionsRef(FSRecordRefT& ref);
    void getStationRef(FSRecordRefT& ref);
    void getOrientationRef(FSRecordRefT& ref, bool backward);
    // The corrections of getCorrectionsRef, loaded once while the same
    // record is in force and the job unchanged; null when none loads. Valid
    // until the next load of records in force.
    const FSCorrectionsC* getCorrectionsInForce();
    // The coding link as held, without a search.
    void getLinkedRef(FSRecordRefT& ref) const { ref = m_codingRef; }
    using FSFieldbookItemC::getLinkedRef;

    // Computed values; INVALID_DOUBLE where the links do not allow them.
    double getEasting();
    double getNorthing();
    double getHeight();
    double getHeightDifference();
    double getHorizontalDistance();
    int getComputedState() const { return m_computed; }
    void invalidateComputed() { m_computed = COMPUTED_NONE; }
    // Runs the computation from the linked records; the new state.
    int computeCoordinates();

    // The distance without the individual ppm of the linked corrections;
    // false (distance unchanged) when they cannot be loaded or the distance
    // has no value.
    bool removeIndividualPpm(double distance, double& out);

private:
    // Over FSFieldListC (write) and FSFieldReaderC (read).
    template <class ListT>
    bool fields(ListT& fields);
    template <class T>
    void set(T& field, T value)
    {
        field = value;
        clearSaved();
    }
    void linkNewest(FSRecordRefT& held, uint8_t itemType);
    int compute();

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_hz = 0.0;
    double m_v = 0.0;
    double m_slopeDistance = 0.0;
    double m_targetHeight = 0.0;
    uint8_t m_kind = 0;
    bool m_hasDistance = false;
    bool m_compensatorOn = false;
    bool m_status178 = false;
    bool m_status179 = false;
    bool m_status176 = false;
    bool m_hzRight = false;
    double m_reflectorConstant = 0.0;
    int16_t m_edmType = 0;
    int16_t m_reflectorKind = 0;
    FSRecordRefT m_correctionsRef;
    FSRecordRefT m_stationRef;
    FSRecordRefT m_orientationRef;
    FSRecordRefT m_codingRef;
    int16_t m_purpose = 0;
    uint16_t m_face = 0;
    uint16_t m_sampleCount = 0;

    int m_computed = COMPUTED_NONE;
    double m_easting = INVALID_DOUBLE;
    double m_northing = INVALID_DOUBLE;
    double m_height = INVALID_DOUBLE;
    double m_horizontalDistance = INVALID_DOUBLE;
    double m_heightDifference = INVALID_DOUBLE;
};

// A sight's zenith angle v (radians) over the slope distance reduced for the
// earth's curvature and the refraction of the air (coefficient k): the
// zenith under which the target would be seen over a flat earth through air
// that does not bend the sight. The one reduction of a measured height: the
// measurement's own computation and the programs that compute heights from
// the angles themselves use it alike.
double curvatureReducedZenith(double v, double slopeDistance, double refractionCoefficient);

// The newest measurement whose point id equals the id (or matches it, with
// "*") in the measurement job of the name, or in all of them (nullptr).
bool findMeasurement(const char* jobName, const char* pointId, FSRecordRefT& ref);
std::unique_ptr<FSMeasurementC> loadMeasurement(const char* pointId, const char* jobName);
