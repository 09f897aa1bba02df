#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/traverse/TraPointC.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"

// The working data of the traverse for as long as its application runs:
// the current station's observations, the application's steps, the closing
// choice, the start option (mirrored in status 341), the backsight,
// foresight and check point, and the id proposed for the next new point
// (mirrored in text 1023).
class TraDataT
{
public:
    static constexpr std::int32_t START_OPTION_NONE = 3;
    enum PointIndexT
    {
        POINT_BACKSIGHT = 0,
        POINT_FORESIGHT = 1,
        POINT_CHECK = 2,
    };

    TraDataT() = default;
    TraDataT(const TraDataT&) = delete;
    TraDataT& operator=(const TraDataT&) = delete;

    TraStationObservationsC* getObservations() const { return m_observations.get(); }
    void deleteObservations() { m_observations.reset(); }
    // New observations from the configuration as it loads from the job,
    // with or without a backsight; the start option is read again.
    TraStationObservationsC* createObservations(bool withBacksight);

    std::int32_t getStartOption(bool refresh);
    void setStartOption(std::int32_t option);
    TraPointC& getPoint(int index);
    void setPoint(int index, const TraPointC& point);
    // The proposal: text 1023 checked against the job, else the job's next
    // free id.
    int getNewPointId(FixStringT& out);
    int setNewPointId(const FixStringT& id, bool check, bool interactive);

    std::int32_t getState() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }
    std::int32_t getPreviousState() const { return m_previousState; }
    void setPreviousState(std::int32_t state) { m_previousState = state; }
    std::uint8_t getMeasureVariant() const { return m_measureVariant; }
    void setMeasureVariant(std::uint8_t variant) { m_measureVariant = variant; }
    std::int32_t getCloseKind() const { return m_closeKind; }
    void setCloseKind(std::int32_t kind) { m_closeKind = kind; }
    std::uint8_t getSavedMeasureSetting() const { return m_savedMeasureSetting; }
    void setSavedMeasureSetting(std::uint8_t setting) { m_savedMeasureSetting = setting; }

private:
    std::unique_ptr<TraStationObservationsC> m_observations;
    std::int32_t m_state = 0;
    std::int32_t m_previousState = 0;
    std::uint8_t m_measureVariant = 0;
    std::int32_t m_closeKind = 1;
    std::int32_t m_startOption = START_OPTION_NONE;
    std::uint8_t m_savedMeasureSetting = 0;
    TraPointC m_points[3];
    FixStringT m_newPointId;
};

// The traverse's records in the current job.
std::int16_t countTraStations();
int deleteLastTraStation();
// The set measurements of the newest station still in the job (those the
// observations no longer hold: a station taken up again), a first
// backsight with its orientation, in one transaction; 0 when a delete or
// the commit failed (then none is deleted).
int deleteNewestStationMeasurements();
// Station records and no traverse result.
bool hasOpenTraverse();
// Deletes the traverse's configuration, tolerance and station records
// (application 89, sub-ids other than 5 and 6), tracing each step, in one
// transaction; 0 when a delete or the commit failed (then none is deleted).
int deleteAllTraverseMeasDataInCurJob();
// Hands the coding of the newest measurement back to the coding service.
void restoreCodingFromLastMeasurement(const TraDataT& data);
// The newest measurement undone, then its coding handed back; 0 without
// observations, -1 when the delete failed (nothing changed).
int undoLastTraverseMeasurement(TraDataT& data);
