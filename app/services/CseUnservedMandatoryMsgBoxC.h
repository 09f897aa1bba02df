#pragma once
#include "app/services/TableMsgBoxC.h"

// Coding box 9170: a mandatory attribute has no value; it waits for its softkey.
class CseUnservedMandatoryMsgBoxC : public TableMsgBoxC
{
public:
    CseUnservedMandatoryMsgBoxC();
    ~CseUnservedMandatoryMsgBoxC() override;
};
