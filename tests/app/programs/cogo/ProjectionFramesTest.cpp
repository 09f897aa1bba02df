// Golden frames of the point projection's dialogs and boxes, drawn from
// the widget tests' language file (English): the menu, the three point
// dialogs, both result views, the stake-out before and after a distance
// (its values and graph pages) and the boxes 22110 and 22160.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "ProjectionFixture.h"
#include "app/framework/UiServices.h"
#include "app/services/ProNoBaselineDlgC.h"
#include "app/services/ProUseLastLineDlgC.h"

namespace
{
using namespace projectiontest;

class ProjectionFramesTest : public ProjectionFixture
{
protected:
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        QuillIC::install(nullptr);
        loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        ProjectionFixture::TearDown();
    }
    // The German language file in place of the English one.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
        m_tag = "_de";
    }
    std::string golden(const std::string& name) const { return "w162_projection_" + name + m_tag; }
    void frame(const std::string& name) { expectGoldenFrame(golden(name)); }
    void allFrames();

    std::vector<std::uint8_t> m_german;
    std::string m_tag;
};

void ProjectionFramesTest::allFrames()
{
    setText(11, "1");
    toMenu();
    frame("22010");
    {
        ProUseLastLineDlgC question;
        expectGoldenBoxFrame(golden("box_22110"), question);
        ProNoBaselineDlgC none;
        expectGoldenBoxFrame(golden("box_22160"), none);
    }
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::NEW_LINE_SOFTKEY));
    frame("22020");
    ASSERT_TRUE(typePoint("1", 1000.0, 2000.0, 100.0).empty());
    pointDialog()->setCoordinates(1050.5, 2010.25, 101.75);
    frame("22030");
    ASSERT_TRUE(typePoint("2", 1050.0, 2010.0, 102.0).empty());
    ASSERT_TRUE(pressSoftkey(ProSelectDlgC::PROJECT_SOFTKEY));
    frame("22050");
    ASSERT_TRUE(typePoint("100", 1025.0, 2010.0, 103.0).empty());
    frame("22070");
    ASSERT_TRUE(pressSoftkey(22076));
    frame("22080");
    ASSERT_TRUE(pressSoftkey(22086));
    ASSERT_TRUE(pressSoftkey(22078));
    frame("22090");
    aimAt({2004.0, 1024.0, 102.5});
    ASSERT_TRUE(pressSoftkey(ProStoMeaDlgC::KEY_MEASURE));
    frame("22090_measured");
    auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    draw();
    frame("22090_graph");
}

TEST_F(ProjectionFramesTest, DialogsAndBoxes)
{
    allFrames();
}

TEST_F(ProjectionFramesTest, DialogsAndBoxesInGerman)
{
    loadGerman();
    allFrames();
}
} // namespace
