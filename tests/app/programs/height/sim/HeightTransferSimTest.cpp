// The height transfer on the simulated instrument behind the real device
// services, with the scene's angle noise: a station of known plan position,
// three fixed points of known height (one below zero), each measured in
// both faces, computed and set. The observations are read back from the
// job and, with the program's solution, written for the independent
// solution of reference_station.py (run by CTest after this test). The
// dialogs show on an off-screen display over the English texts; keys queued
// answer the boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../orientation/PointSearchDouble.h"
#include "app/adgets/EventQueueC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/QuillC.h"
#include "app/framework/TamselIC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/WidgetFactoryC.h"
#include "app/programs/height/HeightTransferModelC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtExistDlgC.h"
#include "app/programs/height/HgtFaceDlgC.h"
#include "app/programs/height/HgtResultDlgC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "SimProgramFixture.h"

namespace
{
// Three prisms round the station, 65 to 75 m away; T2's ground lies at
// -3.0 m, which shifts the computation (and must not move its result).
const char* const HGTSIM_SCENE = R"(station 1000 2000 12.35 1.55
orientation 0
rate 50
temperature 15
pressure 1013.25
humidity 60
edm-delay 0
noise 3 20261214
target T1 1060 2030 14.2 0 1.5
target T2 970 2065 -3.0 0 1.5
target T3 940 1960 20.8 0 1.5
)";
constexpr double HGTSIM_REFLECTOR = 1.5;

class HeightTransferSim : public SimProgramFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWithScene(m_sceneText));
        storeJob("SIM");
        ASSERT_EQ(devSetSysAscii(913, "SIM"), 0);
        ASSERT_EQ(devSetSysAscii(912, "ST"), 0);
        // The plan position known, the height not yet.
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
                 {84, m_scene.stationEasting}, {85, m_scene.stationNorthing}, {86, 0.0},
                 {88, m_scene.instrumentHeight}, {87, HGTSIM_REFLECTOR}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
                 {76, 0}, {161, 0}, {130, 0}, {324, 1}, {168, 0}, {185, 0}, {138, 0}, {110, 3}})
            ASSERT_EQ(devSetStatus(id, v), 0) << id;
        PointSearchIC::install(&m_search);
        ASSERT_EQ(devSetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, "", 5.0, SPL_UNIT_NUMBER, 0, false), 0);

        ASSERT_NO_FATAL_FAILURE(startDisplay());
        m_appl = new HgtApplC(0, HgtApplC::START_FUNCTION_MENU);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
    }
    void TearDown() override
    {
        SimProgramFixture::TearDown();
        PointSearchIC::install(nullptr);
    }
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // The fixed point of the scene target in the job, chosen from the list.
    void choose(const char* id)
    {
        const SimSceneC::TargetT& t = *m_scene.target(id);
        FSFixedPointC f;
        f.setJobName("SIM");
        f.setPointId(id);
        f.setEasting(t.easting);
        f.setNorthing(t.northing);
        f.setHeight(t.height);
        ASSERT_TRUE(f.store()) << id;
        m_search.answerId = id;
        m_search.answerRef = f.getRecordRef();
        ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_LIST));
        ASSERT_NE(m_quill->getTopApplication(), m_appl);
        m_quill->endApplication();
        ASSERT_TRUE(running());
        ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    }
    // Face I with ALL, the other face, face II with ALL: the result on top.
    void measureBothFaces(const char* id)
    {
        ASSERT_NO_FATAL_FAILURE(aim(id, false));
        deliver(new KeyEvtC(KEY_TRIGGER_1, char16_t(0xFFFF)));
        ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID) << id;
        ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_OTHER_FACE));
        ASSERT_EQ(topId(), HgtFaceDlgC::DIALOG_ID);
        ASSERT_NO_FATAL_FAILURE(aim(id, true));
        deliver(new MeasurementEvtC());
        ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID) << id;
        deliver(new KeyEvtC(KEY_TRIGGER_1, char16_t(0xFFFF)));
        ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID) << id;
    }
    // From the start: the station check passed, the three targets in both
    // faces; the result on top.
    void measureThreeTargets()
    {
        // The first measurement event passes the station check.
        deliver(new MeasurementEvtC());
        ASSERT_TRUE(running());
        ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
        const char* ids[] = {"T1", "T2", "T3"};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(ids[i]);
            if (i > 0)
            {
                ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_NEXT));
                ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
            }
            ASSERT_NO_FATAL_FAILURE(choose(ids[i]));
            ASSERT_NO_FATAL_FAILURE(measureBothFaces(ids[i]));
        }
    }
    template <class RecordT>
    static std::vector<RecordT> records(std::uint8_t type)
    {
        std::vector<RecordT> out;
        FSUserIteratorC it;
        it.setJobName("SIM");
        it.addItemType(type);
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            RecordT record;
            EXPECT_TRUE(record.load(ref));
            out.push_back(record);
        } while (it.next());
        return out;
    }
    // The item types of the job in record order.
    static std::vector<int> recordTypes()
    {
        std::vector<int> out;
        FSUserIteratorC it;
        it.setJobName("SIM");
        for (std::uint8_t type : {FS_ITEM_MEASUREMENT, FS_ITEM_STATION, FS_ITEM_HEIGHT_TRANSFER_TARGET,
                                  FS_ITEM_HEIGHT_TRANSFER_RESULT, FS_ITEM_HEIGHT_TRANSFER_RESIDUAL})
            it.addItemType(type);
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            out.push_back(ref.type);
        } while (it.next());
        return out;
    }

    std::string m_sceneText = HGTSIM_SCENE;
    HgtApplC* m_appl = nullptr;
    orientationtest::PointSearchD m_search;
};

