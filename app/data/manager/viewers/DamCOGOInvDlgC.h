#pragma once
#include <cstdint>

#include "app/data/manager/viewers/DamCogoViewerT.h"
#include "app/storage/FSInvResultC.h"

// The COGO inverse between two points (item type 37) in the data manager
// (dialog 10500), read-only.
class DamCOGOInvDlgC : public DamCogoViewerT<FSInvResultC, DamCOGOInvDlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 10500;
    static constexpr TEXT_ID TITLE_TEXT = 7984;
    static constexpr TEXT_ID TASK_TEXT = 7996;

    explicit DamCOGOInvDlgC(DamApplC& application);

protected:
    void fillLines(FSInvResultC& record) override;
};
