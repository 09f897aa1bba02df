#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6605 ("Job").
class FieldstoDeleteDBDlgC : public TableMsgBoxC
{
public:
    FieldstoDeleteDBDlgC();
    ~FieldstoDeleteDBDlgC() override;
};
