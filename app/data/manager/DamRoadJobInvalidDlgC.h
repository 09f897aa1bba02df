#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14875: a road import of a file that is no alignment file.
class DamRoadJobInvalidDlgC : public TableMsgBoxC
{
public:
    DamRoadJobInvalidDlgC();
    ~DamRoadJobInvalidDlgC() override;
};
