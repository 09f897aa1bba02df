#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31305: the reflector height changed after the
// measurement; its answer is not used.
class RodHrChangeMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31305;

    RodHrChangeMsgBoxC();
    ~RodHrChangeMsgBoxC() override;
};
