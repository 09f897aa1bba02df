/*
 * Draws text, lines, circles, arcs and rectangles into a frame in memory and hands that frame to
 * the display on flush. openFrame has to succeed first: it allocates the buffers, loads the fonts
 * and sets the size used for clipping, and close undoes all of it. Shapes end up as single pixels
 * passed to the derived class's plotPixel, and text as glyphs passed to its drawBitmap. The
 * selector, line style and text direction are members read at the time of drawing, so they must be
 * set before the call.
 */
#include "app/graphics/QuillDcC.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/framework/DevFacade.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/FontFactoryC.h"

// Filled by getDefaultFont and reset by close, because the font it points to may be deleted there.
FontC* QuillDcC::s_defaultFont = nullptr;

namespace
{

std::int64_t nearest(double v)
{
    return std::llround(v); // halves away from zero
}

// The sample text the default font is chosen by.
const std::uint16_t DEFAULT_FONT_SAMPLE[] = {' ', 'A', 'B', 'C', 'a', 'b', 'c', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', '0', 'g', 'm', 'i', 'l', 'f', 't', '?', '"', 183, ':'};

} // namespace

// Both flags start at 1, so a fresh context reports that it needs a full redraw. The null frame
// buffer is how clear, flush and getSize recognise a context without a frame.
QuillDcC::QuillDcC()
    : m_frameBuffer(nullptr), m_backBuffer(nullptr), m_frame(nullptr), m_back(nullptr), m_frameBytes(0), m_width(0),
      m_height(0), m_colourFrame(true), m_fullRedraw(1), m_userFlag(1)
{
}

QuillDcC::~QuillDcC()
{
    // During destruction this call runs QuillDcC's own close, even where a derived class overrides
    // it.
    close();
}

int QuillDcC::openFrame(bool colour)
{
    // Reopening starts from nothing: the old buffers and fonts go before new ones are made.
    close();
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::int32_t bytes = devGetDisplayResolution(width, height);
    // Widened before multiplying, so a large display cannot overflow 32 bits. A 128 x 64 display
    // needs 8192 bytes in colour and 1024 in monochrome.
    const std::int64_t needed = colour ? std::int64_t(width) * height : std::int64_t(width) * height / 8;
    // A negative byte count fails here too, since needed is never below 0 once width and height
    // are positive.
    if (width <= 0 || height <= 0 || bytes < needed)
        return -1;
    // With nothrow a failed allocation gives null instead of an exception, so one success and one
    // failure can both be handed to close.
    m_frameBuffer = new (std::nothrow) std::uint8_t[std::size_t(bytes)];
    m_backBuffer = new (std::nothrow) std::uint8_t[std::size_t(bytes)];
    if (m_frameBuffer == nullptr || m_backBuffer == nullptr) {
        // Without a frame nothing is drawn.
        close();
        return -1;
    }
    std::memset(m_backBuffer, 0, std::size_t(bytes));
    // The frame's bytes beyond the used ones are handed over too.
    std::memset(m_frameBuffer, 0, std::size_t(bytes));
    m_frameBytes = std::uint32_t(bytes);
    m_colourFrame = colour;
    m_width = width;
    m_height = height;
    m_frame = new BitmapC(SizeT(width, height), m_frameBuffer, 0);
    m_back = new BitmapC(SizeT(width, height), m_backBuffer, 0);
    clear();
    setFullRedraw();
    // A monochrome open leaves the user flag as it was.
    if (colour)
        setUserFlag();

    UiResourcesC* resources = UiResourcesC::getInstance();
    FontFactoryC* factory = FontFactoryC::getInstance();
    const unsigned count = resources->getFontCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::int16_t key = resources->getFontKey(i);
        FontC* font = nullptr;
        if (key == -1 || !factory->getFont(key, font) || font == nullptr)
            continue;
        // A font that addFont turns down has no owner and must be freed here, except the built-in
        // one.
        if (!addFont(font) && !Ansi16x9FntC::isBuiltin(font))
            delete font;
    }
    // The built-in font steps in only when no font from the resources was accepted.
    if (getFontCount() == 0) {
        FontC* font = nullptr;
        if (factory->getFont(UiResourcesC::BUILTIN_FONT_ID, font) && font != nullptr)
            addFont(font);
    }
    return 0;
}

