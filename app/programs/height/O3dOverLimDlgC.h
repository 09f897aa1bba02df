#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 5440, closing itself after 800 ms: a target offset beyond 100 m
// either way was refused (the caller sounds the alarm).
class O3dOverLimDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5440;

    O3dOverLimDlgC();
    ~O3dOverLimDlgC() override;
};
