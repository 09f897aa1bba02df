// Paths with their lead lines, the alignment's location of points, its
// heights and its stake-out stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AlignmentTestSupport.h"
#include "app/exchange/alignment/ImportAlnObjC.h"

using namespace roadtest;

namespace
{
// Straights from point to point between the lead lines, starting at the
// chainage given.
void straights(AlignmentC& a, std::initializer_list<std::pair<double, double>> points, double startChainage)
{
    // Needs at least two points: n points make n - 1 straights, and appendWithLeads takes the
    // front and back of this vector, which an empty one does not have.
    std::vector<std::unique_ptr<SegmentC>> elements;
    const std::pair<double, double>* previous = nullptr;
    for (const auto& p : points)
    {
        if (previous != nullptr)
            elements.push_back(line(previous->first, previous->second, p.first, p.second));
        // The pointer looks into the initializer list's own array, which lives until the call
        // ends, so no point has to be copied.
        previous = &p;
    }
    a.horizontalPath().setStartChainage(startChainage);
    // A failed assertion inside the helper returns from the helper alone, so the test would go on
    // with the path built so far.
    appendWithLeads(a.horizontalPath(), elements);
}

// In the cases below result is 0 for a point beside the road, 2 before its start and 3 beyond its
// end. Offsets grow to the right of the direction of travel.
struct LocationT
{
    int result;
    double chainage, offset, dh;
};

// The alignment is not const because a search may begin at the element found last, so two calls on
// one alignment are not independent unless requestFullSearch comes between them. Without h the
// point has no height to compare.
LocationT locate(AlignmentC& a, double x, double y, double h = INVALID_DOUBLE)
{
    LocationT l{};
    l.result = a.locatePoint(RoadPoint3DC(x, y, h), l.chainage, l.offset, l.dh);
    return l;
}
} // namespace

// An alignment read in (file or serial line) always fits a path.
static_assert(PathC::MAX_SEGMENTS == ImportAlnObjC::LINE_LIMIT);

