// The roads of the independent check (reference_iproad.py): each stored as
// principal points in the fixed-point job of its name, the geometry writes
// the point and tangent azimuth at every metre with offsets -3, 0 and +3,
// the chainage, offset, azimuth and radius of the points the script gives
// and the road check; the script recomputes them. Runs when the check's
// fixture names the folder (ORLA_IPROAD_OUT).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCenterSideDlgC.h"
#include "app/programs/iproad/RodSurveyCrsDlgC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace iproadtest;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, so they can
// be selected apart from the other road tests.
class RodReference : public IpRoadFixture
{
};

// The input is read as a small script, one tag per line: "road" opens a road, "point" stores one
// of its principal points, "locate" notes a point to look up, and "end" computes and writes the
// results. The order matters, since "end" works on whatever has been stored and noted since the
// last "road".
TEST_F(RodReference, TheScriptsRoadsForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_IPROAD_OUT");
    // Without the folder there is no input to read, so an ordinary run reports the test as
    // skipped, not failed.
    if (out == nullptr)
        GTEST_SKIP() << "run by the independent check's fixture";
    std::ifstream roads(std::string(out) + "/roads.txt");
    ASSERT_TRUE(roads.good()) << out;
    std::ofstream results(std::string(out) + "/results.txt");
    RodDataC data;
    std::string line;
    std::string road;
    std::vector<std::pair<double, double>> locate;
    // Captures by reference, so each call works on the road name and the locate points as they
    // stand when its "end" line is read.
    auto finish = [&] {
        results << "road " << road << "\n";
        // One data object serves all the roads, so the range is read anew for each before the
        // start and end are used.
        data.rodReadRoadRange();
        char text[200] = {};
        const double start = data.m_roadStart;
        const double end = data.m_roadEnd;
        std::vector<double> chainages;
        // Starts at the first whole metre at or after the start. A road from 0.5 to 3.2 gives 1, 2
        // and 3, and the end 3.2 is added below. Stepping whole numbers by 1.0 is exact in a
        // double, so an end on a whole metre is reached exactly and not written twice.
        for (double c = std::ceil(start); c <= end; c += 1.0)
            chainages.push_back(c);
        if (chainages.back() != end)
            chainages.push_back(end);
        for (double c : chainages)
            for (double o : {-3.0, 0.0, 3.0})
            {
                double x = 0.0, y = 0.0, t = 0.0;
                data.rodPointAtChainage(c, o, RodDataC::ROD_HALF_PI, x, y, t);
                std::snprintf(text, sizeof text, "at %.3f %g %.10f %.10f %.12f\n", c, o, x, y, t);
                results << text;
            }
        for (const auto& [x, y] : locate)
        {
            // The return value is written with the located values and not asserted here, so
            // judging it is left to the script that reads the results.
            const int result = data.rodChainageOffsetOfPoint(x, y);
            std::ostringstream r;
            // Seventeen significant digits let a double be read back from text unchanged, so the
            // comparison is not blurred by the output.
            r.precision(17);
            r << "locate " << x << " " << y << " " << result << " " << data.m_locatedChainage << " "
              << data.m_locatedOffset << " " << data.m_locatedAzimuth << " ";
            // A radius that is not valid is written as a word, which keeps the number of fields on
            // a "locate" line the same in both cases.
            if (isValidDouble(data.m_locatedRadius))
                r << data.m_locatedRadius;
            else
                r << "unset";
            results << r.str() << "\n";
        }
        double brk = 0.0, discrepancy = 0.0;
        data.rodCheckRoad(brk, discrepancy);
        std::snprintf(text, sizeof text, "check %.12f %.9f\n", brk, discrepancy);
        results << text;
    };
    int count = 0;
    // A line with another tag, or an empty one, matches no branch and is passed over.
    while (std::getline(roads, line))
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "road")
        {
            words >> road;
            // Without this the points noted for the previous road would be looked up again on this
            // one.
            locate.clear();
            // The name set here is the one storePrincipal gets below, so the points stored and the
            // road computed at "end" belong to the same job.
            setText(913, road.c_str());
        }
        else if (tag == "point")
        {
            PrincipalT p{};
            int number = 0;
            // Easting comes before northing on these lines, the reverse of the intersection-point
            // file in the next test.
            words >> p.chainage >> p.kind >> p.easting >> p.northing >> p.radius >> number;
            storePrincipal(p, road.c_str(), number);
        }
        else if (tag == "locate")
        {
            double x = 0.0, y = 0.0;
            words >> x >> y;
            locate.emplace_back(x, y);
        }
        else if (tag == "end")
        {
            finish();
            ++count;
        }
    }
    // Guards against a short or empty input file, which would otherwise run through the loop and
    // pass without checking anything.
    EXPECT_EQ(count, 6);
}

