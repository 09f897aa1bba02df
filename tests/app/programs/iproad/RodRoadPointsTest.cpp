// The road's principal points kept between computations: the searches on
// the kept points answer as a walk of the job in record order did (equal
// chainages, distances that round alike), and every change of the job
// (a point moved, deleted, flagged, added, a write rolled back, another
// job) is seen by the next computation of the same data and of the IP view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodRoadPointsC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace iproadtest;

class RodRoadPointsTest : public IpRoadFixture
{
protected:
    // The stored principal point of the id in the job.
    static FSPrincipalPTC storedPoint(const char* id, const char* job = "SITE")
    {
        FSPrincipalPtIteratorC points;
        points.setWrapAround(false);
        FSPrincipalPTC point;
        FSRecordRefT ref;
        if (points.open(job, id))
        {
            points.getCurrentRef(ref);
            point.load(ref);
        }
        return point;
    }
};

// The first point in record order at the smallest distance, as a walk finds
// it; `taken` says which points count.
int walkNearest(const std::vector<RodRoadPointsC::RodPointT>& points, const std::function<bool(int)>& taken,
                const std::function<double(double)>& distanceTo)
{
    int found = -1;
    double best = INVALID_DOUBLE;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
    {
        if (!taken(i))
            continue;
        const double d = distanceTo(points[static_cast<std::size_t>(i)].chainage);
        if (d < best)
        {
            best = d;
            found = i;
        }
    }
    return found;
}

TEST_F(RodRoadPointsTest, SearchesAnswerAsAWalkInRecordOrder)
{
    // Stored out of order, chainages twice and three times, and two tiny
    // ones whose distances from a far chainage round alike. The number
    // tells the points apart.
    const double chainages[] = {0.002, 50, 0, 100, 50, 0.001, 150, 100, 150, 50, 120.5};
    int number = 1;
    for (double c : chainages)
        storePrincipal({c, 0, c, 0, STRAIGHT}, "SITE", number++);
    RodRoadPointsC road;
    road.read("SITE");
    const auto& points = road.points();
    ASSERT_EQ(points.size(), std::size(chainages));
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_EQ(points[i].point.getNumber(), static_cast<int>(i) + 1) << "record order";
        EXPECT_EQ(points[i].chainage, chainages[i]);
    }
    EXPECT_EQ(road.start(), 0.0);
    EXPECT_EQ(road.end(), 150.0);

    for (double x : {-1.0, 0.0, 0.0005, 0.001, 0.0015, 0.002, 1.0, 49.9999, 50.0, 50.0001, 100.0, 120.5, 149.0,
                     150.0, 151.0, 1e17, -1e17})
    {
        SCOPED_TRACE(x);
        const int n = static_cast<int>(points.size());
        const auto c = [&](int i) { return points[static_cast<std::size_t>(i)].chainage; };
        EXPECT_EQ(road.nearestBelow(x, RodRoadPointsC::AT_OR_BELOW),
                  walkNearest(points, [&](int i) { return x - c(i) >= 0.0; }, [&](double v) { return x - v; }));
        EXPECT_EQ(road.nearestBelow(x, RodRoadPointsC::BELOW),
                  walkNearest(points, [&](int i) { return c(i) < x; }, [&](double v) { return x - v; }));
        EXPECT_EQ(road.nearestAbove(x),
                  walkNearest(points, [&](int i) { return c(i) - x > 0.0; }, [&](double v) { return v - x; }));
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i)
            first = c(i) == x ? i : -1;
        EXPECT_EQ(road.firstAt(x), first);
        // Leaving one point out, as the end of the road does.
        for (int skip : {first, 5, 8})
            EXPECT_EQ(road.nearestBelow(x, RodRoadPointsC::ANY, skip),
                      walkNearest(points, [&](int i) { return i != skip; }, [&](double v) { return x - v; }))
                << skip;
    }
    // From far below, 0, 0.001 and 0.002 are the same distance away: the
    // first stored wins, not the lowest.
    EXPECT_EQ(road.nearestAbove(-1e17), 0);
    // Equal chainages: the first stored.
    EXPECT_EQ(road.nearestBelow(60, RodRoadPointsC::AT_OR_BELOW), 1);
    EXPECT_EQ(road.nearestAbove(60), 3);
    EXPECT_EQ(road.firstAt(150), 6);
}

