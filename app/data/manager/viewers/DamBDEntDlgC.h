#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSBDEntC.h"

// The entry of a COGO bearing-distance task (item type 46) in the data
// manager (dialog 10607), read-only.
class DamBDEntDlgC : public DamCogoViewerT<FSBDEntC, DamBDEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10607;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7989;

    explicit DamBDEntDlgC(DamApplC& application);

protected:
    void fillLines(FSBDEntC& record) override;
};
