#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6480: asks before a data transfer ends, showing the battery
// level (status 90).
class DTXDiscDlgC : public TableMsgBoxC
{
public:
    DTXDiscDlgC();
    ~DTXDiscDlgC() override;
};
