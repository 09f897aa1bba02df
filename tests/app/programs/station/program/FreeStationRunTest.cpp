// The free station on the real instrument, headless: a scene with a station
// and five prism targets whose fixed points are in the job; Programs -> Free
// station, the set-up panel, the set-up, and for four targets the id typed
// in the target dialog, face I recorded, the telescope turned through the
// zenith, face II recorded; the computation, the results, deviations and
// residuals, and the store. The job then holds per target its point record
// and measurements, the station, its result, four residuals, the
// orientation target, its measurement (sub-id 5) and the orientation result
// (method 3), all with application id 105. Without noise the station is
// the scene's within 1 mm and the circle reads azimuths; with noise an
// independent least squares (numpy) solves the observations read back from
// the job and agrees. A second run with the tolerance check on and tight
// limits reaches the tolerance-exceeded dialog.
#include <gtest/gtest.h>

#include "JobFormatCheck.h"
#include "StarterRunFixture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/programs/station/MeasValuesT.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/StorageFixture.h"
#include "devices/FSMgr/FSMgrC.h"
#include "platform/FileSystem.h"

namespace
{
namespace fs = std::filesystem;

constexpr double FSRUN_PI = 3.14159265358979323846;

struct FsRunTargetT
{
    const char* id;
    double circle;   // the circle reading that aims at it, degrees
    double distance; // horizontal, metres
};

// Station 1000/2000/100, instrument height 1.5, circle zero at azimuth 30;
// the targets at the height of the tilting axis (reflector 1.5 m), at
// circle readings on the telescope's 5 degree steps.
const FsRunTargetT FSRUN_TARGETS[] = {
    {"11", 0.0, 40.0}, {"12", 90.0, 55.0}, {"13", 180.0, 35.0}, {"14", 270.0, 50.0}, {"15", 45.0, 45.0}};
constexpr double FSRUN_E = 1000.0;
constexpr double FSRUN_N = 2000.0;
constexpr double FSRUN_H = 100.0;
constexpr double FSRUN_ORIENTATION = 30.0;

void fsRunCoordinates(const FsRunTargetT& t, double& e, double& n)
{
    const double az = (t.circle + FSRUN_ORIENTATION) * FSRUN_PI / 180.0;
    e = FSRUN_E + t.distance * std::sin(az);
    n = FSRUN_N + t.distance * std::cos(az);
}

std::string fsRunScene(const std::string& extra)
{
    std::ostringstream s;
    s.precision(15);
    s << "station " << FSRUN_E << " " << FSRUN_N << " " << FSRUN_H << " 1.5\n"
      << "orientation " << FSRUN_ORIENTATION << "\ntelescope 0 90\n" << extra;
    for (const FsRunTargetT& t : FSRUN_TARGETS)
    {
        double e = 0.0, n = 0.0;
        fsRunCoordinates(t, e, n);
        s << "target " << t.id << " " << e << " " << n << " " << FSRUN_H << " 1 1.5\n";
    }
    return s.str();
}

// The program's dialogs: the set-up panel, the set-up, the target, the
// measuring, the results, the deviations, the residuals, the store box
// (it closes by itself), the tolerances and the tolerance-exceeded dialog.
constexpr int FSRUN_PANEL = 3720;
constexpr int FSRUN_SETUP = 3730;
constexpr int FSRUN_TARGET = 3600;
constexpr int FSRUN_MEASURE = 3760;
constexpr int FSRUN_RESULTS = 3800;
constexpr int FSRUN_DEVIATIONS = 3620;
constexpr int FSRUN_RESIDUALS = 3840;
constexpr int FSRUN_STORED = 3880;
constexpr int FSRUN_TOLERANCES = 3500;
constexpr int FSRUN_EXCEEDED = 3520;

struct FsRunJobT
{
    std::vector<std::pair<int, int>> rows; // item type, application id
    std::vector<FSMeasurementC> measurements;
    std::vector<FSFreeStationTargetPointC> targets;
    FSStationC station;
    FSStationResultC result;
    std::vector<FSStationResidualC> residuals;
    FSOrientationResultC orientation;
};

class FreeStationRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        starterframes::StarterRunC::SetUp();
        fs::create_directories(fs::path(root.root()) / "sim");
    }
    void TearDown() override
    {
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        starterframes::StarterRunC::TearDown();
    }
    // The job the set-up panel makes current, with the five fixed points.
    void seedJob()
    {
        ASSERT_EQ(plat::createDirectoryTree(u"\\Internal Memory\\DB"), plat::Rc::Ok);
        FSMgrC::getInstance();
        StatusPoolIC::install(&m_pool);
        FSJobC job;
        job.setName("DEFAULT");
        ASSERT_TRUE(job.store());
        for (const FsRunTargetT& t : FSRUN_TARGETS)
        {
            double e = 0.0, n = 0.0;
            fsRunCoordinates(t, e, n);
            FSFixedPointC f;
            f.setJobName("DEFAULT");
            f.setPointId(t.id);
            f.setEasting(e);
            f.setNorthing(n);
            f.setHeight(FSRUN_H);
            ASSERT_TRUE(f.store()) << t.id;
        }
        FSStorageC::destroyInstance();
    }
    // A screenshot once the screen has settled; with noise the measuring
    // dialog's live values never do, so the noisy run takes its frames as
    // soon as the dialog waits for input (none of them is a golden frame).
    std::string shot(const std::string& name) const
    {
        return m_noisy ? shotNow(name) : starterframes::StarterRunC::shot(name);
    }
    // Boot, Programs -> Free station, the panel confirmed, the set-up.
    std::string opening(const std::string& tag, const std::string& onPanel = "")
    {
        std::string s = std::string(starterframes::PASS_LEVEL);
        s += key("enter", PROGRAMS_MENU) + shot(tag + "programs.png");
        s += key("3", FSRUN_PANEL) + shot(tag + "panel.png") + onPanel;
        s += key("f4", FSRUN_SETUP);
        // The instrument height of the scene, typed into the set-up.
        s += "key down\nkey 1\nkey point\nkey 5\n" + key("enter", FSRUN_SETUP) + shot(tag + "3730.png");
        s += key("f4", FSRUN_TARGET); // targets
        return s;
    }
    // The target dialog: the id typed, accepted (its fixed point found).
    std::string target(const std::string& id, const std::string& name = "", bool reflector = false)
    {
        std::string s = type(id, FSRUN_TARGET) + key("enter", FSRUN_TARGET);
        if (reflector)
            s += "key 1\nkey point\nkey 5\n" + key("enter", FSRUN_TARGET);
        if (!name.empty())
            s += shot(name);
        s += key("f3", FSRUN_MEASURE);
        return s;
    }
    // Once the instrument has read the telescope: the face recorded.
    static std::string record() { return "waitsettled\n" + key("f1", FSRUN_MEASURE); }
    // Through the zenith into the other face and back onto the target.
    static std::string flip(bool toFaceTwo)
    {
        return turn(toFaceTwo ? "i" : "k", 36) + turn("l", 36);
    }
    // The next target, from the measuring dialog's second softkey page.
    static std::string next() { return key("f4", FSRUN_MEASURE) + key("f1", FSRUN_TARGET); }
    std::string measureFour(const std::string& tag)
    {
        std::string s;
        // 11 in face I then II; 12 in II then I; 13 in I then II; 14 in II then I.
        s += target("11", tag + "3600.png", true) + record() + shot(tag + "3760_face1.png") + flip(true) + record() +
             shot(tag + "3760_face2.png");
        s += next();
        s += target("12") + turn("l", 18) + record() + flip(false) + record();
        s += next();
        s += target("13") + turn("l", 18) + record() + flip(true) + record();
        s += next();
        s += target("14") + turn("l", 18) + record() + flip(false) + record();
        return s;
    }
    FsRunJobT readJob()
    {
        FsRunJobT out;
        FSStorageC::destroyInstance();
        FSUserIteratorC it;
        it.setJobName("DEFAULT");
        for (int type = 2; type < FSItemIteratorC::MAX_TYPES; ++type)
            it.addItemType(static_cast<std::uint8_t>(type));
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            int app = -1;
            switch (ref.type)
            {
            case FS_ITEM_MEASUREMENT:
            {
                FSMeasurementC m;
                EXPECT_TRUE(m.load(ref));
                app = m.getAppId();
                out.measurements.push_back(m);
                break;
            }
            case FS_ITEM_FREE_STATION_TARGET:
            {
                FSFreeStationTargetPointC t;
                EXPECT_TRUE(t.load(ref));
                app = t.getAppId();
                out.targets.push_back(t);
                break;
            }
            case FS_ITEM_STATION:
                EXPECT_TRUE(out.station.load(ref));
                app = out.station.getAppId();
                break;
            case FS_ITEM_STATION_RESULT:
                EXPECT_TRUE(out.result.load(ref));
                app = out.result.getAppId();
                break;
            case FS_ITEM_STATION_RESIDUAL:
            {
                FSStationResidualC r;
                EXPECT_TRUE(r.load(ref));
                app = r.getAppId();
                out.residuals.push_back(r);
                break;
            }
            case FS_ITEM_ORIENTATION_RESULT:
                EXPECT_TRUE(out.orientation.load(ref));
                app = out.orientation.getAppId();
                break;
            default:
                break;
            }
            out.rows.emplace_back(ref.type, app);
        } while (it.next());
        FSStorageC::destroyInstance();
        return out;
    }

    storagetest::StatusPoolD m_pool;
    bool m_noisy = false;
};

