// The remote stake-out of the real instrument driven by an outside computer:
// the headless starter with its in-process simulator on a scene with a
// station and two prisms, and a python3-serial client
// (tests/integration/python/remote_stakeout_client.py) on the cable port.
// SETOUT, the station through the remote command server and its PUT lines
// (the waiting screen), the design point of the first prism as words 81 to
// 83 (the coordinate stake-out, golden frame), the trigger as ALL (the
// measurement record read by the client, whose own computation of the
// differences from the record's angles and distance is within the EDM's
// resolution), words 24 and 34 of the second prism (the direction-and-
// distance stake-out, golden frame) and "X" (the main menu, golden frame,
// status 250 back to 0 in the pool's user files).
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"

namespace
{
// The instrument's station stands at the scene's station; the first prism
// 30 m north and the second 20 m east, both at the height of the tilting
// axis, the telescope on the first.
const char* const REMOTE_STAKEOUT_SCENE = R"(station 0 0 0 1.5
orientation 0
telescope 0 90
target T1 0 30 0 1 1.5
target T2 20 0 0 1 1.5
)";

class RemoteStakeoutRun : public starterframes::StarterRunC
{
};

TEST_F(RemoteStakeoutRun, AComputerStakesOutByCoordinatesAndByDirection)
{
    // The trigger measures and records (key 26).
    setDefaultStatus({{205, 1}});
    writeScene(REMOTE_STAKEOUT_SCENE);
    std::string report;
    EXPECT_EQ(pythonclient::run("remote_stakeout_client.py", root, "", report), 0) << report;
    EXPECT_NE(report.find("record 11"), std::string::npos) << report;
    // The client's own lines (the record, its differences) for the log.
    std::cout << report.substr(0, report.find("--- instrument:"));

    expectGolden("waiting.png", "w118_remote_run_10000");
    expectGolden("coordinates.png", "w118_remote_run_10050");
    expectGolden("coordinates_sent.png", "w118_remote_run_10050_sent");
    expectGolden("polar.png", "w118_remote_run_10100");
    expectGolden("main_menu_after.png", "w118_remote_run_main_menu");
    for (int value : statusInUserFiles(250))
        EXPECT_EQ(value, 0);
}
} // namespace
