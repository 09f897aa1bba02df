// The second traverse's dialogs and boxes as they are drawn, in English and
// German.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TrvFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UiServices.h"
#include "app/programs/traverse/secondtraverse/TrvAdjustmentDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvExportDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvFirstStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvLastStDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMsgBoxes.h"
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"

namespace trvtest
{
namespace
{
// Walks the second traverse from its menu to the export dialog and holds the dialogs and message
// boxes against stored golden frames. framesIn() is the one walk; its suffix picks the set of
// frames, empty for English and _de for German, so both languages are drawn from the same data and
// the same keys. Each frame depends on the keys before it, so a step added or moved changes what
// the later ones show. The last test leaves the pictures and checks the beep and the timer of the
// boxes.
class TrvFramesTest : public TrvFixture
{
protected:
    // Every dialog and box of the program, the result of kinds 1 and 3.
    void framesIn(const std::string& suffix)
    {
        ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
        // D known 12 mm higher: a height misclosure to show.
        for (FSFixedPointC& d : fixedPoints("D"))
            d.deleteStored();
        // The scene point is copied and only its height raised, so D keeps its plan position.
        ScenePointT d = scene().at("D");
        d.h += 0.012;
        ASSERT_NO_FATAL_FAILURE(storeFixed("D", d));
        startTrv();
        expectGoldenFrame("w154_trv_31000" + suffix);
        ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_TRAVERSE));
        expectGoldenFrame("w154_trv_31006" + suffix);
        ASSERT_TRUE(pressSoftkey(TrvFirstStDlgC::KEY_CONTINUE));
        ASSERT_TRUE(focus(TrvLastStDlgC::FORESIGHT_LIST));
        deliverKey(KEY_LEFT);
        expectGoldenFrame("w154_trv_31014" + suffix);
        ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
        ASSERT_EQ(topId(), TrvResultDlgC::DIALOG_ID);
        expectGoldenFrame("w154_trv_31022_kind1" + suffix);
        deliverKey(KEY_63);
        expectGoldenFrame("w154_trv_31022_kind1_2" + suffix);
        ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
        deliverKey(KEY_RIGHT);
        expectGoldenFrame("w154_trv_31034" + suffix);
        deliverKey(KEY_63); // the page key: the corrections
        expectGoldenFrame("w154_trv_31034_2" + suffix);
        // The open traverse: no closing azimuth, S no fixed point.
        for (FSFixedPointC& s : fixedPoints("S"))
            s.deleteStored();
        // Two escapes lead from the points over the result to the last station dialog. On its
        // return that dialog clears the azimuth, because S is no longer a fixed point, and
        // computing again gives kind 3.
        deliverKey(KEY_ESC);
        deliverKey(KEY_ESC);
        ASSERT_TRUE(pressSoftkey(TrvLastStDlgC::KEY_COMPUTE));
        ASSERT_EQ(topId(), TrvResultDlgC::DIALOG_ID);
        expectGoldenFrame("w154_trv_31022_kind3" + suffix);
        deliverKey(KEY_63);
        expectGoldenFrame("w154_trv_31022_kind3_2" + suffix);
        ASSERT_TRUE(pressSoftkey(TrvResultDlgC::KEY_POINTS));
        ASSERT_TRUE(pressSoftkey(TrvAdjustmentDlgC::KEY_MENU));
        ASSERT_TRUE(pressSoftkey(TrvMenuDlgC::KEY_EXPORT));
        expectGoldenFrame("w154_trv_31047" + suffix);
        // The three boxes are built directly, so no failing run is needed to bring them up.
        TrvMsgNoAdjustmentDlgC none;
        expectGoldenBoxFrame("w154_trv_box_31055" + suffix, none);
        TrvMsgNoTraverseDlgC noTraverse;
        expectGoldenBoxFrame("w154_trv_box_31058" + suffix, noTraverse);
        TrvMsgSendFinishDlgC finished;
        expectGoldenBoxFrame("w154_trv_box_31062" + suffix, finished);
    }
};

TEST_F(TrvFramesTest, TheDialogsAndBoxes)
{
    framesIn("");
}

TEST_F(TrvFramesTest, TheGermanTextsFitTheirPlaces)
{
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    // The German texts go in before framesIn() starts the program, so that its dialogs are drawn
    // with them.
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    framesIn("_de");
}

TEST_F(TrvFramesTest, TheBoxesBeepAndCloseAfterTwoSeconds)
{
    for (std::int16_t id : {std::int16_t(31055), std::int16_t(31058), std::int16_t(31062)})
    {
        const MsgBoxRowT& row = trvMsgBoxTable().get(id);
        EXPECT_EQ(row.boxId, id);
        EXPECT_EQ(row.timerMs, 2000);
        EXPECT_EQ(row.beep, MsgBoxRowT::BEEP_ALARM);
    }
    startTrv();
    const std::uint64_t start = m_clock.nowMs();
    {
        // The inner scope ends the pump before the elapsed time is read.
        entry::ClockPumpC pump(m_clock, 50);
        boxesOf(
            [] {
                TrvMsgNoTraverseDlgC box;
                box.run();
            },
            0);
    }
    // The box has to hold for the 2000 ms of its timer; less than 300 ms more are allowed on top.
    EXPECT_GE(m_clock.nowMs() - start, 2000u);
    EXPECT_LT(m_clock.nowMs() - start, 2300u);
}
} // namespace
} // namespace trvtest
