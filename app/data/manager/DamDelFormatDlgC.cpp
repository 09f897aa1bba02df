/*
 * Takes entry 7760 and writes the question's subject into its first field.
 */
#include "app/data/manager/DamDelFormatDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
const TEXT_ID DAMDELFORMAT_ALL_TEXT = 7951;
} // namespace

DamDelFormatDlgC::DamDelFormatDlgC(const FixStringT& formatName, bool allFormats)
    : TableMsgBoxC(damMsgBoxTable().get(7760))
{
    // A reference, so the edits below change the box's own text: "ABC" becomes "ABC ?".
    FixStringT& line = fieldText(0);
    if (allFormats)
        line.loadText(DAMDELFORMAT_ALL_TEXT);
    else
        line.assign(formatName);
    line.appendNarrow(" ?");
}

DamDelFormatDlgC::~DamDelFormatDlgC() = default;
