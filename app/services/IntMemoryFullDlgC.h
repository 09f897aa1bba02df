#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6700 ("Memory"). A write that failed because another program
// holds a file of the current job is no full memory: run() then shows the
// box naming the job in use instead, wherever the failure is told.
class IntMemoryFullDlgC : public TableMsgBoxC
{
public:
    IntMemoryFullDlgC();
    ~IntMemoryFullDlgC() override;

    int run() override;
};
