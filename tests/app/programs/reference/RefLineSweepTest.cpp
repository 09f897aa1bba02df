// Tables of the reference line and arc values for the independent check
// (python/check_reference.py): seeded random lines with shifts, rotations
// and the four height rules, their targets and stake bearings; arcs of
// either sign with points inside, outside, on them and at the centre;
// arc stake targets with radial offsets; stake differences in both faces
// and across north; centres from chords of either sign, from three points
// and line intersections, with the degenerate ones (collinear and
// coincident points, a chord longer than the diameter, parallel lines).
// Each row holds the inputs and the results ("none" without value).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

#include "RecordingFixture.h"
#include "app/programs/reference/RefArcConstruction.h"
#include "app/programs/reference/RefGeometryStateT.h"

namespace
{
using namespace recording;

constexpr double SWEEP_PI = 3.141592653589793;
// Stands for a missing coordinate, height or setting. It is the same value that sweepPoint gives a
// height left out of the call, and SweepOutC prints it as "none".
const double NONE = INVALID_DOUBLE;

// Leaving out h yields a point with a plan position but no height, which is how the chord,
// three-point and intersection rows build theirs.
RLICoordPointC sweepPoint(double e, double n, double h = INVALID_DOUBLE)
{
    RLICoordPointC p;
    p.easting = e;
    p.northing = n;
    p.height = h;
    return p;
}

// Collects the rows in memory, one per line: kind, inputs, a bar, results. Each value writes its
// own leading blank, so the parts chain freely, as in "inter 0 0 0.3 5 5 1 | ...". A row counts
// only once end() has closed it.
class SweepOutC
{
public:
    // Seventeen significant digits let a double be read back from the text bit for bit, so the
    // checker starts from exactly the inputs used here.
    SweepOutC() { m_out << std::setprecision(17); }
    SweepOutC& kind(const char* k)
    {
        m_out << k;
        return *this;
    }
    SweepOutC& operator<<(double v)
    {
        // Both comparisons are false for NaN, so NaN prints as "none" too, as do infinities and
        // anything at or beyond INVALID_DOUBLE in either direction.
        if (v < INVALID_DOUBLE && v > -INVALID_DOUBLE)
            m_out << ' ' << v;
        else
            m_out << " none";
        return *this;
    }
    // Modes, faces, return codes and flags come through here and skip the test for a missing
    // value.
    SweepOutC& operator<<(int v)
    {
        m_out << ' ' << v;
        return *this;
    }
    SweepOutC& results()
    {
        m_out << " |";
        return *this;
    }
    void end()
    {
        m_out << '\n';
        ++rows;
    }
    std::string text() const { return m_out.str(); }
    int rows = 0;

private:
    std::ostringstream m_out;
};

// Each helper writes its inputs, runs the functions on them and appends what they return or leave
// in the shared geometry state. The numbers themselves are not asserted here; that is left to the
// script reading the table. The column order in each helper is therefore a contract with that
// script.
class RefLineSweep : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        // The geometry state is global and would otherwise carry over from an earlier test. It is
        // reset once per test, not per row, so a helper has to set whatever its row depends on.
        refGeometryState() = RefGeometryStateT{};
    }
    void TearDown() override
    {
        refGeometryState() = RefGeometryStateT{};
        RecordingFixture::TearDown();
    }
    void line(SweepOutC& out, const RLICoordPointC& b1, const RLICoordPointC& b2, const RLICoordPointC& st,
              double rot, double as, double os, double hs, int mode, const RLICoordPointC& p, double wa, double wo,
              double wh)
    {
        out.kind("line") << b1.easting << b1.northing << b1.height << b2.easting << b2.northing << b2.height
                         << st.easting << st.northing << rot << as << os << hs << mode << p.easting << p.northing
                         << p.height << wa << wo << wh;
        // The mode and the line are set before the point is reduced to it, because the reduction
        // calls below are not given the rotation, shifts or mode and can only find them in the
        // shared state.
        setHeightMode(mode);
        setRefLine(b1, b2, st, rot, as, os, hs);
        lineOffsetsOfPoint(b1, p.easting, p.northing);
        lineHeightOfPoint(b1, b2, p.height);
        // These results must be read out now: the setters that follow overwrite along, offset and
        // height difference with the wanted stake values.
        out.results() << getLineAlong() << getLineOffset() << getLineHeightDiff() << refGeometryState().grade;
        setLineAlong(wa);
        setLineOffset(wo);
        setLineHeightDiff(wh);
        setLineStakeTarget(b1, b2);
        // Second half of the same row: the stake target follows directly after the four measured
        // results, without another bar.
        out << getTargetEasting() << getTargetNorthing() << getTargetHeight() << refGeometryState().stakeBearing;
        out.end();
    }
    void arc(SweepOutC& out, const RLICoordPointC& c, const RLICoordPointC& s, double r, const RLICoordPointC& p)
    {
        out.kind("arc") << c.easting << c.northing << c.height << s.easting << s.northing << r << p.easting
                        << p.northing << p.height;
        arcOffsetsOfPoint(c, s, r, p.easting, p.northing, p.height);
        out.results() << getLineAlong() << getLineOffset() << getLineHeightDiff() << refGeometryState().lineAzimuth;
        out.end();
    }
    void arcStake(SweepOutC& out, const RLICoordPointC& c, const RLICoordPointC& s, const RLICoordPointC& st,
                  double r, double len, double off)
    {
        out.kind("arcstake") << c.easting << c.northing << s.easting << s.northing << st.easting << st.northing << r
                             << len << off;
        // The target height is cleared so that none stays behind from an earlier row; the row
        // itself reports only plan position and bearing.
        clearTargetHeight();
        setArcStakeTarget(c, s, st, r, len, off);
        out.results() << getTargetEasting() << getTargetNorthing() << refGeometryState().stakeBearing;
        out.end();
    }
    void stake(SweepOutC& out, const RLICoordPointC& st, const RLICoordPointC& t, int face121, int face122,
               double hz, double hd, double zenith)
    {
        out.kind("stake") << st.easting << st.northing << st.height << t.easting << t.northing << t.height << face121
                          << face122 << hz << hd << zenith;
        // The two status values are set at different moments: 121 before the target is set, 122
        // between that and the differences. Keep this order, since the row is meant to show the
        // combination of both.
        EXPECT_EQ(devSetStatus(121, static_cast<short>(face121)), 0);
        setStakeTarget(t, st);
        EXPECT_EQ(devSetStatus(122, static_cast<short>(face122)), 0);
        double angle = 0.0;
        double distance = 0.0;
        // Argument order differs from this helper's own: the distance goes in before the direction
        // here, and setStakeTarget above takes the target before the station.
        stakeDifferences(angle, distance, hd, hz, true);
        double toTarget = 0.0;
        double height = 0.0;
        stakeDistanceAndHeight(zenith, toTarget, height);
        out.results() << refGeometryState().stakeBearing << angle << distance << toTarget << height;
        out.end();
    }
    static void chord(SweepOutC& out, const RLICoordPointC& s, const RLICoordPointC& p, double r)
    {
        out.kind("chord") << s.easting << s.northing << p.easting << p.northing << r;
        RLICoordPointC centre;
        centreFromChord(centre, s, p, r);
        out.results() << centre.easting << centre.northing;
        out.end();
    }
    static void three(SweepOutC& out, const RLICoordPointC& a, const RLICoordPointC& b, const RLICoordPointC& c)
    {
        out.kind("three") << a.easting << a.northing << b.easting << b.northing << c.easting << c.northing;
        // Preset to missing, so a centre the function leaves untouched shows as "none" rather than
        // as a stale position.
        RLICoordPointC centre = sweepPoint(NONE, NONE);
        const int code = centreFromThreePoints(centre, a, b, c);
        out.results() << code << centre.easting << centre.northing << (turnsClockwise(a, b, c) ? 1 : 0);
        out.end();
    }
    static void inter(SweepOutC& out, const RLICoordPointC& a, double da, const RLICoordPointC& b, double db)
    {
        out.kind("inter") << a.easting << a.northing << da << b.easting << b.northing << db;
        RLICoordPointC at;
        double alongA = 0.0;
        double alongB = 0.0;
        // The return code is printed ahead of the point, so the checker can tell a failed
        // intersection from a real one.
        const int code = intersectLines(at, a, da, b, db, &alongA, &alongB);
        out.results() << code << at.easting << at.northing << alongA << alongB;
        out.end();
    }
};

