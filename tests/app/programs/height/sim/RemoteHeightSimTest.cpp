// The remote height on the simulated instrument behind the real device
// services: the current values that follow the telescope after a distance
// (relation 22) while the measured ones stay (relation 23), the
// reflectorless reference on a wall with its base taken by angles, and the
// stake-out of a height with its records. The dialogs show on an
// off-screen display over the English texts; keys queued answer the boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/adgets/EventQueueC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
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
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehBasePtDlgC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/programs/height/RehStakeoutDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStakeoutHeightC.h"
#include "app/storage/FSStakeoutHeightResultC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "sim/SimSightC.h"
#include "SimProgramFixture.h"

namespace
{
// A prism 40 m north at the height of the tilting axis, and a wall 60 m
// north facing the station, from 5 m below the axis to 30 m above it.
const char* const REHSIM_SCENE = R"(station 1000 2000 100 1.5
orientation 0
rate 50
temperature 15
pressure 1013.25
humidity 60
edm-delay 0
target B 1000 2040 100 0 1.5
polygon 990 2060 96.5   1010 2060 96.5   1010 2060 131.5   990 2060 131.5
)";
constexpr double REHSIM_AXIS = 101.5;

class RemoteHeightSimTest : public SimProgramFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWithScene(REHSIM_SCENE));
        storeJob("SIM");
        ASSERT_EQ(devSetSysAscii(913, "SIM"), 0);
        ASSERT_EQ(devSetSysAscii(912, "ST"), 0);
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
                 {84, m_scene.stationEasting}, {85, m_scene.stationNorthing}, {86, m_scene.stationHeight},
                 {88, m_scene.instrumentHeight}, {87, 1.5}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
                 {76, 0}, {161, 0}, {130, 0}, {324, 1}, {168, 0}, {185, 0}, {138, 0}, {110, 3}})
            ASSERT_EQ(devSetStatus(id, v), 0) << id;

        ASSERT_NO_FATAL_FAILURE(startDisplay());
        m_appl = new RehApplC();
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(pressSoftkey(2413));
        ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    }
    // The telescope on where a point of the scene appears (over the curved
    // earth, through the scene's air), as on a real instrument: points on one
    // vertical then lie at one horizontal distance for the instrument.
    void aimApparent(double e, double n, double h)
    {
        const double dE = e - m_scene.stationEasting;
        const double dN = n - m_scene.stationNorthing;
        const double dH = h - m_scene.stationHeight - m_scene.instrumentHeight;
        double slope = 0.0, zenith = 0.0;
        SimSightC::readings(std::hypot(dE, dN), dH, m_scene.refraction, slope, zenith);
        m_board->aim(std::atan2(dE, dN) - m_scene.orientation, zenith);
        const std::uint64_t from = m_board->angleLines();
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= from + 2; }));
    }
    // The same, then a measurement event.
    void aimAndRead(double e, double n, double h)
    {
        aimApparent(e, n, h);
        deliver(new MeasurementEvtC());
    }
    double value(unsigned short id, VALUE_RELATION relation)
    {
        double display = 0.0, system = 0.0;
        return m_dunv->getSysValue(id, relation, display, system) == 0 ? system : INVALID_DOUBLE;
    }
    // The records of the type in the current job (the set-up panel's
    // continue made the default job current: "SIM" has no corrections).
    template <class RecordT>
    std::vector<RecordT> records(std::uint8_t type)
    {
        std::vector<RecordT> out;
        char job[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(913, job);
        FSUserIteratorC it;
        it.setJobName(job);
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

    // The program's own measurements (the panel's set-up records, sub-id
    // 5, aside).
    std::vector<FSMeasurementC> programMeasurements()
    {
        std::vector<FSMeasurementC> out;
        for (const FSMeasurementC& m : records<FSMeasurementC>(FS_ITEM_MEASUREMENT))
            if (m.getAppId() == RehApplC::PROGRAM_CODE && m.getAppSubId() != 5)
                out.push_back(m);
        return out;
    }

    RehApplC* m_appl = nullptr;
};
} // namespace

TEST_F(RemoteHeightSimTest, CurrentValuesFollowTheTelescopeAfterADistance)
{
    const SimSceneC::TargetT& b = *m_scene.target("B");
    aimApparent(b.easting, b.northing, b.height + b.reflectorHeight);
    ASSERT_EQ(runDistanceMeasurement(0), 1);
    const double hd = value(32, VALUE_LAST_MEASUREMENT);
    const double current1 = value(33, VALUE_CURRENT);
    const double measured = value(33, VALUE_LAST_MEASUREMENT);
    EXPECT_NEAR(hd, 40.0, 1e-3);
    // Up to a point 12 m above the prism on its vertical: the horizontal
    // distance stays, the height difference rises by the 12 m (the board's
    // 1e-7 rad at 40 m aside); the slope distance is the one that reduces
    // to them.
    aimApparent(b.easting, b.northing, b.height + b.reflectorHeight + 12.0);
    EXPECT_NEAR(value(32, VALUE_CURRENT), hd, 1e-12);
    EXPECT_NEAR(value(33, VALUE_CURRENT) - current1, 12.0, 1e-5);
    double horizontal = 0.0, vertical = 0.0;
    SimSightC::reduce(value(31, VALUE_CURRENT), value(22, VALUE_CURRENT), devGetSysValueOr(538, 0.13), horizontal,
                      vertical);
    EXPECT_NEAR(horizontal, hd, 1e-6);
    EXPECT_EQ(value(33, VALUE_LAST_MEASUREMENT), measured);
    short valid = 0;
    ASSERT_EQ(m_dunv->getStatus(160, valid), 0);
    EXPECT_EQ(valid, 1);
}

