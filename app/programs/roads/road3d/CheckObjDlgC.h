#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12170: the element's values do not make an element.
class CheckObjDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12170;

    CheckObjDlgC();
    ~CheckObjDlgC() override;
};
