#pragma once
#include "app/services/ErrQuietableMsgBoxC.h"

// Message box 6550: the tolerance is exceeded; quiet, it closes by itself after 800 ms.
class ErrToleranceExceededMsgC : public ErrQuietableMsgBoxC
{
public:
    explicit ErrToleranceExceededMsgC(bool quiet);
    ~ErrToleranceExceededMsgC() override;
};
