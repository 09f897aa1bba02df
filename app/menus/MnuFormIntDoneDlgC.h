/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1645 ("Format").
class MnuFormIntDoneDlgC : public TableMsgBoxC
{
public:
    MnuFormIntDoneDlgC();
    ~MnuFormIntDoneDlgC() override;
};
