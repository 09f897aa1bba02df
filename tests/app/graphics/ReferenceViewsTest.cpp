// The plan views of the COGO results, the reference line and arc and the
// road's spiral: the reflector view's fitting, shortening and tables, the
// reference line's columns, extensions and repaint rule, the arc's circle,
// arrow and limits, the spiral's quarter, extensions, mirror and offset
// scale; the guards against a missing or zero length; random values that
// must never draw outside the picture nor trip the sanitizers; and golden
// frames of each case from test dialogs, in colour and monochrome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/displays/RefArcGraphAdgC.h"
#include "app/displays/RefArcGraphWdgC.h"
#include "app/displays/RefLineGraphAdgC.h"
#include "app/displays/RefLineGraphWdgC.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/displays/ReflectorPositionWdgC.h"
#include "app/displays/SpiralGraphAdgC.h"
#include "app/displays/SpiralGraphWdgC.h"
#include "app/framework/CoordPointC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/CoreTypes.h"

namespace
{
class RefViewsUtilityD : public doubles::SystemUtilityD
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

class RefViewsFilesD : public doubles::FSMgrD
{
public:
    using doubles::FSMgrD::FSMgrD;
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

const char* const REF_VIEW_PICTURES[] = {"IconPointFix",         "IconPointMeas",       "IconPointNew",
                                         "IconPointCenter",      "IconMeas_Background", "IconMeas_Background_Small",
                                         "IconMeas_Instrument",  "IconMeas_Instrument_OOR", "IconStakeout_Prism"};

const double REF_NAN = std::numeric_limits<double>::quiet_NaN();
const double REF_INF = std::numeric_limits<double>::infinity();

class RefViewsTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* name : REF_VIEW_PICTURES)
            for (const char* suffix : {".bmp", "_bw.bmp"})
            {
                const std::string file = std::string(name) + suffix;
                const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
                if (!bytes.empty())
                    gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
            }
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(&m_files);
        s_colour = true;
        setColourDisplayQuery(colourQuery);
    }
    void TearDown() override
    {
        FSMgrIC::install(&m_doubles.fs);
        SystemUtilityIC::install(&m_doubles.util);
        DisplayContextIC::install(&m_dc);
        m_mono.reset();
        WidgetFixture::TearDown();
    }
    // The colour display, or a monochrome one with the font, installed.
    QuillDcC& useDisplay(bool colour)
    {
        s_colour = colour;
        setColourDisplayQuery(colourQuery);
        if (colour)
        {
            DisplayContextIC::install(&m_dc);
            return m_dc;
        }
        if (!m_mono)
        {
            m_mono = std::make_unique<QuillMonoDcC>();
            m_mono->open();
            m_mono->addFont(Ansi16x9FntC::getInstance());
        }
        DisplayContextIC::install(m_mono.get());
        return *m_mono;
    }
    // The dialog drawn on the display, compared with golden/<name>_colour or
    // _mono.
    void expectDialog(DialogWdgC* tree, QuillDcC& dc, bool colour, const std::string& name)
    {
        // A dialog's first frame starts from a cleared display; later ones
        // redraw it in full, as after a change of its values.
        if (tree != m_lastTree || &dc != m_lastDc)
            dc.clear();
        m_lastTree = tree;
        m_lastDc = &dc;
        dc.setFullRedraw();
        CommandC* pass = nullptr;
        tree->passEvent(&dc, pass);
        const std::string file = name + (colour ? "_colour" : "_mono");
        const std::string diff = gfx::compareGolden(file, gfx::frameCodes(dc, !colour, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    doubles::AllDoublesC m_doubles;
    RefViewsUtilityD m_utility{m_doubles.log};
    RefViewsFilesD m_files{m_doubles.log};
    std::unique_ptr<QuillMonoDcC> m_mono;
    const DialogWdgC* m_lastTree = nullptr;
    const QuillDcC* m_lastDc = nullptr;
};

template <typename W>
W* refViewWidgetOf(AdgetC& adget)
{
    return dynamic_cast<W*>(adget.getWidget());
}

void refViewDraw(QuillDcC& dc, WidgetC& widget)
{
    CommandC* pass = nullptr;
    widget.draw(&dc, pass);
}

// Every pixel outside the rectangle is as it was.
std::string refViewOutside(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                           const PointT& at, const SizeT& size)
{
    if (before == after)
        return "";
    // Each row's stretches left and right of the picture (the whole row
    // above and below it), compared a stretch at a time; the first pixel
    // that differs in reading order.
    const auto differs = [&](int y, int from, int to) -> std::string {
        from = std::max(from, 0);
        to = std::min(to, 320);
        if (from >= to)
            return "";
        const std::size_t row = std::size_t(y) * 320;
        if (std::equal(before.begin() + long(row) + from, before.begin() + long(row) + to,
                       after.begin() + long(row) + from))
            return "";
        for (int x = from; x < to; ++x)
            if (before[row + std::size_t(x)] != after[row + std::size_t(x)])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") drawn";
        return "";
    };
    for (int y = 0; y < 240; ++y)
    {
        const bool across = y >= at.y && y < at.y + size.height && size.width > 0;
        std::string found = differs(y, 0, across ? at.x : 320);
        if (found.empty() && across)
            found = differs(y, at.x + size.width, 320);
        if (!found.empty())
            return found;
    }
    return "";
}

// A plan point (easting, northing) of a kind.
CoordPointC refPoint(double east, double north, std::int32_t kind)
{
    return CoordPointC(east, north, kind);
}

ReflectorLinePointT refLinePoint(const CoordPointC& point, std::int32_t style, std::int32_t startArrow,
                                 std::int32_t endArrow)
{
    ReflectorLinePointT line;
    line.style = style;
    line.colour = 133;
    line.startArrow = startArrow;
    line.endArrow = endArrow;
    line.point = point;
    return line;
}

// A random value: mostly plain numbers, often the values that break
// arithmetic (no value, NaN, infinities, zero, huge and tiny ones).
class RefRandomT
{
public:
    explicit RefRandomT(unsigned seed) : m_rng(seed) {}
    double value(double span)
    {
        static const double odd[] = {INVALID_DOUBLE, REF_NAN, REF_INF, -REF_INF, 0.0, -0.0, 1e300, -1e300,
                                     1e12,           -1e12,   1e-300,  -1e-300,  0.0005, -0.0005, 2147483648.0};
        if (m_rng() % 3 == 0)
            return odd[m_rng() % (sizeof odd / sizeof odd[0])];
        return std::uniform_real_distribution<double>(-span, span)(m_rng);
    }
    int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

private:
    std::mt19937 m_rng;
};

// ---- reflector position -----------------------------------------------------

TEST_F(RefViewsTest, ReflectorFitsItsPointsIntoThePicture)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        ReflectorPositionAdgC adget(9922);
        ReflectorPositionWdgC widget;
        widget.setAdget(&adget);
        const std::int32_t w = colour ? 141 : 119;
        const std::int32_t h = colour ? 138 : 113;
        EXPECT_EQ(widget.getPictureSize(), SizeT(w, h));

        // Nothing stored: nothing plotted.
        refViewDraw(dc, widget);
        EXPECT_TRUE(widget.getSymbols().empty());

        // One valid point: scale 1, at the centre.
        adget.setSlotPoint(0, refPoint(1000.0, 2000.0, 1));
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getScale(), 1.0);
        ASSERT_EQ(widget.getSymbols().size(), 1u);
        EXPECT_EQ(widget.getSymbols()[0], PointT(w / 2, h - h / 2));
        EXPECT_TRUE(widget.wasErased());
        EXPECT_FALSE(adget.isChanged());

        // Two points 100 m due east: about 6 pixels from the sides, middle row.
        adget.setSlotPoint(1, refPoint(1100.0, 2000.0, 2));
        refViewDraw(dc, widget);
        EXPECT_DOUBLE_EQ(widget.getScale(), (w - 12) / 100.0);
        ASSERT_EQ(widget.getSymbols().size(), 2u);
        const std::int32_t span = static_cast<std::int32_t>(std::floor(1100.0 * (w - 12) / 100.0 + 0.5)) -
                                  static_cast<std::int32_t>(std::floor(1000.0 * (w - 12) / 100.0 + 0.5));
        const std::int32_t side = (w - span) / 2;
        EXPECT_EQ(widget.getSymbols()[0], PointT(side, h - h / 2));
        EXPECT_EQ(widget.getSymbols()[1], PointT(side + w - 12, h - h / 2));
        EXPECT_NEAR(side, 6, 1);
        EXPECT_NEAR(w - widget.getSymbols()[1].x, 6, 1);

        // A point of kind 5 counts for the extent without a symbol; an extent
        // point only widens the area.
        adget.setSlotPoint(2, refPoint(1000.0, 2200.0, 5));
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getSymbols().size(), 2u);
        EXPECT_DOUBLE_EQ(widget.getScale(), std::fmin((h - 12) / 200.0, (w - 12) / 100.0));
        adget.addExtentPoint(refPoint(600.0, 2000.0, 1));
        EXPECT_EQ(adget.getExtentPointCount(), 1);
        EXPECT_EQ(adget.getExtentPoint(1), nullptr);
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getSymbols().size(), 2u);
        EXPECT_DOUBLE_EQ(widget.getScale(), std::fmin((h - 12) / 200.0, (w - 12) / 500.0));
        // Unchanged points: drawn again without erasing.
        EXPECT_FALSE(widget.wasErased());
        adget.clearExtentPoints();
        EXPECT_EQ(adget.getExtentPointCount(), 0);
        widget.setAdget(nullptr);
    }
}

