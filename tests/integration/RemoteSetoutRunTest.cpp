// The real instrument, headless, in the remote set-out mode of another
// maker's field software, with that software on the cable port
// (tests/integration/python/setout_client.py, python3-serial). The station
// stands at 100/200/10 with the instrument 1.5 m high; the telescope's start
// pose aims at the prism T1, 60 m due north at the tilting axis' height.
//  - The start request (statuses 217 = 1, 216 = 2) opens the set-out dialog
//    (8520) over the main menu; a distance to the point of 58.5 m and the
//    coordinates request (215 = 16, 216 = 1) send a "U" line with T1's
//    coordinates and a right checksum (computed by the client), and the
//    dialog shows 1.500 m still to go.
//  - The trigger key (key 26) records the point: a measurement of
//    application 100, sub-id 111 in the job.
#include <gtest/gtest.h>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <string>

namespace
{
// T1 as its coordinates; the distance to the point the client gives.
constexpr const char* SETOUTRUN_TARGET = "260 100 10 58.5";

class RemoteSetoutRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(surveyrun::SCENE);
        // The station of the scene; the trigger key is key 26.
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "1.5"}, {88, "1.5"}}, {{205, 1}});
    }
};

TEST_F(RemoteSetoutRun, TheFieldSoftwareGetsTheTargetsCoordinatesAndTheOperatorRecords)
{
    std::string report;
    const int status = pythonclient::run("setout_client.py", root, SETOUTRUN_TARGET, report);
    EXPECT_EQ(status, 0) << report;
    expectGolden("8520.png", "w119_remote_setout_8520");
    expectGolden("8520-measured.png", "w119_remote_setout_8520_to_go");

    // The recorded measurement: application id and sub-id are the bytes
    // after the item type and the time stamp (the job's first orientation
    // brings a measurement of its own).
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << report;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10 AND "
                                        "hex(substr(fs_object, 6, 2)) = '646F';"),
              "1\n")
        << report;
    expectSoundJob();
}
} // namespace
