// The arc stake-out series: the count, remainder and total of an increment
// of each kind, the four distributions' positions, stepping forward to the
// end and back to the first position, the 1 mm rule, the refused
// increments, and a table of seeded random series with their targets for
// the independent check (python/check_arc_series.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <vector>

#include "RecordingFixture.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefGeometryStateT.h"

namespace
{
using namespace recording;

const double RAS_NONE = INVALID_DOUBLE;

RLICoordPointC rasPoint(double e, double n)
{
    RLICoordPointC p;
    p.easting = e;
    p.northing = n;
    p.height = 0.0;
    return p;
}

// A series as the dialogs run it: divided, then the first position and
// forward steps to the end.
struct RasRunT
{
    bool accepted = false;
    RefArcSeriesT series;
    std::vector<double> forward;
    std::vector<double> back;
    double lastRegular = 0.0;
};

double rasStep(const RefArcSeriesT& s)
{
    return s.stepLength;
}

RasRunT rasRun(std::int32_t kind, double increment, double radius, double angle, std::int32_t mode)
{
    RasRunT run;
    run.accepted = refArcDivide(kind, increment, radius, angle, run.series);
    if (!run.accepted)
        return run;
    const RefArcSeriesT& s = run.series;
    double p = refArcFirstPosition(mode, rasStep(s), s.count, s.share, radius);
    run.forward.push_back(p);
    for (int guard = 0; guard < 100000; ++guard)
    {
        const double next = refArcStepForward(p, mode, rasStep(s), s.share, radius, s.total, run.lastRegular);
        if (next == p)
            break;
        run.forward.push_back(p = next);
    }
    run.back.push_back(p);
    // A series of one position has nothing to step back to.
    for (int guard = run.forward.size() > 1 ? 0 : 100000; guard < 100000; ++guard)
    {
        const double next =
            refArcStepBack(p, mode, rasStep(s), s.count, s.share, radius, s.total, run.lastRegular);
        if (next == p)
            break;
        run.back.push_back(p = next);
    }
    return run;
}

void rasExpectPositions(const std::vector<double>& got, const std::vector<double>& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "position " << i;
}

TEST(RefArcStakeSeries, AFullCircleByOneRadianInTheFourDistributions)
{
    const double T = 20.0 * M_PI;
    const double r = 2.0 * M_PI - 6.0;
    struct CaseT
    {
        std::int32_t mode;
        std::vector<double> positions;
    };
    const CaseT cases[] = {
        {REF_ARC_END, {10, 20, 30, 40, 50, 60, T}},
        {REF_ARC_START, {12.832, 22.832, 32.832, 42.832, 52.832, T}},
        {REF_ARC_EQUAL, {T / 6, 2 * T / 6, 3 * T / 6, 4 * T / 6, 5 * T / 6, T}},
        {REF_ARC_STARTEND, {11.416, 21.416, 31.416, 41.416, 51.416, 61.416, T}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.mode);
        const RasRunT run = rasRun(REF_ARC_BY_ANGLE, 1.0, 10.0, 2.0 * M_PI, c.mode);
        ASSERT_TRUE(run.accepted);
        EXPECT_EQ(run.series.count, 6);
        EXPECT_NEAR(run.series.remainder, r, 1e-12);
        EXPECT_NEAR(run.series.total, T, 1e-12);
        EXPECT_NEAR(run.series.share, r / 6.0, 1e-12);
        rasExpectPositions(run.forward, c.positions, 5e-4);
        // Back from T: the last regular position, then down to the first.
        std::vector<double> back(c.positions.rbegin(), c.positions.rend());
        if (c.mode == REF_ARC_START || c.mode == REF_ARC_EQUAL)
            EXPECT_EQ(run.back.size(), back.size());
        rasExpectPositions(run.back, back, 5e-4);
    }
}

TEST(RefArcStakeSeries, TheIncrementKindsAndTheMillimetreRule)
{
    // An arc of 29.9995 m by 10 m: two steps and 9.9995 m over, which the
    // 1 mm rule makes a third step without remainder.
    const double R = 10.0;
    RasRunT run = rasRun(REF_ARC_BY_LENGTH, 10.0, R, 2.99995, REF_ARC_END);
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.series.count, 3);
    EXPECT_EQ(run.series.remainder, 0.0);
    rasExpectPositions(run.forward, {10.0, 20.0, 29.9995}, 1e-9);
    EXPECT_EQ(run.forward.back(), run.series.total) << "the end exactly";
    EXPECT_NEAR(run.lastRegular, 20.0, 1e-12);

