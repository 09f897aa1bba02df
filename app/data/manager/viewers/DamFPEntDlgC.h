#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSFPEntC.h"

// The entry of a COGO line-line task (four points, two offsets) (item type
// 48) in the data manager (dialog 10635), read-only.
class DamFPEntDlgC : public DamCogoViewerT<FSFPEntC, DamFPEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10635;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7991;

    explicit DamFPEntDlgC(DamApplC& application);

protected:
    void fillLines(FSFPEntC& record) override;
};
