#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12520: the end of the horizontal alignment.
class Road3DEndHorAlignDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12520;

    Road3DEndHorAlignDlgC();
    ~Road3DEndHorAlignDlgC() override;
};
