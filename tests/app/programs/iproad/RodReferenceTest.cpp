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
#include <sstream>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/programs/iproad/RodDataC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace iproadtest;

class RodReference : public IpRoadFixture
{
};

TEST_F(RodReference, TheScriptsRoadsForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_IPROAD_OUT");
    if (out == nullptr)
        GTEST_SKIP() << "run by the independent check's fixture";
    std::ifstream roads(std::string(out) + "/roads.txt");
    ASSERT_TRUE(roads.good()) << out;
    std::ofstream results(std::string(out) + "/results.txt");
    RodDataC data;
    std::string line;
    std::string road;
    std::vector<std::pair<double, double>> locate;
    auto finish = [&] {
        results << "road " << road << "\n";
        data.rodReadRoadRange();
        char text[200] = {};
        const double start = data.m_roadStart;
        const double end = data.m_roadEnd;
        std::vector<double> chainages;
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
            const int result = data.rodChainageOffsetOfPoint(x, y);
            std::ostringstream r;
            r.precision(17);
            r << "locate " << x << " " << y << " " << result << " " << data.m_locatedChainage << " "
              << data.m_locatedOffset << " " << data.m_locatedAzimuth << " ";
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
    while (std::getline(roads, line))
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "road")
        {
            words >> road;
            locate.clear();
            setText(913, road.c_str());
        }
        else if (tag == "point")
        {
            PrincipalT p{};
            int number = 0;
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
    EXPECT_EQ(count, 6);
}
} // namespace
