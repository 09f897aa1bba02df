// The COGO measure dialog (layout 11048 with the COGO title) over the COGO
// application: the distance cleared when it opens, the field's point id
// shown, ALL, DIST, REC and accept with their refusals, the EDM settings,
// the tracking modes' refresh, escape, and the golden frames of the dialog
// and of the COGO boxes.
#include "CogoFixture.h"

#include "app/framework/DlgCmdC.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/COGOCalDlgC.h"
#include "app/services/CheckDist1DlgC.h"
#include "app/services/CheckInputDlgC.h"
#include "app/services/CheckPtNDlgC.h"

namespace
{
using namespace cogotest;

constexpr int MEA_BOX_BAD_ID = 6060;

class CogoMeaDlgTest : public CogoFixture
{
protected:
    // Pushed for the field as an input dialog pushes it.
    void openMeasure(COGO_FIELD field)
    {
        m_app->m_searchField = field;
        DlgCmdC open;
        open.setOperation(new COGOMeaDlgC(m_app), DLG_OP_OPEN);
        open.setExecutor(m_app);
        open.execute();
        ASSERT_EQ(topId(), COGOMeaDlgC::DIALOG_ID);
        draw();
    }
    COGOMeaDlgC* measuring() const { return dynamic_cast<COGOMeaDlgC*>(top()); }
    void target(double e, double n, double h, double horizontal)
    {
        m_observation->values[81] = e;
        m_observation->values[82] = n;
        m_observation->values[83] = h;
        m_observation->values[32] = horizontal;
        ASSERT_EQ(devSetStatus(160, 1), 0);
    }
    static int cogoMeasurements()
    {
        int n = 0;
        for (const FSMeasurementC& m : measurements())
            n += m.getAppId() == COGOApplC::PROGRAM_CODE && m.getAppSubId() == 0 ? 1 : 0;
        return n;
    }
    std::vector<int> press(std::int16_t key)
    {
        return cogoBoxes([&] { ASSERT_TRUE(pressSoftkey(key)); });
    }
};

TEST_F(CogoMeaDlgTest, OpeningOverAnotherDialogClearsTheDistanceUnlessTrackingKeepsIt)
{
    startCogo();
    // The program's set-up panel cleared the distance as it was built.
    const int base = m_heightTmc.clears;
    // The first dialog has nothing below it: nothing is cleared.
    openMeasure(1);
    EXPECT_EQ(m_heightTmc.clears, base);
    EXPECT_EQ(m_app->getCurrentDialogId(), COGOMeaDlgC::DIALOG_ID);
    openMeasure(2);
    EXPECT_EQ(m_heightTmc.clears, base + 1);
    EXPECT_FALSE(isValidDouble(measuring()->getReading().distance[1]));
    // Tracking keeps measuring: only the kept distance goes.
    ASSERT_EQ(devSetStatus(167, 1), 0);
    openMeasure(3);
    EXPECT_EQ(m_heightTmc.clears, base + 1);
    EXPECT_FALSE(isValidDouble(measuring()->getReading().distance[1]));
}

TEST_F(CogoMeaDlgTest, TheFieldsPointIdIsShownAndAPlaneFieldTakesAllThreeCoordinates)
{
    startCogo();
    m_app->m_pointId4.assignNarrow("P4");
    m_app->m_pointId1.assignNarrow("P1");
    openMeasure(13);
    EXPECT_EQ(narrow(measuring()->getPointId()), "P4");
    EXPECT_TRUE(cogoBoxes([&] { deliverKey(KEY_ESC); }).empty());
    EXPECT_FALSE(m_app->isPickedPointLoaded());
    openMeasure(21);
    EXPECT_EQ(narrow(measuring()->getPointId()), "P1");
    target(5.0, 6.0, 7.0, 12.5);
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_ALL).empty());
    EXPECT_NE(topId(), COGOMeaDlgC::DIALOG_ID);
    EXPECT_EQ(m_app->m_point1.getEast(), 5.0);
    EXPECT_EQ(m_app->m_point1.getNorth(), 6.0);
    EXPECT_EQ(m_app->m_point1.getHeight(), 7.0);
    EXPECT_TRUE(m_app->isPickedPointLoaded());
    // A plane point measured without height: its box, the dialog stays.
    openMeasure(22);
    target(5.0, 6.0, INVALID_DOUBLE, 12.5);
    EXPECT_EQ(press(COGOMeaDlgC::KEY_ALL), std::vector<int>{COGOBadCrdDlgC::BOX_ID});
    EXPECT_EQ(topId(), COGOMeaDlgC::DIALOG_ID);
    EXPECT_FALSE(m_app->m_point2.isValid());
}

