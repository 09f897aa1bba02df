#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6080 ("Distance").
class ErrNoDistanceDlgC : public TableMsgBoxC
{
public:
    ErrNoDistanceDlgC();
    ~ErrNoDistanceDlgC() override;
};