    // An increment of the whole arc: one step, the first END position is T.
    run = rasRun(REF_ARC_BY_LENGTH, 15.0, R, 1.5, REF_ARC_END);
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.series.count, 1);
    rasExpectPositions(run.forward, {15.0}, 1e-12);

    // A chord of the diameter is the half turn; the chord's step length is
    // the arc it spans.
    EXPECT_NEAR(refArcStepAngle(REF_ARC_BY_CHORD, 2.0 * R, R), M_PI, 1e-12);
    EXPECT_NEAR(refArcStepAngle(REF_ARC_BY_CHORD, R, R), M_PI / 3.0, 1e-12);
    run = rasRun(REF_ARC_BY_CHORD, 2.0 * R, R, 2.0 * M_PI, REF_ARC_END);
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(run.series.count, 2);
    EXPECT_NEAR(run.series.stepLength, M_PI * R, 1e-9);
    rasExpectPositions(run.forward, {M_PI * R, 2.0 * M_PI * R}, 1e-9);
}

TEST(RefArcStakeSeries, RefusedIncrementsLeaveTheSeriesButWriteTheTotal)
{
    const double R = 10.0;
    struct CaseT
    {
        const char* what;
        std::int32_t kind;
        double increment;
    };
    const CaseT cases[] = {
        {"zero", REF_ARC_BY_LENGTH, 0.0},         {"negative", REF_ARC_BY_LENGTH, -1.0},
        {"beyond the arc", REF_ARC_BY_LENGTH, 16.0}, {"empty", REF_ARC_BY_LENGTH, RAS_NONE},
        {"chord longer than 2R", REF_ARC_BY_CHORD, 20.0 + 1e-9},
        {"zero chord", REF_ARC_BY_CHORD, 0.0},    {"negative chord", REF_ARC_BY_CHORD, -5.0},
        {"negative angle", REF_ARC_BY_ANGLE, -0.5}, {"angle beyond the arc", REF_ARC_BY_ANGLE, 1.6},
        {"not a number", REF_ARC_BY_ANGLE, std::nan("")}, {"steps beyond count", REF_ARC_BY_LENGTH, 1e-12},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        RefArcSeriesT series;
        series.count = 4;
        series.share = 0.25;
        series.stepLength = 3.0;
        EXPECT_FALSE(refArcDivide(c.kind, c.increment, R, 1.5, series));
        EXPECT_EQ(series.count, 4);
        EXPECT_EQ(series.share, 0.25);
        EXPECT_EQ(series.stepLength, 3.0);
        EXPECT_NEAR(series.total, 15.0, 1e-12) << "the total is written";
    }
    // A chord longer than the diameter has no step angle at all.
    EXPECT_EQ(refArcStepAngle(REF_ARC_BY_CHORD, 25.0, R), RAS_NONE);
    EXPECT_EQ(refArcStepAngle(REF_ARC_BY_LENGTH, 1.0, RAS_NONE), RAS_NONE);
    // A figure without angle divides into nothing and keeps its total.
    RefArcSeriesT kept;
    kept.total = 5.0;
    EXPECT_FALSE(refArcDivide(REF_ARC_BY_LENGTH, 5.0, R, RAS_NONE, kept));
    EXPECT_EQ(kept.total, 5.0);
}

