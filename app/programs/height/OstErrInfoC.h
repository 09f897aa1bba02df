#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 15811, closing itself after 800 ms: the cylinder's results were asked
// for before a valid distance was measured.
class OstErrInfoC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15811;

    OstErrInfoC();
    ~OstErrInfoC() override;
};
