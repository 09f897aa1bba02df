// The real instrument, headless, staking out two design points: the test
// writes them into the default job, each a known offset from a prism of the
// scene; the starter boots, opens Programs -> Stake-out, confirms the set-up
// (the first design point becomes the target), measures and records at the
// first prism (golden frames of the compute dialog before and after), steps
// to the second point with the arrow key, turns to its prism and records it
// too. The job (sqlite3, record classes) holds the given point, the
// measurement and the stake-out result of each, under application id 106,
// and the differences equal the offsets within the EDM's resolution.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"

namespace
{
namespace fs = std::filesystem;

// The instrument's own station is its pools' (0, 0, 0, no instrument or
// reflector height); the scene's station and prisms are placed so that the
// prisms' measured points are (0, 30, 0) due north and (30, 0, 0) due east,
// both at the height of the tilting axis.
const char* const STAKEOUTRUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 230 10 1 1.5
target T2 130 200 10 1 1.5
)";

struct StakeoutRunPointT
{
    const char* id;
    double e, n, h;   // the prism's measured point
    double de, dn, dh; // the design point's offset from it
};
const StakeoutRunPointT STAKEOUTRUN_POINTS[] = {
    {"D1", 0.0, 30.0, 0.0, 0.4, 0.3, 0.25},
    {"D2", 30.0, 0.0, 0.0, -0.2, -0.5, -0.1},
};

std::string stakeoutRunSqlite(const std::string& db, const std::string& sql)
{
    const std::string command = "/usr/bin/sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

class StakeoutRun : public starterframes::StarterRunC
{
protected:
    // The design points, stored by the job classes into the root's default
    // job before the instrument boots.
    void writeDesignPoints()
    {
        fs::create_directories(fs::path(root.root()) / "Internal Memory" / "DB");
        FSMgrIC* previous = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        FSJobC job;
        job.setName("DEFAULT");
        ASSERT_TRUE(job.store());
        for (const StakeoutRunPointT& p : STAKEOUTRUN_POINTS)
        {
            FSFixedPointC point;
            point.setJobName("DEFAULT");
            point.setPointId(p.id);
            point.setEasting(p.e + p.de);
            point.setNorthing(p.n + p.dn);
            point.setHeight(p.h + p.dh);
            point.setCode("");
            point.setPointClass(0);
            ASSERT_TRUE(point.store()) << p.id;
        }
        FSStorageC::destroyInstance();
        FSMgrIC::install(previous);
    }
};

TEST_F(StakeoutRun, TwoDesignPointsStakedAndRecordedWithTheirOffsets)
{
    // The point list in record order, oldest first: the design points lead.
    setDefaultStatus({{303, 1}});
    fs::create_directories(fs::path(root.root()) / "sim");
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << STAKEOUTRUN_SCENE;
    writeDesignPoints();

    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL);
    script += "key enter\nwait 1500\nkey right\nwait 300\nkey enter\nwait 1500\n"; // Programs, Stake-out
    script += "key f4\nwait 2500\n" + shot("compute-before.png");                  // the set-up's start
    script += "key f1\nwait 4000\n" + shot("compute-after.png");                   // ALL at T1
    // The point list (second field): the arrow steps to D2.
    script += "key down\nwait 300\nkey right\nwait 1500\n";
    for (int i = 0; i < 18; ++i)
        script += "key l\nwait 100\n";
    script += "wait 1000\nkey f1\nwait 4000\n" + shot("compute-second.png");
    script += "key esc\nwait 1500\nkey esc\nwait 1500\nquit\n";
    const std::string out = run(script);

    expectGolden("compute-before.png", "w51_stakeout_run_before");
    expectGolden("compute-after.png", "w51_stakeout_run_after");

    std::string db;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root.root()) / "Internal Memory" / "DB"))
        if (entry.is_regular_file() &&
            stakeoutRunSqlite(entry.path().string(), "SELECT count(*) FROM fs_main WHERE fs_itemtype = 15;") !=
                "0\n" &&
            stakeoutRunSqlite(entry.path().string(), "SELECT count(*) FROM fs_main WHERE fs_itemtype = 15;")
                    .find("rror") == std::string::npos)
            db = entry.path().string();
    ASSERT_FALSE(db.empty()) << "no job with stake-out results\n" << out;
    EXPECT_EQ(stakeoutRunSqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(stakeoutRunSqlite(db, "SELECT fs_itemtype, fs_textid FROM fs_main WHERE fs_itemtype IN (14, 10, 15) "
                                    "AND fs_textid <> 'DEFAULT' ORDER BY fs_recid;"),
              "14|D1\n10|D1\n15|\n14|D2\n10|D2\n15|\n");

    // The record classes read the results back.
    FSMgrIC* previous = FSMgrIC::instance();
    FSMgrIC::install(FSMgrC::getInstance());
    FSUserIteratorC it;
    it.setJobName("DEFAULT");
    for (std::uint8_t type : {std::uint8_t{14}, std::uint8_t{10}, std::uint8_t{15}})
        it.addItemType(type);
    it.setWrapAround(false);
    ASSERT_TRUE(it.start(false));
    int results = 0;
    int given = 0;
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        if (ref.type == 14)
        {
            FSStakeoutGivenPointC point;
            ASSERT_TRUE(point.load(ref));
            EXPECT_EQ(point.getAppId(), 106);
            EXPECT_STREQ(point.getPointId(), STAKEOUTRUN_POINTS[given].id);
            ++given;
        }
        else if (ref.type == 15)
        {
            ASSERT_LT(results, 2);
            FSStakeoutResultC result;
            ASSERT_TRUE(result.load(ref));
            const StakeoutRunPointT& p = STAKEOUTRUN_POINTS[results];
            EXPECT_EQ(result.getAppId(), 106);
            // The EDM gives millimetres.
            EXPECT_NEAR(result.getDeltaEasting(), p.de, 0.0015) << p.id;
            EXPECT_NEAR(result.getDeltaNorthing(), p.dn, 0.0015) << p.id;
            EXPECT_NEAR(result.getDeltaHeight(), p.dh, 0.0015) << p.id;
            ++results;
        }
        else if (ref.type == 10)
        {
            FSMeasurementC m;
            ASSERT_TRUE(m.load(ref));
            if (m.getAppId() == 106)
                EXPECT_GT(m.getSlopeDistance(), 29.0);
        }
    } while (it.next());
    EXPECT_EQ(given, 2);
    EXPECT_EQ(results, 2);
    FSStorageC::destroyInstance();
    FSMgrIC::install(previous);
}
} // namespace
