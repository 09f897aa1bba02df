#include "app/data/manager/DamTransferFailDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERFAIL_FIRST_TEXT = 14930;
const TEXT_ID DAMTRANSFERFAIL_BLUETOOTH_OFF = 28927;
const TEXT_ID DAMTRANSFERFAIL_WIFI_OFF = 28928;
} // namespace

DamTransferFailDlgC::DamTransferFailDlgC(std::int32_t kind) : TableMsgBoxC(damMsgBoxTable().get(14930))
{
    if (kind >= 0 && kind <= 3)
        fieldText(0).loadText(static_cast<TEXT_ID>(DAMTRANSFERFAIL_FIRST_TEXT + kind));
    else if (kind == KIND_BLUETOOTH_OFF || kind == KIND_WIFI_OFF)
        fieldText(0).loadText(kind == KIND_BLUETOOTH_OFF ? DAMTRANSFERFAIL_BLUETOOTH_OFF : DAMTRANSFERFAIL_WIFI_OFF);
}

DamTransferFailDlgC::~DamTransferFailDlgC() = default;
