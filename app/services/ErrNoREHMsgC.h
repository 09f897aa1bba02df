#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6566 ("Remote height").
class ErrNoREHMsgC : public TableMsgBoxC
{
public:
    ErrNoREHMsgC();
    ~ErrNoREHMsgC() override;
};