// What a change does to the point at chainage 150 of the road 0 (0, 0),
// 100 (100, 0), 200 (100, 100): the data that computed it before computes
// what fresh data (that never read the road) computes after.
TEST_F(RodRoadPointsTest, EveryChangeOfTheJobIsSeenByTheNextComputation)
{
    struct CaseT
    {
        const char* name;
        std::function<void(RodDataC&, const char*)> change;
        // The point differs from before (a rolled back write leaves it).
        bool moves;
    };
    FSStorageC* storage = FSStorageC::getInstance();
    const CaseT cases[] = {
        {"moved",
         [](RodDataC&, const char* job) {
             FSPrincipalPTC p = storedPoint("100.000", job);
             p.setValue1(10.0);
             ASSERT_TRUE(p.updateStored(job, FS_CONTENT_FIXPOINT));
         },
         true},
        {"deleted",
         [](RodDataC&, const char* job) {
             FSPrincipalPTC p = storedPoint("100.000", job);
             ASSERT_TRUE(p.getRecordRef().isValid());
             p.deleteStored();
         },
         true},
        {"flagged",
         [&](RodDataC&, const char* job) {
             // As the data manager's deletion marks it.
             const FSPrincipalPTC p = storedPoint("100.000", job);
             ASSERT_TRUE(storage->setFlags(p.getRecordRef(), 1));
         },
         true},
        {"added", [](RodDataC&, const char* job) { storePrincipal({150, 0, 100, 60, STRAIGHT}, job); }, true},
        {"rolled back",
         [&](RodDataC& data, const char* job) {
             ASSERT_TRUE(storage->transaction(FSStorageC::TRANSACTION_BEGIN));
             storePrincipal({150, 0, 100, 60, STRAIGHT}, job);
             double x = 0, y = 0, t = 0;
             data.rodPointAtChainage(150, 0, RodDataC::ROD_HALF_PI, x, y, t);
             EXPECT_NEAR(y, 60.0, 1e-9) << "the open transaction's point is read";
             ASSERT_TRUE(storage->transaction(FSStorageC::TRANSACTION_ROLLBACK));
         },
         false},
        {"another job",
         [](RodDataC&, const char* job) {
             const std::string other = std::string(job) + "B";
             storePrincipal({0, 0, 0, 0, STRAIGHT}, other.c_str());
             storePrincipal({300, 3, 0, 300, STRAIGHT}, other.c_str());
             setText(913, other.c_str());
         },
         true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string job = "ROAD" + std::to_string(&c - cases);
        setText(913, job.c_str());
        storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 0, 100, 0, STRAIGHT}, {200, 3, 100, 100, STRAIGHT}}, job.c_str());
        RodDataC data;
        double x0 = 0, y0 = 0, t0 = 0;
        data.rodPointAtChainage(150, 0, RodDataC::ROD_HALF_PI, x0, y0, t0);
        EXPECT_NEAR(x0, 100.0, 1e-9);
        EXPECT_NEAR(y0, 50.0, 1e-9);
        c.change(data, job.c_str());
        double x = 0, y = 0, t = 0;
        data.rodPointAtChainage(150, 0, RodDataC::ROD_HALF_PI, x, y, t);
        RodDataC fresh;
        double fx = 0, fy = 0, ft = 0;
        fresh.rodPointAtChainage(150, 0, RodDataC::ROD_HALF_PI, fx, fy, ft);
        EXPECT_EQ(x, fx);
        EXPECT_EQ(y, fy);
        EXPECT_EQ(t, ft);
        EXPECT_EQ(std::hypot(x - x0, y - y0) > 1.0, c.moves) << x << " " << y;
        // Its check and location follow too.
        double brk = 0, length = 0, freshBrk = 0, freshLength = 0;
        data.rodCheckRoad(brk, length);
        fresh.rodCheckRoad(freshBrk, freshLength);
        EXPECT_EQ(brk, freshBrk);
        EXPECT_EQ(length, freshLength);
        ASSERT_EQ(data.rodChainageOffsetOfPoint(95, 40), fresh.rodChainageOffsetOfPoint(95, 40));
        EXPECT_EQ(data.m_locatedChainage, fresh.m_locatedChainage);
        EXPECT_EQ(data.m_locatedOffset, fresh.m_locatedOffset);
    }
}
// Room for the points is made from the job file's kept count of them: a
// count that a damaged file gives wrong (far too many, none, too few, below
// zero) changes nothing of what is read.
TEST_F(RodRoadPointsTest, AWrongKeptCountReadsTheRoadAllTheSame)
{
    FSStorageC* storage = FSStorageC::getInstance();
    storeRoad({{0, 0, 0, 0, STRAIGHT}, {100, 0, 100, 0, STRAIGHT}, {200, 3, 100, 100, STRAIGHT}}, "COUNTED");
    EXPECT_EQ(storage->countRowsOfType("COUNTED", FS_CONTENT_FIXPOINT, FS_ITEM_IP_ROAD_PRINCIPAL_POINT), 3);
    EXPECT_EQ(storage->countRowsOfType("NOSUCHJOB", FS_CONTENT_FIXPOINT, FS_ITEM_IP_ROAD_PRINCIPAL_POINT), 0);
    std::string alias;
    int jobId = 0;
    ASSERT_TRUE(storage->getDatabase().findJob("COUNTED", FS_CONTENT_FIXPOINT, alias, jobId));
    for (const char* count : {"1099511627776", "0", "1", "-5"})
    {
        SCOPED_TRACE(count);
        ASSERT_EQ(storage->getConnection().exec("UPDATE " + alias + ".fs_count SET fs_cnt=" + count +
                                                " WHERE fs_itemtype=" +
                                                std::to_string(FS_ITEM_IP_ROAD_PRINCIPAL_POINT) + ";"),
                  ISConnectionC::RC_OK);
        RodRoadPointsC road;
        road.read("COUNTED");
        ASSERT_EQ(road.count(), 3);
        EXPECT_EQ(road.points()[2].chainage, 200.0);
        EXPECT_EQ(road.start(), 0.0);
        EXPECT_EQ(road.end(), 200.0);
    }
}

