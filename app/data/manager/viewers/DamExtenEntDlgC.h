#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSExtenEntC.h"

// The entry of a COGO extension task (item type 51) in the data manager
// (dialog 10680), read-only.
class DamExtenEntDlgC : public DamCogoViewerT<FSExtenEntC, DamExtenEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10680;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7994;

    explicit DamExtenEntDlgC(DamApplC& application);

protected:
    void fillLines(FSExtenEntC& record) override;
};
