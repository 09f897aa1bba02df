// The real instrument, headless, measuring a prism 150 m away with the
// survey: the simulated instrument reads over the curved earth through air
// of the scene's refraction coefficient (0.13), and the instrument reduces
// with its own (system value 538). The height the job records for the
// point (the measurement with its corrections and station) is the scene's
// within 0.1 mm when both coefficients agree; with the instrument's at 0.5
// it stands lower by (0.5 - 0.13) D^2 / 2R, 0.65 mm. A flat simulated scene
// would put it 1.53 mm above.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "StarterRunFixture.h"

namespace
{
// Station at height 10 with 1.5 m instrument height; the prism due north
// 150 m away, its centre 0.8 m above the tilting axis (no reflector height
// on the instrument nor in the scene).
constexpr double CURVED_DISTANCE = 150.0;
constexpr double CURVED_HEIGHT = 12.3;
constexpr double CURVED_EARTH_RADIUS = 6378000.0;
constexpr double CURVED_SCENE_K = 0.13;
// The air of 0 ppm (within 0.001 ppm), the instrument's own until the
// operator enters the weather: the distance comes back true.
const char* const CURVED_SCENE = "station 0 0 10 1.5\norientation 0\ntelescope 0 90\ntemperature 12\npressure 1013.25\n"
                                 "humidity 42\ntarget P 0 150 12.3 1 0\n";

class CurvedEarthRun : public starterframes::StarterRunC
{
protected:
    // The survey's ALL on the prism with the instrument's coefficient k;
    // the height recorded for point 1.
    double recordedHeight(const char* k)
    {
        setPoolDefaults({{84, "0"}, {85, "0"}, {86, "10"}, {87, "0"}, {88, "1.5"}, {538, k}}, {});
        writeScene(CURVED_SCENE);
        constexpr int SURVEY = 2600;
        const std::string out =
            run(toPanel() + key("f4", SURVEY) + "aim P\n" + key("f1", SURVEY) + key("esc", SETUP_PANEL) +
                key("esc", PROGRAMS_MENU) + "quit\n");
        const std::string listed = jobTool({"measurements", root.root()});
        std::istringstream lines(listed);
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream words(line);
            std::string id, slope, e, n, h;
            if (words >> id >> slope >> e >> n >> h && id == "1" && h != "-")
            {
                EXPECT_NEAR(std::stod(n), CURVED_DISTANCE, 5e-4) << line;
                EXPECT_NEAR(std::stod(e), 0.0, 5e-4) << line;
                return std::stod(h);
            }
        }
        ADD_FAILURE() << "no height recorded for point 1\n" << listed << out;
        return 0.0;
    }
};

TEST_F(CurvedEarthRun, WithTheScenesCoefficientTheRecordedHeightIsTheScenes)
{
    EXPECT_NEAR(recordedHeight("0.13"), CURVED_HEIGHT, 1e-4);
}

TEST_F(CurvedEarthRun, WithAnotherCoefficientTheHeightMovesByTheReductionsDifference)
{
    const double k = 0.5;
    const double expected =
        CURVED_HEIGHT + (CURVED_SCENE_K - k) * CURVED_DISTANCE * CURVED_DISTANCE / (2.0 * CURVED_EARTH_RADIUS);
    EXPECT_NEAR(recordedHeight("0.5"), expected, 5e-5);
}
} // namespace
