/*
 * Describes the main menu by a softkey table and an entry table for RodMenuDlgC, and adds a
 * message box to one of the choices.
 */
#include "app/programs/iproad/RodMainMenuDlgC.h"

#include <iterator>

#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"

namespace
{
const RodMenuDlgC::ChoiceT RODMAINMENU_CHOICES[] = {
    {RodMainMenuDlgC::EDIT_SOFTKEY, RodMainMenuDlgC::EDIT_ENTRY, 0},
    {RodMainMenuDlgC::LAYOUT_SOFTKEY, RodMainMenuDlgC::LAYOUT_ENTRY, 1},
    {RodMainMenuDlgC::FILES_SOFTKEY, RodMainMenuDlgC::FILES_ENTRY, 2},
    {RodMainMenuDlgC::POINTS_SOFTKEY, RodMainMenuDlgC::POINTS_ENTRY, 3},
};
// All four softkeys have their entry here, in the same order as above.
const std::int16_t RODMAINMENU_ENTRIES[] = {RodMainMenuDlgC::EDIT_ENTRY, RodMainMenuDlgC::LAYOUT_ENTRY,
                                            RodMainMenuDlgC::FILES_ENTRY, RodMainMenuDlgC::POINTS_ENTRY};
} // namespace

RodMainMenuDlgC::RodMainMenuDlgC()
    : RodMenuDlgC(DIALOG_ID, SOFTKEY_BAR, DIALOG_ID, RODMAINMENU_CHOICES,
                  static_cast<int>(std::size(RODMAINMENU_CHOICES)), RODMAINMENU_ENTRIES,
                  static_cast<int>(std::size(RODMAINMENU_ENTRIES)))
{}

RodMainMenuDlgC::~RodMainMenuDlgC() = default;

// Only the files softkey brings up the box. Its answer is dropped and nothing is returned, so the
// choice cannot be stopped from here.
void RodMainMenuDlgC::beforeChoice(std::int16_t softkey)
{
    if (softkey != FILES_SOFTKEY)
        return;
    RodTsmMsgBoxC box;
    box.run();
}
