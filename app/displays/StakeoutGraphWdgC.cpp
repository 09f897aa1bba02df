/*
 * Shows the stake-out results as arrows while the reflector is far off, and as a scaled plan
 * around a cross-hair once the radial offset is below 0.5 metres. draw reads the results the field
 * last computed, so computeGraph has to run first; it then updates the beep and picks the view.
 * The view and the marks it sets are kept for getMarks. The constructor may change the beep
 * intensity, which the destructor puts back.
 */
#include "app/displays/StakeoutGraphWdgC.h"

#include <cmath>
#include <iterator>

#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short STAKEOUTGRAPH_STATUS_BEEP = 345;
const short STAKEOUTGRAPH_INTENSITY = 20;
// Slightly below zero, so that rounding noise around a zero difference does not flip an arrow.
const double STAKEOUTGRAPH_ARROW_LIMIT = -0.000001;
const double STAKEOUTGRAPH_TICK = 0.03;
// The prism may stand at most this far beyond the target in the picture.
const double STAKEOUTGRAPH_FORWARD_CAP = 0.35;

// Entry i belongs to bitmap id 176 + i and to the icon constant of value i, so entry 4 goes with
// id 180. Names, ids and constants must keep the same order.
const char* const STAKEOUTGRAPH_NAMES[] = {
    "Stakeout_Background",    "Stakeout_Instrument",      "Stakeout_Target",
    "Stakeout_Prism",         "Stakeout_CrossHair",       "Stakeout_PosTick",
    "Stakeout_PosArrowLeft",  "Stakeout_PosArrowRight",   "Stakeout_PosArrowBackward",
    "Stakeout_PosArrowForward", "Stakeout_HeightTick",    "Stakeout_HeightArrowUp",
    "Stakeout_HeightArrowDown", "Stakeout_CrossHairScale"};
const BITMAP_ID STAKEOUTGRAPH_FIRST_ID = 176;

bool stakeoutGraphValid(double v)
{
    return v < INVALID_DOUBLE && !std::isnan(v);
}
} // namespace

StakeoutGraphWdgC::StakeoutGraphWdgC()
    : GraphicWdgC(TYPE), m_icons(), m_crossWidth(0), m_colour(uiHasColourDisplay()), m_corner(), m_size(),
      m_heightFix(0), m_beepEnabled(false), m_beepRunning(false), m_beepLevel(0),
      m_savedIntensity(STAKEOUTGRAPH_INTENSITY), m_lastView(0), m_marked(0), m_prismOffset()
{
    for (int i = 0; i < ICON_COUNT; ++i)
        m_icons[i] = useIcon(static_cast<BITMAP_ID>(STAKEOUTGRAPH_FIRST_ID + i), STAKEOUTGRAPH_NAMES[i]);
    // Serves as the near view's pixels per metre. It stays 0 without the cross-hair icon, and
    // drawNear then draws nothing.
    if (m_icons[ICON_CROSSHAIR] != nullptr)
        m_crossWidth = m_icons[ICON_CROSSHAIR]->getSize().width;
    if (m_colour)
    {
        m_corner = PointT(198, 75);
        m_size = SizeT(122, 141);
        m_heightFix = -1;
    }
    else
    {
        // The picture starts one pixel below the first row of text, whose height comes from the
        // display's character size.
        DisplayContextC* dc = currentDisplay();
        const std::int32_t cell = dc != nullptr ? dc->getCharSize().height : 0;
        m_corner = PointT(180, cell + 1);
        m_size = SizeT(108, 122);
        m_heightFix = 0;
    }
    short beep = 0;
    // The beep setting is read only here, so a later change has no effect on this widget. The old
    // intensity is fetched before the new one is set, or the destructor could not restore it.
    if (devGetStatus(STAKEOUTGRAPH_STATUS_BEEP, beep) == 0 && beep == 1)
    {
        m_beepEnabled = true;
        devGetVarBeepIntens(m_savedIntensity);
        devSetVarBeepIntens(STAKEOUTGRAPH_INTENSITY);
    }
}

