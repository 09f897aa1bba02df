/*
 * Declares a table-driven box that adds only its construction and destruction.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1680 ("Key sequence").
class MnuSeqStartPlaybackMsgBoxC : public TableMsgBoxC
{
public:
    MnuSeqStartPlaybackMsgBoxC();
    ~MnuSeqStartPlaybackMsgBoxC() override;
};
