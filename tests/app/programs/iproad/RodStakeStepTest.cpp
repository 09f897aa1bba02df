// The stake chainage's stepping on the interval grid with its stops on
// curve midpoints and principal points, the shown and recorded point
// labels, and the packed point ids of stake results and cross-section
// points: made to the nearest millimetre, refused when they do not fit,
// read back by the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "IpRoadFixture.h"
#include "app/programs/iproad/RodDataC.h"
#include "platform/CoreTypes.h"

namespace rodstakestep
{
using namespace iproadtest;

std::string narrowOf(const FixStringT& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i]));
    return out;
}

std::string idOf(double chainage, double offset, bool* made = nullptr)
{
    FixStringT id;
    const bool ok = RodDataC::makeRodPointId(chainage, offset, id);
    if (made != nullptr)
        *made = ok;
    return narrowOf(id);
}

TEST(RodPointId, ChainageAndOffsetPackToTheNearestMillimetre)
{
    struct CaseT
    {
        double chainage, offset;
        const char* id;
    };
    const CaseT cases[] = {
        {0.0, 0.0, "0+0"},
        {0.005, 0.0, "5+0"},
        {1.0, 0.0, "G8+"},
        {1.0, -2.5, "G8-eK"},
        {1234.5, -2.25, "5B9I-aI"},
        // Truncated these were 1 mm low ("GM+", "G8+").
        {1.015, 0.0, "GN+"},
        {1.001, 0.0, "G9+"},
        {0.0, 14776.335, "0+zzzz"},
        {4294967.295, -0.001, "4gfFC3-1"},
    };
    for (const CaseT& c : cases)
    {
        bool made = false;
        EXPECT_EQ(idOf(c.chainage, c.offset, &made), c.id) << c.chainage << " " << c.offset;
        EXPECT_TRUE(made);
    }
}

TEST(RodPointId, WhatDoesNotFitMakesNoId)
{
    const double refused[][2] = {
        {-5.0, 0.0},          {-0.001, 0.0},        {4294967.2955, 0.0}, {1e12, 0.0}, {10.0, 14776.34},
        {10.0, -14776.3355},  {INVALID_DOUBLE, 0.0}, {10.0, INVALID_DOUBLE},
    };
    for (const auto& r : refused)
    {
        bool made = true;
        EXPECT_EQ(idOf(r[0], r[1], &made), "") << r[0] << " " << r[1];
        EXPECT_FALSE(made);
    }
}

TEST(RodPointId, UnpackingReadsFromTheEnd)
{
    struct CaseT
    {
        const char* id;
        double chainage, offset;
    };
    const CaseT cases[] = {
        {"0+0", 0.0, 0.0},
        {"G8-eK", 1.0, -2.5},
        {"5B9I-aI", 1234.5, -2.25},
        {"a+0", 0.036, 0.0}, // lower case counts 36
        {"A+0", 0.010, 0.0}, // upper case 10
        {"G8+", 1.0, 0.0},
        {"12", 0.0, 64.0},        // no sign: the whole value as offset, unscaled
        {"1.2+3", 0.064, 0.003},  // other characters are skipped
        {"1-2-3", 0.064, -0.003}, // a further sign is skipped
    };
    for (const CaseT& c : cases)
    {
        double chainage = -1.0, offset = -1.0;
        RodDataC::unpackRodPointId(c.id, chainage, offset);
        EXPECT_NEAR(chainage, c.chainage, 1e-12) << c.id;
        EXPECT_NEAR(offset, c.offset, 1e-12) << c.id;
    }
}