TEST_F(RefViewsTest, ReflectorSegmentsShortenBreakAndFill)
{
    QuillDcC& dc = useDisplay(true);
    ReflectorPositionAdgC adget(9922);
    ReflectorPositionWdgC widget;
    widget.setAdget(&adget);
    // Extent points 129 m apart: one pixel a metre.
    adget.addExtentPoint(refPoint(0.0, 0.0, 0));
    adget.addExtentPoint(refPoint(129.0, 0.0, 0));
    adget.setSlotPoint(0, refPoint(10.0, 0.0, 1));
    adget.appendResultPoint(refPoint(20.0, 0.0, 4));
    adget.appendLinePoint(refLinePoint(refPoint(10.0, 0.0, 0), 1, 0, 0));
    adget.appendLinePoint(refLinePoint(refPoint(20.0, 0.0, 0), 1, 0, 0));
    // One line point: no lines.
    adget.clearLinePoints();
    adget.appendLinePoint(refLinePoint(refPoint(10.0, 0.0, 0), 1, 0, 0));
    refViewDraw(dc, widget);
    EXPECT_TRUE(widget.getSegments().empty());
    adget.appendLinePoint(refLinePoint(refPoint(20.0, 0.0, 0), 1, 0, 2));
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getScale(), 1.0);
    // 10 pixels between two marked points: both ends pulled 4, 2 left; the
    // head needs 4 behind its tip.
    ASSERT_EQ(widget.getSegments().size(), 1u);
    const PointT a = widget.getSymbols()[0];
    const PointT b = widget.getSymbols()[1];
    EXPECT_EQ(b.x - a.x, 10);
    EXPECT_EQ(widget.getSegments()[0].first, PointT(a.x + 4, a.y));
    EXPECT_EQ(widget.getSegments()[0].second, PointT(a.x + 6, a.y));
    EXPECT_EQ(widget.getArrowCount(), 0);

    // 7 pixels: not drawn. An unmarked end is not pulled.
    adget.clearLinePoints();
    adget.appendLinePoint(refLinePoint(refPoint(10.0, 0.0, 0), 0, 0, 0));
    adget.appendLinePoint(refLinePoint(refPoint(17.0, 0.0, 0), 0, 0, 0));
    adget.appendLinePoint(refLinePoint(refPoint(57.0, 0.0, 0), 0, 1, 2));
    refViewDraw(dc, widget);
    ASSERT_EQ(widget.getSegments().size(), 1u);
    EXPECT_EQ(widget.getSegments()[0].first, PointT(a.x + 7, a.y));
    EXPECT_EQ(widget.getSegments()[0].second, PointT(a.x + 47, a.y));
    // The start arrow belongs to the segment that starts at its point: only
    // the end arrow at 57 is drawn.
    EXPECT_EQ(widget.getArrowCount(), 1);

    // An invalid line point breaks the polyline on both sides; a 16th line
    // point and an 11th result point are ignored.
    adget.clearLinePoints();
    const double xs[] = {30.0, 40.0, INVALID_DOUBLE, 60.0, 70.0, 80.0};
    for (double x : xs)
        adget.appendLinePoint(refLinePoint(refPoint(x, 10.0, 0), 0, 1, 2));
    for (int i = 0; i < 12; ++i)
        adget.appendLinePoint(refLinePoint(refPoint(90.0 + i, 10.0, 0), 0, 0, 0));
    EXPECT_EQ(adget.getLinePointCount(), 15);
    for (int i = 0; i < 12; ++i)
        adget.appendResultPoint(refPoint(100.0 + 2 * i, 20.0, 2));
    EXPECT_EQ(adget.getResultPointCount(), 10);
    EXPECT_EQ(adget.getResultPoints()[9].getEast(), 116.0);
    refViewDraw(dc, widget);
    // 30-40, 60-70, 70-80, 80-90 (the rest are 1 pixel apart).
    ASSERT_EQ(widget.getSegments().size(), 4u);
    EXPECT_EQ(widget.getSegments()[1].first.x - widget.getSegments()[0].first.x, 30);
    // Heads at 30 and 40, then at 60, 70 (both ways) and 80.
    EXPECT_EQ(widget.getArrowCount(), 7);
    EXPECT_EQ(widget.getSymbols().size(), 11u);

    // Another adget keeps its own tables.
    ReflectorPositionAdgC second(9923);
    EXPECT_EQ(second.getResultPointCount(), -1);
    EXPECT_FALSE(second.getSlotPoints()[0].isValid());
    EXPECT_EQ(adget.getResultPointCount(), 10);
    EXPECT_TRUE(adget.getSlotPoints()[0].isValid());
    // Slot indices beyond the table are ignored.
    second.setSlotPoint(5, refPoint(1.0, 1.0, 1));
    second.setSlotPoint(-1, refPoint(1.0, 1.0, 1));
    EXPECT_FALSE(second.isChanged());
    widget.setAdget(nullptr);
}

