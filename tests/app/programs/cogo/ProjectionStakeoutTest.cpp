// The stake-out of the projection's foot point through the real main
// object: the words before a distance, on the target and beside the line,
// the record of a staked point (measurement and stake record under the
// staked id), and a stake record that cannot be stored.
#include <gtest/gtest.h>

#include "ProjectionFixture.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace projectiontest;

class ProjectionStakeoutTest : public ProjectionFixture
{
protected:
    // Point 100 (E 103, N 150, H 20) on the line (E 100, N 100, H 10) ->
    // (E 100, N 200, H 12): the foot (E 100, N 150), line height 11, height
    // difference 9; then the stake-out.
    void toStakeout()
    {
        setText(11, "1");
        projectTyped("100", 150.0, 103.0, 20.0);
        ASSERT_TRUE(pressSoftkey(22078));
        ASSERT_EQ(topId(), ProStoMeaDlgC::DIALOG_ID);
        draw();
    }
    static std::string word(TEXT_ID id)
    {
        FixStringT w;
        w.loadText(id);
        return narrow(w);
    }
    std::vector<FSProjectionStoResultC> stakes() { return records<FSProjectionStoResultC>(115); }
};

TEST_F(ProjectionStakeoutTest, WordsFollowTheMeasuredPointAgainstTheFoot)
{
    toStakeout();
    ProStoMeaDlgC* sto = stakeDialog();
    // Before a distance: nothing to go, "--".
    EXPECT_EQ(narrow(sto->getHeightWord()), "--");
    EXPECT_EQ(narrow(sto->getAlongWord()), "--");
    EXPECT_EQ(sto->getHeightToGo(), INVALID_DOUBLE);
    struct RowT
    {
        PlanPointT at;
        double along, offset, height;
        TEXT_ID alongWord, offsetWord, heightWord;
    };
    const RowT rows[] = {
        // On the foot at the projected point's height above the line.
        {{100.0, 150.0, 20.0}, 0.0, 0.0, 0.0, 16, 19, 16},
        // 2 m right of the line (east), 5 m short of the foot, 1 m low.
        {{102.0, 145.0, 18.9}, 5.0, -2.0, 1.0, 16, 18, 16},
        // Beyond the foot and left of the line, 0.5 m high.
        {{97.0, 160.0, 20.7}, -10.0, 3.0, -0.5, 17, 19, 17},
    };
    for (const RowT& r : rows)
    {
        aimAt(r.at);
        ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_MEASURE));
        EXPECT_NEAR(sto->getAlongToGo(), r.along, 1e-9) << r.at.e << " " << r.at.n;
        EXPECT_NEAR(sto->getOffsetToGo(), r.offset, 1e-9) << r.at.e << " " << r.at.n;
        EXPECT_NEAR(sto->getHeightToGo(), r.height, 1e-9) << r.at.e << " " << r.at.n;
        EXPECT_EQ(narrow(sto->getAlongWord()), word(r.alongWord));
        EXPECT_EQ(narrow(sto->getOffsetWord()), word(r.offsetWord));
        EXPECT_EQ(narrow(sto->getHeightWord()), word(r.heightWord));
    }
    // The graph draws the dialog's own values: the target is the foot.
    sto->getGraph().computeGraph();
    EXPECT_NE(sto->getGraph().getTransversalOffset(), INVALID_DOUBLE);
    // Nothing was recorded by measuring.
    EXPECT_TRUE(stakes().empty());
}

TEST_F(ProjectionStakeoutTest, InTrackingTheValuesFollowEveryMeasurement)
{
    toStakeout();
    ProStoMeaDlgC* sto = stakeDialog();
    ASSERT_EQ(devSetStatus(161, 9), 0);
    aimAt({100.0, 150.0, 20.0});
    ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_MEASURE));
    EXPECT_NEAR(sto->getOffsetToGo(), 0.0, 1e-9);
    // The reflector walks 1.5 m to the right and 4 m back along the line.
    aimAt({101.5, 146.0, 20.0});
    draw();
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(sto->getOffsetToGo(), -1.5, 1e-9);
    EXPECT_NEAR(sto->getAlongToGo(), 4.0, 1e-9);
    EXPECT_EQ(narrow(sto->getOffsetWord()), word(18));
}

TEST_F(ProjectionStakeoutTest, ARecordedPointCarriesTheStakedIdAndNeedsANewDistance)
{
    toStakeout();
    ProStoMeaDlgC* sto = stakeDialog();
    const std::string staked = narrow(sto->getPointId());
    // Record without a distance: the box, nothing stored.
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_RECORD)); })),
              std::vector<int>{6080});
    EXPECT_TRUE(stakes().empty());
    // Measure and record at 2 m right of the foot.
    aimAt({102.0, 150.0, 20.0});
    ASSERT_TRUE(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_MEASURE_RECORD)); })).empty());
    auto stored = stakes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].getPointId(), staked);
    EXPECT_EQ(stored[0].getAppId(), 127);
    EXPECT_EQ(stored[0].getStakeValue1(), value(87));
    EXPECT_NEAR(stored[0].getStakeValue2(), 0.0, 1e-9);
    EXPECT_NEAR(stored[0].getStakeValue3(), -2.0, 1e-9);
    EXPECT_NEAR(stored[0].getStakeValue4(), 0.0, 1e-9);
    EXPECT_NE(narrow(sto->getPointId()), staked);
    EXPECT_EQ(projectionMeasurementIds().back(), staked);
    EXPECT_TRUE(sto->isRecorded());
    // Tracking off: the next record needs a new distance.
    EXPECT_FALSE(sto->isMeasured());
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_RECORD)); })),
              std::vector<int>{6080});
    EXPECT_EQ(stakes().size(), 1u);
}

TEST_F(ProjectionStakeoutTest, InTrackingAFailedStakeRecordKeepsTheMeasurementForAnotherRecord)
{
    toStakeout();
    ProStoMeaDlgC* sto = stakeDialog();
    ASSERT_EQ(devSetStatus(167, 1), 0);
    aimAt({100.0, 150.0, 20.0});
    ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_MEASURE));
    ASSERT_TRUE(sto->isMeasured());
    // The stake record cannot be stored: the storage fills up once the
    // point's measurement is in the job (at the refresh before the record).
    const std::size_t measuredBefore = projectionMeasurementIds().size();
    m_observation->onRead = [&](unsigned short) {
        if (projectionMeasurementIds().size() > measuredBefore)
            FSStorageC::getInstance()->setMemoryFull(true);
    };
    EXPECT_EQ(boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_RECORD)); })),
              std::vector<int>{6700});
    m_observation->onRead = nullptr;
    FSStorageC::getInstance()->setMemoryFull(false);
    // The measurement record goes with its stake record: neither stays.
    EXPECT_EQ(projectionMeasurementIds().size(), measuredBefore);
    EXPECT_TRUE(stakes().empty());
    EXPECT_FALSE(sto->isRecorded());
    EXPECT_TRUE(sto->isMeasured());
    // The kept measurement records again without a new distance: both.
    ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_RECORD));
    EXPECT_EQ(projectionMeasurementIds().size(), measuredBefore + 1);
    EXPECT_EQ(stakes().size(), 1u);
    EXPECT_TRUE(sto->isRecorded());
    EXPECT_TRUE(sto->isMeasured());
}
} // namespace
