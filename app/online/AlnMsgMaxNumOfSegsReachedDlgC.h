#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8570: the alignment being received has reached the number of
// elements an alignment can hold. The error beep; it closes itself after
// 4,000 ms. The computer's lines meanwhile are answered with reply 1.
class AlnMsgMaxNumOfSegsReachedDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8570;
    static constexpr std::int32_t LIFETIME_MS = 4000;

    AlnMsgMaxNumOfSegsReachedDlgC();
    ~AlnMsgMaxNumOfSegsReachedDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
};