TEST_F(RefViewsTest, ReflectorFrames)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        ReflectorPositionAdgC adget(9922);
        DialogAdgC dialog(9920);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        ReflectorPositionWdgC* widget = refViewWidgetOf<ReflectorPositionWdgC>(adget);
        ASSERT_NE(widget, nullptr);
        if (colour)
        {
            EXPECT_EQ(widget->getPosition().y, 76);
        }

        adget.setSlotPoint(0, refPoint(1000.0, 2000.0, 1));
        expectDialog(tree, dc, colour, "w49_reflector_one_point");

        // An inverse: two given points 100 m apart, the line between them
        // with its arrow.
        adget.setSlotPoint(1, refPoint(1100.0, 2000.0, 2));
        adget.appendLinePoint(refLinePoint(adget.getSlotPoints()[0], 1, 0, 0));
        adget.appendLinePoint(refLinePoint(adget.getSlotPoints()[1], 1, 0, 2));
        expectDialog(tree, dc, colour, "w49_reflector_two_points");

        // An intersection: two given points, the new point, a point of kind
        // 5 and an extent point widening the area; a dotted line broken by
        // an invalid vertex.
        adget.clearLinePoints();
        adget.setSlotPoint(0, refPoint(1000.0, 2000.0, 1));
        adget.setSlotPoint(1, refPoint(1080.0, 2010.0, 1));
        adget.setSlotPoint(2, refPoint(1010.0, 2070.0, 5));
        adget.appendResultPoint(refPoint(1050.0, 2060.0, 4));
        adget.appendResultPoint(refPoint(1030.0, 2030.0, 3));
        adget.addExtentPoint(refPoint(990.0, 1990.0, 0));
        adget.appendLinePoint(refLinePoint(refPoint(1000.0, 2000.0, 0), 1, 0, 0));
        adget.appendLinePoint(refLinePoint(refPoint(1050.0, 2060.0, 0), 1, 0, 2));
        adget.appendLinePoint(refLinePoint(refPoint(INVALID_DOUBLE, 2000.0, 0), 0, 0, 0));
        adget.appendLinePoint(refLinePoint(refPoint(1080.0, 2010.0, 0), 2, 0, 0));
        adget.appendLinePoint(refLinePoint(refPoint(1050.0, 2060.0, 0), 2, 0, 2));
        adget.appendLinePoint(refLinePoint(refPoint(1030.0, 2030.0, 0), 0, 1, 0));
        adget.appendLinePoint(refLinePoint(refPoint(1000.0, 2000.0, 0), 0, 0, 0));
        expectDialog(tree, dc, colour, "w49_reflector_figure");

        // Marked points 10 pixels apart (one pixel a metre): the segment
        // between them keeps 2 pixels; after a break a zigzag of 12
        // vertices fills the line table, and full tables ignore what comes
        // after (the 16th line point, the 11th and 12th result points).
        ReflectorPositionAdgC* fresh = &adget;
        fresh->clearLinePoints();
        fresh->clearExtentPoints();
        for (int i = 0; i < ReflectorPositionAdgC::SLOT_COUNT; ++i)
            fresh->setSlotPoint(i, CoordPointC());
        fresh->addExtentPoint(refPoint(0.0, 0.0, 0));
        fresh->addExtentPoint(refPoint(colour ? 129.0 : 107.0, colour ? 126.0 : 101.0, 0));
        fresh->setSlotPoint(0, refPoint(40.0, 60.0, 1));
        fresh->setSlotPoint(1, refPoint(50.0, 60.0, 2));
        fresh->appendLinePoint(refLinePoint(refPoint(40.0, 60.0, 0), 1, 0, 0));
        fresh->appendLinePoint(refLinePoint(refPoint(50.0, 60.0, 0), 1, 0, 0));
        fresh->appendLinePoint(refLinePoint(CoordPointC(), 0, 0, 0));
        for (int i = 0; i < 14; ++i)
            fresh->appendLinePoint(
                refLinePoint(refPoint(10.0 + 6.0 * i, 20.0 + (i % 2) * 12.0, 0), 0, 0, i == 11 ? 2 : 0));
        // Two results stand from before: overwritten in place, eight more
        // fill the table and the last two are ignored.
        fresh->getResultPoints()[0] = refPoint(10.0, 100.0, 2);
        fresh->getResultPoints()[1] = refPoint(19.0, 100.0, 3);
        for (int i = 2; i < 12; ++i)
            fresh->appendResultPoint(refPoint(10.0 + 9.0 * i, 100.0, 2 + i % 3));
        EXPECT_EQ(fresh->getResultPointCount(), ReflectorPositionAdgC::RESULT_CAPACITY);
        EXPECT_EQ(fresh->getLinePointCount(), ReflectorPositionAdgC::LINE_CAPACITY);
        expectDialog(tree, dc, colour, "w49_reflector_segments");
        dialog.hide();
    }
}

