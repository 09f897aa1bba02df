#pragma once

#include "app/storage/FSR3dSegmentC.h"

// A straight element of an alignment (item type 77): the segment fields only.
class FSR3dLineC : public FSR3dSegmentC
{
public:
    FSR3dLineC();
    FSR3dLineC(const FSR3dPointC& start, const FSR3dPointC& end, double length);
    ~FSR3dLineC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
};
