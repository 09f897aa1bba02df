/*
 * Reports a failed transfer: field 0 gets the reason chosen by kind, field 1 the number of points
 * kept.
 */
#include "app/data/manager/DamTransferFailDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMTRANSFERFAIL_FIRST_TEXT = 14930;
const TEXT_ID DAMTRANSFERFAIL_KEPT_TEXT = 27120;
const TEXT_ID DAMTRANSFERFAIL_ONE_KEPT_TEXT = 27134;
const TEXT_ID DAMTRANSFERFAIL_BLUETOOTH_OFF = 28927;
const TEXT_ID DAMTRANSFERFAIL_WIFI_OFF = 28928;
} // namespace

DamTransferFailDlgC::DamTransferFailDlgC(std::int32_t kind, std::int32_t kept)
    : TableMsgBoxC(damMsgBoxTable().get(14930))
{
    // The four texts are consecutive, so the kind is an offset: kind 2 loads 14930 + 2 = 14932. A
    // kind outside 0 to 5 loads nothing here.
    if (kind >= 0 && kind <= 3)
        fieldText(0).loadText(static_cast<TEXT_ID>(DAMTRANSFERFAIL_FIRST_TEXT + kind));
    else if (kind == KIND_BLUETOOTH_OFF || kind == KIND_WIFI_OFF)
        fieldText(0).loadText(kind == KIND_BLUETOOTH_OFF ? DAMTRANSFERFAIL_BLUETOOTH_OFF : DAMTRANSFERFAIL_WIFI_OFF);
    FixStringT& line = fieldText(1);
    line.assignNarrow(" ");
    // Zero is a real count and is shown with text 27120; the default of -1 keeps the blank.
    if (kept >= 0)
    {
        line.format("%d ", static_cast<int>(kept));
        FixStringT text;
        text.loadText(kept == 1 ? DAMTRANSFERFAIL_ONE_KEPT_TEXT : DAMTRANSFERFAIL_KEPT_TEXT);
        line.append(text);
    }
}

DamTransferFailDlgC::~DamTransferFailDlgC() = default;
