#pragma once
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/graphics/LeafWdgC.h"

// The built-in symbol in front of slope distance values: painted once until
// the content is cleared (full redraw or focus change). No fields of its own
// in the record; the record's adget, if any, is not bound to it.
class QELM_API SlopeDistSymbWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 45;

    SlopeDistSymbWdgC();
    ~SlopeDistSymbWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    bool isDrawn() const { return m_drawn; }
    const BitmapC& getPicture() const { return m_picture; }

private:
    BitmapC m_picture;
    bool m_drawn;
};
