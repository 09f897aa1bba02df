#pragma once
#include "app/graphics/QuillColorDcC.h"

// The colour frame column by column, each column from the bottom pixel up.
class QELM_API QuillColorKorvexDcC : public QuillColorDcC
{
protected:
    std::size_t pixelIndex(std::int32_t x, std::int32_t y) const override;
};
