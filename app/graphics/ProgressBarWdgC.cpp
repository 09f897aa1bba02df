#include "app/graphics/ProgressBarWdgC.h"

#include <limits>

#include "app/framework/LeafAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/ProgressBarAdgIC.h"
#include "platform/ClockC.h"

namespace
{
// The block walks right in 15 steps of 10 pixels, one a second, and back.
constexpr int BLOCK_STEPS = 15;
constexpr int BLOCK_PERIOD_S = 2 * BLOCK_STEPS;
constexpr int BLOCK_STEP_PX = 10;
constexpr int BLOCK_WIDTH = 10;
} // namespace

ProgressBarWdgC::ProgressBarWdgC()
    : LeafWdgC(TYPE, -1), m_barSize(0, 0), m_animationStarted(false),
      m_animationStart(std::numeric_limits<double>::max()), m_timer()
{
}

ProgressBarWdgC::~ProgressBarWdgC()
{
    m_timer.stop();
}

bool ProgressBarWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    // Scaled as layout coordinates are, but truncated.
    if (uiHasColourDisplay())
        m_barSize = SizeT(LAYOUT_WIDTH * 10 / 9, LAYOUT_HEIGHT * 20 / 17);
    else
        m_barSize = SizeT(LAYOUT_WIDTH, LAYOUT_HEIGHT);
    return true;
}

void ProgressBarWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    const auto* adget = dynamic_cast<const ProgressBarAdgIC*>(getAdget());
    if (adget == nullptr || leaf == nullptr || dc == nullptr || dc->getDefaultFont() == nullptr)
        return;
    const DisplayColoursT oldColours = dc->setColours(leaf->getColours());
    const std::int32_t oldSelector = dc->setColour(0);

    const PointT p = getPosition();
    const std::int32_t w = m_barSize.width;
    const std::int32_t h = m_barSize.height;
    dc->drawLine(p, PointT(p.x + w, p.y));
    dc->drawLine(PointT(p.x, p.y + h), PointT(p.x + w, p.y + h));
    dc->drawLine(p, PointT(p.x, p.y + h));
    dc->drawLine(PointT(p.x + w, p.y), PointT(p.x + w, p.y + h));
    // The fill and the block are not erased by themselves: the next pass
    // paints the whole page again.
    dc->setFullRedraw();

    if (adget->getStyle() == 0)
        drawFraction(*dc, p, adget->getValue());
    else if (!m_animationStarted)
    {
        m_animationStart = static_cast<double>(plat::getTickCount());
        m_animationStarted = true;
        m_timer.start(TIMER_PERIOD_MS);
    }
    else
        drawBlock(*dc, p);

    dc->setColour(oldSelector);
    dc->setColours(oldColours);
}

void ProgressBarWdgC::drawFraction(DisplayContextC& dc, const PointT& p, const float* value)
{
    const std::int32_t w = m_barSize.width;
    const std::int32_t h = m_barSize.height;
    // A missing value, one outside 0 to 1 (or not a number) shows empty.
    float f = 0.0f;
    if (value != nullptr && *value >= 0.0f && *value <= 1.0f)
        f = *value;
    const std::int32_t fill = static_cast<std::int32_t>(static_cast<float>(w) * f);
    if (fill > 0)
    {
        // A full bar ends on the right frame line, not beyond it.
        const std::int32_t right = p.x + 1 + fill < p.x + w ? p.x + 1 + fill : p.x + w;
        for (std::int32_t i = 0; i <= h - 2; ++i)
            dc.drawLine(PointT(p.x + 1, p.y + 1 + i), PointT(right, p.y + 1 + i));
    }

    DisplayColoursT textColours = dc.getColours();
    textColours.c[0] = 0;
    textColours.c[1] = 254;
    dc.setColours(textColours);
    FixStringT text;
    text.format("%d%%", static_cast<int>(f * 100.0f));
    const SizeT cell = dc.getDefaultFont()->getCellSize();
    const std::int32_t x = p.x + 4 + w / 2 - cell.width * static_cast<std::int32_t>(text.length()) / 2;
    dc.drawText(PointT(x, p.y + h + 2), text, cell);
}

void ProgressBarWdgC::drawBlock(DisplayContextC& dc, const PointT& p)
{
    // The tick difference is taken in 32 bits so a wrap of the tick count
    // does not turn it negative.
    const std::uint32_t elapsedMs = plat::getTickCount() - static_cast<std::uint32_t>(m_animationStart);
    const auto seconds = static_cast<std::int16_t>(static_cast<std::int32_t>(elapsedMs * 0.001));
    // Kept non-negative when the second count wraps its 16 bits.
    const int k = ((seconds % BLOCK_PERIOD_S) + BLOCK_PERIOD_S) % BLOCK_PERIOD_S;
    // Seconds 0 and 29 at x + 1, seconds 14 and 15 at x + 141.
    const std::int32_t left = k < BLOCK_STEPS ? p.x + BLOCK_STEP_PX * k + 1 : p.x + 291 - BLOCK_STEP_PX * k;
    for (int i = 0; i < BLOCK_WIDTH; ++i)
        dc.drawLine(PointT(left + i, p.y + 1), PointT(left + i, p.y + m_barSize.height));
}
