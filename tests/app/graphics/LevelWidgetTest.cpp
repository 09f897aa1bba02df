// The electronic level and the instrument of the level dialog: the tilt to
// pixel steps, the circular bubble's limit, which scales turn red, the error
// picture and code 8, the icons that two widgets share (the store frees an id
// with its last user only), and golden frames of the level in range, red and
// in error, in colour and monochrome.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/displays/LevelWdgC.h"
#include "app/displays/PlummetWdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "devices/interface/DunvDoubles.h"

namespace
{
// The tilt the compensator reports, with its result code.
class TiltD : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    short measIncl(double& first, double& second) override
    {
        first = tilt1;
        second = tilt2;
        return code;
    }
    double tilt1 = 0.0;
    double tilt2 = 0.0;
    short code = 0;
};

class LevelUtilityD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    bool wideToAscii(const char16_t* from, char* to) override
    {
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<char>(from[i]);
        to[i] = 0;
        return true;
    }
};

class LevelFilesD : public doubles::FSMgrD
{
public:
    using doubles::FSMgrD::FSMgrD;
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

const char* const LEVEL_PICTURES[] = {
    "IconLevel_HScale",   "IconLevel_VScale",         "IconLevel_HScaleRed",         "IconLevel_VScaleRed",
    "IconLevel_HBubble",  "IconLevel_VBubble",        "IconLevel_RoundBubble",       "IconLevel_CLevel",
    "IconLevel_CLevelRed", "IconLevel_Arrows_BottomUp", "IconLevel_Arrows_BottomDown", "IconLevel_Arrow_TopLeft",
    "IconLevel_Arrow_TopRight", "IconLevel_Instrument"};

class LevelWidgetTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* name : LEVEL_PICTURES)
            for (const char* suffix : {".bmp", "_bw.bmp"})
            {
                const std::string file = std::string(name) + suffix;
                const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
                if (!bytes.empty())
                    gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
            }
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(&m_files);
        TMCMgrIC::install(&m_tilt);
    }
    void TearDown() override
    {
        m_level.reset();
        m_plummet.reset();
        TMCMgrIC::install(&m_doubles.tmc);
        FSMgrIC::install(&m_doubles.fs);
        SystemUtilityIC::install(&m_doubles.util);
        DisplayContextIC::install(&m_dc);
        m_mono.reset();
        WidgetFixture::TearDown();
    }
    // A display of the kind, the widgets built for it.
    QuillDcC& useDisplay(bool colour)
    {
        m_level.reset();
        m_plummet.reset();
        s_colour = colour;
        setColourDisplayQuery(colourQuery);
        QuillDcC* dc = &m_dc;
        if (!colour)
        {
            m_mono = std::make_unique<QuillMonoDcC>();
            m_mono->open();
            m_mono->addFont(Ansi16x9FntC::getInstance());
            dc = m_mono.get();
        }
        DisplayContextIC::install(dc);
        m_level = std::make_unique<LevelWdgC>();
        m_plummet = std::make_unique<PlummetWdgC>();
        return *dc;
    }
    void drawBoth(QuillDcC& dc)
    {
        dc.clear();
        CommandC* pass = nullptr;
        m_plummet->draw(&dc, pass);
        m_level->draw(&dc, pass);
    }

    doubles::AllDoublesC m_doubles;
    LevelUtilityD m_utility{m_doubles.log};
    LevelFilesD m_files{m_doubles.log};
    TiltD m_tilt{m_doubles.log};
    std::unique_ptr<QuillMonoDcC> m_mono;
    std::unique_ptr<LevelWdgC> m_level;
    std::unique_ptr<PlummetWdgC> m_plummet;
};

// The amount in radians of b thousandths of a gon.
double gonUnits(double b)
{
    return b / 200000.0 * 3.14159265358979;
}

TEST_F(LevelWidgetTest, TiltStepsFollowTheirTables)
{
    // 0.0001 rad is 6.37 thousandths of a gon: step 6 on every scale.
    EXPECT_EQ(LevelWdgC::verticalStep(0.0001), 6);
    EXPECT_EQ(LevelWdgC::horizontalStep(-0.0001), -6);
    EXPECT_EQ(LevelWdgC::circularStep(0.0001), 6);
    struct CaseT
    {
        double units;
        int vertical;
        int horizontal;
        int circular;
    };
    const CaseT cases[] = {{0.0, 0, 0, 0},      {1.7, 0, 0, 0},     {1.9, 1, 1, 1},     {4.4, 2, 2, 2},
                           {6.1, 4, 4, 4},      {7.9, 6, 6, 6},     {9.9, 8, 9, 8},     {10.5, 8, 12, 8},
                           {15.0, 12, 15, 10},  {19.0, 16, 18, 12}, {29.0, 20, 21, 15}, {50.0, 24, 24, 18},
                           {99.0, 28, 28, 21},  {149.0, 32, 32, 24}, {151.0, 34, 34, 27}, {5000.0, 34, 34, 27}};
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(LevelWdgC::verticalStep(gonUnits(c.units)), c.vertical) << c.units;
        EXPECT_EQ(LevelWdgC::horizontalStep(gonUnits(c.units)), c.horizontal) << c.units;
        EXPECT_EQ(LevelWdgC::circularStep(-gonUnits(c.units)), -c.circular) << c.units;
    }
    // Circular steps of 21 and 21 lie beyond 27 pixels: 19 and 19.
    const PointT beyond = LevelWdgC::circularOffset(gonUnits(80.0), gonUnits(80.0));
    EXPECT_EQ(beyond.x, 19);
    EXPECT_EQ(beyond.y, -19);
    const PointT within = LevelWdgC::circularOffset(gonUnits(7.0), -gonUnits(7.0));
    EXPECT_EQ(within.x, -6);
    EXPECT_EQ(within.y, -6);
}

