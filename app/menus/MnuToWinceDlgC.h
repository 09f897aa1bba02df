/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 21400 ("Exit").
class MnuToWinceDlgC : public TableMsgBoxC
{
public:
    MnuToWinceDlgC();
    ~MnuToWinceDlgC() override;
};
