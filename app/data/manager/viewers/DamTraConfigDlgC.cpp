/*
 * Shows a traverse's configuration, turning its codes into texts and hiding the angle when its
 * switch is off. The measurement count has a starting value of 1, set at construction and restored
 * by fillFailed, so it is not left empty when no record can be shown.
 */
#include "app/data/manager/viewers/DamTraConfigDlgC.h"

#include <iterator>

#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRACONFIG_LINES[] = {
    {14969, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14970, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {14971, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {14972, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {14973, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {14974, DamEvd3XDlgC::LINE_NUMBER, 0, 0},
    {14975, DamEvd3XDlgC::LINE_TEXT, 0, 5},
    {14976, DamEvd3XDlgC::LINE_ANGLE, 0, 1},
};
} // namespace

DamTraConfigDlgC::DamTraConfigDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMTRACONFIG_LINES,
                 static_cast<int>(std::size(DAMTRACONFIG_LINES)), TITLE_TEXT)
{
    setNumberFormat(14974, 0.0, 100.0, 0);
    lineValue(0) = 1.0;
}

void DamTraConfigDlgC::fill(FSTraConfigC& record)
{
    lineText(1).assignNarrow(record.getTraverseId());
    lineText(2).assignNarrow(record.getDescription());
    lineText(3).assignNarrow(record.getObserver());
    lineValue(0) = record.getNumberOfSets();
    static const TEXT_ID methods[] = {17003, 17004, 17005};
    const std::int16_t method = record.getMeasurementOrder();
    // Codes 0 to 2 index the array, so 2 gives 17005; a negative code or 3 and above leaves the
    // line empty.
    if (method >= 0 && method < 3)
        lineText(4).loadText(methods[method]);
    else
        lineText(4).clear();
    const bool on = record.getSwitch() != 0;
    lineText(5).loadText(on ? 17001 : 17002);
    // With the switch off, the stored angle is passed over and the line gets the unset value.
    lineValue(1) = on ? record.getAngle() : INVALID_DOUBLE;
}

void DamTraConfigDlgC::fillFailed()
{
    // Must run before the count is written, or it would wipe the 1 again.
    clearLines();
    // The count's value at construction.
    lineValue(0) = 1.0;
}
