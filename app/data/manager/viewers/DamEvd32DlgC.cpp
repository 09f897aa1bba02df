/*
 * Serves many record classes with one set of lines. showRecord picks the record class and the
 * title from the item type, and showPoint loads the record and copies it into the bound texts and
 * doubles. What differs between the classes is settled at compile time, by the getters a class has
 * or by its type. Whenever no record was loaded, the lines are cleared.
 */
#include "app/data/manager/viewers/DamEvd32DlgC.h"

#include <iterator>
#include <type_traits>

#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSItemC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD32_LINES[] = {
    {7229, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7230, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {7231, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {7232, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {7233, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {7234, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7235, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
    {7236, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
};

// The records that carry a code of the point; the others show an empty line.
template <class RecordT>
void pointCodeOf(const RecordT& record, FixStringT& code)
{
    // Chosen by the getter, not by a list of classes: a record whose getCode is renamed still
    // compiles and just shows an empty code line.
    if constexpr (requires { record.getCode(); })
        code.assignNarrow(record.getCode());
    else
        code.clear();
}
// The road 3D centre point names its plan coordinates X and Y.
template <class RecordT>
void pointCoordinatesOf(const RecordT& record, double& easting, double& northing)
{
    // A record with getX takes this branch even if it also has getEasting; X goes to the easting
    // and Y to the northing.
    if constexpr (requires { record.getX(); })
    {
        easting = record.getX();
        northing = record.getY();
    }
    else
    {
        easting = record.getEasting();
        northing = record.getNorthing();
    }
}
} // namespace

// DamViewerT is bound to one record class, so this viewer derives from DamEvd3XDlgC directly and
// adds its lines itself.
DamEvd32DlgC::DamEvd32DlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD32_LINES, static_cast<int>(std::size(DAMEVD32_LINES)));
}

template <class RecordT>
bool DamEvd32DlgC::showPoint(const FSRecordRefT& ref, TEXT_ID title)
{
    RecordT record;
    // The load comes before the first write, so a failed load leaves the lines untouched and
    // showRecord clears them.
    if (!record.load(ref))
        return false;
    lineText(0).loadText(title);
    lineText(1).format("%s", record.getPointId());
    pointCoordinatesOf(record, lineValue(0), lineValue(1));
    lineValue(2) = record.getHeight();
    pointCodeOf(record, lineText(2));
    // Only an orientation target carries an auxiliary point.
    if constexpr (std::is_same_v<RecordT, FSOrientationTargetPointC>)
    {
        lineText(3).format("%s", record.getRemark());
        lineValue(3) = record.getSecondHeight();
    }
    else
    {
        // The lines are shared by all kinds, so the auxiliary point and height of an orientation
        // target would otherwise stay when another kind is shown next.
        lineText(3).clear();
        lineValue(3) = INVALID_DOUBLE;
    }
    return true;
}

void DamEvd32DlgC::showRecord(const FSRecordRefT& ref)
{
    bool shown = false;
    // The item type and the class given to showPoint must belong together: type 6 loads an
    // FSOrientationTargetPointC under title 7882. A type without a case leaves shown false, just
    // as a failed load does.
    switch (getItemType(ref))
    {
    case 3:
        shown = showPoint<FSFreeStationTargetPointC>(ref, 7881);
        break;
    case 6:
        shown = showPoint<FSOrientationTargetPointC>(ref, 7882);
        break;
    case 14:
        shown = showPoint<FSStakeoutGivenPointC>(ref, 7886);
        break;
    case 23:
        shown = showPoint<FSRefLineGivenPointC>(ref, 7906);
        break;
    case 26:
        shown = showPoint<FSRefArcGivenPointC>(ref, 7913);
        break;
    case 33:
        shown = showPoint<FSRefArcCenterPointC>(ref, 7920);
        break;
    case 68:
        shown = showPoint<FSHeightTransferTargetPointC>(ref, 7903);
        break;
    case 71:
        shown = showPoint<FSHipTargetC>(ref, 7910);
        break;
    case 81:
        shown = showPoint<FSR3dCenterPointC>(ref, 7924);
        break;
    case 89:
        shown = showPoint<FSR2dCenterPointC>(ref, 7922);
        break;
    case 112:
        // Shares the reference-line given point's title.
        shown = showPoint<FSProjectionGivenPointC>(ref, 7906);
        break;
    case 113:
        shown = showPoint<FSProjectionProPointC>(ref, 7999);
        break;
    default:
        break;
    }
    if (!shown)
        clearLines();
}

