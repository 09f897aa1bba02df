#pragma once
#include "app/framework/QelmExport.h"

// Registers the pictures of the status icons in the bitmap store under
// their numbers, with the bitmap folder (the monochrome-only and
// colour-only pictures by display kind). Registering reads no file.
QELM_API void registerStatusBitmaps();
