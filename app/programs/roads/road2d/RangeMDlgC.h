#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 16400: the first stake chainage lies outside the element; answer 1
// (16402) clears it, answer 0 (16403) keeps it.
class RangeMDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 16400;

    RangeMDlgC();
    ~RangeMDlgC() override;
};
