#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12175: the start and end points of an element are the same.
class EqualPointsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12175;

    EqualPointsDlgC();
    ~EqualPointsDlgC() override;
};
