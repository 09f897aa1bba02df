#pragma once
#include "app/services/TableMsgBoxC.h"

// Question box 5165 (alarm beep): the face is already measured; measure it
// again (1) or not (0)?
class ConfirmSetDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5165;

    ConfirmSetDlgC();
    ~ConfirmSetDlgC() override;
};
