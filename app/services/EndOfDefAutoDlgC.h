#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6355 ("Key sequence").
class EndOfDefAutoDlgC : public TableMsgBoxC
{
public:
    EndOfDefAutoDlgC();
    ~EndOfDefAutoDlgC() override;
};
