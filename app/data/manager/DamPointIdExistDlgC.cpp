/*
 * Builds the box from entry 15250 with its own button row and writes the shortened point id into
 * field 0.
 */
#include "app/data/manager/DamPointIdExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"
#include "app/services/PointIds.h"

namespace
{
const std::int16_t DAMPOINTIDEXIST_BUTTONS[8] = {15252, 15253, 15254, 15255, 15256, 15257, 2, 2};
} // namespace

DamPointIdExistDlgC::DamPointIdExistDlgC(const FixStringT& pointId)
    : TableMsgBoxC(damMsgBoxTable().get(15250), DAMPOINTIDEXIST_BUTTONS)
{
    FixStringT cut(pointId);
    if (cut.length() > POINT_ID_MAX_LENGTH)
        cut.substring(0, POINT_ID_MAX_LENGTH);
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    cut.toNarrow(narrow, sizeof(narrow));
    // The blank is chosen by the narrow copy, so an id that converts to nothing gets it as well.
    FixStringT& line = fieldText(0);
    if (narrow[0] == '\0')
        line.assignNarrow(" ");
    else
        line.assignNarrow(narrow);
}

DamPointIdExistDlgC::~DamPointIdExistDlgC() = default;
