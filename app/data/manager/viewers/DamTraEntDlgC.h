#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSTraEntC.h"

// The entry of a COGO traverse task (item type 44) in the data manager
// (dialog 10579), read-only.
class DamTraEntDlgC : public DamCogoViewerT<FSTraEntC, DamTraEntDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10579;
    static constexpr TEXT_ID TITLE_TEXT = 7986;
    static constexpr TEXT_ID TASK_TEXT = 7987;

    explicit DamTraEntDlgC(DamApplC& application);

protected:
    void fillLines(FSTraEntC& record) override;
};
