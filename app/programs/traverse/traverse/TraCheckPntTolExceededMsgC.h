#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 17245: a check point deviates beyond its tolerance. Sounds the alarm
// and closes itself after one second (its own timer, on the injectable
// clock).
class TraCheckPntTolExceededMsgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17245;
    TraCheckPntTolExceededMsgC();
    ~TraCheckPntTolExceededMsgC() override;
};
