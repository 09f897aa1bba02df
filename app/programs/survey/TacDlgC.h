#pragma once
#include "app/programs/survey/TacBaseDlgC.h"

// The full survey dialog (2600) of the survey started from the programs menu.
class TacDlgC : public TacBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2600;

    explicit TacDlgC(ApplicationC* application);
    ~TacDlgC() override;

    bool isUsable() const override;
};