// Can be called repeatedly: pointers are nulled after their delete, and deleting null does
// nothing.
void QuillDcC::close()
{
    // The bitmaps go before the pixel buffers they were built on.
    delete m_frame;
    delete m_back;
    m_frame = nullptr;
    m_back = nullptr;
    delete[] m_frameBuffer;
    delete[] m_backBuffer;
    m_frameBuffer = nullptr;
    m_backBuffer = nullptr;
    m_frameBytes = 0;
    m_width = 0;
    m_height = 0;
    // The font table is filled from the front, so its first null ends the list. The other loops
    // over m_fonts rely on this as well.
    for (int i = 0; i < MAX_FONTS && m_fonts[i] != nullptr; ++i) {
        // The built-in font is the library's, not ours.
        if (!Ansi16x9FntC::isBuiltin(m_fonts[i]))
            delete m_fonts[i];
    }
    for (FontC*& font : m_fonts)
        font = nullptr;
    s_defaultFont = nullptr;
}

void QuillDcC::clear()
{
    if (m_frameBuffer == nullptr)
        return;
    // Paper on a monochrome display, colour code 0 on a colour one.
    const std::int64_t used = std::int64_t(m_width) * m_height / (m_colourFrame ? 1 : 8);
    // Bytes past the used part keep the zeros openFrame gave them.
    std::memset(m_frameBuffer, 0, std::size_t(used));
}

void QuillDcC::flush()
{
    if (m_frameBuffer == nullptr)
        return;
    // No length is passed along, which is why openFrame allocates the byte count the device
    // reported and not just the part that pixels use.
    devWriteDisplay(reinterpret_cast<const char*>(m_frameBuffer));
}

SizeT QuillDcC::getSize() const
{
    return m_frameBuffer != nullptr ? SizeT(m_width, m_height) : SizeT();
}

// A picture with a negative x is moved to the left edge as a whole, not cut there.
bool QuillDcC::bitmapOrigin(const PointT& p, std::int32_t& x, std::int32_t& y) const
{
    std::int64_t top = p.y;
    // Steps of 8 keep the row's place within its band: -3 becomes 5, -8 becomes 0 and -9 becomes
    // 7. The 64-bit copy allows even the smallest 32-bit y to be negated.
    if (top < 0)
        top += 8 * ((-top + 7) / 8);
    // On false x and y stay untouched. On true they lie inside the frame, so a caller that
    // subtracts them from width and height gets at least 1.
    if (m_frameBuffer == nullptr || p.x >= m_width || top >= m_height)
        return false;
    x = p.x < 0 ? 0 : p.x;
    y = std::int32_t(top);
    return true;
}

// Selectors 2, 3 and 5 let the background show through. An unlisted selector gives ink and paper
// the same colour, so the glyph's shape vanishes in a plain c[1] cell.
void QuillDcC::glyphColours(std::int32_t selector, int& ink, int& paper) const
{
    const COLOUR_CODE* c = m_colours.c;
    switch (selector) {
    case 0: ink = c[0]; paper = c[1]; break;
    case 1: ink = c[4]; paper = c[1]; break;
    case 2:
    case 3: ink = c[0]; paper = -1; break;
    case 4: ink = c[2]; paper = c[3]; break;
    case 5: ink = c[2]; paper = -1; break;
    default: ink = c[1]; paper = c[1]; break;
    }
}