TEST_F(RemoteHeightSimTest, ReflectorlessBaseOnAWallGivesTheHeightsAboveTheWallsFoot)
{
    ASSERT_EQ(devSetStatus(161, 6), 0);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_REFLECTORLESS));
    ASSERT_EQ(topId(), RehRefPtDlg2C::DIALOG_ID);
    // The reference 8 m above the axis on the wall, measured and recorded.
    aimAndRead(1000.0, 2060.0, REHSIM_AXIS + 8.0);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg2C::KEY_MEASURE_RECORD));
    ASSERT_EQ(topId(), RehBasePtDlgC::DIALOG_ID);
    ASSERT_EQ(programMeasurements().size(), 1u);
    // The base at the wall's foot, 5 m below the axis, by its angles.
    aimAndRead(1000.0, 2060.0, REHSIM_AXIS - 5.0);
    EXPECT_NEAR(dynamic_cast<RehBasePtDlgC*>(top())->getTargetHeight(), 13.0, 1e-4);
    ASSERT_TRUE(pressSoftkey(RehBasePtDlgC::KEY_ACCEPT));
    ASSERT_EQ(topId(), RehRemPtDlgC::DIALOG_ID);
    const std::vector<FSMeasurementC> reference = programMeasurements();
    ASSERT_EQ(reference.size(), 1u);
    EXPECT_NEAR(reference[0].getTargetHeight(), 13.0, 1e-4);
    // Remote points on the wall: their heights above the foot.
    for (const double above : {2.0, 20.0, 31.0})
    {
        SCOPED_TRACE(above);
        aimAndRead(1000.0, 2060.0, REHSIM_AXIS - 5.0 + above);
        EXPECT_NEAR(dynamic_cast<RehRemPtDlgC*>(top())->getRemoteHeight(), above, 1e-4);
    }
    EXPECT_EQ(value(87, VALUE_CURRENT), 0.0);
}

TEST_F(RemoteHeightSimTest, StakeoutOfAHeightStoresTheTargetAndTheResult)
{
    const SimSceneC::TargetT& b = *m_scene.target("B");
    FixStringT id;
    id.assignNarrow("S1");
    // 4 m above the prism's foot point.
    dynamic_cast<RehRefPtDlg1C*>(top())->setStakeoutTarget(id, b.height + 4.0);
    ASSERT_TRUE(pressSoftkey(RehRefPtDlg1C::KEY_STAKEOUT));
    ASSERT_EQ(topId(), RehStakeoutDlgC::DIALOG_ID);
    const std::vector<FSStakeoutHeightC> targets = records<FSStakeoutHeightC>(FS_ITEM_STAKEOUT_HEIGHT);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(std::string(targets[0].getPointId()), "S1");
    EXPECT_NEAR(targets[0].getSecondValue(), b.height + 4.0, 1e-9);
    EXPECT_NEAR(targets[0].getFirstValue(), 1.5, 1e-9);

    aimAt(b.easting, b.northing, b.height + b.reflectorHeight);
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_MEASURE));
    auto* dialog = dynamic_cast<RehStakeoutDlgC*>(top());
    ASSERT_EQ(dialog->getState(), 1);
    // The target zenith aims at the target on the prism's vertical.
    const double dH = b.height + 4.0 - REHSIM_AXIS;
    EXPECT_NEAR(dialog->getTargetZenith(), std::atan2(40.0, dH), 1e-5);
    // The differences against the measured reflector: the point below it
    // lies 4 m under the target.
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_DIFFERENCES));
    ASSERT_EQ(dialog->getState(), 2);
    EXPECT_NEAR(dialog->getHeightDifference(), -4.0, 1e-3);
    ASSERT_TRUE(pressSoftkey(RehStakeoutDlgC::KEY_RECORD));
    ASSERT_EQ(topId(), RehRefPtDlg1C::DIALOG_ID);
    const std::vector<FSStakeoutHeightResultC> results =
        records<FSStakeoutHeightResultC>(FS_ITEM_STAKEOUT_HEIGHT_RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getAppId(), RehApplC::STAKEOUT_RESULT_APP);
    EXPECT_NEAR(results[0].getResultValue(), -4.0, 1e-3);
}