StakeoutGraphWdgC::~StakeoutGraphWdgC()
{
    // A running beep is stopped before the intensity is restored. Without the beep enabled nothing
    // was changed, so nothing is undone.
    if (m_beepEnabled)
    {
        if (m_beepRunning)
            devStopVarBeep();
        devSetVarBeepIntens(m_savedIntensity);
        devSetStakeoutBeepStatus(false);
    }
}

short StakeoutGraphWdgC::beepLevel(double radial)
{
    // The upper limits are exclusive: 0.15 gives 75, exactly 0.4 gives 1, and the full 100 needs
    // an offset of exactly zero.
    if (radial == 0.0)
        return 100;
    if (radial < 0.1)
        return 99;
    if (radial < 0.2)
        return 75;
    if (radial < 0.3)
        return 50;
    if (radial < 0.4)
        return 25;
    return 1;
}

void StakeoutGraphWdgC::updateStakeoutBeep(bool near, double radial)
{
    if (!m_beepEnabled)
        return;
    if (near)
    {
        const short level = beepLevel(radial);
        // Draws repeat often at the same level; restarting the beep each time would interrupt it.
        if (m_beepRunning && level == m_beepLevel)
            return;
        // A new level needs a stop and a start. Going from 0.25 to 0.15 changes 50 to 75 this way,
        // while the stake-out status, already set, is touched only when the beep first starts.
        if (m_beepRunning)
            devStopVarBeep();
        else
            devSetStakeoutBeepStatus(true);
        devStartVarBeep(level);
        m_beepLevel = level;
        m_beepRunning = true;
    }
    else if (m_beepRunning)
    {
        devStopVarBeep();
        m_beepRunning = false;
        devSetStakeoutBeepStatus(false);
    }
}

std::string StakeoutGraphWdgC::getMarks() const
{
    struct MarkT
    {
        IconT icon;
        char letter;
    };
    // Drawing order: the far view's direction, distance and height arrows;
    // the near view's height arrow, position tick and height tick.
    static const MarkT FAR_ORDER[] = {{ICON_LEFT, 'L'},    {ICON_RIGHT, 'R'}, {ICON_BACKWARD, 'B'},
                                      {ICON_FORWARD, 'F'}, {ICON_DOWN, 'D'},  {ICON_UP, 'U'}};
    static const MarkT NEAR_ORDER[] = {{ICON_DOWN, 'D'}, {ICON_UP, 'U'}, {ICON_POS_TICK, 'P'}, {ICON_HEIGHT_TICK, 'H'}};
    // Before any view was drawn no bit is set, so the near order simply yields an empty string. A
    // far reflector clockwise of the target, beyond it and too high gives "LBD".
    const bool far = m_lastView == 1;
    const MarkT* order = far ? FAR_ORDER : NEAR_ORDER;
    const std::size_t count = far ? std::size(FAR_ORDER) : std::size(NEAR_ORDER);
    std::string marks;
    // Each icon has its own bit, so the letters follow the table's order and not the order of
    // marking.
    for (std::size_t i = 0; i < count; ++i)
        if ((m_marked & (1U << order[i].icon)) != 0)
            marks += order[i].letter;
    return marks;
}

SizeT StakeoutGraphWdgC::sizeOf(IconT icon)
{
    return m_icons[icon] != nullptr ? m_icons[icon]->getSize() : SizeT();
}

SizeT StakeoutGraphWdgC::put(DisplayContextC* dc, IconT icon, std::int32_t x, std::int32_t y)
{
    // A missing icon is skipped and reported as size zero, so callers can stack pictures below it
    // without a check.
    if (m_icons[icon] == nullptr)
        return SizeT();
    dc->drawBitmap(PointT(x, y), m_icons[icon]->get());
    return m_icons[icon]->getSize();
}

void StakeoutGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr)
        return;
    // The views change the colour on their way; the caller's colour is put back at the end.
    const std::int32_t saved = dc->setColour(m_colour ? 3 : 0);
    m_lastView = 0;
    m_marked = 0;
    m_prismOffset = PointT();
    put(dc, ICON_BACKGROUND, m_corner.x, m_corner.y);
    const StakeoutGraphAdgC* adget = dynamic_cast<const StakeoutGraphAdgC*>(getAdget());
    if (adget != nullptr)
    {
        const double radial = adget->getRadialOffset();
        // An invalid radial offset counts as far, which also stops a running beep.
        const bool near = stakeoutGraphValid(radial) && radial < 0.5;
        updateStakeoutBeep(near, radial);
        if (near)
            drawNear(dc, *adget);
        else
            drawFar(dc, *adget);
    }
    dc->setColour(saved);
}

void StakeoutGraphWdgC::drawHeightArrow(DisplayContextC* dc, const StakeoutGraphAdgC& adget)
{
    const double height = adget.getHeightDiff();
    if (!stakeoutGraphValid(height))
        return;
    // The arrow points the way the reflector has to move: down when it is above the target, and
    // also when the heights are equal. It is marked before drawing, so getMarks reports it even if
    // its bitmap is missing.
    const IconT arrow = height >= STAKEOUTGRAPH_ARROW_LIMIT ? ICON_DOWN : ICON_UP;
    mark(arrow);
    put(dc, arrow, m_corner.x + 5, m_corner.y + m_size.height - sizeOf(arrow).height - 2);
}

void StakeoutGraphWdgC::drawFar(DisplayContextC* dc, const StakeoutGraphAdgC& adget)
{
    m_lastView = 1;
    const std::int32_t x0 = m_corner.x;
    const std::int32_t y0 = m_corner.y;
    const std::int32_t w = m_size.width;
    const std::int32_t h = m_size.height;
    const SizeT instrument = sizeOf(ICON_INSTRUMENT);
    put(dc, ICON_INSTRUMENT, x0 + w / 2 - instrument.width / 2 - 1, y0 + h - instrument.height + m_heightFix);
    std::int32_t a = 0;
    const double direction = adget.getDirectionDiff();
    if (stakeoutGraphValid(direction))
    {
        // A telescope clockwise of the target has to turn left, and below, a reflector beyond the
        // target has to come back.
        const IconT arrow = direction >= STAKEOUTGRAPH_ARROW_LIMIT ? ICON_LEFT : ICON_RIGHT;
        mark(arrow);
        a = put(dc, arrow, x0 + w / 2 - sizeOf(arrow).width / 2, y0 + 15).height;
    }
    const double distance = adget.getDistanceDiff();
    if (stakeoutGraphValid(distance))
    {
        const IconT arrow = distance >= STAKEOUTGRAPH_ARROW_LIMIT ? ICON_BACKWARD : ICON_FORWARD;
        mark(arrow);
        // The distance arrow stands 15 pixels below the direction arrow: one 24 pixels high ends
        // at y0 + 39 and this one starts at y0 + 54. Without a direction arrow it moves up to y0 +
        // 30.
        put(dc, arrow, x0 + w / 2 - sizeOf(arrow).width / 2, y0 + a + 30);
    }
    drawHeightArrow(dc, adget);
}