// Draws zeros from the back buffer through drawBitmap, so the clipping, the frame layout and the
// current selector apply as for other pictures.
void QuillDcC::restoreRegion(const PointT& p, const SizeT& s)
{
    if (m_backBuffer == nullptr)
        return;
    if (std::int64_t(p.x) + s.width > m_width && std::int64_t(p.y) + s.height > m_height)
        return;
    // No more than a frame's width and height can land in the frame, so the
    // zeros read never go past the back buffer.
    const std::int32_t w = s.width < m_width ? s.width : m_width;
    const std::int32_t h = s.height < m_height ? s.height : m_height;
    if (w <= 0 || h <= 0)
        return;
    const BitmapC region(SizeT(w, h), m_backBuffer, 0);
    drawBitmap(p, &region);
}

// Writes into the bitmap's own pixels. Bits whose source lies outside the frame keep their old
// value, so a caller that wants them blank has to clear the bitmap first.
void QuillDcC::readRegion(const PointT& p, BitmapC* bitmap)
{
    if (m_frameBuffer == nullptr || bitmap == nullptr || bitmap->getPixels() == nullptr)
        return;
    std::int64_t top = p.y;
    // A negative y is raised as in bitmapOrigin, but a negative x is not shifted: its columns are
    // skipped below.
    if (top < 0)
        top += 8 * ((-top + 7) / 8);
    std::uint8_t* dest = const_cast<std::uint8_t*>(bitmap->getPixels());
    const SizeT size = bitmap->getSize();
    for (std::int32_t r = 0; r < size.height; ++r) {
        const std::int64_t fy = top + r;
        if (fy >= m_height)
            break;
        for (std::int32_t c = 0; c < size.width; ++c) {
            const std::int64_t fx = std::int64_t(p.x) + c;
            if (fx < 0 || fx >= m_width)
                continue;
            const bool bit = (m_frameBuffer[fx + m_width * (fy / 8)] >> (fy % 8)) & 1;
            // The destination holds eight rows per band with the lowest bit on top: row 10, column
            // 3 of a bitmap 16 wide is byte 19, bit 2.
            std::uint8_t& d = dest[c + std::int64_t(size.width) * (r / 8)];
            const std::uint8_t mask = std::uint8_t(1u << (r % 8));
            d = bit ? std::uint8_t(d | mask) : std::uint8_t(d & ~mask);
        }
    }
}

// ---- fonts and text ---------------------------------------------------------

FontC* QuillDcC::getDefaultFont()
{
    if (s_defaultFont != nullptr)
        return s_defaultFont;
    FontC* chosen = nullptr;
    std::int32_t chosenHeight = -1;
    // Each sample character votes for the lowest font that has it, and the tallest of these votes
    // wins. With fonts 8 and 16 high, of which only the taller has code 183, the digits yield 8,
    // code 183 yields 16, and the font 16 high is chosen.
    for (std::uint16_t code : DEFAULT_FONT_SAMPLE) {
        FontC* smallest = nullptr;
        for (int i = 0; i < MAX_FONTS && m_fonts[i] != nullptr; ++i) {
            if (!m_fonts[i]->hasGlyph(code))
                continue;
            // Strictly less, so among equally high fonts the earliest in the table wins.
            if (smallest == nullptr || m_fonts[i]->getCellSize().height < smallest->getCellSize().height)
                smallest = m_fonts[i];
        }
        // A character that no font has is passed over. On equal heights the later character's font
        // replaces the earlier one.
        if (smallest != nullptr && smallest->getCellSize().height >= chosenHeight) {
            chosen = smallest;
            chosenHeight = smallest->getCellSize().height;
        }
    }
    if (chosen == nullptr)
        return Ansi16x9FntC::getInstance(); // not kept: asked again next time
    s_defaultFont = chosen;
    return chosen;
}

SizeT QuillDcC::getCharSize()
{
    FontC* font = getDefaultFont();
    return font != nullptr ? font->getCellSize() : SizeT();
}

