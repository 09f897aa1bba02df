#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSDOResultC.h"

// The point a COGO distance-offset task computed (item type 40) in the data
// manager (dialog 10548), read-only.
class DamCOGODODlgC : public DamCogoViewerT<FSDOResultC, DamCOGODODlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10548;
    static constexpr TEXT_ID TITLE_TEXT = 7984;
    static constexpr TEXT_ID TASK_TEXT = 7992;

    explicit DamCOGODODlgC(DamApplC& application);

protected:
    void fillLines(FSDOResultC& record) override;
};
