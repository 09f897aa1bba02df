// Golden frames of the road 3D program in English and in German (whose
// longer words must fit the same layouts): the alignment selection with
// both lists and with no profile, the naming of a new alignment, and every
// box of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Road3DFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road3d/DataCreatorDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/programs/roads/road3d/CheckObjDlgC.h"
#include "app/programs/roads/road3d/EqualPointsDlgC.h"
#include "app/programs/roads/road3d/Road3DStakeInfoDlgC.h"
#include "app/programs/roads/road3d/Road3DSureToTerminateDlgC.h"
#include "app/programs/roads/road3d/Road3DFileNameNeededDlgC.h"
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DEndHorAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DEndVertAlignDlgC.h"
#include "app/programs/roads/road3d/InvalidChainageDlgC.h"
#include "app/programs/roads/road3d/Road3DDelAlgnDlgC.h"
#include "app/programs/roads/road3d/Road3DAlignExistsDlgC.h"
#include "app/programs/roads/road3d/Road3DNoAlignExistsDlgC.h"
#include "app/programs/roads/road3d/Road3DOutOfAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DNoDistDlgC.h"
#include "app/programs/roads/road3d/Road3DInclOutOfRangeDlgC.h"
#include "app/programs/roads/road3d/Road3DHgtMustBeDefinedDlgC.h"
#include "app/programs/roads/road3d/Road3DRecordDlgC.h"
#include "app/programs/roads/road3d/Road3DDefChainNeededDlgC.h"
#include "app/programs/roads/road3d/Road3DStationMismatchDlgC.h"

namespace
{
using namespace road3dtest;

// Both tests run one walk through the program, allFrames, and differ only in the language data
// loaded before it. The walk stores its own alignments, starts the framework and the program, and
// compares the screen at each stop with a golden frame whose name carries the language tag. A
// frame depends on the state the previous step left, so the steps can't be reordered freely.
class Road3DFramesTest : public Road3DFixture
{
protected:
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        // Cleared only after the reset above, so the installed pointer does not outlive the QuillC
        // it refers to.
        QuillIC::install(nullptr);
        // After the German run the loaded resources still refer to m_german, which dies with this
        // test object. Loading m_language again takes them off that buffer.
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        Road3DFixture::TearDown();
    }
    // Call this before allFrames: dialogs take their texts from the language data loaded at that
    // time, and m_tag must already name the matching golden files.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        // An unreadable or empty file stops here, before its pointer and size reach the resource
        // loader.
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    // With an empty tag "12140" gives "w169_road3d_12140"; after loadGerman it gives
    // "w169_road3d_12140_de".
    std::string golden(const std::string& name) const { return "w169_road3d_" + name + m_tag; }
    void allFrames()
    {
        {
            // The writer lives only in this block, so both jobs are stored and it is gone before
            // the program starts.
            Road3DDataC writer;
            ASSERT_TRUE(storeStraight(writer, "ALN_MAIN"));
            ASSERT_TRUE(storeGrade(writer, "PRF_MAIN"));
        }
        // The selection takes its preset names from these texts, so they must match the jobs
        // stored above and be set before it opens.
        setText(1005, "ALN_MAIN");
        setText(1006, "PRF_MAIN");
        ASSERT_EQ(devSetStatus(174, 0), 0);
        m_quill = std::make_unique<QuillC>();
        // Installed before the first startApplication, so code that asks for the current instance
        // finds this one.
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new Road3DApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        expectGoldenFrame(golden("2400"));
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
        expectGoldenFrame(golden("12140"));
        ASSERT_TRUE(top()->focusById(SelAlignFilesDlg::VERTICAL_LIST));
        // One step right in the profile list moves it off PRF_MAIN to the entry for no profile,
        // while the horizontal choice stays.
        deliverKey(KEY_RIGHT);
        expectGoldenFrame(golden("12140_no_profile"));

        {
            // Each box has its own block, so it is destroyed before the next is built and the
            // selection lies beneath every one.
            CheckObjDlgC box;
            expectGoldenBoxFrame(golden("12170"), box);
        }
        {
            EqualPointsDlgC box;
            expectGoldenBoxFrame(golden("12175"), box);
        }
        {
            Road3DStakeInfoDlgC box;
            expectGoldenBoxFrame(golden("12500"), box);
        }
        {
            Road3DSureToTerminateDlgC box;
            expectGoldenBoxFrame(golden("12505"), box);
        }
        {
            Road3DFileNameNeededDlgC box;
            expectGoldenBoxFrame(golden("12510"), box);
        }
        {
            Road3DOnlyPosValuesDlgC box;
            expectGoldenBoxFrame(golden("12515"), box);
        }
        {
            Road3DEndHorAlignDlgC box;
            expectGoldenBoxFrame(golden("12520"), box);
        }
        {
            Road3DEndVertAlignDlgC box;
            expectGoldenBoxFrame(golden("12525"), box);
        }
        {
            InvalidChainageDlgC box;
            expectGoldenBoxFrame(golden("12535"), box);
        }
        {
            Road3DDelAlgnDlgC box;
            expectGoldenBoxFrame(golden("12610"), box);
        }
        {
            Road3DAlignExistsDlgC box;
            expectGoldenBoxFrame(golden("12615"), box);
        }
        {
            Road3DNoAlignExistsDlgC box;
            expectGoldenBoxFrame(golden("12620"), box);
        }
        {
            Road3DOutOfAlignDlgC box;
            expectGoldenBoxFrame(golden("12625"), box);
        }
        {
            Road3DNoDistDlgC box;
            expectGoldenBoxFrame(golden("12670"), box);
        }
        {
            Road3DInclOutOfRangeDlgC box;
            expectGoldenBoxFrame(golden("12675"), box);
        }
        {
            Road3DHgtMustBeDefinedDlgC box;
            expectGoldenBoxFrame(golden("12680"), box);
        }
        {
            Road3DRecordDlgC box;
            expectGoldenBoxFrame(golden("12685"), box);
        }
        {
            Road3DDefChainNeededDlgC box;
            expectGoldenBoxFrame(golden("12690"), box);
        }
        {
            // This box shows a value, so a fixed number keeps its frame repeatable.
            Road3DStationMismatchDlgC box(1234.567);
            expectGoldenBoxFrame(golden("12695"), box);
        }

        // Comes last because it leaves the selection, which has to be on top to take this key.
        ASSERT_TRUE(pressSoftkey(SelAlignFilesDlg::KEY_NEW));
        ASSERT_EQ(topId(), DataCreatorDlgC::DIALOG_ID);
        // The name is written straight into the dialog's field, without key input. The id check
        // above guards the cast.
        dynamic_cast<DataCreatorDlgC*>(top())->getName().assignNarrow("ROAD12345678");
        expectGoldenFrame(golden("12160"));
    }

    // Kept as a member because the loaded resources and the dialogs point into these bytes for the
    // whole test.
    std::vector<std::uint8_t> m_german;
    std::string m_tag;
};

TEST_F(Road3DFramesTest, SelectionNamingAndBoxes)
{
    allFrames();
}

TEST_F(Road3DFramesTest, SelectionNamingAndBoxesInGerman)
{
    loadGerman();
    allFrames();
}
} // namespace