// Takes the smallest width and height among the fonts that have a character, then the largest of
// these over the text. If 'A' exists in 6 x 8 and 8 x 16 but 'B' only in 8 x 16, "A" gives 6 x 8
// and "AB" gives 8 x 16. Width and height are judged separately and may come from different fonts.
SizeT QuillDcC::getTextExtent8(const FixStringT& text)
{
    SizeT result;
    for (std::uint32_t i = 0; i < text.length(); ++i) {
        const std::uint16_t code = text.data()[i];
        // The starting value is also a cap: a font with larger cells still counts as 256.
        std::int32_t w = 256;
        std::int32_t h = 256;
        bool known = false;
        for (int f = 0; f < MAX_FONTS && m_fonts[f] != nullptr; ++f) {
            if (!m_fonts[f]->hasGlyph(code))
                continue;
            known = true;
            if (m_fonts[f]->getCellSize().width < w)
                w = m_fonts[f]->getCellSize().width;
            if (m_fonts[f]->getCellSize().height < h)
                h = m_fonts[f]->getCellSize().height;
        }
        // Unknown characters must not let the 256 through to the result.
        if (!known)
            continue;
        if (w > result.width)
            result.width = w;
        if (h > result.height)
            result.height = h;
    }
    return result;
}

// Takes the largest cell among the fonts that have at least one of the characters. A text "A"
// found in both 6 x 8 and 8 x 16 gives 8 x 16 here, where getTextExtent8 gives 6 x 8.
SizeT QuillDcC::getTextExtentWide(const FixStringT& text)
{
    SizeT result;
    for (int f = 0; f < MAX_FONTS && m_fonts[f] != nullptr; ++f) {
        bool any = false;
        for (std::uint32_t i = 0; i < text.length() && !any; ++i)
            any = m_fonts[f]->hasGlyph(text.data()[i]);
        if (!any)
            continue;
        if (m_fonts[f]->getCellSize().width > result.width)
            result.width = m_fonts[f]->getCellSize().width;
        if (m_fonts[f]->getCellSize().height > result.height)
            result.height = m_fonts[f]->getCellSize().height;
    }
    return result;
}

// Adds up the widths of the glyphs getGlyph finds, which may differ from cell.width. A character
// without a glyph adds nothing, and the height is the requested one unchecked.
SizeT QuillDcC::getTextExtentFont(const FixStringT& text, const SizeT& cell)
{
    std::int32_t width = 0;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        if (const BitmapC* glyph = getGlyph(text.data()[i], cell))
            width += glyph->getSize().width;
    return SizeT(width, cell.height);
}

// The cell from getTextExtent8 decides which glyphs are then measured.
SizeT QuillDcC::getTextExtent(const FixStringT& text)
{
    return getTextExtentFont(text, getTextExtent8(text));
}

// The pen moves by the size of the glyph just drawn, down for vertical text and right otherwise.
void QuillDcC::drawText(const PointT& p, const FixStringT& text, const SizeT& cell)
{
    PointT pen = p;
    SizeT step = m_vertical != 0 ? SizeT(0, cell.height) : SizeT(cell.width, 0);
    for (std::uint32_t i = 0; i < text.length(); ++i) {
        if (const BitmapC* glyph = getGlyph(text.data()[i], cell)) {
            const SizeT g = glyph->getSize();
            drawBitmap(pen, glyph);
            step = m_vertical != 0 ? SizeT(0, g.height) : SizeT(g.width, 0);
        } else {
            // A missing glyph shows as an outline, at least 7 x 9 pixels since drawBox adds one
            // each way. The step is not updated here: the pen moves on by the last glyph's size,
            // or by the cell if none was drawn yet.
            drawBox(pen, SizeT(cell.width > 6 ? cell.width : 6, cell.height > 8 ? cell.height : 8));
        }
        pen += step;
    }
}

// ---- shapes -----------------------------------------------------------------