// ---- reference line ----------------------------------------------------------

struct RefLineValuesT
{
    double pointLine = 50.0;
    double pointOffset = 2.0;
    double stationLine = 20.0;
    double stationOffset = -5.0;
    double length = 100.0;
    std::int32_t startKind = 1;
    std::int32_t endKind = 2;
};

TEST_F(RefViewsTest, RefLineColumnsExtensionsAndRepaints)
{
    QuillDcC& dc = useDisplay(true);
    RefLineValuesT v;
    RefLineGraphAdgC adget(9925, &v.pointLine, &v.pointOffset, &v.stationLine, &v.stationOffset, &v.length,
                           &v.startKind, &v.endKind);
    RefLineGraphWdgC widget;
    widget.setAdget(&adget);
    const PointT p = widget.getPosition();
    EXPECT_EQ(p, PointT(188, 75));
    EXPECT_EQ(widget.getArea(), RectT(0, 0, 132, 134));

    // The first draw paints; unchanged values draw nothing; clearContent
    // paints again.
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getRepaintCount(), 1);
    EXPECT_EQ(widget.getLineColumn(), 20);
    EXPECT_EQ(widget.getEndIconCount(), 2);
    dc.clear();
    const auto cleared = gfx::frameCodes(dc, false, false);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getRepaintCount(), 1);
    EXPECT_EQ(gfx::frameCodes(dc, false, false), cleared);
    widget.clearContent(0);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getRepaintCount(), 2);
    // In range: solid from the start up to 5 below the end (17).
    EXPECT_EQ(widget.getSolidLower(), PointT(p.x + 20, p.y + 133));
    EXPECT_EQ(widget.getSolidUpper(), PointT(p.x + 20, p.y + 22));

    // |B| < 0.001 keeps the column; a point on the left moves it right.
    const struct
    {
        double offset;
        std::int32_t column;
    } columns[] = {{0.0005, 20}, {-2.0, 112}, {0.0, 112}, {-0.0009, 112}, {INVALID_DOUBLE, 66}, {3.0, 20}};
    for (const auto& c : columns)
    {
        v.pointOffset = c.offset;
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getLineColumn(), c.column) << c.offset;
    }

    // Before the start and beyond the end: the solid part moves, never
    // shorter than 20 less the 5 of the arrow.
    const struct
    {
        double line;
        std::int32_t lower;
        std::int32_t upper;
    } ranges[] = {{-50.0, 95, 22}, {150.0, 133, 60}, {10000.0, 133, 118}, {-10000.0, 37, 22}, {100.0, 133, 22}};
    for (const auto& r : ranges)
    {
        v.pointLine = r.line;
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getSolidLower(), PointT(p.x + 20, p.y + r.lower)) << r.line;
        EXPECT_EQ(widget.getSolidUpper(), PointT(p.x + 20, p.y + r.upper)) << r.line;
        EXPECT_GE(widget.getSolidLower().y - widget.getSolidUpper().y, 15);
    }
    // The point before the start stands below the raised start.
    v.pointLine = -50.0;
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getPointAt().y, p.y + 95 + 39 - 17);

    // An instrument beyond the point on its side pushes the point's column
    // in by the instrument's width (11), both sides.
    v.pointLine = 50.0;
    const struct
    {
        double offset;
        double station;
        std::int32_t column;
    } pushes[] = {{100.0, 50.0, 121}, {100.0, 150.0, 110}, {-100.0, -50.0, 5}, {-100.0, -150.0, 16},
                  {100.0, -150.0, 121}};
    for (const auto& c : pushes)
    {
        v.pointOffset = c.offset;
        v.stationOffset = c.station;
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getPointColumn(), PointT(c.column, 0)) << c.offset << " " << c.station;
    }

    // End kinds other than 1 and 2: no end icons.
    v.startKind = 3;
    widget.clearContent(0);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getEndIconCount(), 0);
    v.startKind = 1;
    v.endKind = 0;
    widget.clearContent(0);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getEndIconCount(), 0);

    // The instrument far off is held inside and marked.
    v.stationOffset = -1e6;
    v.stationLine = 1e6;
    refViewDraw(dc, widget);
    EXPECT_TRUE(widget.isStationOutside());
    EXPECT_EQ(widget.getStationAt().y, p.y + 2);
    widget.setAdget(nullptr);
}

