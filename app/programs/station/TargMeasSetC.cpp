/*
 * Counts, reads and changes targets in an array that belongs to the caller. setTargets stores only
 * the pointer, so the array must outlive its use here, and changes made through getTarget reach
 * the owner's data. The counts are worked out afresh on each call, so they follow such changes.
 */
#include "app/programs/station/TargMeasSetC.h"

#include "app/programs/station/TargetMeasT.h"

namespace
{
// Handed out for indexes beyond the capacity; emptied again each time, so a
// caller that wrote into it cannot change what the next one sees.
TargetMeasT g_emptyTargetMeas;
}  // namespace

void TargMeasSetC::setTargets(TargetMeasT* targets, std::uint16_t capacity)
{
    m_targets = targets;
    // A null array forces capacity 0, so the loops and index checks below never reach the pointer.
    m_capacity = targets != nullptr ? capacity : 0;
}

std::int16_t TargMeasSetC::countNamedTargets() const
{
    std::int16_t count = 0;
    for (std::uint16_t i = 0; i < m_capacity; ++i)
    {
        if (m_targets[i].point.getPointId()[0] != '\0')
            ++count;
    }
    return count;
}

std::int16_t TargMeasSetC::observations(bool enabledOnly) const
{
    std::int16_t count = 0;
    for (std::uint16_t i = 0; i < m_capacity; ++i)
    {
        const TargetMeasT& t = m_targets[i];
        if (enabledOnly && t.disabled != 0)
            continue;
        if (t.point.getPointId()[0] == '\0' || !isValidDouble(t.point.getEast()) ||
            !isValidDouble(t.point.getNorth()) || !t.isMeasured())
            continue;
        // A direction counts one and a distance one more: two targets with distance and one
        // without give 2 + 2 + 1 = 5.
        count += t.hasDistance() ? 2 : 1;
    }
    return count;
}

std::int16_t TargMeasSetC::countObservations() const
{
    return observations(false);
}

std::int16_t TargMeasSetC::countEnabledObservations() const
{
    return observations(true);
}

std::int16_t TargMeasSetC::countHeightTargets() const
{
    std::int16_t count = 0;
    for (std::uint16_t i = 0; i < m_capacity; ++i)
    {
        const TargetMeasT& t = m_targets[i];
        // Plan coordinates, point id and the disabled flag play no part here, so this count can
        // include targets that observations() skips.
        if (isValidDouble(t.point.getHeight()) && t.isMeasured() && t.isHeightUsable())
            ++count;
    }
    return count;
}

TargetMeasT& TargMeasSetC::getTarget(std::int32_t index) const
{
    if (index >= 0 && index < m_capacity)
        return m_targets[index];
    // The reset also empties the object behind references returned earlier for an index out of
    // range.
    g_emptyTargetMeas = TargetMeasT();
    return g_emptyTargetMeas;
}

void TargMeasSetC::setTarget(std::int32_t index, const TargetMeasT& target)
{
    if (index >= 0 && index < m_capacity)
        m_targets[index] = target;
}

void TargMeasSetC::clearMeasurements()
{
    for (std::uint16_t i = 0; i < m_capacity; ++i)
    {
        m_targets[i].faceOne.setMeasured(false);
        m_targets[i].faceTwo.setMeasured(false);
    }
}

bool TargMeasSetC::isValid() const
{
    if (m_targets == nullptr)
        return false;
    for (std::uint16_t i = 0; i < m_capacity; ++i)
    {
        if (!m_targets[i].isValid())
            return false;
    }
    return true;
}
