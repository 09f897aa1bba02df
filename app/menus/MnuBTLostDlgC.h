#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1570: the Bluetooth connection was lost; shows the name of
// the peer (system text 153) as it was when the box was built.
class MnuBTLostDlgC : public TableMsgBoxC
{
public:
    MnuBTLostDlgC();
    ~MnuBTLostDlgC() override;
};
