// An outside client (Python with Debian's python3-serial) on the real
// instrument's cable port: it sets the scene prism's type and constant and
// the scene's air through the text commands, aims and measures; the slope
// distance must be the scene's (the prism constant as the EDM settings show
// it, the atmospheric ppm following the air).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

const std::string REMOTE_VALUES_STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";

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
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(REMOTE_VALUES_STARTER)) << REMOTE_VALUES_STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(root.host("sim/scene.txt")) << REMOTE_VALUES_SCENE;
    const std::string out = root.outside();
    // Debian's python3 is the one that has python3-serial.
    const std::string command = "/usr/bin/python3 " ORLA_SOURCE_DIR
                                "/tests/integration/python/remote_values_client.py '" +
                                REMOTE_VALUES_STARTER + "' '" + root.root() + "' '" + out + "' " +
                                REMOTE_VALUES_SLOPE + " 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    std::string report;
    char buf[512];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        report += buf;
    const int status = ::pclose(client);
    std::ifstream starterLog(out + "/starter.txt");
    std::stringstream starterText;
    starterText << starterLog.rdbuf();
    EXPECT_EQ(status, 0) << report << "\n--- instrument:\n" << starterText.str();
}
} // namespace
