#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

class SelectionListAdgC;

// What the ASCII export and import definitions share: the column and unit
// rules, the preview line and the unit kept while the data manager runs.
namespace dam_ascii
{
inline constexpr unsigned short STATUS_DISTANCE_UNIT = 41;
inline constexpr int MINING_PROPERTY = 312;
inline constexpr int MAX_COLUMNS = 8;
inline constexpr int LAST_PLAIN_CODE = 6;
inline constexpr int LAST_MINING_CODE = 8;
inline constexpr int SEPARATORS = 4;
inline constexpr TEXT_ID SEPARATOR_ITEMS[SEPARATORS] = {15350, 15351, 15352, 15353};
inline constexpr TEXT_ID COLUMN_ITEMS[LAST_MINING_CODE + 1] = {230, 231, 232, 233, 234, 235, 236, 237, 238};
inline constexpr TEXT_ID UNIT_ITEMS[3] = {1424, 1425, 1426};
inline constexpr TEXT_ID HEADER_NONE = 198;
inline constexpr TEXT_ID HEADER_LINE = 197;

// The rules a layout must meet. repeatColumns: how many leading columns
// may hold no code twice; exportRules adds the code-before-attributes and
// the further-fields rules.
bool isLayoutValid(const int* columns, int count, int repeatColumns, bool exportRules, bool mining);
// True when a code other than 0 occurs twice among the first count columns.
bool hasRepeat(const int* columns, int count);
// The unit list's item for a status-41 value: 0; 1, 3, 5, 7; 2, 4, 6;
// anything else 0.
std::uint16_t unitItemOf(short unit);
// The separator list's item for a stored separator code (no item for 4).
std::uint16_t separatorItemOf(short code);
// The used columns' preview texts joined by the separator of the code.
void buildPreview(const int* columns, int count, std::uint16_t separator, FixStringT& out);
// Text padded with blanks to the width, within the text's 56 characters.
void padWithBlanks(FixStringT& text, std::uint32_t width);
bool hasMiningFields();
// The distance unit chosen in a definition is written for as long as the
// data manager runs: status 41 goes into its restore list first (a value
// already listed keeps the first one). Nothing without a data manager.
void applyUnitForSession(short pending, short found);
} // namespace dam_ascii
