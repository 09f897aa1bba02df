/*
 * Measures the instrument's tilt and shows it as bubbles on two straight scales and one circular
 * level. A draw reads both tilts, turns them into pixel steps through threshold tables, and picks
 * either the error picture or the normal one. The first tilt moves the vertical bubble and the
 * second the horizontal one; the circular bubble combines both. The kind of picture drawn is
 * remembered, because one measurement code depends on it at the next draw.
 */
#include "app/displays/LevelWdgC.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
const short LEVEL_TILT_UNREADABLE = 1290;
const short LEVEL_TILT_REPEAT = 8;

// Thousandths of a gon of the tilt's amount.
double levelUnits(double tilt)
{
    // Half a turn is 200 gon, hence 200000 thousandths: a tilt of 0.001 rad gives about 63.7.
    return std::fabs(tilt) / 3.14159265358979 * 200000.0;
}

struct LevelStepT
{
    double below;
    int step;
};

// The first entry whose limit lies above the amount wins, so the limits in every table must rise.
// These entries serve all three scales and are searched first; the tables below continue from 8.0.
const LevelStepT LEVEL_COMMON_STEPS[] = {{1.8, 0}, {3.0, 1}, {4.5, 2}, {6.2, 4}, {8.0, 6}};
const LevelStepT LEVEL_VERTICAL_STEPS[] = {{11, 8}, {14, 10}, {16, 12}, {20, 16}, {30, 20}, {60, 24}, {100, 28}, {150, 32}};
const LevelStepT LEVEL_HORIZONTAL_STEPS[] = {{10, 9}, {13, 12}, {18, 15}, {28, 18}, {44, 21}, {70, 24}, {100, 28}, {150, 32}};
const LevelStepT LEVEL_CIRCULAR_STEPS[] = {{12, 8}, {18, 10}, {28, 12}, {44, 15}, {70, 18}, {100, 21}, {150, 24}};

// Looks up the amount and puts the tilt's sign back on the step. For 0.001 rad on the horizontal
// scale, 63.7 passes all common limits and first falls below 70, giving 24; -0.001 rad gives -24.
// A limit itself belongs to the next entry, and an amount of 150 or more, or a NaN, takes last.
template <std::size_t N>
int levelStep(double tilt, const LevelStepT (&table)[N], int last)
{
    const double b = levelUnits(tilt);
    int step = last;
    bool found = false;
    for (const LevelStepT& entry : LEVEL_COMMON_STEPS)
    {
        if (b < entry.below)
        {
            step = entry.step;
            found = true;
            break;
        }
    }
    for (std::size_t i = 0; !found && i < N; ++i)
    {
        if (b < table[i].below)
        {
            step = table[i].step;
            found = true;
        }
    }
    return tilt < 0.0 ? -step : step;
}

void levelDraw(DisplayContextC* dc, BitmapRefC* icon, const PointT& at)
{
    if (icon != nullptr)
        dc->drawBitmap(at, icon->get());
}
} // namespace

// The handles are fetched in the order the members are declared. Red icons are null on monochrome
// displays, and the drawing code falls back to the plain ones.
LevelWdgC::LevelWdgC()
    : GraphicWdgC(TYPE), m_hScale(useIcon(162, "Level_HScale")), m_vScale(useIcon(163, "Level_VScale")),
      m_hScaleRed(useIcon(164, "Level_HScaleRed", true)), m_vScaleRed(useIcon(165, "Level_VScaleRed", true)),
      m_hBubble(useIcon(166, "Level_HBubble")), m_vBubble(useIcon(167, "Level_VBubble")),
      m_roundBubble(useIcon(168, "Level_RoundBubble")), m_level(useIcon(169, "Level_CLevel")),
      m_levelRed(useIcon(170, "Level_CLevelRed", true)),
      m_arrows{useIcon(171, "Level_Arrows_BottomUp"), useIcon(172, "Level_Arrows_BottomDown"),
               useIcon(173, "Level_Arrow_TopLeft"), useIcon(174, "Level_Arrow_TopRight")},
      m_normal(false), m_lastPicture(-1)
{
    shareIcon(186, "Stakeout_HeightTick");
    const bool colour = uiHasColourDisplay();
    m_hScaleAt = colour ? PointT(35, 190) : PointT(35, 117);
    m_vScaleAt = colour ? PointT(0, 97) : PointT(0, 27);
    m_levelAt = colour ? PointT(32, 90) : PointT(32, 32);
    // The bubble bases are the positions for step 0, derived from the scale places so that they
    // move together; on colour displays the horizontal base is (70, 193).
    m_hBubbleBase = PointT(m_hScaleAt.x + 35, m_hScaleAt.y + 3);
    m_vBubbleBase = PointT(m_vScaleAt.x + 3, m_vScaleAt.y + 35);
    m_roundBubbleBase = colour ? PointT(m_levelAt.x + 38, m_levelAt.y + 41) : PointT(m_levelAt.x + 38, m_levelAt.y + 35);
}

LevelWdgC::~LevelWdgC() = default;