void QuillDcC::drawLine(const PointT& p, const PointT& q)
{
    // Lines are not clipped: one end outside leaves the whole line out.
    if (!inFrame(p.x, p.y) || !inFrame(q.x, q.y))
        return;
    // The ends are ordered by x, so dx is never negative and only the y direction needs two cases.
    // Dash patterns therefore count from the left end, whichever way the line was given.
    const PointT start = q.x < p.x ? q : p;
    const PointT end = q.x < p.x ? p : q;
    const std::int32_t dx = end.x - start.x;
    // Positive when the line climbs on the screen, where y grows downwards.
    const std::int32_t e = start.y - end.y;
    const std::int32_t ae = e < 0 ? -e : e;
    const std::int32_t style = m_lineStyle;
    const std::int32_t selector = m_selector;
    const bool thick = style == 1 || style == 3;
    // The second pixel of a thick line goes across its direction: below a flat line, to the right
    // of a steep or 45 degree one. It may fall outside the frame, where plotPixel drops it.
    const bool thickBelow = ae < dx;
    const bool xMajor = dx >= ae;

    auto plot = [&](std::int32_t x, std::int32_t y, std::int32_t k) {
        bool on = true;
        // The count k starts at 1, so style 2 draws pixels 1, 3, 5 and style 3 draws 1 and 2,
        // skips 3 and 4, then repeats. The first pixel is on in both.
        if (style == 2)
            on = k % 2 == 1;
        else if (style == 3)
            on = k % 4 == 1 || k % 4 == 2;
        if (!on)
            return;
        plotPixel(PointT(x, y), selector);
        if (thick)
            plotPixel(thickBelow ? PointT(x, y + 1) : PointT(x + 1, y), selector);
    };

    std::int32_t x = start.x;
    std::int32_t y = start.y;
    std::int32_t k = 1;
    plot(x, y, k);
    if (xMajor) {
        // An integer error term decides when y follows x. From (0, 0) to (4, 2), e is -2 and err
        // starts at 0, then runs -4, 0, -4, 0, giving (1, 0), (2, 1), (3, 1) and (4, 2). A single
        // point has dx 0 and skips the loop.
        std::int64_t err = e >= 0 ? 2 * std::int64_t(e) - dx : dx + 2 * std::int64_t(e);
        for (std::int32_t n = 0; n < dx; ++n) {
            ++x;
            if (e >= 0) {
                if (err < 1) {
                    err += 2 * std::int64_t(e);
                } else {
                    --y;
                    err += 2 * (std::int64_t(e) - dx);
                }
            } else {
                if (err < 0) {
                    ++y;
                    err += 2 * (std::int64_t(e) + dx);
                } else {
                    err += 2 * std::int64_t(e);
                }
            }
            plot(x, y, ++k);
        }
    } else {
        // The same method with the axes exchanged: y moves at every step and err tells when x
        // follows. Its sign is mirrored between the two directions, hence the opposite tests
        // below. From (0, 0) to (2, 4) it gives (0, 1), (1, 2), (1, 3) and (2, 4).
        std::int64_t err = e < 0 ? std::int64_t(e) + 2 * std::int64_t(dx) : std::int64_t(e) - 2 * std::int64_t(dx);
        for (std::int32_t n = 0; n < ae; ++n) {
            if (e < 0) {
                ++y;
                if (err < 1) {
                    err += 2 * std::int64_t(dx);
                } else {
                    ++x;
                    err += 2 * (std::int64_t(e) + dx);
                }
            } else {
                --y;
                if (err < 0) {
                    ++x;
                    err += 2 * (std::int64_t(e) - dx);
                } else {
                    err -= 2 * std::int64_t(dx);
                }
            }
            plot(x, y, ++k);
        }
    }
}

// Each segment is clipped and dashed on its own, so one point outside the frame removes only the
// segments that touch it.
void QuillDcC::drawPolyline(std::int16_t count, const PointT* points)
{
    if (count < 2 || points == nullptr)
        return;
    for (std::int16_t i = 0; i + 1 < count; ++i)
        drawLine(points[i], points[i + 1]);
}

// The far corner is included: size 4 x 3 at (10, 10) ends at (13, 12). A side with an end outside
// the frame is left out whole while the others are still drawn.
void QuillDcC::drawRect(const PointT& p, const SizeT& s)
{
    const PointT a = p;
    const PointT b = p.offsetBy(s.width - 1, 0);
    const PointT c = p.offsetBy(s.width - 1, s.height - 1);
    const PointT d = p.offsetBy(0, s.height - 1);
    drawLine(a, b);
    drawLine(b, c);
    drawLine(c, d);
    drawLine(d, a);
}

