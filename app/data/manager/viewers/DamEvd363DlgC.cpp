/*
 * Shows one staking-out result by picking, from the record's item type, the pair of result and
 * design classes that showRecord hands to the showResult template. The constructor adds one set of
 * lines for all four kinds, and showResult writes the title, the design point id and three
 * differences into the texts and doubles those lines are bound to. A type outside the switch or a
 * failed load ends in cleared lines.
 */
#include "app/data/manager/viewers/DamEvd363DlgC.h"

#include <iterator>

#include "app/storage/FSItemC.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD363_LINES[] = {
    {7399, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7400, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7401, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {7402, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {7403, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
};

// The three differences in easting, northing and height, by the names each
// result class gives them.
template <class ResultT>
void stakeDifferences(const ResultT& record, double& easting, double& northing, double& height)
{
    // The branch is chosen at compile time by the getters ResultT has, so the order counts: a
    // class with both getDeltaEasting and getDeltaX takes the first. The last branch serves
    // classes without delta getters, whose plain coordinates getters hold the differences.
    if constexpr (requires { record.getDeltaEasting(); })
    {
        easting = record.getDeltaEasting();
        northing = record.getDeltaNorthing();
        height = record.getDeltaHeight();
    }
    else if constexpr (requires { record.getDeltaX(); })
    {
        easting = record.getDeltaX();
        northing = record.getDeltaY();
        height = record.getDeltaHeight();
    }
    else
    {
        easting = record.getEasting();
        northing = record.getNorthing();
        height = record.getHeight();
    }
}
} // namespace

DamEvd363DlgC::DamEvd363DlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD363_LINES, static_cast<int>(std::size(DAMEVD363_LINES)));
}

template <class ResultT, class DesignT>
bool DamEvd363DlgC::showResult(const FSRecordRefT& ref, TEXT_ID title)
{
    ResultT record;
    // Returns before any line is written; showRecord then clears them.
    if (!record.load(ref))
        return false;
    lineText(0).loadText(title);
    stakeDifferences(record, lineValue(0), lineValue(1), lineValue(2));
    // The nearest design point stored before the result: a link held in
    // memory only, so a loaded record searches for it.
    FSRecordRefT held;
    if constexpr (requires { record.getLinkRef(); })
        held = record.getLinkRef();
    FSRecordRefT designRef;
    DesignT design;
    record.getLinkedRef(designRef, DesignT().getItemType(), held, true);
    // A missing design point empties only the id line. The result still counts as shown, so the
    // differences stay visible.
    if (designRef.isValid() && design.load(designRef))
        lineText(1).format("%s", design.getPointId());
    else
        lineText(1).clear();
    return true;
}

void DamEvd363DlgC::showRecord(const FSRecordRefT& ref)
{
    bool shown = false;
    // Type 82, for example, loads FSR3dCenterPointResultC, looks for an FSR3dCenterPointC and
    // takes title 7925. A new kind needs its own case here.
    switch (getItemType(ref))
    {
    case 15:
        shown = showResult<FSStakeoutResultC, FSStakeoutGivenPointC>(ref, 7885);
        break;
    case 34:
        shown = showResult<FSRefArcCenterPointResultC, FSRefArcCenterPointC>(ref, 7921);
        break;
    case 82:
        shown = showResult<FSR3dCenterPointResultC, FSR3dCenterPointC>(ref, 7925);
        break;
    case 90:
        shown = showResult<FSR2dCenterPointResultC, FSR2dCenterPointC>(ref, 7923);
        break;
    default:
        break;
    }
    if (!shown)
        clearLines();
}

