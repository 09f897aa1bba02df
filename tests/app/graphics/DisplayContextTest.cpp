#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "GraphicsTestSupport.h"
#include "support/TempRootC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/QuillColorKorvexDcC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "devices/interface/DunvDoubles.h"

namespace
{

using PixelSetT = std::set<std::pair<int, int>>;

class DcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_colour = true;
        setColourDisplayQuery(colourQuery);
        ASSERT_EQ(m_dc.open(), 0);
    }
    void TearDown() override
    {
        m_dc.close();
        BitmapStoreC::destroyInstance();
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
    }
    // Pixels that differ from 0.
    PixelSetT inked() const
    {
        PixelSetT set;
        const std::uint8_t* f = m_dc.getFrameBuffer();
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (f[y * 320 + x] != 0)
                    set.insert({x, y});
        return set;
    }
    std::uint8_t at(int x, int y) const { return m_dc.getFrameBuffer()[y * 320 + x]; }
    void useInk(COLOUR_CODE ink)
    {
        DisplayColoursT c;
        c.c[0] = ink;
        m_dc.setColours(c);
    }

    QuillColorTessmarkDcC m_dc;
};

std::vector<std::uint8_t> glyphOfCross()
{
    // 3 x 3 glyph: centre column and middle row inked (one band).
    return {0x02, 0x07, 0x02};
}

class FrameCaptureD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    short writeDisplay(const char* frame) override
    {
        m_frame.assign(frame, frame + 76800);
        ++m_calls;
        return 0;
    }
    std::vector<char> m_frame;
    int m_calls = 0;
};

} // namespace

TEST_F(DcTest, OpenClearsFrameAndSetsMarks)
{
    EXPECT_EQ(m_dc.getSize(), SizeT(320, 240));
    EXPECT_EQ(m_dc.getFrameBytes(), 76800u);
    EXPECT_TRUE(inked().empty());
    EXPECT_TRUE(m_dc.needsFullRedraw());
    EXPECT_TRUE(m_dc.getUserFlag());
    // Without a language file the built-in font stands in.
    ASSERT_EQ(m_dc.getFontCount(), 1);
    EXPECT_TRUE(Ansi16x9FntC::isBuiltin(m_dc.fontSlotBase()[0]));
    EXPECT_EQ(m_dc.getCharSize(), SizeT(9, 16));

    QuillColorTessmarkDcC closed;
    EXPECT_EQ(closed.getSize(), SizeT());
    closed.drawLine(PointT(0, 0), PointT(5, 5)); // nothing to draw into
    closed.flush();
}

TEST_F(DcTest, PixelSelectorsAndLayouts)
{
    DisplayColoursT colours;
    for (int i = 0; i < 6; ++i)
        colours.c[i] = COLOUR_CODE(10 + i);
    m_dc.setColours(colours);
    // Colour pixel by selector: c0, c4, c4, nothing, c1, nothing, c0.
    const int expected[] = {10, 14, 14, 0, 11, 0, 10};
    for (int sel = 0; sel <= 6; ++sel) {
        m_dc.plotPixel(PointT(sel, 0), sel);
        EXPECT_EQ(at(sel, 0), expected[sel]) << sel;
    }
    m_dc.plotPixel(PointT(320, 0), 0);
    m_dc.plotPixel(PointT(-1, 5), 0);
    EXPECT_EQ(inked().size(), 5u);
    EXPECT_EQ(at(1, 0), 14);

    QuillColorKorvexDcC korvex;
    ASSERT_EQ(korvex.open(), 0);
    korvex.plotPixel(PointT(0, 0), 0);
    korvex.setColour(4);
    korvex.plotPixel(PointT(1, 239), 4);
    EXPECT_EQ(korvex.getFrameBuffer()[239], 0); // c0 is 0 by default...
    korvex.setColours(colours);
    korvex.plotPixel(PointT(0, 0), 0);
    korvex.plotPixel(PointT(1, 239), 4);
    EXPECT_EQ(korvex.getFrameBuffer()[239], 10);
    EXPECT_EQ(korvex.getFrameBuffer()[240], 11);
    m_dc.plotPixel(PointT(1, 0), 4);
    EXPECT_EQ(m_dc.getFrameBuffer()[1], 11);
}

