/*
 * Takes its whole content from entry 5980, outside the 31xx entries of the delete boxes.
 */
#include "app/menus/FncExitToMainMenuConfirmationDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

FncExitToMainMenuConfirmationDlgC::FncExitToMainMenuConfirmationDlgC() : TableMsgBoxC(fncMsgBoxTable().get(5980))
{}

FncExitToMainMenuConfirmationDlgC::~FncExitToMainMenuConfirmationDlgC() = default;