TEST_F(FreeStationRun, FourTargetsInBothFacesSetTheStationUpAndStoreItsRecords)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("");
    ASSERT_NO_FATAL_FAILURE(seedJob());

    std::string script = opening("");
    script += measureFour("");
    script += key("f4", FSRUN_MEASURE) + key("f2", FSRUN_RESULTS) + shot("3800.png"); // compute: the results
    script += key("f3", FSRUN_DEVIATIONS) + shot("3620.png");                            // deviations
    script += key("f2", FSRUN_RESIDUALS) + shot("3840.png");                             // residuals
    script += key("f3", FSRUN_STORED) + shot("3880.png") + "waitdialog 2500\n";          // store
    // Aimed at the fifth target the set circle reads its azimuth: a new run
    // of the program shows the live Hz in its measure dialog.
    script += turn("l", 27);
    script += key("3", FSRUN_PANEL) + key("f4", FSRUN_SETUP) + key("f4", FSRUN_TARGET) + key("f2", FSRUN_MEASURE) +
              shot("azimuth.png");
    script += "quit\n";
    const std::string out = run(script);

    expectGolden("panel.png", "w56_free_station_run_panel");
    expectGolden("3730.png", "w56_free_station_run_3730");
    expectGolden("3600.png", "w56_free_station_run_3600");
    expectGolden("3760_face1.png", "w56_free_station_run_3760_face1");
    expectGolden("3760_face2.png", "w56_free_station_run_3760_face2");
    expectGolden("3800.png", "w56_free_station_run_3800");
    expectGolden("3620.png", "w56_free_station_run_3620");
    expectGolden("3840.png", "w56_free_station_run_3840");
    expectGolden("3880.png", "w56_free_station_run_3880");
    expectGolden("azimuth.png", "w56_free_station_run_azimuth");

    const FsRunJobT job = readJob();
    // Per target its point record and its two measurements, then the
    // station records in their order.
    std::vector<int> types;
    for (const auto& row : job.rows)
        types.push_back(row.first);
    ASSERT_GE(types.size(), 12u + 9u) << out;
    const std::vector<int> tail(types.end() - 9, types.end());
    EXPECT_EQ(tail, (std::vector<int>{FS_ITEM_STATION, FS_ITEM_STATION_RESULT, FS_ITEM_STATION_RESIDUAL,
                                      FS_ITEM_STATION_RESIDUAL, FS_ITEM_STATION_RESIDUAL, FS_ITEM_STATION_RESIDUAL,
                                      FS_ITEM_ORIENTATION_TARGET, FS_ITEM_MEASUREMENT, FS_ITEM_ORIENTATION_RESULT}));
    int ownMeasurements = 0;
    for (const FSMeasurementC& m : job.measurements)
        if (m.getAppId() == 105 && m.getAppSubId() == 0)
            ++ownMeasurements;
    EXPECT_EQ(ownMeasurements, 8);
    EXPECT_EQ(job.measurements.back().getAppSubId(), 5);
    EXPECT_EQ(job.orientation.getSetupMethod(), 3);
    EXPECT_EQ(job.station.getAppId(), 105);
    EXPECT_NEAR(job.station.getEasting(), FSRUN_E, 1e-3);
    EXPECT_NEAR(job.station.getNorthing(), FSRUN_N, 1e-3);
    EXPECT_NEAR(job.station.getHeight(), FSRUN_H, 1e-3);
    EXPECT_NEAR(job.station.getInstrumentHeight(), 1.5, 1e-9);
    ASSERT_EQ(job.targets.size(), 4u);
    // The station records the program stored carry its application id.
    for (std::size_t i = job.rows.size() - 9; i < job.rows.size(); ++i)
        if (job.rows[i].second != -1)
            EXPECT_EQ(job.rows[i].second, 105) << job.rows[i].first;
    // Every record of the job formats for an export (the orientation target
    // of sub-id 5 is skipped), the measurements with their own values.
    EXPECT_EQ(jobformat::expectFormattedJob(jobTool({"format", root.root()}), jobTool({"orientation", root.root()})),
              static_cast<int>(job.measurements.size()));

    // Run by CTest with ORLA_FREE_STATION_RUN_JOB set, it leaves its job
    // files there for the LandXML export of the exchange formats' tests.
    if (const char* to = std::getenv("ORLA_FREE_STATION_RUN_JOB"); to != nullptr && *to != 0)
    {
        FSStorageC::destroyInstance();
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(fs::path(root.root()) / "Internal Memory" / "DB"))
            if (entry.path().extension() == ".db")
                fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
    }
}

