/*
 * Declares a table-driven box that adds only its own construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1490 ("Communication").
class MnuResetCommunicationParameterDlgC : public TableMsgBoxC
{
public:
    MnuResetCommunicationParameterDlgC();
    ~MnuResetCommunicationParameterDlgC() override;
};
