#pragma once
// What the two title bar widgets share: the three title pictures, the
// dialog widget above a title, the bar's drawing and the escape a tap on
// its right corner queues.
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/RectT.h"

class BitmapRefC;
class CommandC;
class DialogWdgC;
class DisplayContextC;
class LeafWdgC;
class TouchEvtC;

namespace ttl
{
constexpr BITMAP_ID PICTURE_PLAIN = 101;
constexpr BITMAP_ID PICTURE_INFORMATION = 102;
constexpr BITMAP_ID PICTURE_WARNING = 103;
constexpr int PICTURE_COUNT = 3;
constexpr std::int32_t STYLE_INFORMATION = 2;
constexpr std::int32_t STYLE_WARNING = 3;

// The store's title pictures (plain, information, warning); each null when
// the store lacks it, all null on a monochrome display.
void loadPictures(BitmapRefC* pictures[PICTURE_COUNT]);
// The dialog widget of the title's page: page, its dialog adget, that
// adget's dialog widget (a page shown without a dialog adget hangs under
// its dialog widget directly). Null when a link is missing or of another
// class.
DialogWdgC* findDialogWdg(const LeafWdgC& title);
// Paints the bar: on a monochrome display the text at (0, 0); on a colour
// display the picture of the style at (0, 32) and the text at (textX, 33)
// in the title colours. Answers the rectangle the bar now has: the right
// corner on a colour display, unchanged on a monochrome one.
RectT drawBar(DisplayContextC& dc, const FixStringT& text, std::int32_t textX, std::int32_t style,
              BitmapRefC* const pictures[PICTURE_COUNT], const RectT& rect);
// A tap inside the corner queues the escape key and answers "handled".
void handleCornerTouch(const RectT& rect, const TouchEvtC* touch, CommandC*& command);
} // namespace ttl
