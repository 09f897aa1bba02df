#pragma once
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/graphics/LeafWdgC.h"

// A built-in one-bit symbol 13 x 8 pixels (one band of 8 rows, a byte a
// column from the left, bit 0 the top row), painted once until the content is
// cleared (full redraw or focus change). No fields of its own in the record;
// the record's adget, if any, is not bound to it.
class QELM_API SymbolWdgC : public LeafWdgC
{
public:
    ~SymbolWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    bool isDrawn() const { return m_drawn; }
    const BitmapC& getPicture() const { return m_picture; }

protected:
    // The 13 column bytes stay the caller's and must outlive the widget.
    SymbolWdgC(WDG_TYPE type, const std::uint8_t* columns);

private:
    BitmapC m_picture;
    bool m_drawn;
};
