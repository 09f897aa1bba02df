#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5980 (back to the main menu?).
class FncExitToMainMenuConfirmationDlgC : public TableMsgBoxC
{
public:
    FncExitToMainMenuConfirmationDlgC();
    ~FncExitToMainMenuConfirmationDlgC() override;
};
