#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSStorageC.h"

// The principal points of a road that carry a chainage, read from the
// fixed-point job of one name in record order and kept while the job
// storage's rows are as they were read (its row stamp: any write, deletion,
// rollback, restore or reopening reads them again), so a computation that
// looks at the road many times reads it once, with one statement. A read
// that failed, or in which a record did not load, is not kept: the next
// call tries again.
//
// The searches answer as a walk in record order would, comparing the
// distances from the chainage as computed: of the points at the smallest
// distance the first in record order.
class RodRoadPointsC
{
public:
    struct RodPointT
    {
        FSPrincipalPTC point;
        double chainage;
    };
    // Which points the search below the chainage takes.
    enum BelowT
    {
        AT_OR_BELOW, // chainage - c >= 0
        BELOW,       // c < chainage
        ANY,         // every point, however far above
    };

    RodRoadPointsC();
    RodRoadPointsC(const RodRoadPointsC&) = delete;
    RodRoadPointsC& operator=(const RodRoadPointsC&) = delete;

    // The points of the job, read again when the job or the storage's rows
    // changed since they were read.
    void read(const char* job);
    // Drops what was read: the next read reads the job.
    void forget() { m_kept = false; }

    const std::vector<RodPointT>& points() const { return m_points; }
    std::int32_t count() const { return static_cast<std::int32_t>(m_points.size()); }
    // The smallest chainage (INVALID_DOUBLE with no point) and the largest
    // (0 when none is larger), as a walk keeping them finds them.
    double start() const { return m_start; }
    double end() const { return m_end; }

    // Index of the first point in record order at the smallest distance
    // chainage - c among those `which` takes, leaving out the point of
    // index `skip`; -1 when none is nearer than INVALID_DOUBLE.
    int nearestBelow(double chainage, BelowT which, int skip = -1) const;
    // The same for c - chainage among the points above the chainage.
    int nearestAbove(double chainage) const;
    // Both at once (AT_OR_BELOW below, nothing skipped): one search.
    void nearestAround(double chainage, int& below, int& above) const;
    // Index of the first point in record order at the chainage; -1 none.
    int firstAt(double chainage) const;

private:
    // The most points room is made for before a read (4.5 MB).
    static constexpr std::int64_t ROOM_CAP = 32768;

    // The sorted position after the last chainage not above the chainage.
    std::size_t upperPosition(double chainage) const;
    // The searches from a sorted position: down from below top, up from from.
    int scanDown(std::size_t top, double chainage, int skip) const;
    int scanUp(std::size_t from, double chainage) const;

    std::string m_job;
    FSStorageC::RowStampT m_stamp;
    bool m_kept;
    std::vector<RodPointT> m_points;
    // Indices of m_points by chainage, equal chainages in record order.
    std::vector<std::int32_t> m_byChainage;
    // Their chainages in that order, side by side for the searches.
    std::vector<double> m_sorted;
    double m_start;
    double m_end;
};
