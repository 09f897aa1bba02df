#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 2980: the job was made current or created; closes itself after 800 ms.
class JseSetMesDlgC : public TableMsgBoxC
{
public:
    JseSetMesDlgC();
    ~JseSetMesDlgC() override;
};

// Box 2960: no room for a new job (alarm beep).
class JseMemFullDlgC : public TableMsgBoxC
{
public:
    JseMemFullDlgC();
    ~JseMemFullDlgC() override;
};

// Box 2970: the new name is empty or the all-jobs text (alarm beep).
class JseInvJobNameDlgC : public TableMsgBoxC
{
public:
    JseInvJobNameDlgC();
    ~JseInvJobNameDlgC() override;
};

// Box 2950: a job of the new name exists (alarm beep).
class JseJobExistDlgC : public TableMsgBoxC
{
public:
    JseJobExistDlgC();
    ~JseJobExistDlgC() override;
};
