// Three construction sites for the independent check
// (check_construction.py): a station and a base line, which points were
// given, the observations the instrument made, and what the work state made
// of them: the station in both systems, as-built values of measured points
// and the layout differences for reflectors near layout points. Each row
// holds its inputs and results ("none" without value).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "SurveyFixture.h"
#include "app/programs/reference/construction/ConstructionDataT.h"

namespace
{
using namespace survey;

constexpr double SWEEP_PI = 3.141592653589793;

struct SweepXyzT
{
    double e, n, h;
};

double sweepWrap(double a)
{
    a = std::fmod(a, 2.0 * SWEEP_PI);
    return a < 0.0 ? a + 2.0 * SWEEP_PI : a;
}

std::string num(double v)
{
    if (!(v < INVALID_DOUBLE))
        return " none";
    std::ostringstream out;
    out << std::setprecision(17) << ' ' << v;
    return out.str();
}

struct SceneT
{
    SweepXyzT station;
    double orientation;
    SweepXyzT start;
    SweepXyzT end;
    int startGiven;
    int endGiven;
    SweepXyzT asBuilt[3];
    SweepXyzT reflector[3];
    SweepXyzT layout[3]; // along, offset, height in the line system
};

class ConstructionSweep : public SurveyFixture
{
protected:
    // Reading the point from the station: the circle at the given offset,
    // the frame the instrument's coordinates are in.
    struct ReadingT
    {
        double hz, hd, dh;
    };
    ReadingT polar(const SweepXyzT& s, double o, const SweepXyzT& p) const
    {
        const double de = p.e - s.e;
        const double dn = p.n - s.n;
        return {sweepWrap(std::atan2(de, dn) - o), std::hypot(de, dn), p.h - s.h};
    }
    void show(const ReadingT& r, double circle, const SweepXyzT& frame)
    {
        const double reading = sweepWrap(r.hz + circle);
        m_observation->values[21] = reading;
        m_observation->values[22] = 1.5;
        m_observation->values[32] = r.hd;
        m_observation->values[33] = r.dh;
        m_observation->values[81] = frame.e + r.hd * std::sin(reading);
        m_observation->values[82] = frame.n + r.hd * std::cos(reading);
        m_observation->values[83] = frame.h + r.dh;
    }
};

TEST_F(ConstructionSweep, TableForTheIndependentCheck)
{
    makeJob("SITE");
    const SceneT scenes[] = {
        {{512.31, 1033.72, 52.105}, 1.1, {500.0, 1000.0, 50.0}, {530.0, 1040.0, 51.0}, 1, 1,
         {{515.0, 1010.0, 50.5}, {540.2, 1060.9, 49.1}, {498.0, 1045.0, 53.0}},
         {{520.0, 1020.0, 50.0}, {495.5, 1012.5, 50.7}, {531.0, 1041.0, 51.0}},
         {{25.0, 0.0, 0.5}, {10.0, -3.0, 0.7}, {50.0, 0.0, 1.0}}},
        {{-44.0, 210.5, 12.0}, 5.9, {-20.0, 180.0, 10.0}, {-60.0, 160.0, 10.8}, 1, 0,
         {{-30.0, 170.0, 11.0}, {-70.0, 200.0, 9.0}, {-19.0, 181.0, 10.0}},
         {{-35.0, 175.0, 10.2}, {-55.0, 190.0, 11.0}, {-21.0, 150.0, 10.1}},
         {{12.0, 4.0, 0.2}, {-6.0, 1.5, 0.1}, {30.0, -8.0, 0.0}}},
        {{3.0, -8.0, 1.4}, 2.7, {10.0, 5.0, 0.0}, {-15.0, 40.0, -2.0}, 0, 0,
         {{0.0, 20.0, -1.0}, {-30.0, 10.0, 0.5}, {12.0, 3.0, 0.2}},
         {{-5.0, 25.0, -1.5}, {20.0, 30.0, 0.0}, {8.0, -1.0, 0.3}},
         {{20.0, 2.0, -1.0}, {5.0, -5.0, 0.0}, {40.0, 0.0, -2.5}}},
    };
    std::ostringstream out;
    for (const SceneT& sc : scenes)
    {
        ConstructionDataT d;
        clearBaseLinePoints(d);
        d.startId.assignNarrow("A");
        d.endId.assignNarrow("B");
        // A new site: the instrument at 0, its circle where it stands.
        const SweepXyzT origin{0.0, 0.0, 0.0};
        const ReadingT ra = polar(sc.station, sc.orientation, sc.start);
        const ReadingT rb = polar(sc.station, sc.orientation, sc.end);
        show(ra, 0.0, origin);
        takeStartMeasurement(d);
        show(rb, 0.0, origin);
        takeEndMeasurement(d);
        d.startGiven = static_cast<std::uint8_t>(sc.startGiven);
        d.endGiven = static_cast<std::uint8_t>(sc.endGiven);
        if (sc.startGiven)
            d.startE = sc.start.e, d.startN = sc.start.n, d.startH = sc.start.h;
        if (sc.endGiven)
            d.endE = sc.end.e, d.endN = sc.end.n, d.endH = sc.end.h;
        const double circleAtSetUp = 0.4;
        m_observation->values[21] = circleAtSetUp;
        ASSERT_EQ(computeConstructionStation(d), 1);
        const double turned = value(426) - circleAtSetUp;
        out << "scene" << num(ra.hz) << num(ra.hd) << num(ra.dh) << num(rb.hz) << num(rb.hd) << num(rb.dh) << ' '
            << sc.startGiven << ' ' << sc.endGiven << num(sc.start.e) << num(sc.start.n) << num(sc.start.h)
            << num(sc.end.e) << num(sc.end.n) << num(sc.end.h) << num(d.designStationE) << num(d.designStationN)
            << num(d.designStationH) << num(d.stationE) << num(d.stationN) << num(d.stationH) << num(d.endE)
            << num(d.endN) << num(d.endH) << num(turned) << "\n";
        // The instrument after the set-up: the station from 84 to 86, the
        // circle turned by what the set-up wrote into 21.
        const SweepXyzT frame{value(84), value(85), value(86)};
        for (const SweepXyzT& p : sc.asBuilt)
        {
            const ReadingT r = polar(sc.station, sc.orientation, p);
            show(r, turned, frame);
            computeAsBuilt(d);
            out << "asbuilt" << num(r.hz) << num(r.hd) << num(r.dh) << num(d.asBuiltAlong) << num(d.asBuiltOffset)
                << num(d.asBuiltHeightDiff) << "\n";
        }
        for (int i = 0; i < 3; ++i)
        {
            const ReadingT r = polar(sc.station, sc.orientation, sc.reflector[i]);
            show(r, turned, frame);
            d.layoutAlong = sc.layout[i].e;
            d.layoutOffset = sc.layout[i].n;
            d.layoutHeight = sc.layout[i].h;
            computeLayoutDifferences(d, 1);
            const double turn = d.angleToTurn;
            computeLayoutDifferences(d, 0);
            out << "layout" << num(r.hz) << num(r.hd) << num(r.dh) << num(sc.layout[i].e) << num(sc.layout[i].n)
                << num(sc.layout[i].h) << num(d.layoutLongitudinal) << num(d.layoutLateral)
                << num(d.layoutHeightDiff) << num(turn) << "\n";
        }
    }
    const char* path = std::getenv("ORLA_CONSTRUCTION_OUT");
    if (path != nullptr)
    {
        std::ofstream file(path);
        file << out.str();
        ASSERT_TRUE(file.good());
    }
}

} // namespace
