#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14880: the road job exists: 1 replaces it.
class DamRoadJobExistDlgC : public TableMsgBoxC
{
public:
    DamRoadJobExistDlgC();
    ~DamRoadJobExistDlgC() override;
};