// The IP view keeps the points it rebuilds from as well: a point moved
// while it is open is shown as it is now.
TEST_F(RodRoadPointsTest, TheIpViewShowsAPointMovedWhileItIsOpen)
{
    setText(913, "VIEW");
    storePrincipal({0, 0, 10, 20, STRAIGHT}, "VIEW", 1);
    storePrincipal({100, 3, 110, 20, STRAIGHT}, "VIEW", 2);
    RodApplC application;
    RodVHIDlgC view(&application);
    ASSERT_EQ(view.getIpCount(), 2);
    ASSERT_EQ(view.getCurrentIp(), 1);
    EXPECT_EQ(view.m_first, 10.0);
    EXPECT_EQ(view.m_second, 20.0);
    for (const char* id : {"0.000", "100.000"})
    {
        FSPrincipalPTC p = storedPoint(id, "VIEW");
        p.setValue2(p.getValue2() - 5.0);
        ASSERT_TRUE(p.updateStored("VIEW", FS_CONTENT_FIXPOINT)) << id;
    }
    view.showCurrentIp();
    EXPECT_EQ(view.m_first, 5.0);
    EXPECT_EQ(view.m_second, 20.0);
    view.step(+1);
    ASSERT_EQ(view.getCurrentIp(), 2);
    EXPECT_EQ(view.m_first, 105.0);
}
} // namespace
