/*
 * Describes the edit menu by two constant tables, one of softkeys and one of entries, and hands
 * them with their sizes to RodMenuDlgC.
 */
#include "app/programs/iproad/RodEditMenuDlgC.h"

#include <iterator>

namespace
{
// The bar in its order; 31118, 31119 and 31123 have no function.
const RodMenuDlgC::ChoiceT RODEDITMENU_CHOICES[] = {
    {RodEditMenuDlgC::FIXED_POINTS_SOFTKEY, RodEditMenuDlgC::FIXED_POINTS_ENTRY, 2},
    {RodEditMenuDlgC::METHOD_SOFTKEY, RodEditMenuDlgC::METHOD_ENTRY, 3},
    {31118, 0, RodMenuDlgC::NO_FUNCTION},
    {31119, 0, RodMenuDlgC::NO_FUNCTION},
    {31123, 0, RodMenuDlgC::NO_FUNCTION},
    {RodEditMenuDlgC::LAYOUT_SOFTKEY, 0, 0},
    {RodEditMenuDlgC::SETUP_SOFTKEY, 0, 1},
};
// Both entries also have a softkey above, with the values 2 and 3; the values 0 and 1 belong to
// softkeys without an entry.
const std::int16_t RODEDITMENU_ENTRIES[] = {RodEditMenuDlgC::FIXED_POINTS_ENTRY, RodEditMenuDlgC::METHOD_ENTRY};
} // namespace

RodEditMenuDlgC::RodEditMenuDlgC()
    : RodMenuDlgC(DIALOG_ID, SOFTKEY_BAR, 0, RODEDITMENU_CHOICES, static_cast<int>(std::size(RODEDITMENU_CHOICES)),
                  RODEDITMENU_ENTRIES, static_cast<int>(std::size(RODEDITMENU_ENTRIES)))
{}

RodEditMenuDlgC::~RodEditMenuDlgC() = default;
