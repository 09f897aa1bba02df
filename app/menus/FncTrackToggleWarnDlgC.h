#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5900 (EDM tracking: the EDM mode has no tracking).
class FncTrackToggleWarnDlgC : public TableMsgBoxC
{
public:
    FncTrackToggleWarnDlgC();
    ~FncTrackToggleWarnDlgC() override;
};
