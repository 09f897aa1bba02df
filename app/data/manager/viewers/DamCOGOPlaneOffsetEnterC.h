#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"

// The entry of a COGO plane offset: the three plane points and the point
// (item type 42) in the data manager (dialog 15400), read-only.
class DamCOGOPlaneOffsetEnterC : public DamCogoViewerT<FSCogoPlaneOffsetEnterC, DamCOGOPlaneOffsetEnterC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15400;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7995;

    explicit DamCOGOPlaneOffsetEnterC(DamApplC& application);

protected:
    void fillLines(FSCogoPlaneOffsetEnterC& record) override;
};