TEST(RefArcStakeSeries, SteppingStaysBetweenTheFirstPositionAndTheEnd)
{
    const double R = 10.0;
    const double T = 62.832;
    double last = 7.0;
    // Previous on the first position and next on T change nothing.
    EXPECT_EQ(refArcStepBack(10.0, REF_ARC_END, 10.0, 6, 0.0472, R, T, last), 10.0);
    EXPECT_EQ(refArcStepForward(T, REF_ARC_END, 10.0, 0.0472, R, T, last), T);
    EXPECT_EQ(last, 7.0);
    // Previous on T goes to the last regular position, not T minus a step.
    EXPECT_EQ(refArcStepBack(T, REF_ARC_END, 10.0, 6, 0.0472, R, T, 60.0), 60.0);
    // STARTEND with rR = 2 m, s = 10 m: back from 21 m is the first
    // position 11 m, and no further.
    const double q = 0.2 / 4.0;
    EXPECT_NEAR(refArcStepBack(21.0, REF_ARC_STARTEND, 10.0, 4, q, R, 42.0, 0.0), 11.0, 1e-12);
    EXPECT_NEAR(refArcStepBack(11.0, REF_ARC_STARTEND, 10.0, 4, q, R, 42.0, 0.0), 11.0, 1e-12);
    // At the start point (nothing accepted yet, all values 0) nothing moves.
    EXPECT_EQ(refArcStepForward(0.0, REF_ARC_END, 0.0, 0.0, R, 0.0, last), 0.0);
    EXPECT_EQ(refArcStepBack(0.0, REF_ARC_END, 0.0, 0, 0.0, R, 0.0, 0.0), 0.0);
    // Without a value nothing moves either.
    EXPECT_EQ(refArcStepForward(5.0, REF_ARC_END, 10.0, 0.0, R, RAS_NONE, last), 5.0);
    EXPECT_EQ(refArcStepForward(RAS_NONE, REF_ARC_END, 10.0, 0.0, R, T, last), RAS_NONE);
}

TEST(RefArcStakeSeries, DistributionTextsKeywordsAndKeys)
{
    const char* words[] = {"END", "START", "EQUAL", "STARTEND"};
    for (std::int32_t mode = 0; mode < REF_ARC_DISTRIBUTIONS; ++mode)
    {
        EXPECT_EQ(refArcDistributionText(mode), 174 + mode);
        EXPECT_STREQ(refArcDistributionKeyword(mode), words[mode]);
    }
    EXPECT_STREQ(refArcDistributionKeyword(7), "END");
    // Left: END, START, EQUAL, END; right the other way; STARTEND only
    // when stored, and left like END.
    EXPECT_EQ(refArcDistributionLeft(REF_ARC_END), REF_ARC_START);
    EXPECT_EQ(refArcDistributionLeft(REF_ARC_START), REF_ARC_EQUAL);
    EXPECT_EQ(refArcDistributionLeft(REF_ARC_EQUAL), REF_ARC_END);
    EXPECT_EQ(refArcDistributionRight(REF_ARC_END), REF_ARC_EQUAL);
    EXPECT_EQ(refArcDistributionRight(REF_ARC_EQUAL), REF_ARC_START);
    EXPECT_EQ(refArcDistributionRight(REF_ARC_START), REF_ARC_END);
    EXPECT_EQ(refArcDistributionLeft(REF_ARC_STARTEND), REF_ARC_START);
    EXPECT_EQ(refArcDistributionRight(REF_ARC_STARTEND), REF_ARC_EQUAL);
}

TEST(RefArcStakeSeries, TheFigureAngleClockwiseFromStartToEnd)
{
    const RLICoordPointC c = rasPoint(100.0, 200.0);
    EXPECT_NEAR(refArcFigureAngle(2, c, rasPoint(100, 210), rasPoint(0, 0)), 2 * M_PI, 0);
    EXPECT_NEAR(refArcFigureAngle(4, c, rasPoint(100, 210), rasPoint(110, 200)), M_PI / 2, 1e-12);
    EXPECT_NEAR(refArcFigureAngle(5, c, rasPoint(110, 200), rasPoint(100, 210)), 1.5 * M_PI, 1e-12);
    EXPECT_NEAR(refArcFigureAngle(6, c, rasPoint(90, 200), rasPoint(110, 200)), M_PI, 1e-12);
    EXPECT_EQ(refArcFigureAngle(1, c, rasPoint(100, 210), rasPoint(110, 200)), RAS_NONE);
    EXPECT_EQ(refArcFigureAngle(4, c, rasPoint(100, RAS_NONE), rasPoint(110, 200)), RAS_NONE);
}

class RefArcStakeSeriesSweep : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        refGeometryState() = RefGeometryStateT{};
    }
    void TearDown() override
    {
        refGeometryState() = RefGeometryStateT{};
        RecordingFixture::TearDown();
    }
};

