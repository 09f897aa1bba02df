// Whole frames compared pixel by pixel with reference PNG files in golden/
// (ORLA_UPDATE_GOLDEN=1 rewrites them; look at each rewritten picture).
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/QuillColorKorvexDcC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "support/TempRootC.h"

namespace
{

// Each test gets a new temporary root and starts with a colour display. Device contexts and
// bitmaps are locals of the test bodies, so they are gone before TearDown shuts the singletons
// down, while the members here are destroyed after it.
class GoldenFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag lives outside the fixture, so without this a monochrome test would leave it
        // changed for the next one.
        s_colour = true;
        setColourDisplayQuery(colourQuery);
    }
    void TearDown() override
    {
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    void useMonochrome()
    {
        s_colour = false;
        setColourDisplayQuery(colourQuery);
    }
    void loadLanguage()
    {
        // The bytes are kept in a member and not in a local, so they stay in place until after the
        // shutdown in TearDown.
        m_language = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
        ASSERT_FALSE(m_language.empty());
        loadUiResources(m_language.data(), std::uint32_t(m_language.size()));
    }
    // A built picture copied into the test's root.
    std::string picture(const std::string& file)
    {
        // The host path has forward slashes, the returned one backslashes. Calling this inside a
        // BitmapC constructor's argument makes sure that the copy is there before the bitmap is
        // loaded.
        gfx::writeHostFile(m_root.host("Application Data/" + file),
                           gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file));
        return "\\Application Data\\" + file;
    }

    TempRootC m_root;
    std::vector<std::uint8_t> m_language;
};

// Builds a new DisplayColoursT each time, so the entries other than c0 and c4 go back to their
// defaults and nothing carries over from an earlier call.
void ink(QuillDcC& dc, COLOUR_CODE c0, COLOUR_CODE c4 = 209)
{
    DisplayColoursT c;
    c.c[0] = c0;
    c.c[4] = c4;
    dc.setColours(c);
}

// The worked examples of lines, rectangles, circles, arcs and rounded
// rectangles, in every line style, some cut by the frame's edges.
void drawShapes(QuillDcC& dc)
{
    dc.setColour(0); // paper c1: white
    // Paints the whole frame first, so the comparison does not rest on what open() left in it.
    dc.restoreRegion(PointT(0, 0), SizeT(320, 240));
    for (int style = 0; style < 4; ++style) {
        dc.setDrawMode(style);
        // The rows start at 8, 22, 36 and 50 and use the inks 16, 56, 96 and 136, so styles that
        // change places show up in colour as well as in pattern.
        const int y = 8 + style * 14;
        ink(dc, COLOUR_CODE(16 + style * 40));
        dc.drawLine(PointT(4, y), PointT(60, y + 8));      // x major, down
        dc.drawLine(PointT(64, y + 10), PointT(120, y));   // x major, up
        dc.drawLine(PointT(124, y), PointT(130, y + 12));  // y major, down
        dc.drawLine(PointT(136, y + 12), PointT(142, y));  // y major, up
        // The last one starts at 150 + 3 * 42 = 276 and is 38 wide, so all four fit within 320.
        dc.drawRoundRect(PointT(150 + style * 42, 4), SizeT(38, 24));
        dc.drawArc(170 + style * 40, 70, 0.3, 2.6, 16);
        // From 4.0 to 3.5 the sweep passes through zero and covers about 5.78 of 6.28 radians.
        dc.drawArc(170 + style * 40, 70, 4.0, 3.5, 10); // almost whole
        dc.drawCircle(PointT(20 + style * 40, 100), 14, false);
    }
    // The loop leaves style 3 set, but the shapes below are drawn in style 0.
    dc.setDrawMode(0);
    ink(dc, 0);
    dc.drawLine(PointT(0, 0), PointT(5, 2));
    // Both ends are the same point, the shortest line there is; the circle of radius 0 below does
    // the same for circles.
    dc.drawLine(PointT(10, 10), PointT(10, 10));
    dc.drawRect(PointT(0, 0), SizeT(320, 240));
    dc.drawBox(PointT(4, 130), SizeT(30, 20));
    ink(dc, 169);
    dc.drawCircle(PointT(70, 150), 18, true);
    dc.drawCircle(PointT(110, 150), 0, true);
    ink(dc, 130);
    // 318 + 25 = 343 lies past the last column, 319, and for the filled circle below 238 + 20 =
    // 258 lies past the last row, 239.
    dc.drawCircle(PointT(318, 120), 25, false); // cut at the right edge
    dc.drawCircle(PointT(160, 238), 20, true);  // spans leave the frame
    const PointT zigzag[] = {{140, 130}, {160, 170}, {180, 130}, {200, 170}, {220, 130}};
    dc.drawPolyline(5, zigzag);
    dc.setColour(2); // invert-like overlay colour c4
    ink(dc, 0, 90);
    dc.drawRect(PointT(230, 140), SizeT(60, 40));
    dc.setColour(0);
}

