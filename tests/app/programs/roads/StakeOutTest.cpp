// The stake-out and slope values of the alignment, with the instrument's
// angles, station and face from pools standing in behind the facade.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AlignmentTestSupport.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

using namespace roadtest;

namespace
{
// System values by id; an id not set cannot be read.
class StakeValuesD : public SPLMgrIC
{
public:
    // Copies the stored number to both outputs and reports 0. For an id that isn't in the map it
    // returns 5 and leaves both outputs untouched, so a test makes a value unreadable by erasing
    // its id.
    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION) override
    {
        auto it = values.find(id);
        if (it == values.end())
            return 5;
        display = system = it->second;
        return 0;
    }
    short setSysValue(unsigned short id, double value, bool, int, VALUE_RELATION) override
    {
        values[id] = value;
        return 0;
    }
    // The angle goes into slot 21, the same one getSysValue reads, so an orientation set through
    // the facade replaces the 0.1 from SetUp.
    short setHzAngle(double value, bool) override
    {
        values[21] = value;
        return 0;
    }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 0; }
    short getSysAscii(unsigned short, char*, int) override { return 5; }
    short setSysAscii(unsigned short, const char*, int) override { return 5; }
    std::map<unsigned short, double> values;
};

class StakeStatusesD : public StatusPoolIC
{
public:
    // Follows the same rule as the values pool: 5 and an untouched output for an absent id,
    // otherwise 0.
    short getStatus(unsigned short id, short& value) override
    {
        auto it = values.find(id);
        if (it == values.end())
            return 5;
        value = it->second;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }
    std::map<unsigned short, short> values;
};

class AlignmentStakeOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pools must be installed and filled before the two load calls at the end, which take
        // the station and the face from them.
        SPLMgrIC::install(&m_values);
        StatusPoolIC::install(&m_statuses);
        // Ids 84 and 85 put the station at (0, 0), 21 is the horizontal angle and 22 the vertical
        // angle V, both in radians.
        m_values.values = {{84, 0.0}, {85, 0.0}, {21, 0.1}, {22, 1.5}};
        m_statuses.values = {{121, 0}};
        // A straight road east from (0, 0), 100 m, at the fixed height 10.
        std::vector<std::unique_ptr<SegmentC>> elements;
        // The line starts at x = 0 and runs along x, so on this road a chainage equals the x of
        // its point, and a point with negative y lies to the right.
        elements.push_back(line(0, 0, 100, 0));
        appendWithLeads(m_road.horizontalPath(), elements);
        m_road.setUseProfile(0);
        m_road.setFixedHeight(10);
        m_road.loadStationPosition();
        m_road.loadFaceFlag();
    }
    void TearDown() override
    {
        // The facades hold plain pointers to members of this fixture, so they are cleared before
        // those members are destroyed.
        StatusPoolIC::install(nullptr);
        SPLMgrIC::install(nullptr);
    }

    StakeValuesD m_values;
    StakeStatusesD m_statuses;
    AlignmentC m_road;
};
} // namespace

TEST_F(AlignmentStakeOut, TheAngleToTurnFollowsTheFaceAndTheDistanceTheStation)
{
    // The design point is due north of the station at 10, the measured one at hypot(3, 4) = 5,
    // hence the distance still to go of 10 - 5 = 5 in each case.
    const RoadPoint3DC design(0, 10, 5);
    const RoadPoint3DC measured(3, 4, 5);
    struct CaseT
    {
        short face;
        double v;
        double angle;
    };
    // Face flag 1 (status 0) reads V above pi as the other face.
    const CaseT cases[] = {{0, 1.5, -0.1}, {0, 4.5, GMP_PI - 0.1}, {1, 1.5, GMP_PI - 0.1}, {1, 4.5, -0.1}};
    for (const CaseT& c : cases)
    {
        m_statuses.values[121] = c.face;
        m_values.values[22] = c.v;
        // The alignment keeps the face flag it loaded, so a changed status counts only after
        // another load. V needs no such step, as polarStakeValues reads it on each call.
        m_road.loadFaceFlag();
        double distance = 0, angle = 0;
        m_road.polarStakeValues(measured, design, distance, angle);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.face << " " << c.v;
        EXPECT_NEAR(distance, 5, 1e-12);
    }
    // An unreadable face counts as face I; another value leaves the flag.
    m_statuses.values.erase(121);
    m_road.loadFaceFlag();
    EXPECT_EQ(m_road.getFaceFlag(), 1);
    m_statuses.values[121] = 2;
    m_road.loadFaceFlag();
    EXPECT_EQ(m_road.getFaceFlag(), 1);
    // Missing values make their results missing.
    double distance = 0, angle = 0;
    // Only the angle depends on V. The distance comes from the station and the two points, so it
    // stays 5.
    m_values.values.erase(22);
    m_road.polarStakeValues(measured, design, distance, angle);
    EXPECT_EQ(angle, INVALID_DOUBLE);
    EXPECT_NEAR(distance, 5, 1e-12);
    m_values.values.erase(84);
    // The station is kept from the last load too, so erasing its easting shows only after this
    // call.
    m_road.loadStationPosition();
    EXPECT_EQ(m_road.getStationEasting(), INVALID_DOUBLE);
    m_road.polarStakeValues(measured, design, distance, angle);
    EXPECT_EQ(distance, INVALID_DOUBLE);
    EXPECT_EQ(angle, INVALID_DOUBLE);
}

