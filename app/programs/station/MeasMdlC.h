#pragma once
#include <cstdint>

#include "app/programs/station/PublisherIC.h"
#include "app/programs/station/TSubscriberListC.h"

// The measurement model of the station-setup programs: the latest measured
// values and the instrument states that go with them. The measuring dialogs
// bind their value fields directly to these doubles and subscribe while they
// are active; the controller (MeasCtrlC) fills them. Live values are read
// with relation 22, measured ones with 23 (the last distance measurement's),
// kept ones are copies of the measured values taken by reads with keeping.
class MeasMdlC : public PublisherIC
{
public:
    static constexpr std::int32_t MAX_SUBSCRIBERS = 10;

    MeasMdlC();
    ~MeasMdlC() override = default;
    MeasMdlC(const MeasMdlC&) = delete;
    MeasMdlC& operator=(const MeasMdlC&) = delete;

    // Tells every subscriber, first to last, then clears the changed flag.
    void notifyAll() override;
    bool subscribe(SubscriberIC* subscriber) override;
    bool unsubscribe(SubscriberIC* subscriber) override;
    bool isValid() const override;
    // The state of construction; the subscribers stay.
    virtual void reset();

    std::int32_t subscriberCount() const { return m_subscribers.count(); }

    std::uint8_t m_changed = 1;
    double m_hzLive;
    double m_hzMeasured;
    double m_hzKept;
    double m_vLive;
    double m_vMeasured;
    double m_vKept;
    double m_slopeDistanceLive;
    double m_slopeDistanceMeasured;
    double m_slopeDistanceKept;
    double m_horizontalDistanceMeasured;
    double m_horizontalDistanceKept;
    double m_heightDifferenceLive;
    double m_heightDifferenceMeasured;
    double m_heightDifferenceKept;
    double m_reflectorHeight;
    std::uint8_t m_anglesValid;
    std::uint8_t m_distanceValid;
    std::uint8_t m_hzClockwise;        // status 171 is 0
    std::uint8_t m_status179Flag;      // status 179 is not 0
    std::uint8_t m_compensatorOn;      // status 173 is not 0
    std::uint8_t m_status178Copy;      // recorded as the measurement's status-178 flag
    std::uint8_t m_compensatorCopy;    // recorded as the measurement's compensator flag
    std::uint8_t m_status176Flag;      // status 176 is not 0
    double m_reflectorConstant;        // system value 58
    std::int16_t m_edmType;            // status 161
    std::int16_t m_reflectorKind;      // status 130

private:
    TSubscriberListC<MAX_SUBSCRIBERS> m_subscribers;
};
