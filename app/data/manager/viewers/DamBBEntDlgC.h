#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSBBEntC.h"

// The entry of a COGO bearing-bearing task (item type 45) in the data
// manager (dialog 10593), read-only.
class DamBBEntDlgC : public DamCogoViewerT<FSBBEntC, DamBBEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10593;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7988;

    explicit DamBBEntDlgC(DamApplC& application);

protected:
    void fillLines(FSBBEntC& record) override;
};