// Escape steps back through the computed set-up as the softkeys do: from
// the residuals and the deviations to the results, from the results to the
// measuring; only there, with measured targets to lose, the exit question
// comes, whose No stays and whose Yes leaves for the target entry (and from
// the set-up the question again before the panel). Before,
// the escape of the residuals (and of the deviations and results) reached
// the framework and ended the program without a question.
TEST_F(FreeStationRun, EscapeStepsBackThroughTheResultsAndAsksBeforeTheSetupIsLeft)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("");
    ASSERT_NO_FATAL_FAILURE(seedJob());
    constexpr int EXIT_QUESTION = 3890;
    std::string script = opening("");
    script += measureFour("");
    script += key("f4", FSRUN_MEASURE) + key("f2", FSRUN_RESULTS) + shot("3800.png");
    script += key("f3", FSRUN_DEVIATIONS) + key("f2", FSRUN_RESIDUALS);
    script += key("esc", FSRUN_RESULTS) + shot("3800-from-residuals.png");
    script += key("f3", FSRUN_DEVIATIONS) + key("esc", FSRUN_RESULTS) + shot("3800-from-deviations.png");
    script += key("esc", FSRUN_MEASURE) + key("esc", EXIT_QUESTION) + shot("3890.png");
    // Yes gives the targets up for the target entry; back through the
    // set-up, the question again before the panel.
    script += key("f4", FSRUN_MEASURE) + key("esc", EXIT_QUESTION) + key("f1", FSRUN_TARGET);
    script += key("esc", FSRUN_SETUP) + key("esc", EXIT_QUESTION) + key("f1", FSRUN_PANEL);
    script += key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectSame("3800.png", "3800-from-residuals.png");
    expectSame("3800.png", "3800-from-deviations.png");
    expectGolden("3890.png", "w145_free_station_exit_3890");
    // Nothing was stored: the targets and their measurements, no result.
    const FsRunJobT job = readJob();
    for (const auto& row : job.rows)
    {
        EXPECT_NE(row.first, FS_ITEM_STATION_RESULT) << out;
        EXPECT_NE(row.first, FS_ITEM_STATION_RESIDUAL) << out;
    }
    EXPECT_EQ(job.targets.size(), 4u);
}

