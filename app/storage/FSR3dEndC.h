#pragma once

#include "app/storage/FSR3dSegmentC.h"

// Closes the element list of an alignment (item type 76). Its blob is not a
// segment's: the item-type byte and the fixed value 815.0, which reading
// takes and ignores.
class FSR3dEndC : public FSR3dSegmentC
{
public:
    static constexpr double END_MARK = 815.0;

    FSR3dEndC();
    ~FSR3dEndC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
};
