#pragma once
#include "app/storage/FSCodingValueC.h"

// A free coding (item type 12): a coding not bound to a point.
class FSFreeCodingValueC : public FSCodingValueC
{
public:
    FSFreeCodingValueC();
    ~FSFreeCodingValueC() override = default;
};
