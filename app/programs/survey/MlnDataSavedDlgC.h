#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4770, closing itself after 800 ms: the tie has been stored.
class MlnDataSavedDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4770;

    MlnDataSavedDlgC();
    ~MlnDataSavedDlgC() override;
};
