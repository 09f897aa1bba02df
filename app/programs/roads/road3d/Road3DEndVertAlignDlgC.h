#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12525: the end of the vertical alignment.
class Road3DEndVertAlignDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12525;

    Road3DEndVertAlignDlgC();
    ~Road3DEndVertAlignDlgC() override;
};
