#pragma once
#include <cstdint>

#include "app/framework/DisplayContextIC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/QelmExport.h"
#include "app/graphics/DisplayColoursT.h"
#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"

class BitmapC;
class FontC;

// Everything the library draws goes through one display context: the frame
// of the display, up to seven fonts, the colour selector, the line style and
// six colours. Colour selectors: 0 normal, 1 highlight ink, 2 overlay, 3
// transparent text, 4 inverse, 5 inverse transparent; line styles 0 to 3.
class QELM_API DisplayContextC : public DisplayContextIC
{
public:
    static constexpr int MAX_FONTS = 7;

    // The library's display context, created and opened on first use by the
    // kind of display; destroyInstance closes and deletes it.
    static DisplayContextC* getInstance();
    static void destroyInstance();
    // The library's display context when it has been created, else null.
    static DisplayContextC* existingInstance() { return s_instance; }

    DisplayContextC();
    ~DisplayContextC() override = default;
    DisplayContextC(const DisplayContextC&) = delete;
    DisplayContextC& operator=(const DisplayContextC&) = delete;

    // Allocates the frame, clears it and loads the fonts. 0 on success.
    virtual int open() = 0;
    // Paints the rectangle with the paper of the current selector.
    virtual void restoreRegion(const PointT& p, const SizeT& s) = 0;
    virtual void clear() = 0;
    // Hands the whole frame to the device services.
    virtual void flush() = 0;
    void setFullRedraw() override = 0;
    virtual bool needsFullRedraw() const = 0;
    virtual void clearFullRedraw() = 0;
    // The status-bar redraw mark.
    virtual void setUserFlag() = 0;
    virtual bool getUserFlag() const = 0;
    virtual void clearUserFlag() = 0;
    // Copies a rectangle of the frame into a one-bit bitmap of bands.
    virtual void readRegion(const PointT& p, BitmapC* bitmap) = 0;
    virtual void drawBitmap(const PointT& p, const BitmapC* bitmap) = 0;
    virtual SizeT getTextExtent8(const FixStringT& text) = 0;
    virtual SizeT getTextExtentWide(const FixStringT& text) = 0;
    virtual SizeT getTextExtentFont(const FixStringT& text, const SizeT& cell) = 0;
    virtual SizeT getTextExtent(const FixStringT& text) = 0;
    virtual void drawText(const PointT& p, const FixStringT& text, const SizeT& cell) = 0;
    virtual void drawLine(const PointT& p, const PointT& q) = 0;
    virtual void drawPolyline(std::int16_t count, const PointT* points) = 0;
    virtual void drawCircle(const PointT& centre, std::int32_t radius, bool filled) = 0;
    virtual void drawArc(std::int32_t cx, std::int32_t cy, double start, double end, std::int32_t radius) = 0;
    virtual void drawRect(const PointT& p, const SizeT& s) = 0;
    virtual void drawRoundRect(const PointT& p, const SizeT& s) = 0;
    virtual SizeT getSize() const = 0;
    virtual FontC* getDefaultFont() = 0;
    virtual SizeT getCharSize() = 0;

    FontC** fontSlotBase() { return m_fonts; }
    virtual const BitmapC* getGlyph(std::uint16_t code, const SizeT& cell);
    virtual FontC* findFont(std::uint16_t code, const SizeT& cell);
    virtual int getFontCount() const;
    // The display context owns the fonts it holds (the built-in one aside).
    virtual bool addFont(FontC* font);
    virtual std::int32_t getDrawMode() const { return m_lineStyle; }
    virtual std::int32_t setDrawMode(std::int32_t style);
    virtual std::int32_t getColour() const { return m_selector; }
    virtual std::int32_t setColour(std::int32_t selector);
    virtual std::int32_t getTextVertical() const { return m_vertical; }
    virtual std::int32_t setTextVertical(std::int32_t vertical);
    virtual DisplayColoursT getColours() const { return m_colours; }
    virtual DisplayColoursT setColours(const DisplayColoursT& colours);
    // While a backdrop (a picture laid at the frame's origin, the status
    // bar's) is set, the key-colour pixels of pictures show the backdrop's
    // pixel at their place where it reaches (unless a sixth colour of 255
    // leaves them out), so icons leave the lines of the picture under them
    // whole. Answers the previous one.
    const BitmapC* setBackdrop(const BitmapC* backdrop);
    const BitmapC* getBackdrop() const { return m_backdrop; }

protected:
    FontC* m_fonts[MAX_FONTS];
    std::int32_t m_selector;
    std::int32_t m_vertical;
    std::int32_t m_lineStyle;
    DisplayColoursT m_colours;
    const BitmapC* m_backdrop = nullptr;

private:
    static DisplayContextC* s_instance;
};
