#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14165 of the file manager: a typed name is not a plain file name.
class FMGInvalidFileNameDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14165;
    FMGInvalidFileNameDlgC();
    ~FMGInvalidFileNameDlgC() override;
};
