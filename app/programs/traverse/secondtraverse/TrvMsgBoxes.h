#pragma once
#include <cstdint>

#include "app/services/MsgBoxRowT.h"
#include "app/services/TableMsgBoxC.h"

// The second traverse's boxes: each sounds the alarm when built and closes
// after 2 s or by its one softkey; the answer is not used.
MsgBoxTableT trvMsgBoxTable();

template <std::int16_t Id>
class TrvBoxOfIdC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = Id;
    TrvBoxOfIdC() : TableMsgBoxC(trvMsgBoxTable().get(Id)) {}
};

// No traverse could be formed from the definition.
class TrvMsgNoTraverseDlgC : public TrvBoxOfIdC<31058>
{
};
// The export found no result and no adjusted point.
class TrvMsgNoAdjustmentDlgC : public TrvBoxOfIdC<31055>
{
};
// The export has ended.
class TrvMsgSendFinishDlgC : public TrvBoxOfIdC<31062>
{
};
