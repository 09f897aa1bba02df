#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12690: a chainage is needed.
class Road3DDefChainNeededDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12690;

    Road3DDefChainNeededDlgC();
    ~Road3DDefChainNeededDlgC() override;
};
