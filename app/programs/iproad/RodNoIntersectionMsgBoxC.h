#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31313: the job's principal points were not all made from
// intersection points (some carry IP number 0); the answer is not used.
class RodNoIntersectionMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31313;

    RodNoIntersectionMsgBoxC();
    ~RodNoIntersectionMsgBoxC() override;
};
