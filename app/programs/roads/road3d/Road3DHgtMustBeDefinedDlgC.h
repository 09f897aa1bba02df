#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12680: a fixed height or a vertical alignment is needed.
class Road3DHgtMustBeDefinedDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12680;

    Road3DHgtMustBeDefinedDlgC();
    ~Road3DHgtMustBeDefinedDlgC() override;
};
