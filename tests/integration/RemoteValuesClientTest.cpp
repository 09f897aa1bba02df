// An outside client (Python with Debian's python3-serial) on the real
// instrument's cable port: it sets the scene prism's type and constant and
// the scene's air through the text commands, aims and measures; the slope
// distance must be the scene's (the prism constant as the EDM settings show
// it, the atmospheric ppm following the air).
#include <gtest/gtest.h>

#include <string>

#include "PythonClientRun.h"
#include "support/TempRootC.h"

namespace
{
// A user prism (type 0) of absolute constant 0, that is 34.4 mm below the
// standard prism, due south 100 m away at the height the telescope looks
// at 0.0001 degree down; the telescope starts 5 degrees left of it. Warm,
// thin, dry air: 64 ppm, 6.4 mm on the distance.
const char* const REMOTE_VALUES_SCENE = R"(station 0 0 0 0
orientation 0
telescope 175 90.0001
rate 20
temperature 35
pressure 850
humidity 0
prism-constant 0
target P 0 -100 -0.000174533 0 0
)";
const char* const REMOTE_VALUES_SLOPE = "100.000000";

TEST(RemoteValuesClient, TheScenePrismSetThroughTheTextCommandsMeasuresTheScenesDistance)
{
    TempRootC root;
    ASSERT_NO_FATAL_FAILURE(pythonclient::layRoot(root, REMOTE_VALUES_SCENE));
    std::string report;
    EXPECT_EQ(pythonclient::run("remote_values_client.py", root, REMOTE_VALUES_SLOPE, report), 0) << report;
}
} // namespace