// A target id stored twice (12 also as a stray point 5 m off): the target
// dialog says so (3650, it closes by itself) and the point search lists
// both; the real one chosen, the set-up takes its coordinates and the
// station comes out where the scene has it.
TEST_F(FreeStationRun, ATargetIdStoredTwiceIsChosenInThePointSearch)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("");
    ASSERT_NO_FATAL_FAILURE(seedJob());
    double e12 = 0.0;
    double n12 = 0.0;
    fsRunCoordinates(FSRUN_TARGETS[1], e12, n12);
    {
        FSMgrC::getInstance();
        StatusPoolIC::install(&m_pool);
        FSFixedPointC stray;
        stray.setJobName("DEFAULT");
        stray.setPointId("12");
        stray.setEasting(e12 + 5.0);
        stray.setNorthing(n12);
        stray.setHeight(FSRUN_H);
        ASSERT_TRUE(stray.store());
        FSStorageC::destroyInstance();
    }
    constexpr int LIST = 8300;
    std::string script = opening("");
    script += target("11", "", true) + record() + flip(true) + record();
    script += next();
    // The list, newest first: the stray, then the real 12.
    script += type("12", FSRUN_TARGET) + key("enter", FSRUN_TARGET) + "key f3\nwaitdialog 3650\n" +
              "waitdialog " + std::to_string(LIST) + "\n" + shot("8300.png");
    script += key("down", LIST) + key("enter", FSRUN_MEASURE); // chosen: on to the measuring
    script += turn("l", 18) + record() + flip(false) + record();
    script += next();
    script += target("13") + turn("l", 18) + record() + flip(true) + record();
    script += next();
    script += target("14") + turn("l", 18) + record() + flip(false) + record();
    script += key("f4", FSRUN_MEASURE) + key("f2", FSRUN_RESULTS);
    script += key("f3", FSRUN_DEVIATIONS) + key("f2", FSRUN_RESIDUALS) + key("f3", FSRUN_STORED) + "waitdialog 2500\n";
    script += "quit\n";
    const std::string out = run(script);
    expectGolden("8300.png", "w73_point_search_free_station_list");

    const FsRunJobT job = readJob();
    bool found = false;
    for (const FSFreeStationTargetPointC& t : job.targets)
        if (std::string(t.getPointId()) == "12")
        {
            found = true;
            EXPECT_NEAR(t.getEasting(), e12, 1e-6);
            EXPECT_NEAR(t.getNorthing(), n12, 1e-6);
        }
    EXPECT_TRUE(found) << out;
    EXPECT_NEAR(job.station.getEasting(), FSRUN_E, 1e-3);
    EXPECT_NEAR(job.station.getNorthing(), FSRUN_N, 1e-3);
    EXPECT_NEAR(job.station.getHeight(), FSRUN_H, 1e-3);
}

