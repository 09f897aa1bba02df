#pragma once
#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

// Road 2D, dialog 16080: the end point of the element, then the element test.
class RoadMer2DlgC : public RoadBaseMeaDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16080;

    explicit RoadMer2DlgC(RoadApplC* application);
    ~RoadMer2DlgC() override;
    RoadMer2DlgC(const RoadMer2DlgC&) = delete;
    RoadMer2DlgC& operator=(const RoadMer2DlgC&) = delete;

    void measureAndRecord(CommandC*& command) override;
};
