#pragma once
#include <cstdint>

#include "app/graphics/DisplayContextC.h"

// The display context on a frame buffer of the display's size (with a back
// buffer of zeros behind restoreRegion). The concrete classes give the
// frame layout: where a pixel lives and how a picture is put into it.
class QELM_API QuillDcC : public DisplayContextC
{
public:
    QuillDcC();
    ~QuillDcC() override;

    void restoreRegion(const PointT& p, const SizeT& s) override;
    void clear() override;
    void flush() override;
    void setFullRedraw() override { m_fullRedraw = 1; }
    bool needsFullRedraw() const override { return m_fullRedraw != 0; }
    void clearFullRedraw() override { m_fullRedraw = 0; }
    void setUserFlag() override { m_userFlag = 1; }
    bool getUserFlag() const override { return m_userFlag != 0; }
    void clearUserFlag() override { m_userFlag = 0; }
    void readRegion(const PointT& p, BitmapC* bitmap) override;
    SizeT getTextExtent8(const FixStringT& text) override;
    SizeT getTextExtentWide(const FixStringT& text) override;
    SizeT getTextExtentFont(const FixStringT& text, const SizeT& cell) override;
    SizeT getTextExtent(const FixStringT& text) override;
    void drawText(const PointT& p, const FixStringT& text, const SizeT& cell) override;
    void drawLine(const PointT& p, const PointT& q) override;
    void drawPolyline(std::int16_t count, const PointT* points) override;
    void drawCircle(const PointT& centre, std::int32_t radius, bool filled) override;
    void drawArc(std::int32_t cx, std::int32_t cy, double start, double end, std::int32_t radius) override;
    void drawRect(const PointT& p, const SizeT& s) override;
    void drawRoundRect(const PointT& p, const SizeT& s) override;
    SizeT getSize() const override;
    FontC* getDefaultFont() override;
    SizeT getCharSize() override;

    // Frees the buffers and the fonts.
    virtual void close();
    // Outline through p, p + (w, 0), p + (w, h), p + (0, h): (w+1) x (h+1).
    virtual void drawBox(const PointT& p, const SizeT& s);
    // One pixel by the selector's rule; nothing outside the frame.
    virtual void plotPixel(const PointT& p, std::int32_t selector) = 0;

    // The frame as handed to the device services (null before open).
    const std::uint8_t* getFrameBuffer() const { return m_frameBuffer; }
    std::uint32_t getFrameBytes() const { return m_frameBytes; }

protected:
    // Allocates and clears the buffers and loads the fonts (open's steps).
    int openFrame(bool colour);
    bool inFrame(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }
    // Where drawBitmap starts: a negative y is raised by whole bands, a
    // negative x starts at 0. False when nothing is to be drawn.
    bool bitmapOrigin(const PointT& p, std::int32_t& x, std::int32_t& y) const;
    // Ink and paper of a one-bit glyph; -1: leave the pixel.
    void glyphColours(std::int32_t selector, int& ink, int& paper) const;

    std::uint8_t* m_frameBuffer;
    std::uint8_t* m_backBuffer;
    BitmapC* m_frame;
    BitmapC* m_back;
    std::uint32_t m_frameBytes;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_colourFrame;
    std::uint8_t m_fullRedraw;
    std::uint8_t m_userFlag;

private:
    void plotArcPoint(std::int32_t x, std::int32_t y, bool block);
    void drawCorner(std::int32_t cx, std::int32_t cy, std::int32_t k, bool right);

    // The default-font choice, shared by every display context.
    static FontC* s_defaultFont;
};
