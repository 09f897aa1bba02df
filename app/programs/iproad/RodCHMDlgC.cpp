/*
 * Offers two views of the horizontal alignment and turns the menu's general answer into the one
 * for the chosen view. The base menu forms the command first; onCommand steps in only for the
 * second entry, after allPointsHaveIpNumber has walked the principal points of the job.
 */
#include "app/programs/iproad/RodCHMDlgC.h"

#include <iterator>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodNoIntersectionMsgBoxC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"

namespace
{
const RodMenuDlgC::ChoiceT RODCHM_CHOICES[] = {
    {RodCHMDlgC::PRINCIPAL_SOFTKEY, RodCHMDlgC::PRINCIPAL_ENTRY, 0},
    {RodCHMDlgC::IP_SOFTKEY, RodCHMDlgC::IP_ENTRY, 1},
};
const std::int16_t RODCHM_ENTRIES[] = {RodCHMDlgC::PRINCIPAL_ENTRY, RodCHMDlgC::IP_ENTRY};
} // namespace

RodCHMDlgC::RodCHMDlgC()
    : RodMenuDlgC(DIALOG_ID, SOFTKEY_BAR, DIALOG_ID, RODCHM_CHOICES, static_cast<int>(std::size(RODCHM_CHOICES)),
                  RODCHM_ENTRIES, static_cast<int>(std::size(RODCHM_ENTRIES)))
{}

RodCHMDlgC::~RodCHMDlgC() = default;

bool RodCHMDlgC::allPointsHaveIpNumber()
{
    BusyStateGuardC busy;
    FixStringT job;
    rodCurrentJobName(job);
    const std::string name = rodNarrow(job);
    FSPrincipalPtIteratorC points;
    points.setWrapAround(false);
    if (!points.open(name.c_str(), "*"))
        return true;
    // To the last record, then backwards once per record.
    const int count = points.getCount();
    while (!points.isLast() && points.next())
    {
    }
    FSPrincipalPTC point;
    for (int i = 0; i < count; ++i)
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        // A record that does not load is passed over and so does not block the IP view.
        if (point.load(ref) && point.getNumber() == 0)
            return false;
        if (!points.previous())
            break;
    }
    return true;
}

void RodCHMDlgC::onCommand(CommandC*& command)
{
    RodMenuDlgC::onCommand(command);
    auto* chosen = dynamic_cast<UserDlgCmdC*>(command);
    // Selection 0, the principal points, leaves with VALUE_CHOSEN unchanged.
    if (chosen == nullptr || chosen->getDialogValue() != VALUE_CHOSEN || getSelection() != 1)
        return;
    if (allPointsHaveIpNumber())
    {
        chosen->setDialogValue(VALUE_IP_VIEW);
        return;
    }
    // Replaced before the box runs; otherwise the menu would still report VALUE_CHOSEN although
    // the choice was refused.
    rodReplaceWithNop(command);
    RodNoIntersectionMsgBoxC box;
    box.run();
}
