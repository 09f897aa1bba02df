/*
 * Draws the set-out picture: a plan on top and three lines of text with direction arrows below it.
 * Each draw reads the adget's values afresh, works out where the marker stands, and hands over to
 * drawPlan and then drawLines. With a valid line and offset the plan shows a cross and the marker;
 * if either is missing, a valid angle brings a turning arrow instead, and without an angle the
 * cross stands alone. The members keep what was last shown: marker position, turning symbol and
 * arrow codes.
 */
#include "app/displays/SetOutPositionWdgC.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/displays/SetOutPositionAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
const double SETOUTWDG_PI = 3.14159265358979;
// Below this the angle shows no turning symbol.
const double SETOUTWDG_MIN_TURN = SETOUTWDG_PI * 0.0000025;

// One string per pixel row. The sizes are written out in the drawSymbol calls (7 by 8 for the
// cross, 7 by 7 for the marker, 6 by 8 for the arrows), so a resized picture needs its calls
// changed too.
const char* const SETOUTWDG_CROSS[] = {"X.....X", ".X...X.", "..X.X..", "...X...",
                                       "..X.X..", ".X...X.", "X.....X", "......."};
const char* const SETOUTWDG_MARKER[] = {"..XXX..", ".XXXXX.", "XX.X.XX", "XXX.XXX", "XX.X.XX", ".XXXXX.", "..XXX.."};
const char* const SETOUTWDG_DOWN[] = {"..XX..", "..XX..", "..XX..", "..XX..", "XXXXXX", ".XXXX.", "..XX..", "......"};
const char* const SETOUTWDG_UP[] = {"......", "..XX..", ".XXXX.", "XXXXXX", "..XX..", "..XX..", "..XX..", "..XX.."};
const char* const SETOUTWDG_LEFT[] = {"......", "..X...", ".XX...", "XXXXXX", "XXXXXX", ".XX...", "..X...", "......"};
const char* const SETOUTWDG_RIGHT[] = {"......", "...X..", "...XX.", "XXXXXX", "XXXXXX", "...XX.", "...X..", "......"};
const char* const SETOUTWDG_DOWN_BAR[] = {"XXXXXX", "......", "..XX..", "..XX..",
                                          "XXXXXX", ".XXXX.", "..XX..", "......"};
const char* const SETOUTWDG_UP_BAR[] = {"XXXXXX", "......", "..XX..", ".XXXX.", "XXXXXX", "..XX..", "..XX..", "..XX.."};

struct SetOutTurnT
{
    int limit; // drawn when m is above it
    int height;
    int widthPositive;
    int widthNegative;
};
// Sorted by falling limit, because drawPlan takes the first entry whose limit is exceeded; the
// last limit, -1, catches the small angles.
const SetOutTurnT SETOUTWDG_TURNS[] = {{100, 52, 25, 25}, {50, 45, 25, 25}, {30, 28, 25, 25}, {10, 14, 25, 18},
                                       {-1, 12, 25, 12}};

// A turning arrow of the size: the left half of an ellipse, open to the
// right, two pixels thick, with its head at the upper end pointing right;
// mirrored for the counter-clockwise one.
std::vector<std::string> setOutTurnRows(int w, int h, bool mirrored)
{
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    // Mirroring happens here alone, so the curve and the head are computed once for both
    // directions. Pixels outside the picture are dropped.
    const auto set = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(mirrored ? w - 1 - x : x)] = 'X';
    };
    // The margins leave room for the head. For 25 by 52, xc is 21, yc 25.5 and ry 22.5, so the
    // upper end lies in row 3 and the head fills rows 0 to 6 and columns 21 to 24, right up to the
    // edges.
    const double xc = w - 4;
    const double yc = (h - 1) / 2.0;
    const double ry = yc - 3.0;
    // Runs from the upper end round the left side to the lower end. At the largest size a step
    // moves less than a fifth of a pixel, so the curve has no gaps; the two radii give its
    // thickness.
    for (int i = 0; i <= 400; ++i)
    {
        const double t = SETOUTWDG_PI * i / 400.0;
        for (double rx : {xc - 0.0, xc - 1.0})
        {
            const double x = xc - rx * std::sin(t);
            const double y = yc - ry * std::cos(t);
            set(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        }
    }
    // The head: a triangle whose tip lies at the right edge.
    const int top = static_cast<int>(std::lround(yc - ry));
    // The columns are 7, 5, 3 and 1 pixels high, narrowing to the tip.
    for (int k = 0; k <= 3; ++k)
        for (int dy = -(3 - k); dy <= 3 - k; ++dy)
            set(static_cast<int>(xc) + k, top + dy);
    return rows;
}

