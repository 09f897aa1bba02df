// Golden frames of the survey dialogs in English: each page of the full
// survey dialog before and after a measurement, the quick survey dialog,
// the station input, set Hz, the check tie's data and its box 8230.
#include <gtest/gtest.h>

#include <string>

#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/programs/survey/CheckTieApplC.h"
#include "app/programs/survey/ChtNot2MeasDlgC.h"

namespace
{
using namespace survey;

class SurveyFramesTest : public SurveyFixture
{
protected:
    void frame(const std::string& name)
    {
        draw();
        const std::string diff =
            gfx::compareGolden("w50_survey_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    void boxFrame(const std::string& name, MsgBoxAdgC& box)
    {
        draw();
        ASSERT_TRUE(box.show());
        CommandC* pass = nullptr;
        box.getWidget()->passEvent(&m_dc, pass);
        delete pass;
        box.hide();
        const std::string diff =
            gfx::compareGolden("w50_survey_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    void eachPage(const std::string& tag)
    {
        for (int page = 1; page <= 6; ++page)
        {
            frame("2600_page" + std::to_string(page) + "_" + tag);
            auto* tree = dynamic_cast<DialogWdgC*>(dialog()->getWidget());
            ASSERT_NE(tree, nullptr);
            tree->nextPage();
        }
        // Back on the first page.
        draw();
    }
};

TEST_F(SurveyFramesTest, SurveyDialogsStationInputSetHzAndCheckTie)
{
    recordIds({"1", "2"});
    setText(11, "3");
    startSurvey();
    eachPage("before");
    ASSERT_TRUE(pressSoftkey(2655)); // DIST
    eachPage("measured");

    ASSERT_TRUE(pressSoftkey(2664)); // station input
    frame("700");
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(2666)); // set Hz
    frame("2790");
    deliverKey(KEY_ESC);

    ASSERT_TRUE(pressSoftkey(2653)); // ALL, twice: the check tie has two points
    m_observation->values[81] = 1013.0;
    m_observation->values[82] = 2024.0;
    m_observation->values[83] = 101.5;
    ASSERT_TRUE(pressSoftkey(2653));
    auto* start = new ApplCmdC(0);
    start->setOperation(new CheckTieApplC(107), APPL_OP_START);
    start->setExecutor(m_quill.get());
    start->execute();
    delete start;
    frame("8200_page1");
    auto* tree = dynamic_cast<DialogWdgC*>(m_quill->getTopApplication()->getTopDialog()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    frame("8200_page2");
    ChtNot2MeasDlgC box;
    boxFrame("8230", box);
    m_quill.reset();
    QuillIC::install(nullptr);

    startSurvey(2700);
    frame("2700");
}
} // namespace
