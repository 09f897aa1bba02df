#include "app/graphics/MorePgStateWdgC.h"

#include "app/framework/ApplicationC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
// Columns of 8 vertical pixels, least significant bit at the top row.
const std::uint8_t PAGE_UP[15] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF,
                                  0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};
const std::uint8_t PAGE_DOWN[15] = {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF,
                                    0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
} // namespace

MorePgStateWdgC::MorePgStateWdgC() : LeafWdgC(TYPE, 0)
{
}

MorePgStateWdgC::MorePgStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0)
{
    const bool read = MorePgStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

MorePgStateWdgC::~MorePgStateWdgC() = default;

bool MorePgStateWdgC::deserialize(UIiStreamC& in)
{
    return LeafWdgC::deserialize(in);
}

void MorePgStateWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
}

void MorePgStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr)
        return;
    bool previous = true;
    bool next = true;
    QuillIC* quill = QuillIC::instance();
    ApplicationC* application = quill != nullptr ? quill->getTopApplication() : nullptr;
    DialogAdgC* dialog = application != nullptr ? application->getTopDialog() : nullptr;
    const auto* tree = dialog != nullptr ? dynamic_cast<const DialogWdgC*>(dialog->getWidget()) : nullptr;
    if (tree != nullptr)
    {
        previous = tree->getCurrentPageIndex() > 0;
        next = tree->getCurrentPageIndex() < tree->countPages() - 1;
    }
    const PointT at = getPosition();
    if (previous)
    {
        const BitmapC up(SizeT(15, 8), PAGE_UP, 0);
        dc->drawBitmap(at, &up);
    }
    if (next)
    {
        const BitmapC down(SizeT(15, 8), PAGE_DOWN, 0);
        dc->drawBitmap(PointT(at.x, at.y + 8 + 4), &down);
    }
}