void rasWrite(std::ostream& out, double v)
{
    if (v < INVALID_DOUBLE && v > -INVALID_DOUBLE && std::isfinite(v))
        out << ' ' << v;
    else
        out << " none";
}

// Each row: arc method, centre E N, start E N, end E N, station E N,
// radius, kind, increment, mode, offset | accepted, n, r, T, positions
// forward ";" positions back ";" the target E N of each forward position.
TEST_F(RefArcStakeSeriesSweep, TableForTheIndependentCheck)
{
    std::ostringstream out;
    out << std::setprecision(17);
    std::mt19937 random(167);
    std::uniform_real_distribution<double> coord(-3000.0, 3000.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int rows = 0;
    int refused = 0;
    for (int i = 0; i < 600; ++i)
    {
        const std::int32_t arcMethod = 2 + i % 5;
        const double R = 2.0 + unit(random) * 200.0;
        const RLICoordPointC c = rasPoint(coord(random), coord(random));
        const double bs = unit(random) * 2 * M_PI;
        const double be = bs + (0.05 + unit(random) * 6.2);
        const RLICoordPointC s = rasPoint(c.easting + R * std::sin(bs), c.northing + R * std::cos(bs));
        const RLICoordPointC e = rasPoint(c.easting + R * std::sin(be), c.northing + R * std::cos(be));
        const RLICoordPointC st = rasPoint(c.easting + coord(random) / 20, c.northing + coord(random) / 20);
        const std::int32_t kind = i % 3;
        const std::int32_t mode = (i / 3) % 4;
        const double angle = refArcFigureAngle(arcMethod, c, s, e);
        const double T = angle * R;
        // Mostly between a tenth and the whole of the figure; some whole
        // figures, chords of the diameter and the degenerate ones.
        double part = T / (1.0 + unit(random) * 9.0);
        if (i % 23 == 0)
            part = T;
        double increment = kind == REF_ARC_BY_LENGTH ? part
                           : kind == REF_ARC_BY_CHORD ? 2 * R * std::sin(std::min(part / R, M_PI) / 2)
                                                      : part / R;
        if (kind == REF_ARC_BY_CHORD && i % 29 == 0)
            increment = 2 * R;
        switch (i % 41)
        {
        case 5:
            increment = 0.0;
            break;
        case 11:
            increment = -increment;
            break;
        case 17:
            increment = kind == REF_ARC_BY_CHORD ? 2 * R + 0.01 : increment * 20.0;
            break;
        case 23:
            increment = RAS_NONE;
            break;
        default:
            break;
        }
        const double offset = i % 4 == 0 ? 0.0 : (unit(random) - 0.5) * R;
        const RasRunT run = rasRun(kind, increment, R, angle, mode);
        for (double v : {static_cast<double>(arcMethod), c.easting, c.northing, s.easting, s.northing, e.easting,
                         e.northing, st.easting, st.northing, R, static_cast<double>(kind), increment,
                         static_cast<double>(mode), offset})
            rasWrite(out, v);
        out << " |";
        out << ' ' << (run.accepted ? 1 : 0);
        refused += run.accepted ? 0 : 1;
        if (run.accepted)
        {
            out << ' ' << run.series.count;
            rasWrite(out, run.series.remainder);
            rasWrite(out, run.series.total);
            for (double p : run.forward)
                rasWrite(out, p);
            out << " ;";
            for (double p : run.back)
                rasWrite(out, p);
            out << " ;";
            for (double p : run.forward)
            {
                clearTargetHeight();
                setArcStakeTarget(c, s, st, R, p, offset);
                rasWrite(out, getTargetEasting());
                rasWrite(out, getTargetNorthing());
            }
            // The series ends on T and comes back to its first position.
            EXPECT_NEAR(run.forward.back(), run.series.total, 1e-9 * run.series.total) << i;
            EXPECT_NEAR(run.back.back(), run.forward.front(), 1e-9 * run.series.total) << i;
        }
        out << '\n';
        ++rows;
    }
    EXPECT_EQ(rows, 600);
    EXPECT_GT(refused, 40);
    if (const char* path = std::getenv("ORLA_REFARC_SERIES_OUT"))
    {
        std::ofstream file(path);
        file << out.str();
        EXPECT_TRUE(file.good()) << path;
    }
}
} // namespace