// The script's intersection-point roads entered through the IP entry (a
// start, one curve IP, an end), each in a job of its own: the principal
// points it stored and IP 2 as the IP view rebuilds it.
TEST_F(RodReference, TheScriptsIntersectionPointsForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_IPROAD_OUT");
    if (out == nullptr)
        GTEST_SKIP() << "run by the independent check's fixture";
    std::ifstream ips(std::string(out) + "/ips.txt");
    ASSERT_TRUE(ips.good()) << out;
    std::ofstream results(std::string(out) + "/ip_results.txt");
    results.precision(17);
    int count = 0;
    for (std::string line; std::getline(ips, line);)
    {
        std::istringstream words(line);
        std::string tag, name;
        double n0 = 0, e0 = 0, c2 = 0, n2 = 0, e2 = 0, a = 0, r = 0, ls = 0, c3 = 0, n3 = 0, e3 = 0;
        // Each line holds a whole road: northing and easting of the start, then chainage,
        // northing, easting, deflection, radius and spiral of the curve, then chainage, northing
        // and easting of the end. The start has no chainage in the file; it is entered as 0.
        words >> tag >> name >> n0 >> e0 >> c2 >> n2 >> e2 >> a >> r >> ls >> c3 >> n3 >> e3;
        ASSERT_EQ(tag, "ip");
        SCOPED_TRACE(name);
        setText(913, name.c_str());
        {
            RodEHIDlgC entry(nullptr);
            // The rows follow the order of the entry's fields assigned below. Start and end have
            // no curve, so they get deflection 0, radius 1 and spiral 0.
            const double ipValues[3][6] = {
                {0.0, n0, e0, 0.0, 1.0, 0.0}, {c2, n2, e2, a, r, ls}, {c3, n3, e3, 0.0, 1.0, 0.0}};
            for (const auto& v : ipValues)
            {
                entry.m_chainage = v[0];
                entry.m_first = v[1];
                entry.m_second = v[2];
                entry.m_deflection = v[3];
                entry.m_radius = v[4];
                entry.m_spiral = v[5];
                // The key has to be queued before the save, because the box opens inside that call
                // and waits there for an answer.
                pushKey(KEY_ESC); // the saved box
                ASSERT_TRUE(entry.saveIntersectionPoint());
            }
        }
        results << "ipcase " << name << "\n";
        FSPrincipalPtIteratorC points;
        // The loop ends when next() returns false after the last point; with wrap-around it would
        // begin again at the first.
        points.setWrapAround(false);
        for (bool on = points.open(name.c_str(), "*"); on; on = points.next())
        {
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSPrincipalPTC p;
            ASSERT_TRUE(p.load(ref));
            results << "stored " << p.getPointId() << " " << p.getElementKind() << " " << p.getValue2() << " "
                    << p.getValue1() << " " << p.getValue3() << " " << p.getNumber() << "\n";
        }
        // A new application and view for each line, so that nothing shown for the previous job
        // carries over into this one.
        RodApplC application;
        RodVHIDlgC view(&application);
        // One step forward must land on IP 2, the only one of the three entered with a curve, and
        // so the one whose rebuilt deflection, radius and spiral are worth comparing.
        view.step(+1);
        ASSERT_EQ(view.getCurrentIp(), 2);
        char chainage[64] = {};
        // The view keeps the chainage as text, unlike its other values, so it is converted for the
        // output and carries the digits the view shows, not seventeen.
        ASSERT_TRUE(view.m_chainageText.toNarrow(chainage, sizeof chainage));
        results << "view " << chainage << " " << view.m_first << " " << view.m_second << " " << view.m_deflection
                << " " << view.m_radius << " " << view.m_spiral << "\n";
        ++count;
    }
    EXPECT_EQ(count, 24);
}