TEST_F(CogoMeaDlgTest, AllMeasuresRecordsTakesAndAdvancesButRefusesAnIdWithAStar)
{
    startCogo();
    m_app->m_pointId1.assignNarrow("A*");
    openMeasure(1);
    target(5.0, 6.0, 7.0, 12.5);
    EXPECT_EQ(press(COGOMeaDlgC::KEY_ALL), std::vector<int>{MEA_BOX_BAD_ID});
    EXPECT_EQ(topId(), COGOMeaDlgC::DIALOG_ID);
    EXPECT_EQ(m_heightTmc.measurements, 0);
    EXPECT_EQ(cogoMeasurements(), 0);
    EXPECT_FALSE(m_app->m_point1.isValid());
    EXPECT_TRUE(cogoBoxes([&] { deliverKey(KEY_ESC); }).empty());

    // At a target: recorded with code 125 under the field's id, taken, the
    // dialog closed and the current point id past the recorded one.
    recordIds({"20"});
    m_app->m_pointId2.assignNarrow("19");
    openMeasure(2);
    const int clears = m_heightTmc.clears;
    target(1010.0, 2020.0, 101.0, 24.9);
    EXPECT_TRUE(cogoBoxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    EXPECT_NE(topId(), COGOMeaDlgC::DIALOG_ID);
    ASSERT_EQ(cogoMeasurements(), 1);
    EXPECT_EQ(std::string(measurements().back().getPointId()), "19");
    EXPECT_EQ(measurements().back().getAppSubId(), 0);
    EXPECT_EQ(m_app->m_point2.getEast(), 1010.0);
    EXPECT_EQ(m_app->m_point2.getHeight(), 101.0);
    EXPECT_EQ(m_app->m_point2.getTag(), COGOApplC::SOURCE_MEASURED);
    EXPECT_EQ(narrow(m_app->m_pointId2), "19");
    EXPECT_EQ(text(11), "21");
    EXPECT_EQ(m_heightTmc.clears, clears + 1);
}

TEST_F(CogoMeaDlgTest, RecordAndAcceptNeedADistanceAndRecordKeepsTheFieldsId)
{
    startCogo();
    m_app->m_pointId3.assignNarrow("30");
    openMeasure(12);
    // An older target position the device still holds is not taken.
    m_observation->values[81] = 7.0;
    m_observation->values[82] = 8.0;
    ASSERT_EQ(devSetStatus(160, 0), 0);
    for (const std::int16_t key : {COGOMeaDlgC::KEY_REC, COGOMeaDlgC::KEY_ACCEPT})
    {
        EXPECT_EQ(press(key), std::vector<int>{CheckDist1DlgC::BOX_ID}) << key;
        EXPECT_EQ(topId(), COGOMeaDlgC::DIALOG_ID) << key;
        EXPECT_FALSE(m_app->m_point3.isValid()) << key;
    }
    EXPECT_EQ(cogoMeasurements(), 0);
    // A distance measured before the dialog does not allow accept.
    target(3.0, 4.0, 5.0, 5.0);
    EXPECT_EQ(press(COGOMeaDlgC::KEY_ACCEPT), std::vector<int>{CheckDist1DlgC::BOX_ID});
    // DIST, then REC: recorded under the field's id, taken, closed, the
    // current id advanced.
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_DIST).empty());
    EXPECT_EQ(m_heightTmc.measurements, 1);
    EXPECT_EQ(measuring()->getReading().distance[0], 5.0);
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_REC).empty());
    EXPECT_NE(topId(), COGOMeaDlgC::DIALOG_ID);
    ASSERT_EQ(cogoMeasurements(), 1);
    EXPECT_EQ(std::string(measurements().back().getPointId()), "30");
    EXPECT_EQ(narrow(m_app->m_pointId3), "30");
    EXPECT_EQ(m_app->m_point3.getEast(), 3.0);
    EXPECT_EQ(text(11), "31");
    // Accept after DIST takes the point without recording it.
    openMeasure(14);
    target(9.0, 9.5, 1.0, 5.0);
    EXPECT_TRUE(cogoBoxes([&] { deliverKey(KEY_TRIGGER_2); }).empty());
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_ACCEPT).empty());
    EXPECT_NE(topId(), COGOMeaDlgC::DIALOG_ID);
    EXPECT_EQ(m_app->m_point1.getEast(), 9.0);
    EXPECT_EQ(cogoMeasurements(), 1);
}

TEST_F(CogoMeaDlgTest, TrackingModesRefreshTheDistancesWithEveryMeasurementAndTheEdmSettingsOpenWith125)
{
    startCogo();
    target(1.0, 2.0, 3.0, 10.0);
    openMeasure(1);
    ASSERT_EQ(measuring()->getReading().distance[0], 10.0);
    struct CaseT
    {
        short mode;
        bool refreshed;
    };
    for (const CaseT c : {CaseT{0, false}, CaseT{5, true}, CaseT{9, true}, CaseT{4, false}})
    {
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        const double before = measuring()->getReading().distance[0];
        m_observation->values[32] = before + 1.0;
        measurementEvent();
        EXPECT_EQ(measuring()->getReading().distance[0] != before, c.refreshed) << c.mode;
    }
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_EDM).empty());
    EXPECT_EQ(m_settings.codes, (std::vector<std::int32_t>{125, 0}));
}

TEST_F(CogoMeaDlgTest, GoldenFramesOfTheDialogAndTheBoxes)
{
    startCogo();
    m_app->m_pointId1.assignNarrow("101");
    ASSERT_EQ(devSetStatus(160, 0), 0);
    openMeasure(1);
    expectGoldenFrame("w96_cogo_11048");
    target(1010.0, 2020.0, 101.0, 24.9);
    EXPECT_TRUE(press(COGOMeaDlgC::KEY_DIST).empty());
    expectGoldenFrame("w96_cogo_11048_distance");
    {
        CheckInputDlgC box;
        expectGoldenBoxFrame("w96_cogo_box_11375", box);
    }
    {
        CheckPtNDlgC box;
        expectGoldenBoxFrame("w96_cogo_box_11385", box);
    }
    {
        COGOCalDlgC box;
        expectGoldenBoxFrame("w96_cogo_box_11105", box);
    }
    // The German texts fit as well.
    EXPECT_TRUE(cogoBoxes([&] { deliverKey(KEY_ESC); }).empty());
    loadGerman();
    openMeasure(1);
    expectGoldenFrame("w96_cogo_11048_de");
    {
        CheckInputDlgC box;
        expectGoldenBoxFrame("w96_cogo_box_11375_de", box);
    }
    {
        CheckPtNDlgC box;
        expectGoldenBoxFrame("w96_cogo_box_11385_de", box);
    }
}
} // namespace