// The same scene without noise.
class HeightTransferSimQuiet : public HeightTransferSim
{
protected:
    HeightTransferSimQuiet()
    {
        const std::string noise = "noise 3 20261214\n";
        m_sceneText.erase(m_sceneText.find(noise), noise.size());
    }
};

TEST_F(HeightTransferSim, NoisyThreeTargetsInBothFacesForTheReferenceSolution)
{
    ASSERT_NO_FATAL_FAILURE(measureThreeTargets());
    const StationSolutionT solution = m_appl->getModel().m_result;
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    if (running() && topId() == HgtExistDlgC::DIALOG_ID)
        ASSERT_TRUE(pressSoftkey(HgtExistDlgC::KEY_NEW));
    EXPECT_FALSE(running());

    // 3 arc seconds over 75 m: about a millimetre; the simulated readings
    // carry the curvature and refraction the program takes off (its
    // coefficient against the scene's: hundredths of a millimetre).
    EXPECT_NEAR(devGetSysValueOr(86, 0.0), m_scene.stationHeight, 4e-3);

    // The station as the program found it (its height not yet known), per
    // target its record and two measurements, then the result, three
    // residuals and the station with the transferred height.
    const std::vector<int> expected{FS_ITEM_STATION, FS_ITEM_HEIGHT_TRANSFER_TARGET, FS_ITEM_MEASUREMENT, FS_ITEM_MEASUREMENT,
                                    FS_ITEM_HEIGHT_TRANSFER_TARGET, FS_ITEM_MEASUREMENT, FS_ITEM_MEASUREMENT,
                                    FS_ITEM_HEIGHT_TRANSFER_TARGET, FS_ITEM_MEASUREMENT, FS_ITEM_MEASUREMENT,
                                    FS_ITEM_HEIGHT_TRANSFER_RESULT, FS_ITEM_HEIGHT_TRANSFER_RESIDUAL,
                                    FS_ITEM_HEIGHT_TRANSFER_RESIDUAL, FS_ITEM_HEIGHT_TRANSFER_RESIDUAL,
                                    FS_ITEM_STATION};
    ASSERT_EQ(recordTypes(), expected);
    const auto targets = records<FSHeightTransferTargetPointC>(FS_ITEM_HEIGHT_TRANSFER_TARGET);
    const auto measurements = records<FSMeasurementC>(FS_ITEM_MEASUREMENT);
    const auto results = records<FSHeightTransferResultC>(FS_ITEM_HEIGHT_TRANSFER_RESULT);
    const auto residuals = records<FSHeightTransferResidualC>(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL);
    const auto stations = records<FSStationC>(FS_ITEM_STATION);
    ASSERT_EQ(targets.size(), 3u);
    ASSERT_EQ(measurements.size(), 6u);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(residuals.size(), 3u);
    ASSERT_EQ(stations.size(), 2u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(measurements[i].getAppId(), HgtApplC::PROGRAM_CODE) << i;
        EXPECT_EQ(measurements[i].getFace(), i % 2 + 1) << i;
    }
    EXPECT_NEAR(stations[1].getHeight(), solution.height, 1e-9);
    char* text = nullptr;
    double display = 0.0, done = 0.0;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    ASSERT_EQ(devGetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, text, display, done, kind, precision), 0);
    EXPECT_EQ(done, 1.0);
    // The job file as sqlite3 reads it: the same records in that order.
    FSStorageC::destroyInstance();
    const std::string file = m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName("SIM", 1));
    const std::string command =
        "sqlite3 '" + file + "' 'SELECT group_concat(fs_itemtype, \" \") FROM (SELECT fs_itemtype FROM fs_main "
        "WHERE fs_itemtype IN (2, 10, 68, 69, 70) ORDER BY fs_recid)'";
    std::string listed;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char line[256] = {};
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            listed += line;
        EXPECT_EQ(::pclose(pipe), 0);
    }
    EXPECT_EQ(listed, "2 68 10 10 68 10 10 68 10 10 69 70 70 70 2\n");

    const char* casesPath = std::getenv("ORLA_HGT_CASES");
    const char* resultsPath = std::getenv("ORLA_HGT_RESULTS");
    if (casesPath == nullptr || resultsPath == nullptr)
        return;
    // The case as the reference reads it: per target its coordinates, then
    // the mean of the two faces as recorded (the zenith of face II turned
    // to face I), the instrument height, the refraction coefficient the
    // program read (538) and no scale (it cancels in the reduction).
    double refraction = devGetSysValueOr(538, 0.13);
    std::ofstream cases(casesPath);
    ASSERT_TRUE(cases) << casesPath;
    cases.precision(17);
    cases << "height 3 " << m_scene.stationEasting << " " << m_scene.stationNorthing << "\n";
    for (int i = 0; i < 3; ++i)
    {
        const FSMeasurementC& one = measurements[2 * i];
        const FSMeasurementC& two = measurements[2 * i + 1];
        const double v = (one.getV() + (2.0 * M_PI - two.getV())) / 2.0;
        const double s = (one.getSlopeDistance() + two.getSlopeDistance()) / 2.0;
        const double rh = (one.getTargetHeight() + two.getTargetHeight()) / 2.0;
        cases << targets[i].getEasting() << " " << targets[i].getNorthing() << " " << targets[i].getHeight() << " "
              << one.getHz() << " " << v << " " << s << " " << stations[1].getInstrumentHeight() << " " << rh << " "
              << refraction << " " << 0.0 << "\n";
    }
    ASSERT_TRUE(cases.good());
    // The program's solution as stored: the station's height, the result's
    // standard deviation and the residuals. It marks no residual: each must
    // stay inside the reference's two-sigma line (mark 0).
    std::ofstream out(resultsPath);
    ASSERT_TRUE(out) << resultsPath;
    out.precision(17);
    out << 1032 << " " << stations[1].getHeight() << " " << results[0].getSigmaHeight();
    for (int i = 0; i < 3; ++i)
        out << " " << residuals[i].getResidual() << " " << 0;
    out << "\n";
    ASSERT_TRUE(out.good());
}
TEST_F(HeightTransferSimQuiet, WithoutNoiseTheStationHeightIsTheScenesWithinAMillimetre)
{
    // The simulated readings carry the curvature and refraction the
    // program takes off: the height is the scene's.
    ASSERT_NO_FATAL_FAILURE(measureThreeTargets());
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    if (running() && topId() == HgtExistDlgC::DIALOG_ID)
        ASSERT_TRUE(pressSoftkey(HgtExistDlgC::KEY_NEW));
    EXPECT_FALSE(running());
    EXPECT_NEAR(devGetSysValueOr(86, 0.0), m_scene.stationHeight, 1e-3);
    const auto stations = records<FSStationC>(FS_ITEM_STATION);
    ASSERT_FALSE(stations.empty());
    EXPECT_NEAR(stations.back().getHeight(), m_scene.stationHeight, 1e-3);
}
} // namespace
