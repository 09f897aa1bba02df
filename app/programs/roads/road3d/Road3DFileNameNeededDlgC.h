#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12510: a new alignment needs a name of 1 to 12 characters.
class Road3DFileNameNeededDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12510;

    Road3DFileNameNeededDlgC();
    ~Road3DFileNameNeededDlgC() override;
};
