#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/PointT.h"

// The user-interface services that come into being on first request and go
// together when the library is unloaded, and the scaling of layout
// coordinates to the display at hand.

// Attaches the image to the UI resources (created if need be) and remembers
// it as the current image; a display context that exists is opened again
// (taking the new image's fonts) and marked for a full redraw.
QELM_API void loadUiResources(std::uint8_t* image, std::uint32_t length);
// The image last passed to loadUiResources.
QELM_API std::uint8_t* getUiResourceImage();
// Deletes the UI service instances that exist; each getter creates a fresh
// one afterwards.
QELM_API void shutdownUiSingletons();

// Whether the user interface draws for the colour display; asked from the
// device services once and kept.
QELM_API bool uiHasColourDisplay();
// Replaces the question behind uiHasColourDisplay (null: the device services)
// and forgets the kept answer and scale values.
QELM_API void setColourDisplayQuery(bool (*query)());

QELM_API double getLayoutScaleX();
QELM_API double getLayoutScaleY();
QELM_API std::int16_t getLayoutOffsetX();
QELM_API std::int16_t getLayoutOffsetY();
// offset + trunc(v x factor + 0.5), kept to 16 bits.
QELM_API std::int16_t scaleLayoutX(std::int16_t v);
QELM_API std::int16_t scaleLayoutY(std::int16_t v);
QELM_API void scaleLayoutPoint(PointT& point);
