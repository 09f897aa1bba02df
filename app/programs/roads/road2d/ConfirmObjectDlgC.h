#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 16160: the element is accepted; closes itself after 800 ms.
class ConfirmObjectDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 16160;

    ConfirmObjectDlgC();
    ~ConfirmObjectDlgC() override;
};
