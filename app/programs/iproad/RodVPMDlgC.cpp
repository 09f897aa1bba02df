/*
 * Builds a two-choice menu from constant tables and changes the answer of its second choice, so
 * that the caller can tell the two apart.
 */
#include "app/programs/iproad/RodVPMDlgC.h"

#include <iterator>

#include "app/framework/UserDlgCmdC.h"

namespace
{
const RodMenuDlgC::ChoiceT RODVPM_CHOICES[] = {
    {RodVPMDlgC::STAKE_SOFTKEY, RodVPMDlgC::STAKE_ENTRY, 0},
    {RodVPMDlgC::SECTION_SOFTKEY, RodVPMDlgC::SECTION_ENTRY, 1},
};
const std::int16_t RODVPM_ENTRIES[] = {RodVPMDlgC::STAKE_ENTRY, RodVPMDlgC::SECTION_ENTRY};
} // namespace

RodVPMDlgC::RodVPMDlgC()
    : RodMenuDlgC(DIALOG_ID, SOFTKEY_BAR, DIALOG_ID, RODVPM_CHOICES, static_cast<int>(std::size(RODVPM_CHOICES)),
                  RODVPM_ENTRIES, static_cast<int>(std::size(RODVPM_ENTRIES)))
{}

RodVPMDlgC::~RodVPMDlgC() = default;

void RodVPMDlgC::onCommand(CommandC*& command)
{
    // The base goes first because it may replace the command; the cast must look at the result,
    // and gives null for other command types.
    RodMenuDlgC::onCommand(command);
    auto* chosen = dynamic_cast<UserDlgCmdC*>(command);
    // The cross-section points answer 1, the stake results 10.
    if (chosen != nullptr && chosen->getDialogValue() == VALUE_CHOSEN && getSelection() == 1)
        chosen->setDialogValue(VALUE_SECTIONS);
}
