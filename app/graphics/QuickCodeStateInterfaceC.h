/*
 * Lets callers read and set the quick-code switch without knowing the class behind it.
 */
#pragma once
#include "app/framework/QelmExport.h"

// The process-wide quick-code switch.
class QELM_API QuickCodeStateInterfaceC
{
public:
    virtual ~QuickCodeStateInterfaceC() = default;
    virtual bool isQuickCodeOn() const = 0;
    virtual void setQuickCodeOn(bool on) = 0;
};
