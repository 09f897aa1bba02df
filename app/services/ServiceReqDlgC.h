/*
 * Adds no state to TableMsgBoxC, just its own constructor and destructor.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6535 ("Service").
class ServiceReqDlgC : public TableMsgBoxC
{
public:
    ServiceReqDlgC();
    ~ServiceReqDlgC() override;
};
