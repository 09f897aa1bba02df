// The road 3D program's alignment jobs on real job files: a path written in
// one transaction and read back (with and without lead lines), the loads
// that must fail (a profile running back, an element the kernel refuses),
// the store that fails part-way, and names that only the job engine maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Road3DFixture.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace road3dtest;

class Road3DData : public Road3DFixture
{
protected:
    std::set<std::string> filesUnderRoot()
    {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root.host("")))
            out.insert(entry.path().string());
        return out;
    }
};

TEST_F(Road3DData, OneStraightLoadsWithItsLeadLinesAndWithoutThem)
{
    Road3DDataC data;
    ASSERT_TRUE(storeStraight(data, "ALN_ONE"));
    EXPECT_EQ(recordTypes("ALN_ONE"), (std::vector<int>{75, 77, 76}));

    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    ASSERT_TRUE(data.loadAlignment(wideName("ALN_ONE"), path, true));
    ASSERT_EQ(path.count(), 3);
    const SegmentC& in = *path.segmentAt(0);
    const SegmentC& out = *path.segmentAt(2);
    EXPECT_NEAR(in.getStartPoint().getX(), -SegmentC::LEAD_LENGTH, 1e-6);
    EXPECT_NEAR(in.getStartPoint().getY(), 0.0, 1e-6);
    EXPECT_NEAR(in.getEndPoint().getX(), 0.0, 1e-9);
    EXPECT_NEAR(in.getEndPoint().getY(), 0.0, 1e-9);
    EXPECT_NEAR(out.getStartPoint().getX(), 100.0, 1e-9);
    EXPECT_NEAR(out.getStartPoint().getY(), 0.0, 1e-9);
    EXPECT_NEAR(out.getEndPoint().getX(), 100.0 + SegmentC::LEAD_LENGTH, 1e-6);
    EXPECT_TRUE(path.hasLeadIn());
    EXPECT_NEAR(path.totalLength(), 100.0, 1e-9);
    EXPECT_EQ(path.getName().length(), 7u);

    ASSERT_TRUE(data.loadAlignment(wideName("ALN_ONE"), path, false));
    EXPECT_EQ(path.count(), 1);
}

TEST_F(Road3DData, AJobHoldingOnlyItsHeadKeepsThePlaceholderAndAMissingJobLeavesThePath)
{
    Road3DDataC data;
    writeRecords("ALN_HEAD", 0, {}, false);
    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    EXPECT_TRUE(data.loadAlignment(wideName("ALN_HEAD"), path, true));
    EXPECT_EQ(path.count(), 1);

    std::unique_ptr<SegmentC> kept = line(0, 0, 5, 0);
    path.clear();
    ASSERT_TRUE(path.append(kept));
    EXPECT_TRUE(data.loadAlignment(wideName("ALN_NONE"), path, true));
    EXPECT_EQ(path.count(), 1);
    EXPECT_NEAR(path.segmentAt(0)->getEndPoint().getX(), 5.0, 1e-12);
}

// A profile element may run back by a millimetre (rounding), not more: the
// element that does is dropped and the load ends there.
TEST_F(Road3DData, AProfileElementRunningBackInChainageEndsTheLoad)
{
    const struct
    {
        const char* job;
        double back;
        bool loads;
        int count;
    } cases[] = {{"PRF_OK", 0.001, true, 2}, {"PRF_BACK", 0.0011, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.job);
        std::vector<std::unique_ptr<FSR3dItemC>> records;
        // Ending at chainage 0, the difference is exactly -back.
        records.push_back(
            std::make_unique<FSR3dLineC>(FSR3dPointC("", -100, 10), FSR3dPointC("", c.back, 11), 100.0));
        records.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("", c.back, 11), FSR3dPointC("", 0, 12), c.back));
        records.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("", 0, 12), FSR3dPointC("", 100, 13), 100.0));
        writeRecords(c.job, 1, std::move(records));
        Road3DDataC data;
        PathC path;
        path.setPathKind(PATH_VERTICAL);
        EXPECT_EQ(data.loadAlignment(wideName(c.job), path, false), c.loads);
        EXPECT_EQ(path.count(), c.loads ? 3 : c.count);
    }
}

// An arc whose chord is longer than its diameter: the kernel refuses it.
// The load says so (every later chainage would be short by the element),
// and the element stays in the path so the review can show it.
TEST_F(Road3DData, AnElementTheKernelRefusesFailsTheLoadAndStaysInThePath)
{
    std::vector<std::unique_ptr<FSR3dItemC>> records;
    records.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("A", 0, 0), FSR3dPointC("B", 100, 0), 100.0));
    records.push_back(std::make_unique<FSR3dCurveC>(FSR3dPointC("B", 100, 0), FSR3dPointC("C", 200, 0), 160.0, 40.0));
    records.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("C", 200, 0), FSR3dPointC("D", 300, 0), 100.0));
    writeRecords("ALN_HOLE", 0, std::move(records));
    Road3DDataC data;
    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    EXPECT_FALSE(data.loadAlignment(wideName("ALN_HOLE"), path, true));
    // No lead lines after a failed load: placeholder and the three elements.
    ASSERT_EQ(path.count(), 4);
    EXPECT_EQ(path.segmentAt(2)->getKind(), SEGMENT_CURVE);
    EXPECT_FALSE(isRoadNumber(path.segmentAt(2)->getStartPoint().getX()));
    EXPECT_FALSE(data.loadAlignment(wideName("ALN_HOLE"), path, false));
    EXPECT_EQ(path.count(), 3);
}

