/*
 * Declares a box with a fixed row and no further input.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6220 ("Versions").
class ComVerConflictDlgC : public TableMsgBoxC
{
public:
    ComVerConflictDlgC();
    ~ComVerConflictDlgC() override;
};
