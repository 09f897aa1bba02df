#pragma once
#include "app/programs/iproad/RodMenuDlgC.h"

// The point-data menu (31324): the stake results or the cross-section
// points recorded in the field.
class RodVPMDlgC : public RodMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31324;
    static constexpr std::int16_t SOFTKEY_BAR = 31325;
    static constexpr std::int16_t STAKE_SOFTKEY = 31326;
    static constexpr std::int16_t SECTION_SOFTKEY = 31327;
    static constexpr std::int16_t STAKE_ENTRY = 31328;
    static constexpr std::int16_t SECTION_ENTRY = 31329;
    static constexpr std::int32_t VALUE_SECTIONS = 1;

    RodVPMDlgC();
    ~RodVPMDlgC() override;

protected:
    void onCommand(CommandC*& command) override;
};
