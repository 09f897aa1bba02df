#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11369: the focus is not on a point field.
class PosFocusDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11369;

    PosFocusDlgC();
    ~PosFocusDlgC() override;
};