// The noisy run, with the tolerance check switched on in the panel's
// tolerance line (3500) and a tight easting limit (1 mm) typed and saved: the
// tolerance-exceeded dialog comes first; its results softkey and the store
// follow, and an independent least squares solves the observations and
// coordinates read back from the job.
// "Meas." in the target dialog takes the id typed there to the measuring as
// OK does: the measuring dialog shows the same target either way (before,
// it showed no target and ALL could record nothing), and ALL records it.
TEST_F(FreeStationRun, MeasCarriesTheTypedTargetAsOkDoes)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("");
    ASSERT_NO_FATAL_FAILURE(seedJob());

    const std::string typed = type("11", FSRUN_TARGET) + key("enter", FSRUN_TARGET) + "key 1\nkey point\nkey 5\n" +
                              key("enter", FSRUN_TARGET);
    std::string script = opening("");
    script += typed + key("f2", FSRUN_MEASURE) + shot("meas.png");
    script += next() + typed + key("f3", FSRUN_MEASURE) + shot("ok.png");
    script += record() + "quit\n";
    const std::string out = run(script);

    expectSame("meas.png", "ok.png");
    int recorded = 0;
    for (const FSMeasurementC& m : readJob().measurements)
        if (m.getAppId() == 105 && std::string(m.getPointId()) == "11")
            ++recorded;
    EXPECT_EQ(recorded, 1) << out;
}

// A new target starts without the distance of the target before it: its
// measuring screen shows none, and recording it without measuring stores
// its angles alone (the last target's 40 m went into the new target's
// observation and record).
TEST_F(FreeStationRun, ANewTargetShowsAndRecordsNoDistanceOfTheTargetBefore)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("");
    ASSERT_NO_FATAL_FAILURE(seedJob());
    std::string script = opening("");
    script += target("11", "", true) + record();
    script += next() + target("12") + turn("l", 18) + shot("3760_new_target.png");
    // Record without measuring (first softkey page).
    script += "waitsettled\n" + key("f3", FSRUN_MEASURE) + "quit\n";
    const std::string out = run(script);

    expectGolden("3760_new_target.png", "w145_free_station_new_target_3760");
    std::map<std::string, const FSMeasurementC*> byId;
    const FsRunJobT job = readJob();
    for (const FSMeasurementC& m : job.measurements)
        if (m.getAppId() == 105 && m.getAppSubId() == 0)
            byId[m.getPointId()] = &m;
    ASSERT_EQ(byId.size(), 2u) << out;
    ASSERT_NE(byId["11"], nullptr);
    ASSERT_NE(byId["12"], nullptr);
    EXPECT_TRUE(byId["11"]->hasDistance());
    EXPECT_NEAR(byId["11"]->getSlopeDistance(), 40.0, 0.01);
    EXPECT_FALSE(byId["12"]->hasDistance()) << byId["12"]->getSlopeDistance();
    EXPECT_FALSE(isValidDouble(byId["12"]->getSlopeDistance())) << byId["12"]->getSlopeDistance();
}