TEST_F(RefLineSweep, TableForTheIndependentCheck)
{
    SweepOutC out;
    // The fixed seed repeats the same rows on every run with the same toolchain. The standard
    // leaves the distributions' algorithms open, so another library may draw other inputs; rows
    // stay checkable because they carry their inputs. An added or dropped draw shifts all random
    // rows after it.
    std::mt19937 random(156);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    std::uniform_real_distribution<double> near(-300.0, 300.0);
    std::uniform_real_distribution<double> small(-50.0, 50.0);
    std::uniform_real_distribution<double> height(-20.0, 400.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> turn(0.0, 2 * SWEEP_PI);

    // Lines: random, along the axes, in the four height rules, and the
    // degenerate ones.
    for (int i = 0; i < 400; ++i)
    {
        const RLICoordPointC b1 = sweepPoint(coord(random), coord(random), height(random));
        RLICoordPointC b2 = sweepPoint(b1.easting + near(random), b1.northing + near(random), height(random));
        if (i % 10 == 1)
            b2.easting = b1.easting; // north or south
        if (i % 10 == 2)
            b2.northing = b1.northing; // east or west
        if (i % 25 == 3)
            b2.height = NONE;
        const RLICoordPointC st = sweepPoint(b1.easting + near(random), b1.northing + near(random), 0.0);
        // Between minus and plus half a turn, with every third row unrotated. A zero here, or in
        // the shifts below, is chosen without drawing a number.
        const double rot = i % 3 == 0 ? 0.0 : (unit(random) - 0.5) * 2 * SWEEP_PI;
        // Both this zero and the height mode hang on i % 4, so mode 0 has no along shift in this
        // loop; the fixed rows below supply that pairing.
        const double as = i % 4 == 0 ? 0.0 : small(random);
        const double os = i % 5 == 0 ? 0.0 : small(random);
        const double hs = small(random) / 10.0;
        RLICoordPointC p = sweepPoint(b1.easting + near(random), b1.northing + near(random), height(random));
        if (i % 17 == 4)
            p.height = NONE;
        line(out, b1, b2, st, rot, as, os, hs, i % 4, p, near(random), small(random), small(random) / 10.0);
    }
    // Easy to verify by hand: the base line runs 30 east and 40 north, so it is 50 long and rises
    // 3, a grade of 0.06. Without rotation or shifts, p at 12 east and 31 north lies (12*30 +
    // 31*40) / 50 = 32 along and 9 to the left.
    const RLICoordPointC b1 = sweepPoint(1000.0, 2000.0, 100.0);
    const RLICoordPointC b2 = sweepPoint(1030.0, 2040.0, 103.0);
    const RLICoordPointC st = sweepPoint(990.0, 1990.0, 99.0);
    const RLICoordPointC p = sweepPoint(1012.0, 2031.0, 101.0);
    // Goes one mode further than the 0 to 3 of the random rows.
    for (int mode = 0; mode < 5; ++mode)
    {
        // Without rotation, a shift or the height shift; a point without
        // plan position; base points in one plan position; base point 1
        // without height.
        line(out, b1, b2, st, NONE, 0.0, 0.0, 0.0, mode, p, 5.0, 1.0, 0.5);
        line(out, b1, b2, st, 0.2, NONE, 0.0, 0.0, mode, p, 5.0, 1.0, 0.5);
        line(out, b1, b2, st, 0.2, 1.0, NONE, 0.0, mode, p, 5.0, 1.0, 0.5);
        line(out, b1, b2, st, 0.2, 1.0, 2.0, NONE, mode, p, 5.0, 1.0, 0.5);
        line(out, b1, b2, st, 0.2, 1.0, 2.0, 0.3, mode, sweepPoint(NONE, 2031.0, 101.0), NONE, 1.0, 0.5);
        line(out, b1, sweepPoint(1000.0, 2000.0, 104.0), st, 0.2, 1.0, 2.0, 0.3, mode, p, 5.0, 1.0, 0.5);
        line(out, sweepPoint(1000.0, 2000.0), b2, st, 0.0, 0.0, 0.0, 0.0, mode, p, 5.0, NONE, 0.5);
    }

    // Arcs of either sign: points inside, outside, on them, at the centre.
    for (int i = 0; i < 300; ++i)
    {
        const RLICoordPointC c = sweepPoint(coord(random), coord(random), height(random));
        // The size lies between 5 and 505; even rows are positive, odd ones negative.
        const double radius = (5.0 + unit(random) * 500.0) * (i % 2 == 0 ? 1.0 : -1.0);
        const double a0 = turn(random);
        // Angles are azimuths, counted clockwise from north, hence sine for easting and cosine for
        // northing. The start point lies on the circle whatever the radius sign.
        const RLICoordPointC s = sweepPoint(c.easting + std::fabs(radius) * std::sin(a0),
                                            c.northing + std::fabs(radius) * std::cos(a0));
        const double a = turn(random);
        // From 0.2 to 1.8 times the radius, so points fall on both sides of the arc; every seventh
        // row is put on it.
        double d = std::fabs(radius) * (0.2 + 1.6 * unit(random));
        if (i % 7 == 0)
            d = std::fabs(radius);
        const RLICoordPointC q = sweepPoint(c.easting + d * std::sin(a), c.northing + d * std::cos(a),
                                            i % 9 == 0 ? NONE : height(random));
        arc(out, c, s, radius, i % 50 == 5 ? sweepPoint(c.easting, c.northing, 1.0) : q);
        // The stake target at an arc length with a radial offset.
        const RLICoordPointC station = sweepPoint(c.easting + near(random), c.northing + near(random));
        // Lengths run from -1.2 to 2.8 times the radius, so some targets lie before the start
        // point; offsets stay within 10.
        arcStake(out, c, s, station, radius, std::fabs(radius) * (unit(random) - 0.3) * 4.0, small(random) / 5.0);
    }
    // Missing inputs, one per row: the point's easting, the start point's easting, then the
    // radius.
    arc(out, sweepPoint(0, 0, 50), sweepPoint(0, 10), 10.0, sweepPoint(NONE, 5.0, 1.0));
    arcStake(out, sweepPoint(0, 0), sweepPoint(NONE, 10), sweepPoint(1, 1), 10.0, 5.0, 0.0);
    arcStake(out, sweepPoint(0, 0), sweepPoint(0, 10), sweepPoint(1, 1), NONE, 5.0, 0.0);

    // Stake differences in both faces and across north.
    for (int i = 0; i < 300; ++i)
    {
        const RLICoordPointC station = sweepPoint(coord(random), coord(random), height(random));
        double bearing = turn(random);
        if (i % 5 == 0)
            bearing = (unit(random) - 0.5) * 0.2; // either side of north
        const double d = 1.0 + unit(random) * 800.0;
        const RLICoordPointC t = sweepPoint(station.easting + d * std::sin(bearing),
                                            station.northing + d * std::cos(bearing),
                                            i % 11 == 0 ? NONE : height(random));
        double hz = bearing + (unit(random) - 0.5) * 0.5;
        if (i % 3 == 0)
            hz += SWEEP_PI; // the other face's reading
        // fmod keeps the sign of its first argument, so full turns are added first. A reading of
        // -0.35 becomes 12.216 and then 5.933, inside 0 to 2 pi.
        hz = std::fmod(hz + 4 * SWEEP_PI, 2 * SWEEP_PI);
        double zenith = 0.3 + unit(random) * 2.5;
        // Sights straight up and straight down, where a zenith angle gives no usable horizontal
        // distance.
        if (i % 40 == 7)
            zenith = 0.0;
        if (i % 40 == 8)
            zenith = SWEEP_PI;
        // The faces run through all four pairs every four rows. The half turn above comes every
        // third row, so each pair meets both kinds of reading.
        stake(out, station, t, i % 2, (i / 2) % 2, hz, d + small(random) / 10.0, zenith);
    }

    // Centres from chords of either sign: long and short radii, the half
    // circle at the dialog's tolerance, a chord longer than the diameter,
    // coincident points.
    for (int i = 0; i < 200; ++i)
    {
        const RLICoordPointC s = sweepPoint(coord(random), coord(random));
        const RLICoordPointC e = sweepPoint(s.easting + near(random), s.northing + near(random));
        const double c = std::hypot(e.easting - s.easting, e.northing - s.northing);
        // At least 0.6 times the chord, so a circle exists; the next two cases go below half the
        // chord on purpose.
        double radius = c * (0.6 + unit(random) * 5.0);
        // With a chord of 100 the radius is 49.999995, so the chord exceeds the diameter by only
        // 0.00001. The case below exceeds it by 2.
        if (i % 10 == 3)
            radius = c / 2.0 - 0.000005;
        if (i % 10 == 4)
            radius = c / 2.0 - 1.0;
        chord(out, s, e, i % 2 == 0 ? radius : -radius);
    }
    chord(out, sweepPoint(5, 5), sweepPoint(5, 5), 10.0);
    chord(out, sweepPoint(5, 5), sweepPoint(5, 15), 0.0);

    // Circles through three points; collinear and coincident points.
    for (int i = 0; i < 200; ++i)
    {
        const RLICoordPointC c = sweepPoint(coord(random), coord(random));
        const double radius = 2.0 + unit(random) * 400.0;
        const double a = turn(random);
        // The span is 0.2 to 5.2 radians, less than a full turn, and m stays a tenth of it away
        // from both ends. The three points are thus distinct, and the way from a over m to b is
        // clockwise.
        const double b = a + 0.2 + unit(random) * 5.0;
        const double m = a + (b - a) * (0.1 + 0.8 * unit(random));
        auto on = [&](double angle) {
            return sweepPoint(c.easting + radius * std::sin(angle), c.northing + radius * std::cos(angle));
        };
        // The point between the ends goes in last, not in the middle.
        three(out, on(a), on(b), on(m));
        if (i % 10 == 0)
        {
            const RLICoordPointC a1 = on(a);
            const RLICoordPointC b1 = on(b);
            // The middle of the chord, collinear with its ends up to rounding. The two rows after
            // it repeat a point, first as the third argument, then as the second.
            const RLICoordPointC mid = sweepPoint((a1.easting + b1.easting) / 2, (a1.northing + b1.northing) / 2);
            three(out, a1, b1, mid);
            three(out, a1, b1, a1);
            three(out, a1, a1, b1);
        }
    }
    // Collinear along each axis, in whole numbers, so no rounding blurs the case.
    three(out, sweepPoint(0, 0), sweepPoint(0, 10), sweepPoint(0, 5));
    three(out, sweepPoint(0, 0), sweepPoint(20, 0), sweepPoint(5, 0));

    // Line intersections; parallel and opposite directions, north-south.
    for (int i = 0; i < 200; ++i)
    {
        const RLICoordPointC a = sweepPoint(coord(random), coord(random));
        const RLICoordPointC b = sweepPoint(a.easting + near(random), a.northing + near(random));
        double da = turn(random);
        double db = turn(random);
        if (i % 10 == 1)
            da = SWEEP_PI / 2;
        if (i % 10 == 2)
            db = 3 * SWEEP_PI / 2;
        if (i % 10 == 3)
            db = da;
        if (i % 10 == 4)
            db = std::fmod(da + SWEEP_PI, 2 * SWEEP_PI);
        // Nearly parallel lines cross far away: kept within reason.
        if (i % 10 > 4 && std::fabs(std::sin(da - db)) < 0.05)
            db = std::fmod(db + 0.5, 2 * SWEEP_PI);
        inter(out, a, da, b, db);
    }
    inter(out, sweepPoint(NONE, 0), 0.3, sweepPoint(5, 5), 1.0);
    inter(out, sweepPoint(0, 0), SWEEP_PI / 2, sweepPoint(5, 5), 3 * SWEEP_PI / 2);

    EXPECT_GT(out.rows, 2000);
    if (const char* path = std::getenv("ORLA_REFLINE_OUT"))
    {
        std::ofstream file(path);
        file << out.text();
        EXPECT_TRUE(file.good()) << path;
    }
}
} // namespace
