// The COGO measure dialog on the simulated instrument behind the real device
// services: the two points of an inverse measured with ALL at two prisms of
// the scene, then the inverse between them against the scene's own
// coordinates, within the encoder's and the EDM's resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/framework/DialogAdgC.h"
// The fixture after the framework's dialog it uses.
#include "../../height/sim/SimProgramFixture.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/COGOMeaDlgC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
// Two prisms 40 to 60 m from the station, at different heights.
const char* const COGOSIM_SCENE = R"(station 1000 2000 100 1.5
orientation 0
rate 50
temperature 15
pressure 1013.25
humidity 60
edm-delay 0
target P 1030.25 2041.5 102.75 0 1.5
target Q 958.5 2027.25 98.125 0 1.5
)";

class CogoMeaSimTest : public SimProgramFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWithScene(COGOSIM_SCENE));
        storeJob("SIM");
        ASSERT_EQ(devSetSysAscii(913, "SIM"), 0);
        ASSERT_EQ(devSetSysAscii(912, "ST"), 0);
        ASSERT_EQ(devSetSysAscii(11, "1"), 0);
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
                 {84, m_scene.stationEasting}, {85, m_scene.stationNorthing}, {86, m_scene.stationHeight},
                 {88, m_scene.instrumentHeight}, {87, 1.5}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{
                 {76, 0}, {161, 0}, {130, 0}, {324, 1}, {168, 0}, {185, 0}, {138, 0}, {167, 0}})
            ASSERT_EQ(devSetStatus(id, v), 0) << id;
        ASSERT_NO_FATAL_FAILURE(startDisplay());
        m_app = new COGOApplC();
        ASSERT_EQ(m_quill->startApplication(m_app), 0);
    }
    // The input point of the field measured at the scene's target with ALL.
    void measure(COGO_FIELD field, const char* target)
    {
        m_app->m_searchField = field;
        DlgCmdC open;
        open.setOperation(new COGOMeaDlgC(m_app), DLG_OP_OPEN);
        open.setExecutor(m_app);
        open.execute();
        ASSERT_EQ(topId(), COGOMeaDlgC::DIALOG_ID);
        ASSERT_NO_FATAL_FAILURE(aim(target, false));
        ASSERT_TRUE(pressSoftkey(COGOMeaDlgC::KEY_ALL));
        EXPECT_NE(topId(), COGOMeaDlgC::DIALOG_ID) << target;
        EXPECT_TRUE(m_app->isPickedPointLoaded()) << target;
    }
    int cogoMeasurements()
    {
        FSUserIteratorC it;
        it.setJobName("SIM");
        it.addItemType(FS_ITEM_MEASUREMENT);
        it.setWrapAround(false);
        int n = 0;
        if (!it.start(false) || it.getCount() <= 0)
            return 0;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSMeasurementC m;
            EXPECT_TRUE(m.load(ref));
            n += m.getAppId() == COGOApplC::PROGRAM_CODE && m.getAppSubId() == 0 ? 1 : 0;
        } while (it.next());
        return n;
    }

    COGOApplC* m_app = nullptr;
};

TEST_F(CogoMeaSimTest, AnInverseBetweenTwoMeasuredPrismsGivesTheScenesBearingAndDistances)
{
    ASSERT_NO_FATAL_FAILURE(measure(1, "P"));
    ASSERT_NO_FATAL_FAILURE(measure(2, "Q"));
    EXPECT_EQ(cogoMeasurements(), 2);
    const SimSceneC::TargetT& p = *m_scene.target("P");
    const SimSceneC::TargetT& q = *m_scene.target("Q");
    // The taken points are the prisms' ground points.
    EXPECT_NEAR(m_app->m_point1.getEast(), p.easting, 0.003);
    EXPECT_NEAR(m_app->m_point1.getNorth(), p.northing, 0.003);
    EXPECT_NEAR(m_app->m_point1.getHeight(), p.height, 0.003);
    EXPECT_NEAR(m_app->m_point2.getEast(), q.easting, 0.003);
    ASSERT_TRUE(m_app->calcInverse());
    const double dE = q.easting - p.easting;
    const double dN = q.northing - p.northing;
    const double dH = q.height - p.height;
    double bearing = std::atan2(dE, dN);
    if (bearing < 0.0)
        bearing += 2.0 * 3.14159265358979323846;
    const double hd = std::hypot(dE, dN);
    // The encoder's and the EDM's resolution over 50 m.
    EXPECT_NEAR(m_app->m_bearing1, bearing, 1e-4);
    EXPECT_NEAR(m_app->m_distance, hd, 0.005);
    EXPECT_NEAR(m_app->m_heightDiff, dH, 0.005);
    EXPECT_NEAR(m_app->m_slopeDistance, std::sqrt(hd * hd + dH * dH), 0.005);
    EXPECT_NEAR(m_app->m_grade, dH / hd, 1e-4);
}
} // namespace
