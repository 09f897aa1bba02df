#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 15711: the defining points of the plane are identical; closes itself after 800 ms.
class RepMsgPointIdenticalDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15711;

    RepMsgPointIdenticalDlgC();
    ~RepMsgPointIdenticalDlgC() override;
};
