#pragma once
#include "app/services/ErrQuietableMsgBoxC.h"

// Message box 6560: the measured data do not agree; quiet, it closes by itself after 800 ms.
class ErrCheckDataMsgC : public ErrQuietableMsgBoxC
{
public:
    explicit ErrCheckDataMsgC(bool quiet);
    ~ErrCheckDataMsgC() override;
};
