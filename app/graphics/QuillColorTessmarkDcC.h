#pragma once
#include "app/graphics/QuillColorDcC.h"

// The colour frame row by row, each row left to right: the layout the
// starter's window shows (byte i is pixel (i mod width, i / width)).
class QELM_API QuillColorTessmarkDcC : public QuillColorDcC
{
protected:
    std::size_t pixelIndex(std::int32_t x, std::int32_t y) const override;
};