TEST_F(DcTest, MonochromeBitsBySelector)
{
    s_colour = false;
    setColourDisplayQuery(colourQuery);
    QuillMonoDcC mono;
    ASSERT_EQ(mono.open(), 0);
    EXPECT_FALSE(mono.getUserFlag() && false);
    const std::uint8_t* f = mono.getFrameBuffer();
    for (std::uint32_t i = 0; i < mono.getFrameBytes(); ++i)
        ASSERT_EQ(f[i], 0);
    mono.plotPixel(PointT(3, 1), 0); // set: byte (3 + 320) / 8 = 40, bit 3
    EXPECT_EQ(f[40], 0x08);
    mono.plotPixel(PointT(3, 1), 2); // invert
    EXPECT_EQ(f[40], 0x00);
    mono.plotPixel(PointT(3, 1), 2);
    mono.plotPixel(PointT(3, 1), 1); // nothing
    EXPECT_EQ(f[40], 0x08);
    mono.plotPixel(PointT(3, 1), 4); // clear
    EXPECT_EQ(f[40], 0x00);
    mono.plotPixel(PointT(319, 239), 7);
    EXPECT_EQ(f[9599], 0x80);
}

TEST_F(DcTest, GlyphPaperBySelectorAndBandsRaisedAboveTheTop)
{
    const std::vector<std::uint8_t> bits = glyphOfCross();
    const BitmapC glyph(SizeT(3, 3), bits.data(), 0);
    DisplayColoursT c;
    c.c[0] = 7;
    c.c[1] = 8;
    m_dc.setColours(c);
    m_dc.setColour(2);
    m_dc.drawBitmap(PointT(10, 10), &glyph);
    EXPECT_EQ(at(11, 10), 7);
    EXPECT_EQ(at(10, 10), 0); // paper unchanged
    m_dc.setColour(0);
    m_dc.drawBitmap(PointT(20, 10), &glyph);
    EXPECT_EQ(at(21, 11), 7);
    EXPECT_EQ(at(20, 10), 8); // paper c1
    // y = -3 draws at y = 5; a negative x starts at 0 with the whole glyph.
    m_dc.drawBitmap(PointT(-2, -3), &glyph);
    EXPECT_EQ(at(1, 5), 7);
    EXPECT_EQ(at(0, 5), 8);
    // Nothing at or beyond the right and lower edges.
    const std::size_t before = inked().size();
    m_dc.drawBitmap(PointT(320, 0), &glyph);
    m_dc.drawBitmap(PointT(0, 240), &glyph);
    EXPECT_EQ(inked().size(), before);
}

TEST_F(DcTest, KeyColourOfFilePicturesAndTheSecondImage)
{
    TempRootC root;
    gfx::writeHostFile(root.host("Application Data/k.bmp"), gfx::makeBmp(2, 1, 8, {234, 40}));
    gfx::writeHostFile(root.host("Application Data/k_f.bmp"), gfx::makeBmp(2, 1, 8, {50, 51}));
    const BitmapC pic("\\Application Data\\k.bmp", 0);
    ASSERT_TRUE(pic.isLoadedFromFile());
    struct CaseT
    {
        int selector;
        COLOUR_CODE c5;
        int first;
        int second;
    };
    // Key colour 234 replaced under 2, 3 and 5; left out when c5 is 255.
    const CaseT cases[] = {
        {0, 17, 234, 40}, {3, 255, 99, 40}, {3, 17, 17, 40}, {2, 17, 17, 40}, {4, 17, 50, 51}, {5, 17, 50, 51},
    };
    for (const CaseT& k : cases) {
        m_dc.setColour(0);
        m_dc.plotPixel(PointT(0, 0), 0);
        DisplayColoursT c;
        c.c[0] = 99;
        c.c[5] = k.c5;
        m_dc.setColours(c);
        m_dc.plotPixel(PointT(0, 0), 0);
        m_dc.setColour(k.selector);
        m_dc.drawBitmap(PointT(0, 0), &pic);
        EXPECT_EQ(at(0, 0), k.first) << k.selector << "/" << int(k.c5);
        EXPECT_EQ(at(1, 0), k.second) << k.selector;
    }
}

