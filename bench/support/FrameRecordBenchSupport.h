#pragma once
// A display context that can note what a dialog draws, for references that
// draw the same pixels with the display's own primitives: while recording,
// each primitive a widget calls (not the ones the primitives call in turn)
// is drawn as usual and kept with its arguments and the selector, line
// style, text direction, colours and backdrop it met; replay() draws the
// kept calls again in order on the same context, a frame handed to the
// display (flush) among them. Pictures are kept as
// copies of their pixels, so a replay draws them after their dialog has
// released them. Not recording, every call goes straight to the display.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"

namespace framebench
{
class RecordingDcC : public QuillColorTessmarkDcC
{
public:
    void startRecording()
    {
        m_calls.clear();
        m_pictures.clear();
        m_recording = true;
    }
    void stopRecording() { m_recording = false; }
    std::size_t callCount() const { return m_calls.size(); }

    // The kept calls drawn again, in the state each met.
    void replay()
    {
        const bool was = m_recording;
        m_recording = false;
        for (const CallT& call : m_calls)
        {
            QuillColorTessmarkDcC::setColour(call.selector);
            QuillColorTessmarkDcC::setDrawMode(call.lineStyle);
            QuillColorTessmarkDcC::setTextVertical(call.vertical);
            QuillColorTessmarkDcC::setColours(call.colours);
            setBackdrop(call.backdrop);
            switch (call.kind)
            {
            case KindE::Restore: QuillColorTessmarkDcC::restoreRegion(call.p, call.s); break;
            case KindE::Clear: QuillColorTessmarkDcC::clear(); break;
            case KindE::Bitmap: QuillColorTessmarkDcC::drawBitmap(call.p, call.picture); break;
            case KindE::Text: QuillColorTessmarkDcC::drawText(call.p, call.text, call.s); break;
            case KindE::Line: QuillColorTessmarkDcC::drawLine(call.p, call.q); break;
            case KindE::Polyline:
                QuillColorTessmarkDcC::drawPolyline(static_cast<std::int16_t>(call.points.size()), call.points.data());
                break;
            case KindE::Circle: QuillColorTessmarkDcC::drawCircle(call.p, call.radius, call.filled); break;
            case KindE::Arc:
                QuillColorTessmarkDcC::drawArc(call.p.x, call.p.y, call.start, call.end, call.radius);
                break;
            case KindE::Rect: QuillColorTessmarkDcC::drawRect(call.p, call.s); break;
            case KindE::RoundRect: QuillColorTessmarkDcC::drawRoundRect(call.p, call.s); break;
            case KindE::Box: QuillColorTessmarkDcC::drawBox(call.p, call.s); break;
            case KindE::Pixel: QuillColorTessmarkDcC::plotPixel(call.p, call.radius); break;
            case KindE::Flush: QuillColorTessmarkDcC::flush(); break;
            }
        }
        setBackdrop(nullptr);
        m_recording = was;
    }

