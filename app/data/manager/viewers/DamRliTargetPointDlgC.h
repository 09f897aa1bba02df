#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSRefLineTargetPointC.h"

// A point the reference line staked out (item type 36) in the data manager
// (dialog 15060), read-only: a grid point (its id begins with "+" or "-") or
// a point on a line segment, told by the title; the lines the kind leaves
// unset are shown in edit state 1.
class DamRliTargetPointDlgC : public DamViewerT<FSRefLineTargetPointC, DamRliTargetPointDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15060;
    static constexpr TEXT_ID GRID_TITLE = 7974;
    static constexpr TEXT_ID SEGMENT_TITLE = 7975;

    explicit DamRliTargetPointDlgC(DamApplC& application);

    // A grid point's id begins with a sign; anything else, an empty id too,
    // is a segment point.
    static bool isGridPoint(const char* pointId);

protected:
    void fill(FSRefLineTargetPointC& record) override;
};