int LevelWdgC::verticalStep(double tilt)
{
    // Off the table the step is 34, one more than BUBBLE_LIMIT, which is how drawNormal knows to
    // leave the bubble out. The largest table step, 32, still shows it.
    return levelStep(tilt, LEVEL_VERTICAL_STEPS, 34);
}

int LevelWdgC::horizontalStep(double tilt)
{
    return levelStep(tilt, LEVEL_HORIZONTAL_STEPS, 34);
}

int LevelWdgC::circularStep(double tilt)
{
    // Off the table the step equals CIRCLE_LIMIT, so the round bubble rests at the rim rather than
    // vanishing through this value.
    return levelStep(tilt, LEVEL_CIRCULAR_STEPS, 27);
}

// The second tilt moves the bubble sideways and the first up or down, negated because pixel rows
// grow downward. A pair outside the circle is shortened along its own direction: steps 27 and 27
// have length 38.2, are scaled by 0.707 to 19.09 each and truncated to (19, -19).
PointT LevelWdgC::circularOffset(double tilt1, double tilt2)
{
    double u = circularStep(tilt2);
    double v = circularStep(tilt1);
    const double r = std::sqrt(u * u + v * v);
    if (r > CIRCLE_LIMIT)
    {
        u *= CIRCLE_LIMIT / r;
        v *= CIRCLE_LIMIT / r;
    }
    return PointT(static_cast<std::int32_t>(u), static_cast<std::int32_t>(-v));
}

void LevelWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr || m_hScale == nullptr || m_vScale == nullptr || m_hBubble == nullptr || m_vBubble == nullptr ||
        m_roundBubble == nullptr || m_level == nullptr)
        return;
    for (BitmapRefC* arrow : m_arrows)
        if (arrow == nullptr)
            return;
    const std::int32_t saved = dc->getColour();
    double tilt1 = 0.0;
    double tilt2 = 0.0;
    const short code = devMeasIncl(static_cast<TMC_INCLINE_MODE>(0), tilt1, tilt2);
    const bool colour = uiHasColourDisplay();
    dc->setColour(colour ? 3 : 0);
    // Code 8 keeps the normal picture if that was the last one. Before any draw m_normal is false,
    // so code 8 then gives the error picture. Other codes take the normal branch with whatever
    // tilts the measurement left, zero if it set none.
    if (code == LEVEL_TILT_UNREADABLE || (code == LEVEL_TILT_REPEAT && !m_normal))
        drawError(dc, colour);
    else
        drawNormal(dc, colour, verticalStep(tilt1), horizontalStep(tilt2), tilt1, tilt2);
    dc->setColour(saved);
}

void LevelWdgC::drawError(DisplayContextC* dc, bool colour)
{
    m_normal = false;
    m_lastPicture = 1;
    // Red needs all three red icons, so the error picture does not mix red and plain parts.
    const bool red = colour && m_levelRed != nullptr && m_vScaleRed != nullptr && m_hScaleRed != nullptr;
    levelDraw(dc, red ? m_levelRed : m_level, m_levelAt);
    levelDraw(dc, red ? m_vScaleRed : m_vScale, m_vScaleAt);
    levelDraw(dc, red ? m_hScaleRed : m_hScale, m_hScaleAt);
}

void LevelWdgC::drawNormal(DisplayContextC* dc, bool colour, int d, int f, double tilt1, double tilt2)
{
    m_normal = true;
    m_lastPicture = 0;
    dc->setFullRedraw();
    const int ad = std::abs(d);
    const int af = std::abs(f);
    // A scale turns red at the first table step above 12: 16 on the vertical scale, from 16 units,
    // and 15 on the horizontal one, from 13 units.
    levelDraw(dc, colour && ad > 12 && m_vScaleRed != nullptr ? m_vScaleRed : m_vScale, m_vScaleAt);
    levelDraw(dc, colour && af > 12 && m_hScaleRed != nullptr ? m_hScaleRed : m_hScale, m_hScaleAt);
    // The circular level turns red when one tilt is off its table (34) or when both scales are
    // red.
    const bool levelRed = ad > 32 || af > 32 || (ad > 12 && af > 12);
    levelDraw(dc, colour && levelRed && m_levelRed != nullptr ? m_levelRed : m_level, m_levelAt);
    dc->setColour(colour ? 3 : 2);
    // A positive d moves the vertical bubble up and a positive f moves the horizontal one right.
    if (ad <= BUBBLE_LIMIT)
        levelDraw(dc, m_vBubble, PointT(m_vBubbleBase.x, m_vBubbleBase.y - d));
    if (af <= BUBBLE_LIMIT)
        levelDraw(dc, m_hBubble, PointT(m_hBubbleBase.x + f, m_hBubbleBase.y));
    // The round bubble needs both tilts on their scales; one off the table hides it although the
    // other straight bubble still shows.
    if (ad <= BUBBLE_LIMIT && af <= BUBBLE_LIMIT)
    {
        const PointT offset = circularOffset(tilt1, tilt2);
        levelDraw(dc, m_roundBubble, PointT(m_roundBubbleBase.x + offset.x, m_roundBubbleBase.y + offset.y));
    }
}