void setOutDrawRows(DisplayContextC* dc, const PointT& at, const std::vector<std::string>& rows)
{
    // These pointers refer into the strings of rows, which must stay unchanged until the symbol is
    // drawn.
    std::vector<const char*> lines;
    for (const std::string& row : rows)
        lines.push_back(row.c_str());
    if (!rows.empty())
        GraphicWdgC::drawSymbol(dc, at, lines.data(), static_cast<int>(rows[0].size()),
                                    static_cast<int>(rows.size()));
}

bool setOutValid(double v)
{
    return v < INVALID_DOUBLE && !std::isnan(v);
}
} // namespace

SetOutPositionWdgC::SetOutPositionWdgC()
    : GraphicWdgC(TYPE), m_background(nullptr), m_centre(PLAN_W / 2, PLAN_H / 2),
      m_markerAt(unsetPoint()), m_angleAt(unsetPoint()), m_square(unsetPoint()), m_lastAngle(INVALID_DOUBLE),
      m_turnSymbol(0), m_arrows{0, 0, 0}
{
    m_background = useIcon(194, "Meas_Background", true);
    place();
}

SetOutPositionWdgC::~SetOutPositionWdgC() = default;

void SetOutPositionWdgC::place()
{
    if (uiHasColourDisplay())
        setPositionXY(188, 75);
    else
        setPositionXY(162, 0);
}

bool SetOutPositionWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    // Placed again, so that the fixed position wins over one set while the base class was reading.
    place();
    return true;
}

void SetOutPositionWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const SetOutPositionAdgC* adget = dynamic_cast<const SetOutPositionAdgC*>(getAdget());
    // Tested before colour and mode are touched, so an early return leaves the display context as
    // it was.
    if (dc == nullptr || adget == nullptr || dc->getDefaultFont() == nullptr || adget->isHidden())
        return;
    const PointT origin = getPosition();
    const std::int32_t savedColour = dc->setColour(0);
    const std::int32_t savedMode = dc->setDrawMode(0);
    dc->restoreRegion(origin, SizeT(PLAN_W, AREA_H));
    if (m_background != nullptr)
    {
        dc->drawBitmap(origin, m_background->get());
        dc->drawLine(PointT(origin.x, origin.y + PLAN_H), PointT(origin.x + 130, origin.y + PLAN_H));
    }
    else
    {
        dc->drawRect(origin, SizeT(PLAN_W, AREA_H));
        dc->drawRect(origin, SizeT(PLAN_W, PLAN_H));
    }
    dc->setColour(3);
    const double line = adget->getLineValue();
    const double offset = adget->getOffsetValue();
    double angle = adget->getAngleValue();
    if (setOutValid(angle))
    {
        // Reduces the angle to less than a full turn and keeps its sign: -7 rad becomes about
        // -0.717. m_lastAngle keeps the last valid angle when this one is missing.
        angle = std::fmod(angle, 8.0 * std::atan(1.0));
        m_lastAngle = angle;
    }
    else
        angle = INVALID_DOUBLE;
    if (!setOutValid(line) || !setOutValid(offset))
    {
        m_markerAt = unsetPoint();
        m_angleAt = setOutValid(angle) ? m_centre : unsetPoint();
    }
    else
        m_markerAt = PointT(m_centre.x + pixelTrunc(80.0 * offset), m_centre.y - pixelTrunc(80.0 * line));
    drawPlan(dc, origin, angle);
    drawLines(dc, origin, *adget, angle);
    dc->setDrawMode(savedMode);
    dc->setColour(savedColour);
}

