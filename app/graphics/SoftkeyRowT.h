#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/QelmExport.h"
#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"

class DisplayContextC;

// A row of four softkey labels with the bar's geometry, for the input
// methods that draw their own softkeys.
class QELM_API SoftkeyRowT
{
public:
    SoftkeyRowT();
    // Takes the four texts, cuts each to what fits its key and places it.
    void setLabels(const FixStringT texts[4]);
    // The character cell of the four texts joined; an empty join keeps the
    // previous cell; a width of 0 counts as 9.
    void measureCell(const FixStringT texts[4], DisplayContextC* dc);
    void draw(DisplayContextC* dc);

    const FixStringT& getLabel(int i) const { return m_labels[i]; }
    const PointT& getPosition(int i) const { return m_positions[i]; }
    const SizeT& getCell() const { return m_cell; }
    std::int32_t getKeyWidth() const { return m_keyWidth; }
    std::int32_t getBarHeight() const { return m_barHeight; }

private:
    FixStringT m_labels[4];
    SizeT m_cell;
    PointT m_positions[4];
    std::int32_t m_keyWidth;
    std::int32_t m_barHeight;
    std::int32_t m_displayHeight;
};
