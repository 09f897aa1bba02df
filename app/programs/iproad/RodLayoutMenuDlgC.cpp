/*
 * Describes the layout menu by a softkey table and an entry table, which RodMenuDlgC receives with
 * their sizes.
 */
#include "app/programs/iproad/RodLayoutMenuDlgC.h"

#include <iterator>

namespace
{
// The bar in its order; 31134, 31135 and 31139 to 31141 have no function.
const RodMenuDlgC::ChoiceT RODLAYOUTMENU_CHOICES[] = {
    {RodLayoutMenuDlgC::STAKEOUT_SOFTKEY, RodLayoutMenuDlgC::STAKEOUT_ENTRY, 0},
    {RodLayoutMenuDlgC::SURVEY_SOFTKEY, RodLayoutMenuDlgC::SURVEY_ENTRY, 1},
    {31134, 0, RodMenuDlgC::NO_FUNCTION},
    {31135, 0, RodMenuDlgC::NO_FUNCTION},
    {31139, 0, RodMenuDlgC::NO_FUNCTION},
    {31140, 0, RodMenuDlgC::NO_FUNCTION},
    {31141, 0, RodMenuDlgC::NO_FUNCTION},
};
// Each entry matches a softkey above that has a function, 0 for the stake-out and 1 for the
// survey. The sizes are taken from the tables, so a new row needs no count changed.
const std::int16_t RODLAYOUTMENU_ENTRIES[] = {RodLayoutMenuDlgC::STAKEOUT_ENTRY, RodLayoutMenuDlgC::SURVEY_ENTRY};
} // namespace

RodLayoutMenuDlgC::RodLayoutMenuDlgC()
    : RodMenuDlgC(DIALOG_ID, SOFTKEY_BAR, 0, RODLAYOUTMENU_CHOICES,
                  static_cast<int>(std::size(RODLAYOUTMENU_CHOICES)), RODLAYOUTMENU_ENTRIES,
                  static_cast<int>(std::size(RODLAYOUTMENU_ENTRIES)))
{}

RodLayoutMenuDlgC::~RodLayoutMenuDlgC() = default;
