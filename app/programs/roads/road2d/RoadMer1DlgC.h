#pragma once
#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

// Road 2D, dialog 16020: the start point of the element; a measured start proposes the end point's id.
class RoadMer1DlgC : public RoadBaseMeaDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16020;

    explicit RoadMer1DlgC(RoadApplC* application);
    ~RoadMer1DlgC() override;
    RoadMer1DlgC(const RoadMer1DlgC&) = delete;
    RoadMer1DlgC& operator=(const RoadMer1DlgC&) = delete;

    void measureAndRecord(CommandC*& command) override;
};
