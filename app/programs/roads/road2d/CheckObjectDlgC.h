#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 16150: the element or its entries are not valid.
class CheckObjectDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 16150;

    CheckObjectDlgC();
    ~CheckObjectDlgC() override;
};
