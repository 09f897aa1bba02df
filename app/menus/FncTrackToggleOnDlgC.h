#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5905 (EDM tracking on).
class FncTrackToggleOnDlgC : public TableMsgBoxC
{
public:
    FncTrackToggleOnDlgC();
    ~FncTrackToggleOnDlgC() override;
};
