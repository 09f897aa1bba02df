// The code-list, format, alignment and language commands of the real
// instrument driven by an outside computer: the headless starter with its
// in-process simulator and a python3-serial client
// (tests/integration/python/setup_transfer_client.py) on the cable port,
// each run on its own fresh root; the code list read back with Python's
// sqlite3, the main menu in German and back looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "integration/PythonClientRun.h"
#include "integration/StarterRunFixture.h"

namespace
{
const char* const SETUP_SCENE = R"(station 0 0 0 0
orientation 0
telescope 180 90.0001
rate 20
temperature 12
pressure 1013.25
humidity 60
target P 0 -100 -0.000174533 7 0
)";

class SerialSetupTransferRun : public starterframes::StarterRunC
{
protected:
    void runClient(const char* mode)
    {
        std::filesystem::create_directories(root.host("sim"));
        std::ofstream(root.host("sim/scene.txt")) << SETUP_SCENE;
        std::string report;
        EXPECT_EQ(pythonclient::run("setup_transfer_client.py", root, mode, report), 0) << report;
    }
};

TEST_F(SerialSetupTransferRun, CodesSentChangedAndReadBack)
{
    runClient("codes");
}

TEST_F(SerialSetupTransferRun, FormatFileSentAndReceived)
{
    runClient("formats");
}

TEST_F(SerialSetupTransferRun, RoadAlignmentSentListedReceivedErased)
{
    runClient("roads");
}

TEST_F(SerialSetupTransferRun, LanguageSetTurnsTheScreenGermanAndBack)
{
    runClient("languages");
    expectGolden("german_menu.png", "w117_online_main_menu_german");
    expectGolden("english_menu.png", "w117_online_main_menu_english");
}
} // namespace
