// Measuring and recording end to end on the simulated instrument in its
// scene: three prisms measured with the common distance measurement and
// recorded into a job; the coordinates the stored records give are the
// scene's. Without a display the boxes answer at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "support/SimInstrumentFixture.h"

namespace
{
namespace fs = std::filesystem;

const char* const RECORDING_SIM_SCENE = R"(station 1000 2000 100 1.55
orientation 0
rate 20
temperature 15
pressure 1013.25
humidity 60
edm-delay 0
target P1 1050 2080 101.2 0 1.5
target P2 940 2030 98.7 0 1.3
target P3 1010 1925 100.4 0 2.0
)";

class RecordingSimTest : public SimInstrumentFixture
{
protected:
    void SetUp() override
    {
        m_previousFiles = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        fs::create_directories(m_root.host("Internal Memory/DB"));
        ASSERT_NO_FATAL_FAILURE(startInstrument(RECORDING_SIM_SCENE));
    }
    void TearDown() override
    {
        FSStorageC::destroyInstance();
        stopInstrument();
        FSMgrIC::install(m_previousFiles);
    }
    FSMgrIC* m_previousFiles = nullptr;
};
} // namespace

TEST_F(RecordingSimTest, ThreeTargetsRecordedGiveTheSceneCoordinates)
{
    ASSERT_EQ(devSetSysAscii(913, "SIM"), 0);
    ASSERT_EQ(devSetSysAscii(912, "ST"), 0);
    ASSERT_EQ(devSetSysAscii(72, "P1"), 0);
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
             {84, m_scene.stationEasting}, {85, m_scene.stationNorthing}, {86, m_scene.stationHeight},
             {88, m_scene.instrumentHeight}})
        ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
             {76, 0}, {161, 0}, {130, 0}, {324, 1}, {168, 0}, {185, 0}, {138, 0}})
        ASSERT_EQ(devSetStatus(id, v), 0) << id;
    storeTempCoordinates(1050.0, 2080.0, 101.2);

    FixStringT pointId;
    pointId.assignNarrow("P1");
    for (const char* name : {"P1", "P2", "P3"})
    {
        SCOPED_TRACE(name);
        const SimSceneC::TargetT& t = *m_scene.target(name);
        aimAt(t.easting, t.northing, t.height + t.reflectorHeight);
        ASSERT_EQ(devSetSysValue(87, t.reflectorHeight, false), 0);
        ASSERT_EQ(runDistanceMeasurement(107), 1);
        recordMeasurement(107, 0, false, pointId, nullptr, true, true);
    }
    char next[64] = {};
    pointId.toNarrow(next, sizeof next);
    EXPECT_STREQ(next, "P4");

    // The survey's measurements, read back from the job file. The records
    // reduce for the earth's curvature and refraction (coefficient 0.142 of
    // the pools) while the scene is flat: at these sights of under 100 m
    // that is 0.6 mm in height at most.
    FSMeasurementIteratorC measurements;
    ASSERT_TRUE(measurements.open("SIM"));
    std::vector<std::string> seen;
    const int count = measurements.getCount();
    for (int step = 0; step < count; ++step)
    {
        if (step > 0)
            ASSERT_TRUE(measurements.next());
        FSRecordRefT ref;
        measurements.getCurrentRef(ref);
        FSMeasurementC m;
        ASSERT_TRUE(m.load(ref));
        if (m.getAppSubId() == 5)
            continue;
        seen.push_back(m.getPointId());
        const SimSceneC::TargetT& t = *m_scene.target(m.getPointId());
        EXPECT_NEAR(m.getEasting(), t.easting, 0.001) << t.id;
        EXPECT_NEAR(m.getNorthing(), t.northing, 0.001) << t.id;
        EXPECT_NEAR(m.getHeight(), t.height, 0.001) << t.id;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"P1", "P2", "P3"}));

    // The set-up was recorded once: the later targets added only themselves.
    FSUserIteratorC all;
    all.setJobName("SIM");
    for (int type = 2; type < FSItemIteratorC::MAX_TYPES; ++type)
        all.addItemType(static_cast<std::uint8_t>(type));
    all.setWrapAround(false);
    std::vector<int> types;
    ASSERT_TRUE(all.start(false));
    do
    {
        FSRecordRefT ref;
        all.getCurrentRef(ref);
        types.push_back(ref.type);
    } while (all.next());
    EXPECT_EQ(types, (std::vector<int>{9, 2, 6, 10, 7, 10, 10, 10}));
}