    void restoreRegion(const PointT& p, const SizeT& s) override
    {
        note(KindE::Restore, p, s);
        Depth d(m_depth);
        QuillColorTessmarkDcC::restoreRegion(p, s);
    }
    void clear() override
    {
        note(KindE::Clear, {}, {});
        Depth d(m_depth);
        QuillColorTessmarkDcC::clear();
    }
    void drawBitmap(const PointT& p, const BitmapC* bitmap) override
    {
        if (CallT* call = note(KindE::Bitmap, p, {}))
            call->picture = keep(bitmap);
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawBitmap(p, bitmap);
    }
    void drawText(const PointT& p, const FixStringT& text, const SizeT& cell) override
    {
        if (CallT* call = note(KindE::Text, p, cell))
            call->text = text;
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawText(p, text, cell);
    }
    void drawLine(const PointT& p, const PointT& q) override
    {
        if (CallT* call = note(KindE::Line, p, {}))
            call->q = q;
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawLine(p, q);
    }
    void drawPolyline(std::int16_t count, const PointT* points) override
    {
        if (CallT* call = note(KindE::Polyline, {}, {}))
            call->points.assign(points, points + std::max<std::int16_t>(count, 0));
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawPolyline(count, points);
    }
    void drawCircle(const PointT& centre, std::int32_t radius, bool filled) override
    {
        if (CallT* call = note(KindE::Circle, centre, {}))
        {
            call->radius = radius;
            call->filled = filled;
        }
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawCircle(centre, radius, filled);
    }
    void drawArc(std::int32_t cx, std::int32_t cy, double start, double end, std::int32_t radius) override
    {
        if (CallT* call = note(KindE::Arc, {cx, cy}, {}))
        {
            call->start = start;
            call->end = end;
            call->radius = radius;
        }
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawArc(cx, cy, start, end, radius);
    }
    void drawRect(const PointT& p, const SizeT& s) override
    {
        note(KindE::Rect, p, s);
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawRect(p, s);
    }
    void drawRoundRect(const PointT& p, const SizeT& s) override
    {
        note(KindE::RoundRect, p, s);
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawRoundRect(p, s);
    }
    void drawBox(const PointT& p, const SizeT& s) override
    {
        note(KindE::Box, p, s);
        Depth d(m_depth);
        QuillColorTessmarkDcC::drawBox(p, s);
    }
    void flush() override
    {
        note(KindE::Flush, {}, {});
        Depth d(m_depth);
        QuillColorTessmarkDcC::flush();
    }
    void plotPixel(const PointT& p, std::int32_t selector) override
    {
        if (CallT* call = note(KindE::Pixel, p, {}))
            call->radius = selector;
        Depth d(m_depth);
        QuillColorTessmarkDcC::plotPixel(p, selector);
    }

private:
    enum class KindE
    {
        Restore,
        Clear,
        Bitmap,
        Text,
        Line,
        Polyline,
        Circle,
        Arc,
        Rect,
        RoundRect,
        Box,
        Pixel,
        Flush
    };
    struct CallT
    {
        KindE kind = KindE::Clear;
        PointT p;
        PointT q;
        SizeT s;
        FixStringT text;
        std::vector<PointT> points;
        const BitmapC* picture = nullptr;
        double start = 0.0;
        double end = 0.0;
        std::int32_t radius = 0;
        bool filled = false;
        std::int32_t selector = 0;
        std::int32_t lineStyle = 0;
        std::int32_t vertical = 0;
        DisplayColoursT colours;
        const BitmapC* backdrop = nullptr;
    };
    // A picture and the copies of its pixels it is drawn from.
    struct PictureT
    {
        std::unique_ptr<BitmapC> bitmap;
        std::vector<std::uint8_t> first;
        std::vector<std::uint8_t> second;
    };
    // Counts the primitives under way, so only a widget's own call is kept.
    struct Depth
    {
        explicit Depth(int& depth) : m_d(depth) { ++m_d; }
        ~Depth() { --m_d; }
        int& m_d;
    };

    CallT* note(KindE kind, const PointT& p, const SizeT& s)
    {
        if (!m_recording || m_depth > 0)
            return nullptr;
        CallT& call = m_calls.emplace_back();
        call.kind = kind;
        call.p = p;
        call.s = s;
        call.selector = getColour();
        call.lineStyle = getDrawMode();
        call.vertical = getTextVertical();
        call.colours = getColours();
        call.backdrop = getBackdrop();
        return &call;
    }

    // Bytes of an image: rows padded to 4 bytes for a file picture, bands
    // of eight rows for a glyph; the larger when unsure.
    static std::size_t imageBytes(const BitmapC& bitmap, const SizeT& size)
    {
        if (size.width <= 0 || size.height <= 0)
            return 0;
        const std::size_t w = static_cast<std::size_t>(size.width);
        const std::size_t h = static_cast<std::size_t>(size.height);
        const std::size_t bits = bitmap.isLoadedFromFile() ? std::max<std::size_t>(bitmap.getBitsPerPixel(), 1) : 8;
        const std::size_t padded = ((w * bits + 31) / 32) * 4 * h;
        const std::size_t bands = w * ((h + 7) / 8);
        return std::max({padded, bands, w * h});
    }

    const BitmapC* keep(const BitmapC* bitmap)
    {
        if (bitmap == nullptr)
            return nullptr;
        PictureT& kept = m_pictures.emplace_back();
        kept.bitmap = std::make_unique<BitmapC>(*bitmap);
        if (const std::uint8_t* pixels = bitmap->getPixels())
        {
            kept.first.assign(pixels, pixels + imageBytes(*bitmap, bitmap->getSize()));
            kept.bitmap->setPixels(kept.first.data());
        }
        if (const std::uint8_t* pixels = bitmap->getSecondPixels())
        {
            kept.second.assign(pixels, pixels + imageBytes(*bitmap, bitmap->getSecondSize()));
            kept.bitmap->setSecondPixels(kept.second.data());
        }
        return kept.bitmap.get();
    }

    bool m_recording = false;
    int m_depth = 0;
    std::vector<CallT> m_calls;
    std::vector<PictureT> m_pictures;
};
} // namespace framebench