TEST_F(LevelWidgetTest, ScalesTurnRedAndCodeEightRepeatsThePicture)
{
    QuillDcC& dc = useDisplay(true);
    // Code 8 before any normal picture: the error picture.
    m_tilt.code = 8;
    drawBoth(dc);
    EXPECT_EQ(m_level->getLastPicture(), 1);
    m_tilt.code = 0;
    m_tilt.tilt1 = 0.0001;
    drawBoth(dc);
    EXPECT_EQ(m_level->getLastPicture(), 0);
    const std::string diff = gfx::compareGolden("w41_level_in_range_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
    // After a normal picture code 8 keeps it normal; 1290 is an error.
    m_tilt.code = 8;
    drawBoth(dc);
    EXPECT_EQ(m_level->getLastPicture(), 0);
    m_tilt.code = 1290;
    drawBoth(dc);
    EXPECT_EQ(m_level->getLastPicture(), 1);
    const std::string error = gfx::compareGolden("w41_level_error_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(error.empty()) << error;

    // |d| = 13 alone: the vertical scale red; both 13: the circle red too.
    m_tilt.code = 0;
    m_tilt.tilt1 = gonUnits(15.0);
    m_tilt.tilt2 = 0.0;
    ASSERT_EQ(LevelWdgC::verticalStep(m_tilt.tilt1), 12);
    m_tilt.tilt1 = gonUnits(17.0);
    ASSERT_EQ(std::abs(LevelWdgC::verticalStep(m_tilt.tilt1)), 16);
    drawBoth(dc);
    const auto verticalRed = gfx::frameCodes(dc, false, false);
    m_tilt.tilt2 = -gonUnits(15.0);
    ASSERT_EQ(LevelWdgC::horizontalStep(m_tilt.tilt2), -15);
    drawBoth(dc);
    const std::string red = gfx::compareGolden("w41_level_red_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(red.empty()) << red;
    EXPECT_NE(verticalRed, gfx::frameCodes(dc, false, false));
}

TEST_F(LevelWidgetTest, MonochromeFrames)
{
    QuillDcC& dc = useDisplay(false);
    m_tilt.tilt1 = 0.0001;
    m_tilt.tilt2 = -gonUnits(9.0);
    drawBoth(dc);
    std::string diff = gfx::compareGolden("w41_level_in_range_mono", gfx::frameCodes(dc, true, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
    m_tilt.code = 1290;
    drawBoth(dc);
    diff = gfx::compareGolden("w41_level_error_mono", gfx::frameCodes(dc, true, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
    // No red icons on monochrome displays.
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(164));
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(170));
}

TEST_F(LevelWidgetTest, SharedIconsStayWhileAUserLives)
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    useDisplay(true);
    EXPECT_EQ(store->getUserCount(162), 1);
    {
        // A second level shares every id; destroying it leaves the first
        // with its handles.
        LevelWdgC second;
        EXPECT_EQ(store->getUserCount(162), 2);
    }
    EXPECT_EQ(store->getUserCount(162), 1);
    ASSERT_NE(store->find(162), nullptr);
    m_tilt.tilt1 = 0.0001;
    CommandC* pass = nullptr;
    m_level->draw(&m_dc, pass);
    EXPECT_EQ(m_level->getLastPicture(), 0);
    // The stake-out tick is registered only when absent and stays.
    EXPECT_TRUE(store->contains(186));
    m_level.reset();
    EXPECT_FALSE(store->contains(162));
    EXPECT_TRUE(store->contains(186));
    // The ids the plan widgets share (the prism and the fixed point).
    ASSERT_TRUE(store->addUser(179, "\\Application Data\\IconLevel_HBubble.bmp"));
    ASSERT_TRUE(store->addUser(179, "\\Application Data\\other.bmp"));
    ASSERT_TRUE(store->addUser(190, "\\Application Data\\IconLevel_VBubble.bmp"));
    ASSERT_TRUE(store->addUser(190, "\\Application Data\\IconLevel_VBubble.bmp"));
    store->releaseUser(179);
    store->releaseUser(190);
    ASSERT_NE(store->find(179), nullptr);
    ASSERT_NE(store->find(190), nullptr);
    EXPECT_NE(store->find(179)->get(), nullptr);
    EXPECT_NE(store->find(190)->get(), nullptr);
    store->releaseUser(179);
    store->releaseUser(190);
    EXPECT_FALSE(store->contains(179));
    EXPECT_FALSE(store->contains(190));
    EXPECT_FALSE(store->addUser(191, nullptr));
}
} // namespace