void drawTexts(QuillDcC& dc)
{
    dc.setColour(0);
    dc.setColours(DisplayColoursT());
    dc.restoreRegion(PointT(0, 0), SizeT(320, 240));
    int y = 4;
    FixStringT sample;
    sample.assignWide(u"Station 12.345 m \u00b7 Hz 123\u00b045'");
    // Each line passes its own slot's cell size to drawText, and y moves on by that cell's height
    // plus 2, so fonts of different heights don't overlap.
    for (int i = 0; i < dc.getFontCount(); ++i) {
        const SizeT cell = dc.fontSlotBase()[i]->getCellSize();
        dc.drawText(PointT(4, y), sample, cell);
        y += cell.height + 2;
    }
    // The colour selectors on one font.
    const SizeT cell = dc.getCharSize();
    // Five different codes, so a selector that picks the wrong entry changes the picture.
    DisplayColoursT colours;
    colours.c[0] = 30;
    colours.c[1] = 230;
    colours.c[2] = 254;
    colours.c[3] = 60;
    colours.c[4] = 169;
    dc.setColours(colours);
    for (int sel = 0; sel <= 6; ++sel) {
        FixStringT t;
        t.format("Sel %d", sel);
        dc.setColour(sel);
        // Four texts to a row, 78 apart: selector 5 lands at x = 4 + 78 = 82 in the second row.
        // Seven texts fill two rows, which y then skips.
        dc.drawText(PointT(4 + (sel % 4) * 78, y + (sel / 4) * (cell.height + 2)), t, cell);
    }
    y += 2 * (cell.height + 2);
    dc.setColour(0);
    dc.setColours(DisplayColoursT());
    FixStringT missing;
    missing.assignWide(u"A\u4e00B");
    dc.drawText(PointT(4, y), missing, cell); // a box for the missing one
    dc.setTextVertical(1);
    FixStringT down;
    down.assignNarrow("DOWN");
    dc.drawText(PointT(300, 100), down, cell);
    // Without this the edge texts below would still be drawn vertically.
    dc.setTextVertical(0);
    // Cut at the right and lower edges; raised by a band above the top.
    FixStringT edge;
    edge.assignNarrow("Edges");
    // Only 30 columns and 8 rows of the frame are left from this point.
    dc.drawText(PointT(290, 232), edge, cell);
    dc.drawText(PointT(150, -4), edge, cell);
}

} // namespace

