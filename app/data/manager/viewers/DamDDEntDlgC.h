#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSDDEntC.h"

// The entry of a COGO distance-distance task (item type 47) in the data
// manager (dialog 10621), read-only.
class DamDDEntDlgC : public DamCogoViewerT<FSDDEntC, DamDDEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10621;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7990;

    explicit DamDDEntDlgC(DamApplC& application);

protected:
    void fillLines(FSDDEntC& record) override;
};
