#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12610: delete the alignment shown?
class Road3DDelAlgnDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12610;

    Road3DDelAlgnDlgC();
    ~Road3DDelAlgnDlgC() override;
};