TEST_F(RefViewsTest, RefLineWithoutLengthDrawsTheBackgroundOnly)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        RefLineValuesT v;
        RefLineGraphAdgC adget(9925, &v.pointLine, &v.pointOffset, &v.stationLine, &v.stationOffset, &v.length,
                               &v.startKind, &v.endKind);
        RefLineGraphWdgC widget;
        widget.setAdget(&adget);
        // The background alone, for the comparison.
        v.length = INVALID_DOUBLE;
        v.pointLine = INVALID_DOUBLE;
        v.stationLine = INVALID_DOUBLE;
        v.stationOffset = INVALID_DOUBLE;
        dc.clear();
        refViewDraw(dc, widget);
        const auto background = gfx::frameCodes(dc, !colour, false);
        v = RefLineValuesT();
        for (const double length : {INVALID_DOUBLE, 0.0, -0.0, REF_NAN, REF_INF, -REF_INF})
        {
            v.length = length;
            dc.clear();
            widget.clearContent(0);
            refViewDraw(dc, widget);
            EXPECT_TRUE(GraphicWdgC::isUnset(widget.getStationAt())) << length;
            EXPECT_TRUE(GraphicWdgC::isUnset(widget.getPointAt())) << length;
            EXPECT_TRUE(GraphicWdgC::isUnset(widget.getSolidLower())) << length;
            EXPECT_EQ(gfx::frameCodes(dc, !colour, false), background) << length;
        }
        // A length that becomes valid again repaints at once.
        v.length = 100.0;
        refViewDraw(dc, widget);
        EXPECT_FALSE(GraphicWdgC::isUnset(widget.getPointAt()));
        // Null pointers read as no value.
        RefLineGraphAdgC empty(9925, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        widget.setAdget(&empty);
        widget.clearContent(0);
        dc.clear();
        refViewDraw(dc, widget);
        EXPECT_EQ(gfx::frameCodes(dc, !colour, false), background);
        widget.setAdget(nullptr);
    }
}

TEST_F(RefViewsTest, RefLineFrames)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        RefLineValuesT v;
        RefLineGraphAdgC adget(9925, &v.pointLine, &v.pointOffset, &v.stationLine, &v.stationOffset, &v.length,
                               &v.startKind, &v.endKind);
        DialogAdgC dialog(9923);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        RefLineGraphWdgC* widget = refViewWidgetOf<RefLineGraphWdgC>(adget);
        ASSERT_NE(widget, nullptr);
        if (colour)
        {
            EXPECT_EQ(widget->getPosition(), PointT(188, 75));
        }
        else
        {
            EXPECT_EQ(widget->getPosition(), PointT(169, dc.getCharSize().height + 1));
        }
        const auto frame = [&](const char* name) {
            widget->clearContent(0);
            expectDialog(tree, dc, colour, name);
        };
        // On the line's right, the instrument left behind the start.
        frame("w49_refline_point");
        // On the line: the line keeps its column.
        v.pointOffset = 0.0;
        frame("w49_refline_on_line");
        // Before the start, on the left; beyond the end.
        v.pointOffset = -3.0;
        v.pointLine = -40.0;
        frame("w49_refline_before_start");
        v.pointOffset = 4.0;
        v.pointLine = 160.0;
        v.stationOffset = 20.0;
        v.stationLine = 90.0;
        frame("w49_refline_beyond_end");
        // The instrument farther out on the point's side, off the picture;
        // unknown end kinds.
        v.pointLine = 60.0;
        v.pointOffset = 100.0;
        v.stationOffset = 150.0;
        v.stationLine = -300.0;
        v.startKind = 7;
        frame("w49_refline_instrument_out");
        // No length: the background alone.
        v.length = 0.0;
        frame("w49_refline_no_length");
        dialog.hide();
    }
}

// ---- reference arc ------------------------------------------------------------

struct RefArcValuesT
{
    double start[2] = {1000.0, 2050.0};
    double end[2] = {1050.0, 2000.0};
    double centre[2] = {1000.0, 2000.0};
    double further[2] = {INVALID_DOUBLE, INVALID_DOUBLE};
    double station[2] = {960.0, 1990.0};
    double point[2] = {1030.0, 2030.0};
    double radius = 50.0;
    double arcLength = 50.0 * 1.5707963267948966;
    double footLength = 50.0 * 0.7853981633974483;
    std::int32_t startKind = 1;
    std::int32_t endKind = 2;
    std::int32_t furtherKind = 1;
};

std::unique_ptr<RefArcGraphAdgC> refArcAdget(RefArcValuesT& v)
{
    return std::make_unique<RefArcGraphAdgC>(9928, &v.start[0], &v.start[1], &v.end[0], &v.end[1], &v.centre[0],
                                             &v.centre[1], &v.further[0], &v.further[1], &v.station[0],
                                             &v.station[1], &v.point[0], &v.point[1], &v.radius, &v.arcLength,
                                             &v.footLength, &v.startKind, &v.endKind, &v.furtherKind);
}