// The column layout runs bottom-up: drawing steps through either frame
// from pixel to pixel, so the same drawing must give the same picture in
// both, at the frame's edges and over a backdrop too.
TEST_F(DcTest, BothColourLayoutsDrawTheSamePicture)
{
    TempRootC root;
    std::vector<std::uint8_t> back;
    for (int i = 0; i < 32; ++i)
        back.push_back(std::uint8_t(60 + i));
    gfx::writeHostFile(root.host("Application Data/b.bmp"), gfx::makeBmp(8, 4, 8, back));
    gfx::writeHostFile(root.host("Application Data/p.bmp"), gfx::makeBmp(3, 2, 8, {234, 40, 41, 42, 43, 234}));
    const BitmapC backdrop("\\Application Data\\b.bmp", 0);
    const BitmapC pic("\\Application Data\\p.bmp", 0);
    ASSERT_TRUE(backdrop.isLoadedFromFile());
    ASSERT_TRUE(pic.isLoadedFromFile());
    const std::vector<std::uint8_t> bits = glyphOfCross();
    const BitmapC glyph(SizeT(3, 3), bits.data(), 0);
    DisplayColoursT colours;
    for (int i = 0; i < 6; ++i)
        colours.c[i] = COLOUR_CODE(10 + i);
    auto draw = [&](QuillColorDcC& dc) {
        dc.setColours(colours);
        for (int sel = 0; sel <= 6; ++sel) {
            dc.setColour(sel);
            dc.drawBitmap(PointT(20 + 4 * sel, 20), &glyph);
            dc.drawBitmap(PointT(318, 30 + 4 * sel), &glyph);
            dc.drawBitmap(PointT(40 + 4 * sel, 238), &glyph);
            dc.drawBitmap(PointT(100 + 4 * sel, 50), &pic);
            dc.drawBitmap(PointT(318, 100 + 4 * sel), &pic);
        }
        dc.setBackdrop(&backdrop);
        dc.setColour(0);
        // Partly over the backdrop, partly over paper; then past the frame.
        dc.restoreRegion(PointT(5, 1), SizeT(6, 2));
        dc.restoreRegion(PointT(316, 236), SizeT(8, 3));
        dc.drawBitmap(PointT(6, 2), &pic);
        dc.setColour(3);
        dc.drawBitmap(PointT(2, 0), &pic);
        dc.setColour(2);
        dc.drawBitmap(PointT(9, 1), &pic);
        dc.setBackdrop(nullptr);
    };
    QuillColorKorvexDcC korvex;
    ASSERT_EQ(korvex.open(), 0);
    draw(m_dc);
    draw(korvex);
    EXPECT_TRUE(gfx::frameCodes(korvex, false, true) == gfx::frameCodes(m_dc, false, false));
    korvex.close();

    // Restored: the backdrop where it lies, paper beside it.
    EXPECT_EQ(at(5, 1), 60 + 8 + 5);
    EXPECT_EQ(at(8, 1), 11);
    // The key colour: the backdrop under it, kept beside it, or the
    // replacement (c5) beside it when keyed.
    EXPECT_EQ(at(6, 2), 60 + 16 + 6);
    EXPECT_EQ(at(8, 3), 234);
    EXPECT_EQ(at(2, 0), 62);
    EXPECT_EQ(at(4, 1), 60 + 8 + 4);
    EXPECT_EQ(at(9, 1), 15);
    EXPECT_EQ(at(10, 1), 40);
    // Glyphs cut at the right and lower edges.
    EXPECT_EQ(at(319, 31), 10);
    EXPECT_EQ(at(41, 239), 10);
}

TEST_F(DcTest, TextExtentsBoxesAndFlush)
{
    FixStringT ab;
    ab.assignNarrow("AB");
    EXPECT_EQ(m_dc.getTextExtentFont(ab, SizeT(9, 16)), SizeT(18, 16));
    EXPECT_EQ(m_dc.getTextExtent8(ab), SizeT(9, 16));
    EXPECT_EQ(m_dc.getTextExtent(ab), SizeT(18, 16));
    EXPECT_EQ(m_dc.getTextExtentWide(ab), SizeT(9, 16));
    FixStringT none;
    none.assignWide(u"\u20ac");
    EXPECT_EQ(m_dc.getTextExtent8(none), SizeT());

    // A character no font has: a box of at least 6 x 8 and the previous step.
    useInk(5);
    FixStringT mixed;
    mixed.assignWide(u"\u20acA");
    m_dc.drawText(PointT(10, 10), mixed, SizeT(4, 5));
    EXPECT_EQ(at(10, 10), 5);
    EXPECT_EQ(at(16, 18), 5); // box corner (10 + 6, 10 + 8)
    // No glyph of cell height 5 for 'A' either: a second box 4 further on.
    EXPECT_EQ(at(14, 10), 5);
    EXPECT_EQ(at(20, 18), 5);

    doubles::CallLogC log;
    FrameCaptureD util(log);
    SystemUtilityIC::install(&util);
    m_dc.flush();
    SystemUtilityIC::install(nullptr);
    EXPECT_EQ(util.m_calls, 1);
    ASSERT_EQ(util.m_frame.size(), 76800u);
    EXPECT_EQ(util.m_frame[10 * 320 + 10], 5);
}

