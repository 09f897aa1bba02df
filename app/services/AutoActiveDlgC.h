#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6350 ("Key sequence").
class AutoActiveDlgC : public TableMsgBoxC
{
public:
    AutoActiveDlgC();
    ~AutoActiveDlgC() override;
};
