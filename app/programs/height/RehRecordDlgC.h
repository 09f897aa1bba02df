#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 5300, closing itself after 800 ms: the remote height of a point was
// stored.
class RehRecordDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5300;

    RehRecordDlgC();
    ~RehRecordDlgC() override;
};