// Size 4 x 3 at (10, 10) ends at (14, 13), one further each way than drawRect.
void QuillDcC::drawBox(const PointT& p, const SizeT& s)
{
    const PointT a = p;
    const PointT b = p.offsetBy(s.width, 0);
    const PointT c = p.offsetBy(s.width, s.height);
    const PointT d = p.offsetBy(0, s.height);
    drawLine(a, b);
    drawLine(b, c);
    drawLine(c, d);
    drawLine(d, a);
}

// Walks one eighth of the circle from its top or bottom and mirrors each point into the other
// seven. An outline is clipped pixel by pixel, but a filled circle is made of lines, so a column
// that leaves the frame is missing entirely.
void QuillDcC::drawCircle(const PointT& centre, std::int32_t radius, bool filled)
{
    const std::int32_t cx = centre.x;
    const std::int32_t cy = centre.y;
    const std::int32_t sel = m_selector;
    std::int32_t r = radius;
    std::int32_t i = 0;
    // The sign tells whether the midpoint between two candidate pixels lies inside the circle. For
    // radius 3 it runs -1.75, 1.25, 2.25 and yields the offsets (1, 3) and (2, 2).
    double decision = 1.25 - r;
    if (!filled) {
        plotPixel(PointT(cx, cy + r), sel);
        plotPixel(PointT(cx, cy - r), sel);
    } else {
        drawLine(PointT(cx, cy + r), PointT(cx, cy - r));
    }
    plotPixel(PointT(cx + r, cy), sel);
    plotPixel(PointT(cx - r, cy), sel);
    std::int32_t step = 0;
    while (i < r) {
        if (decision < 0) {
            decision += 2.0 * i + 3;
        } else {
            decision += 2.0 * (i - r) + 5;
            --r;
        }
        ++i;
        ++step;
        // Dotted circles drop every second step, in filled mode too.
        if (m_lineStyle == 2 && step % 2 == 0)
            continue;
        if (!filled) {
            plotPixel(PointT(cx + i, cy + r), sel);
            plotPixel(PointT(cx - i, cy + r), sel);
            plotPixel(PointT(cx + i, cy - r), sel);
            plotPixel(PointT(cx - i, cy - r), sel);
            plotPixel(PointT(cx + r, cy + i), sel);
            plotPixel(PointT(cx - r, cy + i), sel);
            plotPixel(PointT(cx + r, cy - i), sel);
            plotPixel(PointT(cx - r, cy - i), sel);
        } else {
            // The columns at cx + i and cx - i fill the middle, those at cx + r and cx - r the
            // outer parts.
            drawLine(PointT(cx + i, cy - r), PointT(cx + i, cy + r));
            drawLine(PointT(cx + r, cy - i), PointT(cx + r, cy + i));
            drawLine(PointT(cx - i, cy - r), PointT(cx - i, cy + r));
            drawLine(PointT(cx - r, cy - i), PointT(cx - r, cy + i));
        }
    }
}

// A block is 2 x 2 pixels and grows right and down from the point.
void QuillDcC::plotArcPoint(std::int32_t x, std::int32_t y, bool block)
{
    plotPixel(PointT(x, y), m_selector);
    if (block) {
        plotPixel(PointT(x + 1, y), m_selector);
        plotPixel(PointT(x, y + 1), m_selector);
        plotPixel(PointT(x + 1, y + 1), m_selector);
    }
}

