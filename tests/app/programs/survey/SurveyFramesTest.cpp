// Golden frames of the survey dialogs in English and in German (whose
// longer words must fit the same layouts): each page of the full survey
// dialog before and after a measurement, the quick survey dialog, the
// station input, set Hz, the check tie's data and its box 8230.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/UiServices.h"
#include "app/programs/survey/CheckTieApplC.h"
#include "app/programs/survey/ChtNot2MeasDlgC.h"

namespace
{
using namespace survey;

class SurveyFramesTest : public SurveyFixture
{
protected:
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        SurveyFixture::TearDown();
    }
    // The German language file in place of the English one.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    std::string golden(const std::string& name) const { return "w50_survey_" + name + m_tag; }
    void frame(const std::string& name) { expectGoldenFrame(golden(name)); }
    void boxFrame(const std::string& name, MsgBoxAdgC& box) { expectGoldenBoxFrame(golden(name), box); }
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
    void allFrames();

    std::vector<std::uint8_t> m_german;
    std::string m_tag;
};

void SurveyFramesTest::allFrames()
{
    // A prism constant and corrections as on a real instrument: the last
    // page shows them with their units.
    m_observation->values[58] = -0.0344;
    m_observation->values[522] = 12.4;
    m_observation->values[525] = -2.0;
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

TEST_F(SurveyFramesTest, SurveyDialogsStationInputSetHzAndCheckTie)
{
    allFrames();
}

TEST_F(SurveyFramesTest, SurveyDialogsStationInputSetHzAndCheckTieInGerman)
{
    loadGerman();
    allFrames();
}
} // namespace