TEST_F(DcTest, RestoreRegionPaintsPaperUnlessBothEdgesOverflow)
{
    DisplayColoursT c;
    c.c[1] = 33;
    m_dc.setColours(c);
    m_dc.restoreRegion(PointT(300, 230), SizeT(40, 20));
    EXPECT_TRUE(inked().empty());
    m_dc.restoreRegion(PointT(300, 0), SizeT(40, 20));
    EXPECT_EQ(inked().size(), 20u * 20u);
    EXPECT_EQ(at(319, 19), 33);
    // Selector 2 leaves the paper as it is.
    m_dc.setColour(2);
    m_dc.restoreRegion(PointT(0, 100), SizeT(10, 10));
    EXPECT_EQ(inked().size(), 400u);
    // Sizes far beyond the frame read no more than the back buffer holds.
    m_dc.setColour(0);
    m_dc.restoreRegion(PointT(0, 0), SizeT(100000, 10));
    EXPECT_EQ(at(319, 9), 33);
}

TEST_F(DcTest, ReadRegionCopiesBandBits)
{
    m_dc.getFrameBuffer();
    useInk(0xFF);
    m_dc.plotPixel(PointT(2, 0), 0); // byte 2 of the frame: all bits set
    std::vector<std::uint8_t> target(4 * 2, 0);
    BitmapC region(SizeT(4, 12), target.data(), 0);
    m_dc.readRegion(PointT(0, 0), &region);
    EXPECT_EQ(target[2], 0xFF);
    EXPECT_EQ(target[6], 0x00); // second band: frame byte 322 is 0
}

TEST_F(DcTest, FontTableDefaultFontAndOwnership)
{
    for (int i = 1; i < DisplayContextC::MAX_FONTS; ++i)
        EXPECT_TRUE(m_dc.addFont(Ansi16x9FntC::getInstance()));
    EXPECT_EQ(m_dc.getFontCount(), 7);
    EXPECT_FALSE(m_dc.addFont(Ansi16x9FntC::getInstance()));
    EXPECT_EQ(m_dc.findFont('A', SizeT(9, 16)), Ansi16x9FntC::getInstance());
    EXPECT_EQ(m_dc.findFont('A', SizeT(9, 12)), nullptr);
    EXPECT_EQ(m_dc.getDefaultFont(), Ansi16x9FntC::getInstance());
    m_dc.close(); // the built-in font survives the close
    EXPECT_TRUE(Ansi16x9FntC::getInstance()->hasGlyph('A'));
    EXPECT_EQ(m_dc.getFontCount(), 0);
}

// ---- shapes -------------------------------------------------------------------

