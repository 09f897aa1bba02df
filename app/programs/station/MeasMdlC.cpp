/*
 * Holds the measured values and states, and tells the subscribed dialogs when asked to. Changing a
 * value sends nothing by itself: the writer fills the public fields and then calls notifyAll.
 */
#include "app/programs/station/MeasMdlC.h"

#include "app/programs/station/SubscriberIC.h"
#include "platform/CoreTypes.h"

MeasMdlC::MeasMdlC()
{
    reset();
}

void MeasMdlC::reset()
{
    m_changed = 1;
    m_hzLive = m_hzMeasured = m_hzKept = INVALID_DOUBLE;
    m_vLive = m_vMeasured = m_vKept = INVALID_DOUBLE;
    m_slopeDistanceLive = m_slopeDistanceMeasured = m_slopeDistanceKept = INVALID_DOUBLE;
    m_horizontalDistanceMeasured = m_horizontalDistanceKept = INVALID_DOUBLE;
    m_heightDifferenceLive = m_heightDifferenceMeasured = m_heightDifferenceKept = INVALID_DOUBLE;
    m_reflectorHeight = INVALID_DOUBLE;
    m_anglesValid = m_distanceValid = 0;
    m_hzClockwise = m_status179Flag = m_compensatorOn = 0;
    m_status178Copy = m_compensatorCopy = m_status176Flag = 0;
    m_reflectorConstant = INVALID_DOUBLE;
    m_edmType = 0;
    m_reflectorKind = 0;
}

void MeasMdlC::notifyAll()
{
    // The count is read again on each pass, because an update may change the list.
    for (std::int32_t i = 0; i < m_subscribers.count(); ++i)
    {
        SubscriberIC* subscriber = m_subscribers.at(i);
        if (subscriber != nullptr)
            subscriber->update(*this);
    }
    // Cleared only after the loop, so that subscribers still see the flag as it was during their
    // update.
    m_changed = 0;
}

bool MeasMdlC::subscribe(SubscriberIC* subscriber)
{
    if (subscriber == nullptr)
        return false;
    return m_subscribers.add(subscriber);
}

bool MeasMdlC::unsubscribe(SubscriberIC* subscriber)
{
    if (subscriber == nullptr)
        return false;
    return m_subscribers.remove(subscriber);
}

// Checks the subscriber list alone; the measured values may all be INVALID_DOUBLE.
bool MeasMdlC::isValid() const
{
    return m_subscribers.isValid() && m_subscribers.count() <= MAX_SUBSCRIBERS;
}