void StakeoutGraphWdgC::drawNear(DisplayContextC* dc, const StakeoutGraphAdgC& adget)
{
    // The plan makes sense only with all of these icons. Otherwise just the background remains and
    // the last view stays 0. The instrument and the height icons may be missing.
    if (m_icons[ICON_CROSSHAIR] == nullptr || m_icons[ICON_TARGET] == nullptr || m_icons[ICON_PRISM] == nullptr ||
        m_icons[ICON_POS_TICK] == nullptr || m_icons[ICON_SCALE] == nullptr)
        return;
    m_lastView = 2;
    const std::int32_t x0 = m_corner.x;
    const std::int32_t y0 = m_corner.y;
    const std::int32_t h = m_size.height;
    const SizeT cross = sizeOf(ICON_CROSSHAIR);
    const SizeT instrument = sizeOf(ICON_INSTRUMENT);
    put(dc, ICON_INSTRUMENT, x0 + 2 + cross.width / 2 - instrument.width / 2, y0 + h - instrument.height + m_heightFix);
    const PointT crossAt(x0 + 2, y0 + h - cross.height - 18);
    put(dc, ICON_CROSSHAIR, crossAt.x, crossAt.y);
    put(dc, ICON_SCALE, crossAt.x + cross.width + 2, crossAt.y);
    drawHeightArrow(dc, adget);

    // The cross-hair's centre is the target's position, from which the prism is shifted.
    const std::int32_t cx = crossAt.x + cross.width / 2;
    const std::int32_t cy = crossAt.y + cross.height / 2;
    const SizeT target = sizeOf(ICON_TARGET);
    const SizeT prism = sizeOf(ICON_PRISM);
    // The cross-hair's width stands for one metre.
    const double longitudinal = adget.getLongitudinalOffset();
    const double transversal = adget.getTransversalOffset();
    // With a cross-hair 80 pixels wide, 0.1 to the right and 0.2 beyond gives px = 8 and py = 16.
    // Beyond the target, 0.45 is drawn as 0.35; the cap affects only the picture, not the ticks.
    // An invalid offset is drawn as zero.
    const std::int32_t px = stakeoutGraphValid(transversal) ? pixelTrunc(transversal * m_crossWidth) : 0;
    const std::int32_t py = stakeoutGraphValid(longitudinal)
                                ? pixelTrunc(std::fmin(longitudinal, STAKEOUTGRAPH_FORWARD_CAP) * m_crossWidth)
                                : 0;
    m_prismOffset = PointT(px, py);
    // Both symbols stand on their bottom centre. Subtracting py moves a prism beyond the target
    // up, away from the instrument at the bottom.
    const PointT targetAt(cx - target.width / 2, cy - target.height);
    const PointT prismAt(cx + px - prism.width / 2, cy - py - prism.height);
    if (py < 0)
    {
        // The prism is nearer to the instrument: it stands in front.
        put(dc, ICON_TARGET, targetAt.x, targetAt.y);
        if (!m_colour)
            dc->setColour(2);
        put(dc, ICON_PRISM, prismAt.x, prismAt.y);
    }
    else
    {
        put(dc, ICON_PRISM, prismAt.x, prismAt.y);
        if (!m_colour)
            dc->setColour(0);
        put(dc, ICON_TARGET, targetAt.x, targetAt.y);
    }
    // The limit applies to the combined offset: 0.02 along and 0.02 across make 0.028 and earn the
    // tick, 0.03 and 0.01 make 0.032 and do not.
    if (adget.getRadialOffset() <= STAKEOUTGRAPH_TICK)
    {
        dc->setColour(3);
        mark(ICON_POS_TICK);
        put(dc, ICON_POS_TICK, cx + 15, cy - sizeOf(ICON_POS_TICK).height - 5);
    }
    const double height = adget.getHeightDiff();
    // The tick comes in addition to the height arrow: a difference of 0.02 marks both, so getMarks
    // returns "DH", or "DPH" with the position tick.
    if (stakeoutGraphValid(height) && std::fabs(height) <= STAKEOUTGRAPH_TICK && m_icons[ICON_HEIGHT_TICK] != nullptr)
    {
        dc->setColour(3);
        mark(ICON_HEIGHT_TICK);
        const SizeT tick = sizeOf(ICON_HEIGHT_TICK);
        if (m_colour)
            put(dc, ICON_HEIGHT_TICK, cx + 21, y0 + h - tick.height - 1);
        else
            put(dc, ICON_HEIGHT_TICK, cx + 18, y0 + h - tick.height - 2);
    }
}