// Walks pixel by pixel from the start angle to the end angle, counter-clockwise on the screen.
// Coordinates are relative to the centre until they are plotted.
void QuillDcC::drawArc(std::int32_t cx, std::int32_t cy, double start, double end, std::int32_t radius)
{
    if (radius < 0 || !std::isfinite(start) || !std::isfinite(end))
        return;
    constexpr std::int64_t TURN = std::int64_t(1) << 24;
    constexpr std::int64_t QUARTER = 0x400000;
    // Angles become integers with 2^24 units to a turn, so pi maps to 8388608 and a quarter turn
    // to 0x400000.
    const double toTurns = 128.0 / M_PI * 65536.0;
    // Angles far beyond a few turns say nothing more; keep the numbers sane.
    const std::int64_t a0 = nearest(std::fmod(start, 64.0 * M_PI) * toTurns);
    const std::int64_t a1 = nearest(std::fmod(end, 64.0 * M_PI) * toTurns);
    const double r = radius;
    const auto pointAt = [&](std::int64_t v, std::int64_t& px, std::int64_t& py) {
        const double t = double(v) * 2.0 * M_PI / double(TURN);
        px = nearest(r * std::cos(t));
        // Negated because screen y grows downwards while angles rise counter-clockwise.
        py = nearest(-r * std::sin(t));
    };
    // Numbered in walking order: 0 upper right, 1 upper left, 2 lower left, 3 lower right. Axis
    // points need a fixed owner: (r, 0) and (0, -r) belong to 0, (-r, 0) to 2 and (0, r) to 3.
    const auto quadrant = [](std::int64_t px, std::int64_t py) {
        if (px >= 0 && py <= 0)
            return 0;
        if (px < 0 && py < 0)
            return 1;
        if (px < 0 && py >= 0)
            return 2;
        return 3;
    };
    std::int64_t x = 0, y = 0, ex = 0, ey = 0;
    pointAt(a0, x, y);
    pointAt(a1, ex, ey);
    const std::int64_t sx0 = x, sy0 = y;
    const int startQuadrant = quadrant(x, y);
    const int endQuadrant = quadrant(ex, ey);
    int q = startQuadrant;
    int last;
    if (endQuadrant > q) {
        last = endQuadrant;
    } else if (endQuadrant < q) {
        // Adding 4 keeps last at or above q, which only counts up. The parity tests on q still
        // hold beyond 3.
        last = endQuadrant + 4;
    } else {
        const std::int64_t s = ((a0 % TURN) + TURN) % TURN;
        const std::int64_t e = ((a1 % TURN) + TURN) % TURN;
        // With both ends in one quadrant the angles decide. From 30 to 60 degrees the walk stays
        // there; from 60 to 30 it goes all the way round and ends in the same quadrant, counted 4
        // higher.
        const bool whole = (e < s && s - e <= QUARTER) || (s < QUARTER && e > 0xBFFFFF);
        last = whole ? endQuadrant + 4 : endQuadrant;
    }
    // Directions that lead counter-clockwise: quadrant 0 goes left and up, 1 left and down, 2
    // right and down, 3 right and up.
    std::int64_t sy = ((q + 1) & 2) != 0 ? 1 : -1;
    std::int64_t sx = (q & 2) != 0 ? 1 : -1;
    const std::int32_t style = m_lineStyle;
    const bool block = style == 1 || style == 3;
    const bool sparse = style == 2 || style == 3;
    const std::int64_t rr = std::int64_t(radius) * radius;
    std::int64_t step = 0;
    // A full circle takes about 8r steps; the bound only guards odd input.
    const std::int64_t maxSteps = 16 * (std::int64_t(radius) + 2);
    while (step < maxSteps) {
        // Odd quadrants end on the horizontal axis and even ones on the vertical. Only one
        // direction flips at each crossing.
        if (q % 2 == 1) {
            if (y == 0) {
                if (q == last)
                    break;
                sx = -sx;
                ++q;
            }
        } else if (x == 0) {
            if (q == last)
                break;
            sy = -sy;
            ++q;
        }
        if (q == last) {
            // Rounding may keep the walk from hitting the end point exactly, so reaching or
            // passing it in both directions is enough.
            const bool yDone = (sy < 1 && ey >= y) || (sy >= 1 && y >= ey);
            const bool xDone = (sx < 1 && ex >= x) || (sx >= 1 && x >= ex);
            if (yDone && xDone)
                break;
        }
        ++step;
        if (!sparse || step % 4 == 0)
            plotArcPoint(std::int32_t(cx + x), std::int32_t(cy + y), block);
        const std::int64_t ny = y + sy;
        const std::int64_t nx = x + sx;
        // f serves two of the three errors compared: g for a step in y alone, i for x alone and j
        // for both, each the distance of the squared radius from rr. At (5, 0) with radius 5 they
        // are 1, 9 and 8, so only y moves, to (5, -1).
        const std::int64_t f = ny * ny - rr;
        const std::int64_t g = std::llabs(f + x * x);
        const std::int64_t i = std::llabs(y * y - rr + nx * nx);
        const std::int64_t j = std::llabs(f + nx * nx);
        // At least one coordinate moves: if moveX is false, g is below both others and moveY is
        // true.
        const bool moveX = g >= (i < j ? i : j);
        const bool moveY = (j < g ? j : g) < i;
        if (moveX)
            x = nx;
        if (moveY)
            y = ny;
    }
    // The loop leaves before plotting the point it stands on, so that point is drawn below. After
    // a full round it is the start point, which was handled already.
    if (x == sx0 && y == sy0 && last != startQuadrant)
        return;
    ++step;
    if (!sparse || step % 4 == 0)
        plotArcPoint(std::int32_t(cx + x), std::int32_t(cy + y), block);
}

