#include "app/data/manager/DamTransferFailDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERFAIL_FIRST_TEXT = 14930;
const TEXT_ID DAMTRANSFERFAIL_KEPT_TEXT = 27120;
} // namespace

DamTransferFailDlgC::DamTransferFailDlgC(std::int32_t kind, std::int32_t kept)
    : TableMsgBoxC(damMsgBoxTable().get(14930))
{
    if (kind >= 0 && kind <= 3)
        fieldText(0).loadText(static_cast<TEXT_ID>(DAMTRANSFERFAIL_FIRST_TEXT + kind));
    FixStringT& line = fieldText(1);
    line.assignNarrow(" ");
    if (kept >= 0)
    {
        line.format("%d ", static_cast<int>(kept));
        FixStringT text;
        text.loadText(DAMTRANSFERFAIL_KEPT_TEXT);
        line.append(text);
    }
}

DamTransferFailDlgC::~DamTransferFailDlgC() = default;
