#include "app/programs/iproad/RodRoadPointsC.h"

#include <algorithm>

#include "app/framework/BusyStateGuardC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/storage/FSReadTransactionC.h"
#include "platform/CoreTypes.h"

RodRoadPointsC::RodRoadPointsC() : m_kept(false), m_start(INVALID_DOUBLE), m_end(0.0)
{
    m_iterator.setWrapAround(false);
}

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
    for (bool on = m_iterator.open(name, "*"); on; on = m_iterator.next())
    {
        FSRecordRefT ref;
        m_iterator.getCurrentRef(ref);
        RodPointT entry{};
        if (!entry.point.load(ref))
        {
            whole = false;
            continue;
        }
        if (!RodDataC::rodChainageOf(entry.point, entry.chainage))
            continue;
        if (entry.chainage > m_end)
            m_end = entry.chainage;
        if (entry.chainage < m_start)
            m_start = entry.chainage;
        m_points.push_back(entry);
    }
    m_byChainage.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_byChainage[i] = static_cast<std::int32_t>(i);
    std::sort(m_byChainage.begin(), m_byChainage.end(), [this](std::int32_t a, std::int32_t b) {
        const double ca = m_points[static_cast<std::size_t>(a)].chainage;
        const double cb = m_points[static_cast<std::size_t>(b)].chainage;
        return ca < cb || (!(cb < ca) && a < b);
    });
    // The stamp after the read: opening the job may attach its file, which
    // changes no row.
    m_stamp = storage->getRowStamp();
    m_kept = whole;
}

int RodRoadPointsC::nearestBelow(double chainage, BelowT which, int skip) const
{
    const auto chainageOf = [this](std::int32_t i) { return m_points[static_cast<std::size_t>(i)].chainage; };
    // Sorted positions [0, top) hold the points taken.
    std::size_t top = m_byChainage.size();
    if (which == AT_OR_BELOW)
        top = static_cast<std::size_t>(
            std::upper_bound(m_byChainage.begin(), m_byChainage.end(), chainage,
                             [&](double c, std::int32_t i) { return c < chainageOf(i); }) -
            m_byChainage.begin());
    else if (which == BELOW)
        top = static_cast<std::size_t>(
            std::lower_bound(m_byChainage.begin(), m_byChainage.end(), chainage,
                             [&](std::int32_t i, double c) { return chainageOf(i) < c; }) -
            m_byChainage.begin());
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
        const double distance = chainage - chainageOf(i);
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

int RodRoadPointsC::nearestAbove(double chainage) const
{
    const auto chainageOf = [this](std::int32_t i) { return m_points[static_cast<std::size_t>(i)].chainage; };
    auto k = std::upper_bound(m_byChainage.begin(), m_byChainage.end(), chainage,
                              [&](double c, std::int32_t i) { return c < chainageOf(i); });
    int found = -1;
    double best = INVALID_DOUBLE;
    for (; k != m_byChainage.end(); ++k)
    {
        const double distance = chainageOf(*k) - chainage;
        if (found < 0)
        {
            if (!(distance < best))
                return -1;
            best = distance;
            found = *k;
        }
        else if (distance == best)
            found = std::min(found, static_cast<int>(*k));
        else
            break;
    }
    return found;
}

int RodRoadPointsC::firstAt(double chainage) const
{
    const auto k = std::lower_bound(m_byChainage.begin(), m_byChainage.end(), chainage, [this](std::int32_t i, double c) {
        return m_points[static_cast<std::size_t>(i)].chainage < c;
    });
    if (k == m_byChainage.end() || !(m_points[static_cast<std::size_t>(*k)].chainage == chainage))
        return -1;
    return *k;
}