void SetOutPositionWdgC::drawPlan(DisplayContextC* dc, const PointT& origin, double angle)
{
    m_turnSymbol = 0;
    m_square = unsetPoint();
    const PointT cross(origin.x + m_centre.x - 3, origin.y + m_centre.y - 4);
    if (!isUnset(m_markerAt))
    {
        // A point beyond the plan stands at its edge.
        std::int32_t x = m_markerAt.x - 3;
        std::int32_t y = m_markerAt.y - 3;
        // The marker covers x to x + 6, so its left edge is held between 0 and PLAN_W - 7; the
        // same goes for its height.
        if (x < 0)
            x = 0;
        else if (x + 6 > PLAN_W - 1)
            x = PLAN_W - 1 - 6;
        if (y < 0)
            y = 0;
        else if (y + 6 > PLAN_H - 1)
            y = PLAN_H - 1 - 6;
        m_square = PointT(x, y);
        drawSymbol(dc, cross, SETOUTWDG_CROSS, 7, 8);
        // Drawn after the cross, so the marker lies on top when the two meet.
        const std::int32_t previous = dc->setColour(2);
        drawSymbol(dc, PointT(origin.x + x, origin.y + y), SETOUTWDG_MARKER, 7, 7);
        dc->setColour(previous);
        return;
    }
    if (isUnset(m_angleAt))
    {
        drawSymbol(dc, cross, SETOUTWDG_CROSS, 7, 8);
        return;
    }
    // Within about 0.0000079 rad of zero the plan gets neither arrow nor cross.
    if (!setOutValid(angle) || std::fabs(angle) <= SETOUTWDG_MIN_TURN)
        return;
    // A half turn counts as 200. An angle of 1 rad gives about 63, which is above 50 but not 100,
    // so the arrow 45 pixels high is chosen; 2 rad gives about 127 and the one of 52.
    const std::int32_t m = pixelTrunc(std::fabs(angle) / SETOUTWDG_PI * 200.0);
    const SetOutTurnT* turn = &SETOUTWDG_TURNS[4];
    for (const SetOutTurnT& t : SETOUTWDG_TURNS)
        if (m > t.limit)
        {
            turn = &t;
            break;
        }
    const bool positive = angle >= 0.0;
    FixStringT first;
    first.loadText(41);
    FixStringT second;
    second.loadText(42);
    const SizeT cell = dc->getCharSize();
    dc->drawText(PointT(origin.x + 11, origin.y + 20), first, cell);
    const std::int32_t firstHeight = dc->getTextExtent(first).height;
    dc->drawText(PointT(origin.x + 11, origin.y + 21 + firstHeight), second, cell);
    const int width = positive ? turn->widthPositive : turn->widthNegative;
    const PointT at = positive ? PointT(origin.x + 1, origin.y + 13) : PointT(origin.x + 89, origin.y + 13);
    setOutDrawRows(dc, at, setOutTurnRows(width, turn->height, !positive));
    // The sign records the direction: -45 stands for the mirrored arrow 45 pixels high.
    m_turnSymbol = positive ? turn->height : -turn->height;
}

void SetOutPositionWdgC::drawLines(DisplayContextC* dc, const PointT& origin, const SetOutPositionAdgC& adget,
                                   double angle)
{
    const SizeT cell = dc->getCharSize();
    // Line n stands n character heights below the first, with the arrow one character in and the
    // text two.
    const auto lineOut = [&](int n, const char* const* arrow, char code, const FixStringT& text) {
        drawSymbol(dc, PointT(origin.x + cell.width, origin.y + 84 + n * cell.height), arrow, 6, 8);
        dc->drawText(PointT(origin.x + 2 * cell.width, origin.y + 80 + n * cell.height), text, cell);
        m_arrows[n] = code;
    };
    const double line = adget.getLineValue();
    // The arrow alone carries the sign, so the text gets the absolute value. It points from the
    // marker back to the centre: a positive line puts the marker above the centre and gives the
    // down arrow, a positive offset puts it to the right and gives the left arrow.
    const bool lineDown = line >= 0.0;
    lineOut(0, lineDown ? SETOUTWDG_DOWN : SETOUTWDG_UP, lineDown ? 'd' : 'u',
            adget.formatDistanceText(setOutValid(line) ? std::fabs(line) : INVALID_DOUBLE));
    const double offset = adget.getOffsetValue();
    if (setOutValid(offset))
    {
        const bool left = offset >= 0.0;
        lineOut(1, left ? SETOUTWDG_LEFT : SETOUTWDG_RIGHT, left ? 'l' : 'r', adget.formatDistanceText(std::fabs(offset)));
    }
    else
    {
        // Without an offset this line shows the angle. The two ranges are the same directions a
        // full turn apart: 0.5 pi and -1.5 pi both give the right arrow, though the text shows 0.5
        // pi and 1.5 pi. A missing angle gives the left arrow and dashes.
        const bool right = setOutValid(angle) && ((angle >= 0.0 && angle < SETOUTWDG_PI) ||
                                                  (angle >= -2.0 * SETOUTWDG_PI && angle < -SETOUTWDG_PI));
        lineOut(1, right ? SETOUTWDG_RIGHT : SETOUTWDG_LEFT, right ? 'r' : 'l',
                adget.formatAngleText(setOutValid(angle) ? std::fabs(angle) : INVALID_DOUBLE));
    }
    const double height = adget.getHeightValue();
    // Same sign rule as for the line value; the bar over the arrow tells the height apart.
    const bool down = height >= 0.0;
    lineOut(2, down ? SETOUTWDG_DOWN_BAR : SETOUTWDG_UP_BAR, down ? 'D' : 'U',
            adget.formatDistanceText(setOutValid(height) ? std::fabs(height) : INVALID_DOUBLE));
}
