#pragma once
#include "app/programs/cogo/ProResultDlgC.h"

// The projection's offset view (dialog 22080): along the line, the offset
// (right positive) and the height difference; back to the coordinate view
// (22086), record (22087).
class ProResOffsetDlgC : public ProResultDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22080;

    ProResOffsetDlgC();

protected:
    void onSoftkey(std::int16_t offset, CommandC*& command) override;
};