TEST_F(RefViewsTest, RefArcCircleArrowAndLimits)
{
    QuillDcC& dc = useDisplay(true);
    RefArcValuesT v;
    auto adget = refArcAdget(v);
    EXPECT_TRUE(adget->isClockwise());
    EXPECT_FALSE(adget->isFullCircle());
    EXPECT_FALSE(adget->isCentreShown());
    RefArcGraphWdgC widget;
    widget.setAdget(adget.get());
    const PointT p = widget.getPosition();
    EXPECT_EQ(p, PointT(198, 75));
    const double gap = 0.17453292519943;
    const double halfPi = 1.5707963267948966;

    // A clockwise quarter from north to east: centre, ends, arrow 7 degrees
    // before the end, the arc from 10 degrees before the end to the start.
    refViewDraw(dc, widget);
    const PointT n(p.x + 61, p.y + 76);
    EXPECT_EQ(widget.getCentre(), n);
    EXPECT_EQ(widget.getStartAt(), PointT(n.x, n.y - 38));
    EXPECT_EQ(widget.getEndAt(), PointT(n.x + 38, n.y));
    EXPECT_EQ(widget.getArrowTip(), PointT(n.x + 38, n.y - 5));
    EXPECT_NEAR(widget.getArcFirst(), gap, 1e-12);
    EXPECT_NEAR(widget.getArcSecond(), halfPi, 1e-12);
    // The foot halfway, 45 degrees.
    EXPECT_EQ(widget.getFoot(), PointT(n.x + 27, n.y - 27));

    // Counter-clockwise: from north to west.
    adget->setClockwise(false);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getArrowTip(), PointT(n.x - 38, n.y - 5));
    EXPECT_NEAR(widget.getArcFirst(), halfPi + gap, 1e-12);
    EXPECT_NEAR(widget.getArcSecond(), halfPi - 3 * halfPi, 1e-9);
    EXPECT_EQ(widget.getFoot(), PointT(n.x - 27, n.y - 27));
    adget->setClockwise(true);

    // A full circle: the gap of 10 degrees before the point, the arrow 7
    // degrees before it, clockwise.
    adget->setFullCircle(true);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getEndAt(), PointT(n.x, n.y - 38));
    EXPECT_EQ(widget.getStartAt(), widget.getEndAt());
    EXPECT_NEAR(widget.getArcFirst(), halfPi + gap, 1e-12);
    EXPECT_NEAR(widget.getArcSecond(), halfPi, 1e-12);
    EXPECT_EQ(widget.getArrowTip(), PointT(n.x - 5, n.y - 38));
    adget->setFullCircle(false);

    // An arc of 10 pixels or less on the screen: no arrow.
    v.arcLength = 10.0 * 50.0 / 38.0;
    refViewDraw(dc, widget);
    EXPECT_TRUE(GraphicWdgC::isUnset(widget.getArrowTip()));
    v.arcLength = 10.5 * 50.0 / 38.0;
    refViewDraw(dc, widget);
    EXPECT_FALSE(GraphicWdgC::isUnset(widget.getArrowTip()));
    // A missing arc length counts as none.
    v.arcLength = INVALID_DOUBLE;
    refViewDraw(dc, widget);
    EXPECT_TRUE(GraphicWdgC::isUnset(widget.getArrowTip()));

    // Far off: held 2 pixels inside; the instrument 1 on the upper side and
    // at 2 on the left.
    const struct
    {
        double east;
        double north;
        PointT point;
        PointT station;
    } far[] = {
        {1e6, 1e6, {p.x + 122 - 11 - 2, p.y + 2}, {p.x + 122 - 11 - 2, p.y + 1}},
        {-1e6, -1e6, {p.x + 2, p.y + 141 - 17 - 2}, {p.x + 2, p.y + 141 - 14 - 2}},
    };
    for (const auto& f : far)
    {
        v.point[0] = v.station[0] = v.centre[0] + f.east;
        v.point[1] = v.station[1] = v.centre[1] + f.north;
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getPointAt(), f.point) << f.east;
        EXPECT_EQ(widget.getStationAt(), f.station) << f.east;
    }

    // No usable radius or centre: the background alone.
    for (const double radius : {INVALID_DOUBLE, 0.0, REF_NAN, -REF_INF})
    {
        v.radius = radius;
        refViewDraw(dc, widget);
        EXPECT_TRUE(GraphicWdgC::isUnset(widget.getCentre())) << radius;
        EXPECT_FALSE(widget.wasArcDrawn()) << radius;
    }
    v.radius = 50.0;
    v.centre[1] = INVALID_DOUBLE;
    refViewDraw(dc, widget);
    EXPECT_FALSE(widget.wasArcDrawn());
    widget.setAdget(nullptr);
}

TEST_F(RefViewsTest, RefArcFrames)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        RefArcValuesT v;
        auto adget = refArcAdget(v);
        DialogAdgC dialog(9926);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        RefArcGraphWdgC* widget = refViewWidgetOf<RefArcGraphWdgC>(*adget);
        ASSERT_NE(widget, nullptr);
        if (!colour)
        {
            EXPECT_EQ(widget->getPosition(), PointT(179, dc.getCharSize().height - 4));
        }
        // A clockwise quarter, the measured point inside with its foot.
        expectDialog(tree, dc, colour, "w49_refarc_quarter");
        // The full circle with its centre and a further point.
        adget->setFullCircle(true);
        adget->setCentreShown(true);
        v.further[0] = 1000.0 - 35.36;
        v.further[1] = 2000.0 - 35.36;
        expectDialog(tree, dc, colour, "w49_refarc_full_circle");
        // A short counter-clockwise arc without an arrow; the points far off.
        adget->setFullCircle(false);
        adget->setCentreShown(false);
        adget->setClockwise(false);
        v.arcLength = 12.0;
        v.point[0] = 5000.0;
        v.point[1] = -5000.0;
        v.station[0] = -5000.0;
        v.station[1] = 5000.0;
        expectDialog(tree, dc, colour, "w49_refarc_short_far");
        // No radius: the background alone.
        v.radius = 0.0;
        expectDialog(tree, dc, colour, "w49_refarc_no_radius");
        dialog.hide();
    }
}

// ---- spiral ----------------------------------------------------------------------

struct SpiralValuesT
{
    double pointLine = 50.0;
    double pointOffset = 10.0;
    double stationLine = 30.0;
    double stationOffset = -20.0;
    double length = 100.0;
    std::int32_t startKind = 1;
    std::int32_t endKind = 2;
};

std::unique_ptr<SpiralGraphAdgC> spiralAdget(SpiralValuesT& v, std::int32_t kind)
{
    auto adget = std::make_unique<SpiralGraphAdgC>(9931, &v.pointLine, &v.pointOffset, &v.stationLine,
                                                   &v.stationOffset, &v.length, &v.startKind, &v.endKind);
    adget->setSpiralKind(kind);
    return adget;
}

double spiralDistance(const PointT& a, double x, double y)
{
    return std::hypot(a.x - x, a.y - y);
}

