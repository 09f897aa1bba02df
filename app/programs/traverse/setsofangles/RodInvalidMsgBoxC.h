#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31276: the input cannot be used; acknowledged only. Shown by the sets
// of angles' station and target dialogs and by the intersection-point road
// program for an element it cannot evaluate.
class RodInvalidMsgBoxC : public TableMsgBoxC
{
public:
    RodInvalidMsgBoxC();
    ~RodInvalidMsgBoxC() override;
};
