/*
 * Fills the fields of a box that names a target: one constructor pads the id, the other sets it
 * unpadded with two further texts.
 */
#include "app/programs/station/FstPointMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

namespace
{
// "P1" becomes 14 blanks and the id, or the id and 14 blanks; a longer id is not cut.
void fstPointPad(const FixStringT& id, bool before, FixStringT& out)
{
    char narrow[64] = {};
    // An id that cannot be narrowed shows as 16 blanks.
    if (!id.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    out.format(before ? "%*s" : "%-*s", static_cast<int>(FstPointMsgBoxC::FIELD_WIDTH), narrow);
}
} // namespace

FstPointMsgBoxC::FstPointMsgBoxC(std::int16_t boxId, FixStringT pointId, bool blanksBefore)
    : TableMsgBoxC(fstMsgBoxTable().get(boxId)), m_pointId(pointId)
{
    FixStringT shown;
    fstPointPad(m_pointId, blanksBefore, shown);
    setFieldText(0, shown);
}

FstPointMsgBoxC::FstPointMsgBoxC(std::int16_t boxId, FixStringT pointId, FixStringT first, FixStringT second)
    : TableMsgBoxC(fstMsgBoxTable().get(boxId)), m_pointId(pointId)
{
    setFieldText(0, m_pointId);
    setFieldText(1, first);
    setFieldText(2, second);
}

FstPointMsgBoxC::~FstPointMsgBoxC() = default;
