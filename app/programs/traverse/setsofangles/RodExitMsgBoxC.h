#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31309: leave the program? The first button answers 1 (leave), the
// second and escape 0 (stay). The sets of angles and the intersection-point
// road program ask it before they leave a dialog for the set-up.
class RodExitMsgBoxC : public TableMsgBoxC
{
public:
    RodExitMsgBoxC();
    ~RodExitMsgBoxC() override;
};
