#pragma once
#include "app/programs/iproad/RodMenuDlgC.h"

// The program's main menu (31100): the road's data (edit menu), the field
// work (layout menu), the road files (after the notice box 31322) and the
// recorded points.
class RodMainMenuDlgC : public RodMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31100;
    static constexpr std::int16_t SOFTKEY_BAR = 31101;
    static constexpr std::int16_t EDIT_SOFTKEY = 31102;
    static constexpr std::int16_t LAYOUT_SOFTKEY = 31103;
    static constexpr std::int16_t POINTS_SOFTKEY = 31104;
    static constexpr std::int16_t EDIT_ENTRY = 31105;
    static constexpr std::int16_t LAYOUT_ENTRY = 31106;
    static constexpr std::int16_t POINTS_ENTRY = 31107;
    static constexpr std::int16_t FILES_SOFTKEY = 31108;
    static constexpr std::int16_t FILES_ENTRY = 31109;

    RodMainMenuDlgC();
    ~RodMainMenuDlgC() override;

protected:
    void beforeChoice(std::int16_t softkey) override;
};