TEST_F(AlignmentStakeOut, AStationJustBeforeTheStartIsOnTheRoadAndOneFurtherOnTheLeadIn)
{
    struct CaseT
    {
        double station;
        // 0 is on the road, 2 before its start and 3 past its end. Half a millimetre beyond either
        // end still counts as on it, two millimetres do not.
        int result;
    };
    const CaseT cases[] = {{-0.0005, 0}, {-0.002, 2}, {50, 0}, {100.0005, 0}, {100.002, 3}};
    for (const CaseT& c : cases)
    {
        m_road.setStartChainage(c.station);
        RoadPoint3DC design;
        double angle = 0, distance = 0, dc = 0, offset = 0, dh = 0;
        const RoadPoint3DC measured(20, -1.5, 9.5);
        EXPECT_EQ(m_road.stakeRoadValues(measured, design, angle, distance, dc, offset, dh), c.result) << c.station;
        EXPECT_NEAR(design.getX(), c.station, 1e-7) << c.station;
        EXPECT_NEAR(design.getY(), 0, 1e-9);
        EXPECT_NEAR(design.getHeight(), 10, 1e-12);
        // Differences are design minus measured: for station 50, dc is 50 - 20 = 30 and dh is 10 -
        // 9.5 = 0.5. The offset is positive to the right, so y = -1.5 gives 1.5.
        EXPECT_NEAR(dc, c.station - 20, 1e-7);
        EXPECT_NEAR(offset, 1.5, 1e-9);
        EXPECT_NEAR(dh, 0.5, 1e-12);
        // Negative when the design point is nearer the instrument than the measured one: station
        // 50 gives 50 - 20.056 = 29.944, station -0.002 about -20.054.
        EXPECT_NEAR(distance, std::fabs(c.station) - std::hypot(20, 1.5), 1e-7);
        // Hz 0.1 from north; the design point lies east (or west before 0).
        EXPECT_NEAR(angle, c.station > 0 ? GMP_PI / 2 - 0.1 : -GMP_PI / 2 - 0.1, 1e-6);
    }
    // No station to stake: no design point.
    AlignmentC unset;
    std::vector<std::unique_ptr<SegmentC>> elements;
    elements.push_back(line(0, 0, 100, 0));
    appendWithLeads(unset.horizontalPath(), elements);
    RoadPoint3DC design;
    double angle = 0, distance = 0, dc = 0, offset = 0, dh = 0;
    // The path alone is not enough: without a start chainage the call returns 1 and marks the
    // design point invalid.
    EXPECT_EQ(unset.stakeRoadValues(RoadPoint3DC(1, 1, 1), design, angle, distance, dc, offset, dh), 1);
    EXPECT_EQ(design.getX(), INVALID_DOUBLE);
}