// Every element kind, 200 elements: what is stored loads as the same path.
TEST_F(Road3DData, TwoHundredElementsOfEveryKindRoundTrip)
{
    Road3DDataC data;
    std::vector<std::unique_ptr<SegmentC>> elements;
    for (int i = 0; i < 50; ++i)
    {
        const double x = i * 400.0;
        elements.push_back(line(x, 0, x + 100, 0));
        elements.push_back(spiral(x + 100, 0, x + 150, -2.0, INVALID_DOUBLE, 300.0 + i, 50.0));
        elements.push_back(curve(x + 150, -2.0, x + 250, -10.0, 300.0 + i));
        elements.push_back(spiral(x + 250, -10.0, x + 400, 0, 300.0 + i, -500.0, 151.0));
    }
    ASSERT_TRUE(storePath(data, "ALN_BIG", PATH_HORIZONTAL, std::move(elements), 1000.0));
    std::vector<std::unique_ptr<SegmentC>> profile;
    profile.push_back(line(1000, 10, 1100, 12));
    profile.push_back(parabola(1100, 12, 1300, 11, -8000.0));
    ASSERT_TRUE(storePath(data, "PRF_BIG", PATH_VERTICAL, std::move(profile), 1000.0));

    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    ASSERT_TRUE(data.loadAlignment(wideName("ALN_BIG"), path, false));
    ASSERT_EQ(path.count(), 200);
    EXPECT_EQ(path.getStartChainage(), 1000.0);
    for (std::uint16_t i = 0; i < 200; ++i)
    {
        SegmentC& s = *path.segmentAt(i);
        const SegmentKind kinds[] = {SEGMENT_LINE, SEGMENT_SPIRAL, SEGMENT_CURVE, SEGMENT_SPIRAL};
        ASSERT_EQ(s.getKind(), kinds[i % 4]) << i;
        const double x = (i / 4) * 400.0;
        const double starts[] = {x, x + 100, x + 150, x + 250};
        EXPECT_EQ(s.getStartPoint().getX(), starts[i % 4]) << i;
        if (i % 4 == 2)
            EXPECT_EQ(static_cast<CurveC&>(s).getRadius(), 300.0 + i / 4) << i;
        if (i % 4 == 3)
        {
            EXPECT_EQ(static_cast<SpiralC&>(s).getEndRadius(), -500.0) << i;
            EXPECT_EQ(s.length(PATH_HORIZONTAL), 151.0) << i;
        }
    }
    PathC withLeads;
    withLeads.setPathKind(PATH_HORIZONTAL);
    ASSERT_TRUE(data.loadAlignment(wideName("ALN_BIG"), withLeads, true));
    EXPECT_EQ(withLeads.count(), 202);

    PathC vertical;
    vertical.setPathKind(PATH_VERTICAL);
    ASSERT_TRUE(data.loadAlignment(wideName("PRF_BIG"), vertical, false));
    ASSERT_EQ(vertical.count(), 2);
    EXPECT_EQ(vertical.segmentAt(1)->getKind(), SEGMENT_PARABOLA);
    EXPECT_EQ(static_cast<ParabolaC*>(vertical.segmentAt(1))->getParameter(), -8000.0);
    EXPECT_EQ(vertical.segmentAt(1)->getEndPoint().getY(), 11.0);
}

// A store that fails part-way leaves no record of the alignment: the job
// engine rolls the transaction back (also the job it created) and the
// lists stay as they were.
TEST_F(Road3DData, AStoreFailingPartWayLeavesNothingOfTheAlignment)
{
    Road3DDataC data;
    ASSERT_TRUE(storeStraight(data, "ALN_KEPT"));
    std::vector<std::unique_ptr<SegmentC>> elements;
    elements.push_back(line(0, 0, 100, 0));
    elements.push_back(line(100, 0, 200, 0));
    elements.push_back(std::make_unique<SegmentC>()); // no record for it: the third store fails
    elements.push_back(line(200, 0, 300, 0));
    EXPECT_FALSE(storePath(data, "ALN_HALF", PATH_HORIZONTAL, std::move(elements)));
    EXPECT_EQ(countAlignmentRecords("ALN_HALF"), 0);
    EXPECT_EQ(data.getHorizontalList().getCount(), 1);

    // The storage full from the start: nothing either.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_FALSE(storeStraight(data, "ALN_FULL"));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(countAlignmentRecords("ALN_FULL"), 0);
    EXPECT_EQ(recordTypes("ALN_KEPT"), (std::vector<int>{75, 77, 76}));
    PathC path;
    path.setPathKind(PATH_HORIZONTAL);
    EXPECT_TRUE(data.loadAlignment(wideName("ALN_HALF"), path, true));
    EXPECT_EQ(path.count(), 0);
}

// A typed name reaches the storage only as a job name: separators, "..",
// colons and quotes make no file outside the job folder.
TEST_F(Road3DData, NamesWithPathCharactersAreJobNamesOnly)
{
    Road3DDataC data;
    const std::string jobs = m_root.host("Internal Memory/DB");
    const std::set<std::string> before = filesUnderRoot();
    const char* names[] = {"ALN_..\\..\\x", "ALN_a:b", "ALN_\"q'", "ALN_../up"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(storeStraight(data, name));
        PathC path;
        path.setPathKind(PATH_HORIZONTAL);
        ASSERT_TRUE(data.loadAlignment(wideName(name), path, false));
        EXPECT_EQ(path.count(), 1);
        EXPECT_EQ(recordTypes(name), (std::vector<int>{75, 77, 76}));
    }
    for (const std::string& file : filesUnderRoot())
        if (before.count(file) == 0)
            EXPECT_EQ(file.rfind(jobs, 0), 0u) << file;
    EXPECT_EQ(data.getHorizontalList().getCount(), 4);
}
} // namespace
