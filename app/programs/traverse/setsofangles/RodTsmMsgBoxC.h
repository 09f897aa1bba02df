#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31322: the data transfer is being prepared; no buttons, it closes
// itself after 800 ms (answer 0), escape closes it earlier.
class RodTsmMsgBoxC : public TableMsgBoxC
{
public:
    RodTsmMsgBoxC();
    ~RodTsmMsgBoxC() override;
};
