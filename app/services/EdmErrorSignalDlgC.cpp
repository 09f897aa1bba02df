/*
 * Builds the box from error table row 6860 and loads a reason text into field 0.
 */
#include "app/services/EdmErrorSignalDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorSignalDlgC::EdmErrorSignalDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6860))
{
    TEXT_ID text = 0;
    if (number == 424)
        text = 6827;
    else if (number == 425)
        text = 6829;
    else if (number == 426)
        text = 6828;
    // Other numbers leave the field as the base class set it.
    if (text != 0)
        fieldText(0).loadText(text);
}

EdmErrorSignalDlgC::~EdmErrorSignalDlgC() = default;