// Random chainages and offsets with three decimals come back exactly,
// never a millimetre low.
TEST(RodPointId, ThreeDecimalValuesRoundTrip)
{
    std::mt19937_64 random(176);
    std::uniform_int_distribution<long long> chainages(0, 4294967294LL);
    std::uniform_int_distribution<long long> offsets(-14776335LL, 14776335LL);
    for (int i = 0; i < 10000; ++i)
    {
        const long long cm = i < 5000 ? chainages(random) % 10000000 : chainages(random);
        const long long om = offsets(random) / (i % 3 == 0 ? 1000 : 1);
        const double c = static_cast<double>(cm) / 1000.0;
        const double o = static_cast<double>(om) / 1000.0;
        FixStringT id;
        ASSERT_TRUE(RodDataC::makeRodPointId(c, o, id)) << c << " " << o;
        double back = 0.0, offset = 0.0;
        RodDataC::unpackRodPointId(narrowOf(id).c_str(), back, offset);
        ASSERT_EQ(std::llround(back * 1000.0), cm) << narrowOf(id);
        ASSERT_EQ(std::llround(offset * 1000.0), om) << narrowOf(id);
    }
}

class RodStakeStep : public IpRoadFixture
{
protected:
    // A long straight, a spiral, a curve (midpoint 280), a spiral, a
    // straight and the end.
    void storeSteppingRoad()
    {
        storeRoad({{0, 0, 0, 0, STRAIGHT},
                   {200, 2, 200, 0, STRAIGHT},
                   {230, 1, 230, 2, 300.0},
                   {330, 2, 320, 40, 300.0},
                   {360, 0, 345, 55, STRAIGHT},
                   {500, 3, 470, 120, STRAIGHT}});
        m_data.rodReadRoadRange();
    }
    // From the chainage by the interval: the new chainage and label.
    std::pair<double, std::string> step(double from, int interval, const char* label = "old")
    {
        m_data.m_stakeChainage = from;
        m_data.m_interval = interval;
        FixStringT text;
        text.assignNarrow(label);
        m_data.rodStepStakeChainage(text);
        return {m_data.m_stakeChainage, narrowOf(text)};
    }
    std::string shownLabel(double chainage)
    {
        m_data.m_stakeChainage = chainage;
        FixStringT text;
        text.assignNarrow("old");
        m_data.rodCurrentPointLabel(text);
        return narrowOf(text);
    }
    RodDataC m_data;
};

TEST_F(RodStakeStep, StepsFollowTheGridAndStopAtPassedPoints)
{
    storeSteppingRoad();
    struct CaseT
    {
        double from;
        int interval;
        double to;
        const char* label;
    };
    const CaseT cases[] = {
        {105, 20, 120, "Straight"},
        {105, -20, 100, "Straight"},
        {100, -20, 80, "Straight"},
        {490, 20, 500, "Straight"}, // across the end: the end
        {10, -20, 10, "old"},       // below the start: unchanged
        {270, 30, 280, "QZ"},       // the curve's midpoint passed
        {280, 30, 300, "Curve"},    // then on to the grid
        {180, 20, 200, "ZH"},       // landing on a principal point
        {190, 30, 200, "ZH"},       // passing one: ends on it
        {220, 20, 230, "HY"},
        {190, 60, 240, "Curve"},    // passing two: ends on none
        {210, -30, 200, "ZH"},      // passing one going back
        {105, 0, 105, "old"},       // interval 0
        {600, 20, 600, "old"},      // outside the road
    };
    for (const CaseT& c : cases)
    {
        const auto [to, label] = step(c.from, c.interval);
        EXPECT_DOUBLE_EQ(to, c.to) << c.from << " by " << c.interval;
        EXPECT_EQ(label, c.label) << c.from << " by " << c.interval;
    }
}

TEST_F(RodStakeStep, TheShownLabelNamesTheElementsMeetingAtAPoint)
{
    storeSteppingRoad();
    EXPECT_EQ(shownLabel(100), "Straight");
    EXPECT_EQ(shownLabel(0), "Straight"); // the road start keeps its word
    EXPECT_EQ(shownLabel(200), "Straight-Spiral");
    EXPECT_EQ(shownLabel(230), "Spiral-Curve");
    EXPECT_EQ(shownLabel(280), "Mid-curve");
    EXPECT_EQ(shownLabel(250), "Curve");
    EXPECT_EQ(shownLabel(360), "Spiral-Straight");
    EXPECT_EQ(shownLabel(500), "Straight"); // the end point has no text
    EXPECT_EQ(shownLabel(700), "old");
}
} // namespace rodstakestep
