#pragma once
#include <cstdint>
#include <vector>

#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/PointT.h"

class BitmapRefC;

// The drawing side of a graphic display: a leaf widget that registers its
// icons in the bitmap store by name ("Icon<name>.bmp", "_bw" on monochrome
// displays) and fetches their handles once. The store counts the users of
// every id registered here, so an icon that several widgets share stays
// while one of them lives.
class GraphicWdgC : public LeafWdgC
{
public:
    explicit GraphicWdgC(WDG_TYPE type);
    ~GraphicWdgC() override;
    GraphicWdgC(const GraphicWdgC&) = delete;
    GraphicWdgC& operator=(const GraphicWdgC&) = delete;

    // A widget with an adget lets the adget reach and delete it.
    bool deserialize(UIiStreamC& in) override;

    // The display context the library draws on (the one installed), or null.
    static DisplayContextC* currentDisplay();
    // The unset pixel point: a position without value, skipped when drawn.
    static PointT unsetPoint() { return PointT(-2147483647 - 1, -2147483647 - 1); }
    static bool isUnset(const PointT& p) { return p == unsetPoint(); }
    // A one-bit symbol of the program, rows top down ('X' drawn, anything
    // else left unchanged), its upper-left corner at the point. Drawn
    // transparent in the display's ink whatever the colour code; the code in
    // force is kept.
    static void drawSymbol(DisplayContextC* dc, const PointT& at, const char* const* rows, int width, int height);
    // Pixels toward zero, floor of v + 0.5 and half away from zero, held
    // within a million pixels either way (a NaN gives 0): far beyond any
    // picture, and a sum of a few such coordinates stays well inside 32 bits.
    static std::int32_t planTrunc(double v);
    static std::int32_t planRound(double v);
    static std::int32_t planRoundAway(double v);
    // A value of the dialog: a null pointer, the no-value mark and a value
    // that is not finite all read as INVALID_DOUBLE.
    static double planValue(const double* value);
    static bool isPlanValid(double v);

protected:
    // Registers the icon (counted) and answers its handle; null for an icon
    // that exists only on colour displays when the display is monochrome.
    BitmapRefC* useIcon(BITMAP_ID id, const char* name, bool colourOnly = false);
    // Registers the icon only when the store lacks it and never releases it
    // (an icon of another picture that this one shows too).
    BitmapRefC* shareIcon(BITMAP_ID id, const char* name);
    // Pixels from metres: toward zero, or floor(v + 0.5). A value beyond the
    // 32-bit range is held at its edge and a NaN gives 0, so no value the
    // dialog hands over can make the conversion undefined.
    static std::int32_t pixelTrunc(double v);
    static std::int32_t pixelRound(double v);
    // The filled arrow head of the plan views: the outlines of four
    // triangles of half-widths 4 to 1 with the tip at tip, pointing away from
    // from, the corners turned with the unit direction and rounded down.
    // Nothing when the two points lie closer than minLength (or coincide).
    static void drawArrowHead(DisplayContextC* dc, const PointT& tip, const PointT& from, double minLength);
    // Whether the widget binds to its adget (the level and plummet do not).
    virtual bool bindsAdget() const { return true; }

private:
    std::vector<BITMAP_ID> m_icons;
};