TEST_F(FreeStationRun, NoisyObservationsReadBackAgreeWithAnIndependentSolution)
{
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << fsRunScene("noise 3 20261214\n");
    ASSERT_NO_FATAL_FAILURE(seedJob());

    // Line 4 of the panel: on, the easting limit 0.001 m, SAVE. The
    // tolerances show no live values: their frames settle.
    m_noisy = true;
    const std::string tolerances = key("4", FSRUN_TOLERANCES) + StarterRunC::shot("3500_off.png") +
                                   key("right", FSRUN_TOLERANCES) + "key down\nkey 0\nkey point\nkey 0\nkey 0\nkey 1\n" +
                                   key("enter", FSRUN_TOLERANCES) + StarterRunC::shot("3500_on.png") +
                                   key("f4", FSRUN_PANEL);
    std::string script = opening("noisy_", tolerances) + measureFour("noisy_");
    script += key("f4", FSRUN_MEASURE) + key("f2", FSRUN_EXCEEDED) + shot("3520.png");
    // The results, then the store: its box closes by itself once the
    // records are in the job.
    script += key("f4", FSRUN_RESULTS) + shot("results.png") + key("f4", FSRUN_STORED) + "waitdialog 2500\nquit\n";
    const std::string out = run(script);
    expectGolden("3500_off.png", "w57_tolerance_run_3500_off");
    expectGolden("3500_on.png", "w57_tolerance_run_3500_on");

    // The tolerance dialog's title, the one part of it the noise leaves alone.
    starterframes::ImageT title = frame("3520.png");
    const int top = 30, rows = 22;
    ASSERT_GE(title.height, top + rows);
    title.rgb = std::vector<std::uint8_t>(title.rgb.begin() + top * title.width * 3,
                                          title.rgb.begin() + (top + rows) * title.width * 3);
    title.height = rows;
    const std::string diff = starterframes::compareGolden("w56_free_station_run_3520_title", title);
    EXPECT_TRUE(diff.empty()) << diff;
    EXPECT_FALSE(same("3520.png", "results.png"));

    const FsRunJobT job = readJob();
    ASSERT_EQ(job.targets.size(), 4u) << out;
    ASSERT_EQ(job.residuals.size(), 4u);
    const std::string path = file("observations.txt");
    {
        std::ofstream o(path);
        o.precision(17);
        o << "station " << job.station.getInstrumentHeight() << "\n";
        for (const FSFreeStationTargetPointC& t : job.targets)
        {
            o << "target " << t.getPointId() << " " << t.getEasting() << " " << t.getNorthing() << " "
              << t.getHeight() << "\n";
            // Face I first: the program's own measurements of the target.
            for (int face = 0; face < 2; ++face)
                for (const FSMeasurementC& m : job.measurements)
                    if (m.getAppId() == 105 && m.getAppSubId() == 0 &&
                        std::string(m.getPointId()) == t.getPointId() && (m.getV() > FSRUN_PI) == (face == 1))
                        o << "face " << m.getHz() << " " << m.getV() << " " << m.getSlopeDistance() << " "
                          << m.getTargetHeight() << " 0 0 0.142\n";
        }
        o << "result " << job.station.getEasting() << " " << job.station.getNorthing() << " "
          << job.station.getHeight() << " " << job.orientation.getResultValue() << " "
          << job.result.getSigmaEasting() << " " << job.result.getSigmaNorthing() << " "
          << job.result.getSigmaHeight() << " " << job.orientation.getSecondResultValue() << "\n";
        for (const FSStationResidualC& r : job.residuals)
            o << "residual " << r.getHzResidual() << " " << r.getDistanceResidual() << " " << r.getHeightResidual()
              << "\n";
    }
    const std::string command = "/usr/bin/python3 " + std::string(ORLA_SOURCE_DIR) +
                                "/tests/app/programs/station/reference_free_station.py '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string report;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        report += buffer.data();
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("0 failures"), std::string::npos) << report;
}
} // namespace