// The limit of 202 is 200 elements and two lead lines. Here plain 10 m lines fill every place, so
// they all count in the total: 202 * 10 = 2020.
TEST(AlignmentPath, HoldsTwoHundredElementsBetweenItsLeadLinesAndNoMore)
{
    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    for (int i = 0; i < PathC::MAX_SEGMENTS; ++i)
    {
        std::unique_ptr<SegmentC> s = line(i * 10.0, 0, i * 10.0 + 10.0, 0);
        ASSERT_TRUE(path.append(s));
        // A successful append takes the element over and leaves the caller's pointer null.
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(path.count(), 202);
    EXPECT_NEAR(path.totalLength(), 2020, 1e-9);
    std::unique_ptr<SegmentC> extra = line(0, 0, 10, 0);
    // The address is kept to show that a refused append leaves the element with the caller; the
    // same object is appended further down, once there is room.
    SegmentC* kept = extra.get();
    EXPECT_FALSE(path.append(extra));
    EXPECT_EQ(extra.get(), kept);
    EXPECT_EQ(path.count(), 202);
    EXPECT_NEAR(path.totalLength(), 2020, 1e-9);
    // The last one removed, another fits again; a replaced one changes the total.
    path.removeAt(201);
    EXPECT_NEAR(path.totalLength(), 2010, 1e-9);
    EXPECT_TRUE(path.append(extra));
    std::unique_ptr<SegmentC> longer = line(0, 0, 30, 0);
    // The total was back at 2020 after the append; a 10 m line exchanged for one of 30 m makes it
    // 2020 - 10 + 30 = 2040.
    EXPECT_TRUE(path.replaceAt(longer, 5));
    EXPECT_NEAR(path.totalLength(), 2040, 1e-9);
    path.clear();
    EXPECT_EQ(path.count(), 0);
    EXPECT_EQ(path.segmentAtChainage(0), nullptr);
}

// Index 0 is the lead-in, 1 and 2 are the straights and 3 is the lead-out. The total of 150 is 100
// + 50, without the lead lines, and the start chainage of 1000 belongs to the end of the lead-in.
TEST(AlignmentPath, FindsTheSegmentOfAChainageAndCountsFromTheEndOfTheLeadIn)
{
    AlignmentC a;
    straights(a, {{0, 0}, {100, 0}, {100, 50}}, 1000);
    PathC& path = a.horizontalPath();
    EXPECT_TRUE(path.hasLeadIn());
    EXPECT_NEAR(path.totalLength(), 150, 1e-6);
    struct CaseT
    {
        double chainage;
        int index;
        double segmentStart;
    };
    // A joint belongs to the later element, so 1100 gives index 2 and 1150 the lead-out. 999.9995
    // lies half a millimetre early and still counts as the first straight. On the lead-in the
    // segment start reported is 1000, the chainage where that line ends.
    const CaseT cases[] = {{990, 0, 1000}, {999.9995, 1, 1000}, {1000, 1, 1000}, {1099.99, 1, 1000},
                           {1100, 2, 1100}, {1149.9, 2, 1100},   {1150, 3, 1150}, {5000, 3, 1150}};
    for (const CaseT& c : cases)
    {
        // This lookup also sets the current segment, which the next two calls read, so it has to
        // come first.
        ASSERT_NE(path.segmentAtChainage(c.chainage), nullptr) << c.chainage;
        EXPECT_EQ(path.currentIndex(), c.index) << c.chainage;
        EXPECT_NEAR(path.chainageAtSegmentStart(), c.segmentStart, 1e-6) << c.chainage;
    }
    // A path without lead lines (a profile) has nothing before its start
    // or at its end.
    PathC profile;
    profile.setPathKind(PATH_VERTICAL);
    profile.setStartChainage(1000);
    std::unique_ptr<SegmentC> grade = line(1000, 10, 1100, 12);
    ASSERT_TRUE(profile.append(grade));
    EXPECT_EQ(profile.segmentAtChainage(999.9995), nullptr);
    EXPECT_EQ(profile.segmentAtChainage(1100), nullptr);
    EXPECT_NE(profile.segmentAtChainage(1099.999), nullptr);
}

// The two lead lines meet at the origin with no element between them. The 0 returned by
// projectPoint and stakeRoadValues means no answer here, unlike the 0 of locatePoint. The outputs
// start from ordinary numbers so that INVALID_DOUBLE proves they were written.
TEST(AlignmentLocation, WithNothingBetweenTheLeadLinesNothingIsLocatedOrStaked)
{
    AlignmentC a;
    std::unique_ptr<SegmentC> in = line(-SegmentC::LEAD_LENGTH, 0, 0, 0);
    std::unique_ptr<SegmentC> out = line(0, 0, SegmentC::LEAD_LENGTH, 0);
    ASSERT_TRUE(a.horizontalPath().append(in));
    ASSERT_TRUE(a.horizontalPath().append(out));
    a.setStartChainage(0);
    GmpPointC on;
    double chainage = 0, offset = 0, dh = 0;
    EXPECT_EQ(a.projectPoint(RoadPoint3DC(5, 5, 1), chainage, offset, dh, nullptr, &on), 0);
    EXPECT_EQ(chainage, INVALID_DOUBLE);
    EXPECT_EQ(offset, INVALID_DOUBLE);
    EXPECT_EQ(dh, INVALID_DOUBLE);
    EXPECT_EQ(on.getX(), INVALID_DOUBLE);
    RoadPoint3DC design(1, 2, 3);
    double angle = 0, distance = 0, dc = 0;
    EXPECT_EQ(a.stakeRoadValues(RoadPoint3DC(5, 5, 1), design, angle, distance, dc, offset, dh), 0);
    for (double v : {angle, distance, dc, offset, dh, design.getX(), design.getY(), design.getHeight()})
        EXPECT_EQ(v, INVALID_DOUBLE);
}

TEST(AlignmentLocation, BeforeTheStartAndBeyondTheEndOnTheLeadLines)
{
    AlignmentC a;
    straights(a, {{0, 0}, {100, 0}, {100, 50}}, 1000);
    struct CaseT
    {
        double x, y;
        int result;
        double chainage, offset;
    };
    // The second straight runs north from (100, 0), so (98, 20) is 2 m to its left at 1000 + 100 +
    // 20 = 1120. A point 8 m past the end gets 1158 and result 3, but half a millimetre past it
    // still gives 0, with the chainage not cut back to 1150.
    const CaseT cases[] = {
        {-5, 0, 2, 995, 0},  {-5, 2, 2, 995, -2},    {50, -3, 0, 1050, 3},
        {98, 20, 0, 1120, -2}, {100, 58, 3, 1158, 0}, {100, 50.0005, 0, 1150.0005, 0},
    };
    for (const CaseT& c : cases)
    {
        // Makes each case independent of the point located before it.
        a.requestFullSearch();
        const LocationT l = locate(a, c.x, c.y);
        EXPECT_EQ(l.result, c.result) << c.x << " " << c.y;
        EXPECT_NEAR(l.chainage, c.chainage, 1e-6) << c.x << " " << c.y;
        EXPECT_NEAR(l.offset, c.offset, 1e-6) << c.x << " " << c.y;
    }
}

// The point (103, -4) is 3 m past the end of the first straight and 4 m before the start of the
// second, so neither has a foot for it. The vertex at chainage 100 answers instead, at a distance
// of sqrt(9 + 16) = 5 with the sign of the outer side.
TEST(AlignmentLocation, APointOutsideAVertexTakesTheVertexOnItsSide)
{
    // A left turn (outside to the right) and a right turn (outside to the
    // left), found by the full scan and by the quick search from the
    // element before.
    struct CaseT
    {
        double turnY, px, py, offset;
    };
    const CaseT cases[] = {{100, 103, -4, 5}, {-100, 103, 4, -5}};
    for (const CaseT& c : cases)
    {
        for (bool full : {true, false})
        {
            // A new alignment for each pass, so that no earlier search decides where this one
            // begins.
            AlignmentC a;
            straights(a, {{0, 0}, {100, 0}, {100, c.turnY}}, 0);
            if (!full)
            {
                // The last point beside the first straight.
                ASSERT_EQ(locate(a, 50, 1).result, 0);
            }
            const LocationT l = locate(a, c.px, c.py);
            EXPECT_EQ(l.result, 0);
            EXPECT_NEAR(l.chainage, 100, 1e-9) << full;
            EXPECT_NEAR(l.offset, c.offset, 1e-9) << full;
        }
    }
}

// At (50, 20) both straights are 20 m away and the arc 30 m, so the order on the path decides. At
// (50, 25) the second straight is 15 m away against 25. It runs west, which puts the point on its
// left: offset -15.
TEST(AlignmentLocation, APointEquidistantFromOverlappingElementsGoesToTheEarlierOne)
{
    AlignmentC a;
    std::vector<std::unique_ptr<SegmentC>> elements;
    elements.push_back(line(0, 0, 100, 0));
    elements.push_back(curve(100, 0, 100, 40, 20)); // a half circle back over the straight
    elements.push_back(line(100, 40, 0, 40));
    appendWithLeads(a.horizontalPath(), elements);
    const LocationT first = locate(a, 50, 20);
    EXPECT_EQ(first.result, 0);
    EXPECT_NEAR(first.chainage, 50, 1e-9);
    EXPECT_NEAR(first.offset, -20, 1e-9);
    // Nearer the later straight, it wins.
    a.requestFullSearch();
    const LocationT later = locate(a, 50, 25);
    EXPECT_NEAR(later.chainage, 100 + 20 * GMP_PI + 50, 1e-9);
    EXPECT_NEAR(later.offset, -15, 1e-9);
}

TEST(AlignmentLocation, OffsetsAreTakenFromTheReferenceLine)
{
    AlignmentC a;
    straights(a, {{0, 0}, {100, 0}}, 0);
    a.setLeftWidth(2.5);
    a.setRightWidth(3.5);
    // With the right edge as reference, 3.5 m right of the centre, a point on the centre gives 3.5
    // - 0 = 3.5 and one 1 m to the right gives 3.5 - 1 = 2.5. Positive thus means left of that
    // edge, the reverse of the centre modes. refY is where the foot on the reference line must
    // lie.
    struct CaseT
    {
        std::int32_t mode;
        double y, offset, refY;
    };
    // Reference minus offset where the line is not the centre.
    const CaseT cases[] = {{AlignmentC::REFERENCE_RIGHT, 0, 3.5, -3.5}, {AlignmentC::REFERENCE_RIGHT, -1, 2.5, -3.5},
                           {AlignmentC::REFERENCE_LEFT, 0, -2.5, 2.5},  {AlignmentC::REFERENCE_CENTRE, -1, 1, 0},
                           {AlignmentC::REFERENCE_NONE, 2, -2, 0}};
    for (const CaseT& c : cases)
    {
        a.setReferenceMode(c.mode);
        GmpPointC on;
        double chainage = 0, offset = 0, dh = 0;
        EXPECT_EQ(a.locatePoint(RoadPoint3DC(40, c.y, INVALID_DOUBLE), chainage, offset, dh, &on), 0);
        EXPECT_NEAR(offset, c.offset, 1e-12) << c.mode;
        EXPECT_NEAR(on.getX(), 40, 1e-12);
        EXPECT_NEAR(on.getY(), c.refY, 1e-12);
    }
}

// The difference of a located point is design height minus its own: 101.2 - 100 = 1.2, positive
// when the point lies below the design.
TEST(AlignmentHeights, FromTheProfilePlusTheOffsetOrFixed)
{
    AlignmentC a;
    straights(a, {{0, 0}, {300, 0}}, 0);
    PathC& profile = a.verticalPath();
    profile.setStartChainage(0);
    std::unique_ptr<SegmentC> g1 = line(0, 100, 100, 102);
    auto p = std::make_unique<ParabolaC>();
    ASSERT_EQ(p->setFromGrades(RoadPointC(100, 102), 0.02, -0.01, 100), 1);
    // The setter needs the ParabolaC type, while append takes a reference to a pointer to
    // SegmentC, so the pointer is converted in between.
    std::unique_ptr<SegmentC> vc = std::move(p);
    std::unique_ptr<SegmentC> g2 = line(200, 102.5, 300, 101.5);
    ASSERT_TRUE(profile.append(g1));
    ASSERT_TRUE(profile.append(vc));
    ASSERT_TRUE(profile.append(g2));
    a.setHeightOffset(0.2);
    struct CaseT
    {
        double chainage, height;
    };
    // At 150 the start grade alone gives 102 + 0.02 * 50 = 103, the curvature takes off 0.375 and
    // the offset adds 0.2: 102.825. The profile's end is not part of it, so 300 has no height,
    // just like -1.
    const CaseT cases[] = {{0, 100.2},   {50, 101.2}, {100, 102.2}, {150, 102 + 1 - 0.03 * 2500 / 200 + 0.2},
                           {250, 102.2}, {-1, INVALID_DOUBLE}, {300, INVALID_DOUBLE}, {INVALID_DOUBLE, INVALID_DOUBLE}};
    for (const CaseT& c : cases)
    {
        const double h = a.heightAtChainage(c.chainage);
        if (c.height == INVALID_DOUBLE)
            EXPECT_EQ(h, INVALID_DOUBLE) << c.chainage;
        else
            EXPECT_NEAR(h, c.height, 1e-10) << c.chainage;
    }
    // The height difference of a located point.
    EXPECT_NEAR(locate(a, 50, 3, 100).dh, 1.2, 1e-10);
    // Without a profile: the fixed height everywhere, also off the road.
    a.setUseProfile(0);
    a.setFixedHeight(12.3);
    for (double c : {-50.0, 0.0, 120.0, 1e6})
        EXPECT_NEAR(a.heightAtChainage(c), 12.5, 1e-12);
    // A missing fixed height stays missing; the height offset is not added to it.
    a.setFixedHeight(INVALID_DOUBLE);
    EXPECT_EQ(a.heightAtChainage(10), INVALID_DOUBLE);
}

// A station is start + index * interval, so nothing can be stepped until both are set. A change of
// either beyond 0.0001 puts the index back to 0.
TEST(AlignmentStations, StepAndStartAgainWhenStartOrIntervalChange)
{
    AlignmentC a;
    EXPECT_EQ(a.currentChainage(), INVALID_DOUBLE);
    EXPECT_EQ(a.stepStation(true), INVALID_DOUBLE);
    a.setStartChainage(100);
    EXPECT_EQ(a.currentChainage(), 100);
    EXPECT_EQ(a.stepStation(true), INVALID_DOUBLE);
    a.setInterval(20);
    EXPECT_EQ(a.stepStation(true), 120);
    EXPECT_EQ(a.stepStation(true), 140);
    EXPECT_EQ(a.stepStation(true), 160);
    EXPECT_EQ(a.currentChainage(), 160);
    a.setInterval(20.00005); // within 0.0001: the station stays
    EXPECT_EQ(a.getStationIndex(), 3);
    a.setInterval(25);
    EXPECT_EQ(a.getStationIndex(), 0);
    EXPECT_EQ(a.currentChainage(), 100);
    // The index may go below zero: one step back from 100 is 100 - 25 = 75, at index -1, which the
    // tiny change of start below then leaves alone.
    EXPECT_EQ(a.stepStation(false), 75);
    a.setStartChainage(100.00005);
    EXPECT_EQ(a.getStationIndex(), -1);
    a.setStartChainage(200);
    EXPECT_EQ(a.getStationIndex(), 0);
}
