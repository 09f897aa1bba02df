#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12625: the point lies outside the alignment.
class Road3DOutOfAlignDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12625;

    Road3DOutOfAlignDlgC();
    ~Road3DOutOfAlignDlgC() override;
};