// One eighth walk as in drawCircle, mirrored once to give the upper right or upper left quarter
// around (cx, cy).
void QuillDcC::drawCorner(std::int32_t cx, std::int32_t cy, std::int32_t k, bool right)
{
    const std::int32_t sel = m_selector;
    const bool thick = m_lineStyle == 1;
    std::int32_t r = k;
    double decision = 1.25 - k;
    for (std::int32_t i = 0; i < r;) {
        if (decision < 0) {
            decision += 2.0 * i + 3;
        } else {
            decision += 2.0 * (i - r) + 5;
            --r;
        }
        // Only even steps plot, so a thin corner has gaps. The extra pixels of a thick one fall on
        // the neighbouring positions.
        if (i % 2 == 0) {
            const auto put = [&](std::int32_t dx, std::int32_t dy) { plotPixel(PointT(cx + dx, cy + dy), sel); };
            if (right) {
                put(r, -(i + 1));
                put(i + 1, -r);
                if (thick) {
                    put(r, -i);
                    put(r, -(i + 2));
                    put(i + 2, -r);
                    put(i - 1, -r);
                    put(i, -r);
                }
            } else {
                put(-(i + 1), -r);
                put(-r, -(i + 1));
                if (thick) {
                    put(-i, -r);
                    put(-(i + 2), -r);
                    put(-r, -i);
                    put(-r, -(i + 2));
                }
            }
        }
        ++i;
    }
}

// Only the two upper corners are rounded; the lower ones stay square. The rounding depends on the
// width alone.
void QuillDcC::drawRoundRect(const PointT& p, const SizeT& s)
{
    const std::int32_t right = p.x + s.width - 1;
    const std::int32_t bottom = p.y + s.height - 1;
    std::int32_t d = s.width - 1;
    const std::int32_t g = std::int32_t(d * 0.85);
    // Width 35 gives d 34 and g 28, so d becomes 3 and the top line runs from p.x + 3 to p.x + 31.
    // When the remainder is odd, the right corner's radius is one larger than the left's.
    d = (d - g) / 2;
    drawLine(PointT(p.x + d, p.y), PointT(p.x + d + g, p.y));
    drawCorner(p.x + d + g, p.y + d, right - (p.x + d + g), true);
    drawLine(PointT(right, p.y + d), PointT(right, bottom));
    drawLine(PointT(right, bottom), PointT(p.x, bottom));
    drawLine(PointT(p.x, bottom), PointT(p.x, p.y + d));
    drawCorner(p.x + d, p.y + d, d, false);
}