TEST_F(RefViewsTest, SpiralQuarterExtensionsMirrorAndOffsets)
{
    QuillDcC& dc = useDisplay(true);
    SpiralValuesT v;
    auto adget = spiralAdget(v, 1);
    EXPECT_EQ(std::make_unique<SpiralGraphAdgC>(9931, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
                  ->getSpiralKind(),
              0);
    SpiralGraphWdgC widget;
    widget.setAdget(adget.get());
    const PointT p = widget.getPosition();
    EXPECT_EQ(p, PointT(198, 75));
    const PointT d(p.x + 111, p.y + 125);

    // On the element: the quarter whole, solid up to the arrow 7 pixels
    // before the end.
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getCentre(), d);
    EXPECT_EQ(widget.getStartAt(), PointT(d.x - 78, d.y));
    EXPECT_EQ(widget.getEndAt(), PointT(d.x, d.y - 78));
    const double quarter = 2.0 * 78.0 * std::asin(std::hypot(78.0, 78.0) / (2.0 * 78.0 + 1e-9));
    EXPECT_NEAR(widget.getSolidFirst(), 3.142 - (quarter - 7.0) / 78.0, 1e-12);
    EXPECT_EQ(widget.getSolidSecond(), 3.142);
    EXPECT_EQ(widget.getEndIconCount(), 2);

    // Far beyond the end: the element's part shrinks to 20 pixels.
    v.pointLine = 10000.0;
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getStartAt(), PointT(d.x - 78, d.y));
    EXPECT_NEAR(2.0 * 78.0 * std::asin(spiralDistance(widget.getEndAt(), widget.getStartAt().x,
                                                       widget.getStartAt().y) / 156.0),
                20.0, 1.0);
    // Before the start: the start moves up the quarter.
    v.pointLine = -50.0;
    refViewDraw(dc, widget);
    EXPECT_LT(widget.getStartAt().y, d.y - 30);
    EXPECT_EQ(widget.getEndAt(), PointT(d.x, d.y - 78));
    EXPECT_NEAR(widget.getSolidSecond(), 3.142 - quarter * 50.0 / 150.0 / 78.0, 1e-12);

    // Offsets scale with G / E: 158 pixels per element length.
    v.pointLine = 50.0;
    for (const double length : {100.0, 200.0})
    {
        v.length = length;
        v.pointLine = length / 2.0;
        refViewDraw(dc, widget);
        const double shown = spiralDistance(widget.getFoot(), widget.getPointAt().x + 5, widget.getPointAt().y + 17);
        EXPECT_NEAR(shown, 10.0 * 158.0 / length, 1.5) << length;
    }
    v.length = 100.0;
    v.pointLine = 50.0;

    // Turning left mirrors the picture about the area's middle column.
    refViewDraw(dc, widget);
    const PointT rightStart = widget.getStartAt();
    const PointT rightEnd = widget.getEndAt();
    const PointT rightTip = widget.getArrowTip();
    const PointT rightFoot = widget.getFoot();
    adget->setSpiralKind(2);
    refViewDraw(dc, widget);
    const std::int32_t mirror = 2 * p.x + 123;
    EXPECT_EQ(widget.getCentre(), PointT(p.x + 12, d.y));
    EXPECT_EQ(widget.getStartAt(), PointT(mirror - rightStart.x, rightStart.y));
    EXPECT_EQ(widget.getEndAt(), PointT(mirror - rightEnd.x, rightEnd.y));
    EXPECT_NEAR(widget.getArrowTip().x, mirror - rightTip.x, 1);
    EXPECT_NEAR(widget.getArrowTip().y, rightTip.y, 1);
    EXPECT_NEAR(widget.getFoot().x, mirror - rightFoot.x, 1);
    EXPECT_NEAR(widget.getFoot().y, rightFoot.y, 1);
    // Kinds 3 and 4 are drawn as 1 and 2; any other kind as turning right.
    for (const std::int32_t kind : {3, 0, -1, 5, 2147483647})
    {
        adget->setSpiralKind(kind);
        refViewDraw(dc, widget);
        EXPECT_EQ(widget.getStartAt(), rightStart) << kind;
    }
    adget->setSpiralKind(4);
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getStartAt(), PointT(mirror - rightStart.x, rightStart.y));

    // A start kind other than 1 and 2 takes both end icons away; an end kind
    // only its own.
    v.startKind = 0;
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getEndIconCount(), 0);
    v.startKind = 2;
    v.endKind = 9;
    refViewDraw(dc, widget);
    EXPECT_EQ(widget.getEndIconCount(), 1);

    // No usable element length: the background alone.
    for (const double length : {INVALID_DOUBLE, 0.0, REF_NAN, REF_INF})
    {
        v.length = length;
        refViewDraw(dc, widget);
        EXPECT_FALSE(widget.wasElementDrawn()) << length;
        EXPECT_TRUE(GraphicWdgC::isUnset(widget.getStationAt())) << length;
    }
    widget.setAdget(nullptr);

    // Monochrome: 142 pixels per element length.
    QuillDcC& mono = useDisplay(false);
    SpiralGraphWdgC small;
    small.setAdget(adget.get());
    v.length = 100.0;
    refViewDraw(mono, small);
    EXPECT_EQ(small.getOffsetScale(), 142.0);
    EXPECT_NEAR(spiralDistance(small.getFoot(), small.getPointAt().x + 5, small.getPointAt().y + 17), 14.2, 1.5);
    small.setAdget(nullptr);
}

TEST_F(RefViewsTest, SpiralFrames)
{
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        SpiralValuesT v;
        auto adget = spiralAdget(v, 1);
        DialogAdgC dialog(9929);
        DialogWdgC* tree = show(dialog);
        ASSERT_NE(tree, nullptr);
        SpiralGraphWdgC* widget = refViewWidgetOf<SpiralGraphWdgC>(*adget);
        ASSERT_NE(widget, nullptr);
        if (!colour)
        {
            EXPECT_EQ(widget->getPosition(), PointT(179, dc.getCharSize().height + 1));
        }
        expectDialog(tree, dc, colour, "w49_spiral_right");
        adget->setSpiralKind(2);
        expectDialog(tree, dc, colour, "w49_spiral_left");
        adget->setSpiralKind(1);
        v.pointLine = 400.0;
        expectDialog(tree, dc, colour, "w49_spiral_beyond_end");
        v.pointLine = -60.0;
        v.pointOffset = -8.0;
        expectDialog(tree, dc, colour, "w49_spiral_before_start");
        adget->setSpiralKind(0);
        expectDialog(tree, dc, colour, "w49_spiral_kind_unset");
        v.length = 0.0;
        expectDialog(tree, dc, colour, "w49_spiral_no_length");
        dialog.hide();
    }
}

// ---- random values ------------------------------------------------------------------