// The script's stake-out on its road SCS: for each staked chainage and
// offset the design point, the turn, along and across to the prism measured
// near it and where that prism lies on the road; the cross-section survey's
// station and prisms; the packed ids of its random values, unpacked again.
TEST_F(RodReference, TheScriptsStakeOutForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_IPROAD_OUT");
    if (out == nullptr)
        GTEST_SKIP() << "run by the independent check's fixture";
    std::ifstream roads(std::string(out) + "/roads.txt");
    std::ifstream stake(std::string(out) + "/stake.txt");
    ASSERT_TRUE(roads.good() && stake.good()) << out;
    std::ofstream results(std::string(out) + "/stake_results.txt");
    results.precision(17);
    std::string line, road;
    // The first line of the stake-out file must name the road; the remaining lines are handled by
    // the loop further down.
    std::getline(stake, line);
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag >> road;
        ASSERT_EQ(tag, "road");
    }
    setText(913, road.c_str());
    // The road file holds several roads, and only the points under the named one are stored. The
    // current name lives in the loop header so that it lasts from one line to the next.
    for (std::string current; std::getline(roads, line);)
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "road")
            words >> current;
        else if (tag == "point" && current == road)
        {
            PrincipalT p{};
            int number = 0;
            words >> p.chainage >> p.kind >> p.easting >> p.northing >> p.radius >> number;
            storePrincipal(p, road.c_str(), number);
        }
    }
    // Declared before the two dialogs, which are given its address, so it is destroyed after them.
    RodApplC application;
    RodDataC& data = application.getData();
    std::unique_ptr<RodCenterSideDlgC> centre;
    std::unique_ptr<RodSurveyCrsDlgC> survey;
    // Places the prism at a northing and easting with height value 0, then has the program's data
    // read it. Changing the observation alone would not call that reading.
    auto target = [&](double n, double e) {
        m_observation->values[82] = n;
        m_observation->values[81] = e;
        m_observation->values[83] = 0.0;
        data.readTargetValues();
    };
    int stakes = 0, prisms = 0, ids = 0;
    while (std::getline(stake, line))
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // Both tags put the station and the target on the same point before a dialog is built. The
        // order counts for the section, whose chainage and azimuth are written straight after
        // construction.
        if (tag == "station" || tag == "section")
        {
            double n = 0.0, e = 0.0;
            words >> n >> e;
            m_observation->values[85] = n;
            m_observation->values[84] = e;
            m_observation->values[86] = 0.0;
            target(n, e);
            if (tag == "station")
            {
                centre = std::make_unique<RodCenterSideDlgC>(&application);
                continue;
            }
            // The stake-out dialog is closed before the survey opens. A "stake" line after a
            // "section" line would therefore stop at the null check below, until another "station"
            // line.
            centre.reset();
            survey = std::make_unique<RodSurveyCrsDlgC>(&application);
            results << "section " << survey->m_chainage << " " << survey->m_sectionAzimuth << "\n";
        }
        else if (tag == "stake")
        {
            double c = 0.0, o = 0.0, n = 0.0, e = 0.0, hz = 0.0, v = 0.0;
            int face = 0;
            words >> c >> o >> n >> e >> face >> hz >> v;
            ASSERT_NE(centre, nullptr);
            // Face, angles and target are all set before the fields are entered, since the results
            // are read right after the second entry with no further call.
            ASSERT_EQ(devSetStatus(121, static_cast<short>(face)), 0);
            m_observation->values[21] = hz;
            m_observation->values[22] = v;
            target(n, e);
            // Each value is assigned and then reported as entered, as two separate entries. After
            // the first, the offset is still that of the previous stake, so the results are read
            // only after the second.
            centre->m_chainage = c;
            centre->fieldEntered(RodCenterSideDlgC::CHAINAGE);
            centre->m_offset = o;
            centre->fieldEntered(RodCenterSideDlgC::OFFSET);
            results << "stake " << centre->m_designNorthing << " " << centre->m_designEasting << " "
                    << centre->m_turn << " " << centre->m_along << " " << centre->m_across << " "
                    << centre->m_locatedChainage << " " << centre->m_locatedOffset << "\n";
            ++stakes;
        }
        else if (tag == "prism")
        {
            double n = 0.0, e = 0.0;
            words >> n >> e;
            ASSERT_NE(survey, nullptr);
            target(n, e);
            // The survey has no field to enter here, so the computation is called directly once
            // the prism has been placed.
            survey->compute();
            results << "prism " << survey->m_offset << " " << survey->m_distance << "\n";
            ++prisms;
        }
        else if (tag == "id")
        {
            // The file gives chainage and offset in whole thousandths: 12345 is packed as 12.345
            // and must come back as 12345. Rounding on the way out matters, because a product a
            // hair below 12345 would be cut to 12344.
            long long c = 0, o = 0;
            words >> c >> o;
            FixStringT id;
            ASSERT_TRUE(RodDataC::makeRodPointId(static_cast<double>(c) / 1000.0, static_cast<double>(o) / 1000.0,
                                                 id));
            char text[32] = {};
            ASSERT_TRUE(id.toNarrow(text, sizeof text));
            double chainage = 0.0, offset = 0.0;
            RodDataC::unpackRodPointId(text, chainage, offset);
            results << "id " << text << " " << std::llround(chainage * 1000.0) << " "
                    << std::llround(offset * 1000.0) << "\n";
            ++ids;
        }
    }
    // The three counts show that every kind of line was read in full; a missing block would
    // otherwise go unnoticed.
    EXPECT_EQ(stakes, 9);
    EXPECT_EQ(prisms, 4);
    EXPECT_EQ(ids, 10000);
}
} // namespace
