#include "app/data/manager/DamTransferFailDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERFAIL_FIRST_TEXT = 14930;
} // namespace

DamTransferFailDlgC::DamTransferFailDlgC(std::int32_t kind) : TableMsgBoxC(damMsgBoxTable().get(14930))
{
    if (kind >= 0 && kind <= 3)
        fieldText(0).loadText(static_cast<TEXT_ID>(DAMTRANSFERFAIL_FIRST_TEXT + kind));
}

DamTransferFailDlgC::~DamTransferFailDlgC() = default;
