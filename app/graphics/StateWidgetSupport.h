#pragma once
// Helpers shared by the state widgets: status reads, pictures of the bitmap
// store, file paths in a device folder and the two ways of painting a
// picture (plain, and with the key colour turned into the bar's colour).
#include <cstddef>
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"

class BitmapRefC;
class DisplayContextC;

namespace stw
{
// The colour the key-colour pixels of the bar's pictures become.
constexpr std::uint8_t KEY_COLOUR = 228;
// Sixth colour code that skips key-colour pixels (for a picture laid over).
constexpr std::uint8_t SKIP_KEY_COLOUR = 255;

// The status value; 0 when the read fails (the variable starts at 0).
QELM_API short status(unsigned short id);
// False when the read fails; value untouched then.
QELM_API bool readStatus(unsigned short id, short& value);
// The store's picture, null when the store lacks the id.
QELM_API BitmapRefC* storeBitmap(BITMAP_ID id);
// The picture's size, (0, 0) without it.
QELM_API SizeT bitmapSize(BITMAP_ID id);
// folder + "\" as 8-bit text put into format's %s; at most 260 characters.
QELM_API bool formatPath(char* out, std::size_t capacity, const char16_t* folder, const char* format);
// As formatPath, with "_bw" before the extension on a monochrome display.
QELM_API bool formatDisplayPath(char* out, std::size_t capacity, const char16_t* folder, const char* format);
// Colour selector 3 with the sixth colour set to sixth; restored afterwards.
QELM_API void drawKeyColour(DisplayContextC* dc, BitmapRefC* picture, const PointT& at,
                            std::uint8_t sixth = KEY_COLOUR);
// Under the current selector and colours.
QELM_API void drawPlain(DisplayContextC* dc, BitmapRefC* picture, const PointT& at);
} // namespace stw
