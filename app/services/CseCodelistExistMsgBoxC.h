#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9175: a code to be added is in the code list already; it waits for its softkey.
class CseCodelistExistMsgBoxC : public TableMsgBoxC
{
public:
    CseCodelistExistMsgBoxC();
    ~CseCodelistExistMsgBoxC() override;
};
