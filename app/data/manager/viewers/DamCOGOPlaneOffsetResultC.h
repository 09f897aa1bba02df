#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"

// The result of a COGO plane offset: the point and its offset from the plane
// (item type 43) in the data manager (dialog 15110), read-only.
class DamCOGOPlaneOffsetResultC : public DamCogoViewerT<FSCogoPlaneOffsetResultC, DamCOGOPlaneOffsetResultC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 15110;
    static constexpr TEXT_ID TITLE_TEXT = 7984;
    static constexpr TEXT_ID TASK_TEXT = 7995;

    explicit DamCOGOPlaneOffsetResultC(DamApplC& application);

protected:
    void fillLines(FSCogoPlaneOffsetResultC& record) override;
};
