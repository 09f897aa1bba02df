#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSDOEntC.h"

// The entry of a COGO distance-offset task (item type 49) in the data
// manager (dialog 10652), read-only.
class DamDOEntDlgC : public DamCogoViewerT<FSDOEntC, DamDOEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10652;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7992;

    explicit DamDOEntDlgC(DamApplC& application);

protected:
    void fillLines(FSDOEntC& record) override;
};
