#pragma once
#include "app/programs/iproad/RodMenuDlgC.h"

// The layout menu (31126) of the field work: the centre and side
// stake-out and the cross-section survey.
class RodLayoutMenuDlgC : public RodMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31126;
    static constexpr std::int16_t STAKEOUT_ENTRY = 31127;
    static constexpr std::int16_t SURVEY_ENTRY = 31128;
    static constexpr std::int16_t SOFTKEY_BAR = 31131;
    static constexpr std::int16_t STAKEOUT_SOFTKEY = 31132;
    static constexpr std::int16_t SURVEY_SOFTKEY = 31133;

    RodLayoutMenuDlgC();
    ~RodLayoutMenuDlgC() override;
};
