/*
 * Shows either of two record classes through one set of lines. showRecord picks the class and
 * title from the item type, showResult loads the record, and the resultValue overloads hide the
 * different getter names, so both kinds fill the same slots. An unknown type or a failed load
 * clears the lines.
 */
#include "app/data/manager/viewers/DamEvd3RLRDlgC.h"

#include <iterator>

#include "app/storage/FSItemC.h"
#include "app/storage/FSProjectionStoResultC.h"
#include "app/storage/FSRefLineResultC.h"

namespace
{
const std::uint8_t DAMEVD3RLR_LINE_RESULT = 35;
const std::uint8_t DAMEVD3RLR_PROJECTION = 115;

// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3RLR_LINES[] = {
    {7592, DamEvd3XDlgC::LINE_TITLE, 0, 0},    {7593, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7594, DamEvd3XDlgC::LINE_DISTANCE, 0, 1}, {7595, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7596, DamEvd3XDlgC::LINE_POINT_NO, 0, 1}, {7597, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};

// The first four values of both records: reflector height, along the line,
// offset, height difference.
double resultValue(const FSRefLineResultC& record, int n)
{
    // There is no range check: n must be 0 to 3.
    const double values[] = {record.getResult1(), record.getResult2(), record.getResult3(), record.getResult4()};
    return values[n];
}
double resultValue(const FSProjectionStoResultC& record, int n)
{
    const double values[] = {record.getStakeValue1(), record.getStakeValue2(), record.getStakeValue3(),
                             record.getStakeValue4()};
    return values[n];
}
} // namespace

DamEvd3RLRDlgC::DamEvd3RLRDlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD3RLR_LINES, static_cast<int>(std::size(DAMEVD3RLR_LINES)));
}

template <class RecordT>
bool DamEvd3RLRDlgC::showResult(const FSRecordRefT& ref, TEXT_ID title)
{
    RecordT record;
    if (!record.load(ref))
        return false;
    lineText(0).loadText(title);
    lineText(1).format("%s", record.getPointId());
    lineValue(3) = resultValue(record, 0);
    lineValue(0) = resultValue(record, 1);
    lineValue(1) = resultValue(record, 2);
    lineValue(2) = resultValue(record, 3);
    return true;
}

void DamEvd3RLRDlgC::showRecord(const FSRecordRefT& ref)
{
    const std::uint8_t type = getItemType(ref);
    bool shown = false;
    if (type == DAMEVD3RLR_PROJECTION)
        shown = showResult<FSProjectionStoResultC>(ref, PROJECTION_TITLE);
    else if (type == DAMEVD3RLR_LINE_RESULT)
        shown = showResult<FSRefLineResultC>(ref, LINE_RESULT_TITLE);
    if (!shown)
        clearLines();
}
