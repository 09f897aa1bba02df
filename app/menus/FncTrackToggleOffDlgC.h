#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5910 (EDM tracking off).
class FncTrackToggleOffDlgC : public TableMsgBoxC
{
public:
    FncTrackToggleOffDlgC();
    ~FncTrackToggleOffDlgC() override;
};
