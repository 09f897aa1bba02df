#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

class FormatListC;

// The exchange of points with an outside CAD program through the user
// formats named "Apa CAD...": with such a format selected the serial line
// runs the acknowledged handshake and the job export writes every station
// and the measurement after it as a fixed sequence of lines with running
// numbers; and the "G," point lines the CAD program sends are read into the
// temporary pool. Base of the job export (and of the fixed-point exchange).
class ApaC
{
public:
    // Where the acknowledged sequence stands (the measurement after a
    // station is dispatched four times).
    enum PassStateT : std::int32_t
    {
        PASS_NONE = 0,
        PASS_JOB = 1,
        PASS_FIRST_STATION = 2,
        PASS_STATION = 3,
        PASS_STATION_DONE = 5,
        PASS_CODE_NEXT = 6,
        PASS_MEASUREMENT_NEXT = 7,
    };

    // Pool ids of the sequence's values.
    static constexpr unsigned short ID_STATION_HOUR = 430;
    static constexpr unsigned short ID_STATION_MINUTE = 431;
    static constexpr unsigned short ID_NO_DISTANCE = 432;
    static constexpr unsigned short ID_MEASUREMENT_COUNT = 433;
    static constexpr unsigned short ID_LAST_MINUTE = 681;
    static constexpr unsigned short ID_LAST_HOUR = 682;
    static constexpr double COUNTER_A_START = 9.0;
    static constexpr double COUNTER_B_START = 1.0;

    // Acknowledged mode when the list's selected format is an "Apa CAD"
    // format; it then sets the serial line's acknowledged handshake (the job
    // export's destructor sets it back to plain).
    explicit ApaC(FormatListC& formats);
    virtual ~ApaC() = default;

    bool isAcknowledgedMode() const { return m_acknowledged; }
    void setPassState(std::int32_t state) { m_passState = state; }
    std::int32_t getPassState() const { return m_passState; }

    // The fixed values of the sequence (420 to 424, 432, 433), put into the
    // pool when an acknowledged export starts.
    static void publishFixedValues();
    // The station pass: counters back to 9 and 1 (published), then the
    // unflagged measurements after the station up to the next station
    // counted (433) with the minute and hour of the last one (681, 682).
    static void publishStationCount(const char* jobName, const FSRecordRefT& station, double& counterA,
                                    double& counterB);
    // One CAD point line into the pool: id (11), northing (82), easting (81),
    // height (83). 1 when read or not a point line, 0 when malformed or a
    // pool write fails (values written before stay).
    static short readPointLine(const char* line);

private:
    bool m_acknowledged = false;
    std::int32_t m_passState = PASS_NONE;
};
