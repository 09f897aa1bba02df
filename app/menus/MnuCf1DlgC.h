/*
 * A message box with no behaviour beyond its base class.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1500 ("Settings").
class MnuCf1DlgC : public TableMsgBoxC
{
public:
    MnuCf1DlgC();
    ~MnuCf1DlgC() override;
};