TEST_F(AlignmentStakeOut, SlopeCorrectionsOnTheSlopesSideAndNoRatioOnTheCentreLine)
{
    m_road.setStartChainage(50);
    m_road.setSlopeType(1);
    m_road.setSlopeGradient(0.5);
    struct CaseT
    {
        double y;
        double vertical, horizontal, ratio;
    };
    // With gradient 0.5 the slope at offset 4 is 2 above the centre height. The vertical
    // correction is 2 - 1 = 1, the horizontal one 1 / 0.5 = 2, and the ratio 1 / 4 = 0.25.
    const CaseT cases[] = {
        {-4, 1, 2, 0.25},                                 // offset 4, height difference 1
        {4, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, // the other side
    };
    for (const CaseT& c : cases)
    {
        RoadPoint3DC design;
        double dc, hc, vc, o, h, oRef, hRef, dist, distRef, ratio;
        // The call still returns 0 on the side without a slope. Offset, height difference and
        // distance stay valid there, and only the corrections and the ratio are invalid.
        EXPECT_EQ(m_road.stakeSlopeValues(RoadPoint3DC(50, c.y, 9), design, dc, hc, vc, o, h, oRef, hRef, dist, distRef,
                                          ratio),
                  0);
        EXPECT_NEAR(o, -c.y, 1e-9);
        EXPECT_NEAR(h, 1, 1e-12);
        EXPECT_NEAR(dist, std::sqrt(17.0), 1e-9);
        EXPECT_NEAR(dc, 0, 1e-9);
        for (auto pair : {std::make_pair(vc, c.vertical), std::make_pair(hc, c.horizontal), std::make_pair(ratio, c.ratio)})
        {
            if (pair.second == INVALID_DOUBLE)
                EXPECT_EQ(pair.first, INVALID_DOUBLE);
            else
                EXPECT_NEAR(pair.first, pair.second, 1e-9);
        }
    }
    // Types 0 and 3 take the slope line -k * offset.
    m_road.setSlopeType(0);
    RoadPoint3DC design;
    double dc, hc, vc, o, h, oRef, hRef, dist, distRef, ratio;
    m_road.stakeSlopeValues(RoadPoint3DC(50, -4, 9), design, dc, hc, vc, o, h, oRef, hRef, dist, distRef, ratio);
    // The line is now at -0.5 * 4 = -2, so the vertical correction is -2 - 1 = -3 and the
    // horizontal one -3 / -0.5 = 6.
    EXPECT_NEAR(vc, -3, 1e-9);
    EXPECT_NEAR(hc, 6, 1e-9);
    // The check: from the right edge, and on the centre line no ratio.
    m_road.setRightWidth(3.5);
    m_road.setHeightOffset(0.25);
    // Fixed height and height offset add up to 10 again, so dh stays 1, while hRef leaves the
    // offset out: 9.75 - 9 = 0.75.
    m_road.setFixedHeight(9.75);
    // On the centre line (and within a micrometre of it) the ratio would
    // divide by nothing.
    for (double y : {-4.0, 0.0, -0.0000005})
    {
        const bool centre = std::fabs(y) < 1;
        // The two points near the centre line need the centre as reference. Measured from the
        // right edge they would be 3.5 away and have a ratio.
        m_road.setReferenceMode(centre ? AlignmentC::REFERENCE_CENTRE : AlignmentC::REFERENCE_RIGHT);
        double c = 0, off = 0, dh = 0;
        EXPECT_EQ(m_road.slopeCheckValues(RoadPoint3DC(50, y, 9), c, off, dh, dist, oRef, hRef, distRef, ratio), 0);
        EXPECT_NEAR(c, 50, 1e-9);
        EXPECT_NEAR(dh, 1, 1e-12);
        if (centre)
        {
            EXPECT_NEAR(off, -y, 1e-12);
            EXPECT_EQ(ratio, INVALID_DOUBLE) << y;
            EXPECT_NEAR(dist, 1, 1e-12);
        }
        else
        {
            // 3.5 - 4 = -0.5, and the ratio is the height difference over the size of that, 1 /
            // 0.5 = 2. The Ref values are taken from the centre line instead, so oRef is 0 - 4 =
            // -4.
            EXPECT_NEAR(off, -0.5, 1e-9); // the reference minus the offset
            EXPECT_NEAR(ratio, 2, 1e-9);
            EXPECT_NEAR(oRef, -4, 1e-9);
            EXPECT_NEAR(hRef, 0.75, 1e-12);
            EXPECT_NEAR(distRef, std::hypot(4, 0.75), 1e-9);
        }
    }
}
