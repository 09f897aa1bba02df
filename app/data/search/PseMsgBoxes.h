#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 8395: the point was stored; closes itself after 800 ms.
class PseDataSavedDlgC : public TableMsgBoxC
{
public:
    PseDataSavedDlgC();
    ~PseDataSavedDlgC() override;
};

// Box 8380: a fixed point of that id is already in the job (alarm beep).
class PsePointExistsAlreadyDlgC : public TableMsgBoxC
{
public:
    PsePointExistsAlreadyDlgC();
    ~PsePointExistsAlreadyDlgC() override;
};
