#pragma once
#include "app/framework/QelmExport.h"

// Registers the built-in pictures of the status bar, title, tabs, softkey bar,
// menus and measuring icons in the bitmap store under their numbers, with the
// bitmap folder: "_bw" names on a monochrome display, colour-only pictures
// left out there. Names with "%d" (the list arrows) take the default font's
// cell height. Registering reads no file.
QELM_API void registerStatusBitmaps(int cellHeight);
