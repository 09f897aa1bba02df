#include "app/programs/iproad/RodRoadPointsC.h"

#include <algorithm>

#include "app/framework/BusyStateGuardC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

RodRoadPointsC::RodRoadPointsC() : m_kept(false), m_start(INVALID_DOUBLE), m_end(0.0) {}

void RodRoadPointsC::read(const char* job)
{
    const char* name = job != nullptr ? job : "";
    FSStorageC* storage = FSStorageC::getInstance();
    if (m_kept && m_stamp == storage->getRowStamp() && m_job == name)
        return;
    BusyStateGuardC busy;
    FSReadTransactionC reading;
    m_kept = false;
    m_job = name;
    m_points.clear();
    m_start = INVALID_DOUBLE;
    m_end = 0.0;
    bool whole = true;
    // Room for them all at once, from the job's kept count: grown point by
    // point, the records were moved into ever larger blocks, each above the
    // allocator's threshold a fresh mapping to fault in (a first check of
    // 4,002 points took 8 to 19 ms). A damaged count makes room for no more
    // than the cap; more points still fit, by growing.
    const std::int64_t expected = storage->countRowsOfType(name, FS_CONTENT_FIXPOINT, FS_ITEM_IP_ROAD_PRINCIPAL_POINT);
    if (expected > 0)
        m_points.reserve(static_cast<std::size_t>(std::min<std::int64_t>(expected, ROOM_CAP)));
    // One statement over the job's road points, each decoded where it lies.
    const bool read = storage->readRowsOfType(
        name, FS_CONTENT_FIXPOINT, FS_ITEM_IP_ROAD_PRINCIPAL_POINT,
        [&](const FSRecordRefT& ref, std::uint16_t flags, const std::uint8_t* data, std::size_t length) {
            RodPointT& entry = m_points.emplace_back();
            if (!entry.point.loadRow(ref, flags, data, length))
                whole = false;
            if (!whole || !RodDataC::rodChainageOf(entry.point, entry.chainage))
            {
                m_points.pop_back();
                return;
            }
            if (entry.chainage > m_end)
                m_end = entry.chainage;
            if (entry.chainage < m_start)
                m_start = entry.chainage;
        });
    whole = whole && read;
    m_byChainage.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_byChainage[i] = static_cast<std::int32_t>(i);
    std::sort(m_byChainage.begin(), m_byChainage.end(), [this](std::int32_t a, std::int32_t b) {
        const double ca = m_points[static_cast<std::size_t>(a)].chainage;
        const double cb = m_points[static_cast<std::size_t>(b)].chainage;
        return ca < cb || (!(cb < ca) && a < b);
    });
    m_sorted.resize(m_byChainage.size());
    for (std::size_t k = 0; k < m_byChainage.size(); ++k)
        m_sorted[k] = m_points[static_cast<std::size_t>(m_byChainage[k])].chainage;
    // The stamp after the read: opening the job may attach its file, which
    // changes no row.
    m_stamp = storage->getRowStamp();
    m_kept = whole;
}

int RodRoadPointsC::nearestBelow(double chainage, BelowT which, int skip) const
{
    // Sorted positions [0, top) hold the points taken.
    std::size_t top = m_sorted.size();
    if (which == AT_OR_BELOW)
        top = upperPosition(chainage);
    else if (which == BELOW)
        top = static_cast<std::size_t>(std::lower_bound(m_sorted.begin(), m_sorted.end(), chainage) - m_sorted.begin());
    return scanDown(top, chainage, skip);
}

int RodRoadPointsC::nearestAbove(double chainage) const
{
    return scanUp(upperPosition(chainage), chainage);
}

void RodRoadPointsC::nearestAround(double chainage, int& below, int& above) const
{
    const std::size_t k = upperPosition(chainage);
    below = scanDown(k, chainage, -1);
    above = scanUp(k, chainage);
}

std::size_t RodRoadPointsC::upperPosition(double chainage) const
{
    return static_cast<std::size_t>(std::upper_bound(m_sorted.begin(), m_sorted.end(), chainage) - m_sorted.begin());
}

int RodRoadPointsC::scanDown(std::size_t top, double chainage, int skip) const
{
    // chainage - c grows as c falls: the points at the smallest distance
    // are the highest ones taken, and those just below them that round to
    // the same distance.
    int found = -1;
    double best = INVALID_DOUBLE;
    for (std::size_t k = top; k-- > 0;)
    {
        const std::int32_t i = m_byChainage[k];
        if (i == skip)
            continue;
        const double distance = chainage - m_sorted[k];
        if (found < 0)
        {
            if (!(distance < best))
                return -1;
            best = distance;
            found = i;
        }
        else if (distance == best)
            found = std::min(found, static_cast<int>(i));
        else
            break;
    }
    return found;
}

int RodRoadPointsC::scanUp(std::size_t from, double chainage) const
{
    int found = -1;
    double best = INVALID_DOUBLE;
    for (std::size_t k = from; k < m_sorted.size(); ++k)
    {
        const double distance = m_sorted[k] - chainage;
        const std::int32_t i = m_byChainage[k];
        if (found < 0)
        {
            if (!(distance < best))
                return -1;
            best = distance;
            found = i;
        }
        else if (distance == best)
            found = std::min(found, static_cast<int>(i));
        else
            break;
    }
    return found;
}

int RodRoadPointsC::firstAt(double chainage) const
{
    const auto k = std::lower_bound(m_sorted.begin(), m_sorted.end(), chainage);
    if (k == m_sorted.end() || !(*k == chainage))
        return -1;
    return m_byChainage[static_cast<std::size_t>(k - m_sorted.begin())];
}
