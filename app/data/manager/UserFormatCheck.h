#pragma once
#include <cstdint>
#include <string>

#include "app/services/IndividualMsgBoxC.h"

// Whether the user format at a position of the format list can serve an
// export: its file reads as a format and it has a point line, one that
// writes a record's line (a record line or a default line; a header, footer
// or program line alone writes no record). A format that cannot is named in
// a box, with why, before anything is written.
namespace userformatcheck
{
enum FaultT
{
    FAULT_NONE = 0,
    FAULT_UNREADABLE = 1,
    FAULT_NO_POINT_LINE = 2,
};
// Selects the position (status 136) and loads its format. Positions of
// built-in formats are FAULT_NONE.
FaultT check(std::int32_t position);
// The file name (without its folder) of the position.
std::u16string fileName(std::int32_t position);
// The box naming the format file and the fault (shown by showRefusedBox).
class FormatRefusedBoxC : public IndividualMsgBoxC
{
public:
    FormatRefusedBoxC(const std::u16string& file, FaultT fault);
};
void showRefusedBox(const std::u16string& file, FaultT fault);
// check, then the box when the format cannot serve; true when it can.
bool checkOrTell(std::int32_t position);
} // namespace userformatcheck
