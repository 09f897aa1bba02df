#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/CodingDlgC.h"
#include "platform/CoreTypes.h"

class EventC;
class TraverseApplC;

// The base of the traverse's measuring dialogs: a coding dialog (dialog id
// and coding base id D, softkey bar D + 11) with the values of the current
// measurement read in the internal relation, the id and reflector height of
// the target, and the measure, record and EDM settings operations the
// dialogs bind to their keys. The recorded flag tells whether the last
// record operation stored a measurement.
class CommonBaseMeasDlgC : public CodingDlgC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 89;

    explicit CommonBaseMeasDlgC(std::int16_t dialogId);
    ~CommonBaseMeasDlgC() override = default;

    void activate() override;

    virtual void setApplication(TraverseApplC* application) { m_application = application; }
    virtual TraverseApplC* getApplication() const { return m_application; }
    virtual void recordOnly(CommandC*& command);
    virtual void measureDistance(CommandC*& command);
    virtual void measureAndRecord(CommandC*& command);
    virtual void openEdmSettings(CommandC*& command);
    virtual void onDistanceMeasured() {}
    virtual void setDistanceRequired(bool required) { m_distanceRequired = required; }
    virtual void onUserKey(std::int32_t key, CommandC*& command);
    virtual void refreshDisplay() {}
    virtual void onMeasurementEvent(EventC* event, CommandC*& command);
    virtual void readMeasuredValues();

    bool isRecorded() const { return m_recorded; }
    bool isDistanceRequired() const { return m_distanceRequired; }
    FixStringT& getPointId() { return m_pointId; }
    double getReflectorHeight() const { return m_reflectorHeight; }
    void setReflectorHeight(double height) { m_reflectorHeight = height; }
    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    double getHorizontalDistance() const { return m_horizontalDistance; }
    double getSlopeDistance() const { return m_slopeDistance; }
    double getTargetEasting() const { return m_easting; }
    double getTargetNorthing() const { return m_northing; }

protected:
    // The keys both measuring dialogs answer alike: the user keys, the two
    // triggers (distance; measure and record) and FNC, whose menu opens
    // with the caller code given. False for any other key.
    bool onMeasuringKey(std::int32_t code, CommandC*& command, std::uint8_t fncCaller, std::uint8_t fncSubId);
    bool isFirstActivation() const { return m_firstActivation; }
    void clearFirstActivation() { m_firstActivation = false; }
    void setRecorded(bool recorded) { m_recorded = recorded; }
    // The record step shared by measure-and-record and record: the
    // measurement through the recording service, inside the caller's
    // transaction. True when a new measurement is in the job.
    bool recordCurrent();
    // After the caller's transaction: committed, the point id is taken
    // while it is not locked (status 185) and the distance cleared while
    // tracking is off; rolled back, the id the operator had is back and
    // the distance stays, so recording again stores the same point.
    void endRecording(bool committed);
    static void lock(AdgetC& adget);
    static bool isLocked(const AdgetC& adget);
    // After the locking of a new target: the focus on the height when only
    // the point is locked, on neither when both are (nothing to type on
    // the page).
    void focusOpenField(AdgetC& point, AdgetC& height);

    double m_reflectorHeight;
    double m_hz;
    double m_v;
    double m_horizontalDistance;
    double m_slopeDistance;
    double m_heightDifference;
    double m_easting;
    double m_northing;
    double m_height;
    bool m_recorded;
    bool m_recordPending = false;
    FixStringT m_pointIdBefore;
    bool m_distanceRequired;
    FixStringT m_pointId;
    bool m_firstActivation;
    TraverseApplC* m_application;
};

// The distance measured last is in the pools (status 160 reads 1).
bool traIsDistanceMeasured();
// A Nop command in place of the pending one.
void traReplaceByNop(CommandC*& command);
