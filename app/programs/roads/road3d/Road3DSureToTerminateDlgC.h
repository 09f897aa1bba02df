#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12505: leaving without storing: the alignment is not kept.
class Road3DSureToTerminateDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12505;

    Road3DSureToTerminateDlgC();
    ~Road3DSureToTerminateDlgC() override;
};