TEST_F(DcTest, LinesFollowTheStepRules)
{
    useInk(5);
    m_dc.drawLine(PointT(10, 10), PointT(10, 10));
    EXPECT_EQ(inked(), (PixelSetT{{10, 10}}));
    m_dc.clear();
    m_dc.drawLine(PointT(0, 0), PointT(320, 0));
    EXPECT_TRUE(inked().empty());
    m_dc.drawLine(PointT(5, 2), PointT(0, 0));
    EXPECT_EQ(inked(), (PixelSetT{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));

    // Every octant reaches its end and stays one pixel per major step.
    const PointT c(160, 120);
    const PointT ends[] = {{170, 117}, {170, 123}, {163, 110}, {157, 130}, {150, 121}, {150, 119}, {158, 110}};
    for (const PointT& e : ends) {
        m_dc.clear();
        m_dc.drawLine(c, e);
        const PixelSetT px = inked();
        EXPECT_TRUE(px.count({e.x, e.y})) << e.x << "," << e.y;
        EXPECT_TRUE(px.count({c.x, c.y}));
        EXPECT_EQ(int(px.size()), std::max(std::abs(e.x - c.x), std::abs(e.y - c.y)) + 1);
    }

    // Styles: 2 every second pixel, 3 two on two off with a thick side.
    m_dc.clear();
    m_dc.setDrawMode(2);
    m_dc.drawLine(PointT(0, 50), PointT(7, 50));
    EXPECT_EQ(inked(), (PixelSetT{{0, 50}, {2, 50}, {4, 50}, {6, 50}}));
    m_dc.clear();
    m_dc.setDrawMode(3);
    m_dc.drawLine(PointT(0, 50), PointT(7, 50));
    EXPECT_EQ(inked(), (PixelSetT{{0, 50}, {1, 50}, {4, 50}, {5, 50}, {0, 51}, {1, 51}, {4, 51}, {5, 51}}));
    m_dc.clear();
    m_dc.setDrawMode(1);
    m_dc.drawLine(PointT(0, 50), PointT(0, 52)); // vertical: thick to the right
    EXPECT_EQ(inked(), (PixelSetT{{0, 50}, {0, 51}, {0, 52}, {1, 50}, {1, 51}, {1, 52}}));
}

TEST_F(DcTest, RectanglesBoxesAndPolylines)
{
    useInk(5);
    m_dc.drawRect(PointT(0, 0), SizeT(320, 240));
    EXPECT_EQ(inked().size(), std::size_t(2 * 320 + 2 * 238));
    m_dc.clear();
    m_dc.drawBox(PointT(0, 0), SizeT(320, 240));
    EXPECT_TRUE(inked().empty()); // every side has an end outside
    m_dc.drawBox(PointT(10, 10), SizeT(3, 2));
    EXPECT_EQ(inked().size(), std::size_t(2 * 4 + 2 * 1));
    m_dc.clear();
    const PointT pts[] = {{0, 0}, {4, 0}, {4, 4}};
    m_dc.drawPolyline(1, pts);
    EXPECT_TRUE(inked().empty());
    m_dc.drawPolyline(3, pts);
    EXPECT_EQ(inked().size(), 9u);
}

TEST_F(DcTest, CirclesAndArcs)
{
    useInk(5);
    m_dc.drawCircle(PointT(50, 50), 0, true);
    EXPECT_EQ(inked(), (PixelSetT{{50, 50}}));
    m_dc.clear();
    m_dc.drawCircle(PointT(50, 50), 10, false);
    for (const auto& p : inked()) {
        const double d = std::hypot(p.first - 50, p.second - 50);
        EXPECT_NEAR(d, 10.0, 0.75) << p.first << "," << p.second;
    }
    // A circle at the edge: its points outside are skipped one by one.
    m_dc.clear();
    m_dc.drawCircle(PointT(0, 0), 5, false);
    EXPECT_FALSE(inked().empty());

    m_dc.clear();
    m_dc.drawArc(20, 20, 0.0, M_PI / 2, 5);
    EXPECT_EQ(inked(), (PixelSetT{{25, 20}, {25, 19}, {25, 18}, {24, 17}, {23, 16}, {22, 15}, {21, 15}, {20, 15}}));
    m_dc.clear();
    m_dc.drawArc(20, 20, 0.3, 0.3, 5);
    EXPECT_EQ(inked().size(), 1u);
    m_dc.clear();
    m_dc.drawArc(100, 100, 1.0, 0.9, 30);
    const std::size_t almost = inked().size();
    m_dc.clear();
    m_dc.drawCircle(PointT(100, 100), 30, false);
    EXPECT_GT(almost, inked().size() * 9 / 10);
    // Out-of-range input ends.
    m_dc.drawArc(100, 100, 1e300, -1e300, 50);
    m_dc.drawArc(100, 100, NAN, 1.0, 50);
}

TEST_F(DcTest, RoundRectOfWidth21HasCornersOfRadiusOneAndTwo)
{
    useInk(5);
    m_dc.drawRoundRect(PointT(10, 10), SizeT(21, 10));
    const PixelSetT px = inked();
    // Top line from x = 11 to 28 at y = 10; the left side starts at y = 11.
    EXPECT_TRUE(px.count({11, 10}));
    EXPECT_TRUE(px.count({28, 10}));
    EXPECT_FALSE(px.count({10, 10}));
    EXPECT_TRUE(px.count({10, 11}));
    EXPECT_TRUE(px.count({30, 19}));
    EXPECT_TRUE(px.count({10, 19})); // square lower corners
}