TEST_F(GoldenFrameTest, ShapesOnTheColourFrame)
{
    QuillColorTessmarkDcC dc;
    ASSERT_EQ(dc.open(), 0);
    drawShapes(dc);
    // An empty string means that the frame matches; otherwise the text goes into the failure
    // message.
    const std::string diff = gfx::compareGolden("shapes_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;

    // The column-ordered frame holds the same picture.
    QuillColorKorvexDcC korvex;
    ASSERT_EQ(korvex.open(), 0);
    drawShapes(korvex);
    // The last argument is true for the column-ordered frame, so both frames come out as codes in
    // the same order and one reference picture serves for both.
    EXPECT_EQ(gfx::frameCodes(korvex, false, true), gfx::frameCodes(dc, false, false));
}

TEST_F(GoldenFrameTest, ShapesOnTheMonochromeFrame)
{
    useMonochrome();
    QuillMonoDcC dc;
    ASSERT_EQ(dc.open(), 0);
    drawShapes(dc);
    const std::string diff = gfx::compareGolden("shapes_mono", gfx::frameCodes(dc, true, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(GoldenFrameTest, TextInEveryFont)
{
    loadLanguage();
    QuillColorTessmarkDcC dc;
    ASSERT_EQ(dc.open(), 0);
    // Counted before the built-in font is added, so the picture must show more than that font
    // alone.
    ASSERT_GE(dc.getFontCount(), 2);
    dc.addFont(Ansi16x9FntC::getInstance());
    drawTexts(dc);
    const std::string diff = gfx::compareGolden("text_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(GoldenFrameTest, TextOnTheMonochromeFrame)
{
    useMonochrome();
    loadLanguage();
    QuillMonoDcC dc;
    ASSERT_EQ(dc.open(), 0);
    dc.addFont(Ansi16x9FntC::getInstance());
    drawTexts(dc);
    const std::string diff = gfx::compareGolden("text_mono", gfx::frameCodes(dc, true, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(GoldenFrameTest, PicturesWithKeyColourAndClipping)
{
    QuillColorTessmarkDcC dc;
    ASSERT_EQ(dc.open(), 0);
    const BitmapC background(picture("Status_Background.bmp").c_str(), 0);
    const BitmapC battery(picture("Status_Battery_75.bmp").c_str(), 0);
    const BitmapC bluetooth(picture("Status_Comm_BTPaired.bmp").c_str(), 0);
    const BitmapC title(picture("IconTitle_information.bmp").c_str(), 0);
    const BitmapC page(picture("PageBackground.bmp").c_str(), 0);
    const BitmapC softkeys(picture("IconSoftkeyBar.bmp").c_str(), 0);
    // Called only for the copy: the file has to lie beside IconSettings.bmp before that one is
    // loaded, as the check below expects second pixels.
    picture("IconSettings_f.bmp");
    const BitmapC settings(picture("IconSettings.bmp").c_str(), 0);
    ASSERT_TRUE(settings.getSecondPixels() != nullptr);

    // Later pictures paint over earlier ones, so the order counts: the tabs must follow the tab
    // bar, which sits at the same y of 52.
    dc.drawBitmap(PointT(0, 0), &background);
    dc.drawBitmap(PointT(0, 75), &page);
    dc.drawBitmap(PointT(0, 32), &title);
    const BitmapC tabBar(picture("IconTabBar.bmp").c_str(), 0);
    const BitmapC tabActive(picture("IconTabActive_first.bmp").c_str(), 0);
    const BitmapC tabInactive(picture("IconTabInactive_last.bmp").c_str(), 0);
    dc.drawBitmap(PointT(0, 52), &tabBar);
    dc.drawBitmap(PointT(0, 52), &tabActive);
    dc.drawBitmap(PointT(80, 52), &tabInactive);
    dc.drawBitmap(PointT(0, 216), &softkeys);
    // Status icons as the bar draws them: key colour painted 228.
    DisplayColoursT keyed;
    keyed.c[5] = 228;
    dc.setColours(keyed);
    dc.setColour(3);
    dc.drawBitmap(PointT(284, 0), &battery);
    dc.drawBitmap(PointT(212, 0), &bluetooth);
    // Key colour left out (c5 255), then the focused look (selector 5).
    dc.setColours(DisplayColoursT());
    // Selector 3 is still set from the status icons; only the colours have changed.
    dc.drawBitmap(PointT(20, 100), &settings);
    dc.setColour(5);
    dc.drawBitmap(PointT(80, 100), &settings);
    // Plain copy (selector 0) keeps the key colour itself.
    dc.setColour(0);
    dc.drawBitmap(PointT(140, 100), &settings);
    // Cut at the frame's edges; a negative y is raised by whole bands.
    dc.drawBitmap(PointT(-20, 160), &settings);
    dc.drawBitmap(PointT(290, 180), &settings);
    dc.drawBitmap(PointT(200, 220), &settings);
    dc.drawBitmap(PointT(240, -3), &battery);
    const std::string diff = gfx::compareGolden("pictures_colour", gfx::frameCodes(dc, false, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(GoldenFrameTest, MonochromePictures)
{
    useMonochrome();
    QuillMonoDcC dc;
    ASSERT_EQ(dc.open(), 0);
    const BitmapC battery(picture("Status_Battery_75_bw.bmp").c_str(), 0);
    const BitmapC settings(picture("IconSettings_bw.bmp").c_str(), 0);
    const BitmapC softkeys(picture("IconSoftkeyBar_bw.bmp").c_str(), 0);
    dc.drawBitmap(PointT(0, 216), &softkeys);
    // The same two pictures are drawn under each selector, at x = 10, 70, 130 and 190.
    const int selectors[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        dc.setColour(selectors[i]);
        dc.drawBitmap(PointT(10 + i * 60, 40), &settings);
        dc.drawBitmap(PointT(10 + i * 60, 100), &battery);
    }
    // The loop ends with selector 4, while the cut copies below use selector 0. One loses its
    // first 10 columns, the other what lies beyond 20.
    dc.setColour(0);
    dc.drawBitmap(PointT(-10, 150), &settings);
    dc.drawBitmap(PointT(300, 150), &settings);
    const std::string diff = gfx::compareGolden("pictures_mono", gfx::frameCodes(dc, true, false), 320, 240);
    EXPECT_TRUE(diff.empty()) << diff;
}
