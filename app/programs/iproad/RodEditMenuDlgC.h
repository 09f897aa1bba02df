#pragma once
#include "app/programs/iproad/RodMenuDlgC.h"

// The edit menu (31110) of the road's data: the fixed points and the
// choice of the horizontal method; its softkeys also lead to the layout
// menu and back to the set-up.
class RodEditMenuDlgC : public RodMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31110;
    static constexpr std::int16_t FIXED_POINTS_ENTRY = 31111;
    static constexpr std::int16_t METHOD_ENTRY = 31112;
    static constexpr std::int16_t SOFTKEY_BAR = 31115;
    static constexpr std::int16_t FIXED_POINTS_SOFTKEY = 31116;
    static constexpr std::int16_t METHOD_SOFTKEY = 31117;
    static constexpr std::int16_t LAYOUT_SOFTKEY = 31124;
    static constexpr std::int16_t SETUP_SOFTKEY = 31125;

    RodEditMenuDlgC();
    ~RodEditMenuDlgC() override;
};
