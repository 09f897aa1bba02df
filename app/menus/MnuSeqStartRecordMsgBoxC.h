/*
 * Declares a table-driven box that adds only construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1670 ("Key sequence").
class MnuSeqStartRecordMsgBoxC : public TableMsgBoxC
{
public:
    MnuSeqStartRecordMsgBoxC();
    ~MnuSeqStartRecordMsgBoxC() override;
};