// Every view, on both displays, with values that mix no value, NaN,
// infinities, zero and huge numbers: nothing drawn outside the picture, and
// the sanitizers stay quiet.
TEST_F(RefViewsTest, RandomValuesStayInsideThePicture)
{
    RefRandomT random(49);
    const int rounds = 150;
    for (const bool colour : {true, false})
    {
        QuillDcC& dc = useDisplay(colour);
        const auto check = [&](WidgetC& widget, const PointT& at, const SizeT& size, const char* what, int round) {
            dc.clear();
            // A frame with ink outside the picture, so erasing shows too.
            dc.setColour(0);
            dc.drawLine(PointT(0, 0), PointT(319, 239));
            dc.drawLine(PointT(0, 239), PointT(319, 0));
            const auto before = gfx::frameCodes(dc, !colour, false);
            refViewDraw(dc, widget);
            const std::string outside = refViewOutside(before, gfx::frameCodes(dc, !colour, false), at, size);
            EXPECT_TRUE(outside.empty()) << what << " round " << round << (colour ? " colour: " : " mono: ")
                                         << outside;
            return outside.empty();
        };

        // Reflector view: random tables, styles, arrows and kinds.
        for (int round = 0; round < rounds; ++round)
        {
            ReflectorPositionAdgC adget(9922);
            ReflectorPositionWdgC widget;
            widget.setPositionXY(170, 20);
            widget.setAdget(&adget);
            const double span = random.pick(2) == 0 ? 100.0 : 1e7;
            for (int i = 0; i < random.pick(6); ++i)
                adget.setSlotPoint(i, refPoint(random.value(span), random.value(span), random.pick(6)));
            for (int i = 0; i < random.pick(12); ++i)
                adget.appendResultPoint(refPoint(random.value(span), random.value(span), random.pick(6)));
            for (int i = 0; i < random.pick(17); ++i)
            {
                ReflectorLinePointT line = refLinePoint(refPoint(random.value(span), random.value(span), 0),
                                                        random.pick(5) - 1, random.pick(3), random.pick(3));
                line.colour = static_cast<std::uint8_t>(random.pick(256));
                if (random.pick(3) == 0 && adget.getSlotPoints()[0].isValid())
                    line.point = adget.getSlotPoints()[0];
                adget.appendLinePoint(line);
            }
            for (int i = 0; i < random.pick(3); ++i)
                adget.addExtentPoint(refPoint(random.value(span), random.value(span), 0));
            adget.setFrameShown(random.pick(2) == 0);
            if (!check(widget, widget.getPosition(), widget.getPictureSize(), "reflector", round))
                break;
            widget.setAdget(nullptr);
        }

        // Reference line: a run of draws on one widget, so the remembered
        // columns meet random values too.
        {
            RefLineValuesT v;
            RefLineGraphAdgC adget(9925, &v.pointLine, &v.pointOffset, &v.stationLine, &v.stationOffset, &v.length,
                                   &v.startKind, &v.endKind);
            RefLineGraphWdgC widget;
            widget.setAdget(&adget);
            const SizeT area(std::max(widget.getArea().right, widget.getExtent().width),
                             std::max(widget.getArea().bottom + 1, widget.getExtent().height));
            for (int round = 0; round < rounds; ++round)
            {
                const double span = random.pick(2) == 0 ? 200.0 : 1e9;
                v.pointLine = random.value(span);
                v.pointOffset = random.value(span);
                v.stationLine = random.value(span);
                v.stationOffset = random.value(span);
                v.length = random.pick(4) == 0 ? random.value(span) : std::fabs(random.value(span));
                v.startKind = random.pick(4);
                v.endKind = random.pick(4);
                widget.clearContent(0);
                if (!check(widget, widget.getPosition(), area, "reference line", round))
                    break;
            }
            widget.setAdget(nullptr);
        }

        // Reference arc.
        {
            RefArcValuesT v;
            auto adget = refArcAdget(v);
            RefArcGraphWdgC widget;
            widget.setAdget(adget.get());
            const SizeT area(std::max(widget.getArea().right, widget.getExtent().width),
                             std::max(widget.getArea().bottom + 1, widget.getExtent().height));
            for (int round = 0; round < rounds; ++round)
            {
                const double span = random.pick(2) == 0 ? 200.0 : 1e9;
                for (double* value : {&v.start[0], &v.start[1], &v.end[0], &v.end[1], &v.centre[0], &v.centre[1],
                                      &v.further[0], &v.further[1], &v.station[0], &v.station[1], &v.point[0],
                                      &v.point[1], &v.radius, &v.arcLength, &v.footLength})
                    *value = random.value(span);
                v.startKind = random.pick(4);
                v.endKind = random.pick(4);
                v.furtherKind = random.pick(4);
                adget->setFullCircle(random.pick(2) == 0);
                adget->setClockwise(random.pick(2) == 0);
                adget->setCentreShown(random.pick(2) == 0);
                if (!check(widget, widget.getPosition(), area, "reference arc", round))
                    break;
            }
            widget.setAdget(nullptr);
        }

        // Spiral: the dashed run beyond the start reaches 12 pixels below the
        // quarter's centre, 3 rows under the monochrome picture's area.
        {
            SpiralValuesT v;
            auto adget = spiralAdget(v, 1);
            SpiralGraphWdgC widget;
            widget.setAdget(adget.get());
            const std::int32_t h = widget.getArea().bottom;
            const SizeT area(std::max(widget.getArea().right, widget.getExtent().width),
                             std::max({h + 1, widget.getExtent().height, h + 1 - 10 + 13}));
            for (int round = 0; round < rounds; ++round)
            {
                const double span = random.pick(2) == 0 ? 200.0 : 1e9;
                v.pointLine = random.value(span);
                v.pointOffset = random.value(span);
                v.stationLine = random.value(span);
                v.stationOffset = random.value(span);
                v.length = random.pick(4) == 0 ? random.value(span) : std::fabs(random.value(span));
                v.startKind = random.pick(4);
                v.endKind = random.pick(4);
                adget->setSpiralKind(random.pick(7) - 1);
                if (!check(widget, widget.getPosition(), area, "spiral", round))
                    break;
            }
            widget.setAdget(nullptr);
        }
    }
}
} // namespace
