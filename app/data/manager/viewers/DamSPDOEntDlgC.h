#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSSPDOEntC.h"

// The entry of a COGO set-point-by-distance-and-offset task (item type 50)
// in the data manager (dialog 10665), read-only.
class DamSPDOEntDlgC : public DamCogoViewerT<FSSPDOEntC, DamSPDOEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10665;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7993;

    explicit DamSPDOEntDlgC(DamApplC& application);

protected:
    void fillLines(FSSPDOEntC& record) override;
};
