#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class GsiPrintfOutputHelperC;

// Configuration sets: the instrument's user settings as numbered status
// values in a text file, written for a backup or an export and read back by
// the configuration import and the restore. Application thread only; the
// writer holds the device services' output object from open to close.

// The statuses a set holds, in the order written.
inline constexpr std::size_t CONFIG_SET_COUNT = 25;
extern const unsigned short g_configSetStatuses[CONFIG_SET_COUNT];

// Takes the output object, points it at the file and opens it unless a file
// is open already.
GsiPrintfOutputHelperC* openConfigSetOutput(const char16_t* fileName);
// Lines 1 to 4: type, instrument type (system text 13, "TPS" when empty),
// date, separator. 0, or 1 when a line cannot be written.
short exportConfigSetHeader(GsiPrintfOutputHelperC* output);
// One line a status, then the file closed. 0, or 1 at the first line that
// cannot be written (the file left open).
short exportConfigSetValues(GsiPrintfOutputHelperC* output);
// Frees the output object, which closes a file still open.
void closeConfigSetOutput();

// The start of a file up to its separator: 0 and the number of line feeds
// when it names the file type CONFIG, else 1 and 0.
short checkConfigSetHeader(const char* text, std::uint16_t& lineCount);
// One value line without its line end, items after ';' first: 0 when every
// item was written, 1 when one failed (the items to its right stay set).
short parseConfigSetLine(const char* line);
// The status ids of a value line, read without writing any: false when an
// item is not one or names a status a set may not write.
bool configSetLineIds(const char* line, std::vector<unsigned short>& ids);
// Writes one status of a set: 1 when it counts as written, 0 when not. Only
// the statuses of a set and the crosshair light, laser pointer, Bluetooth
// and WiFi switches (35, 36, 74, 127) are ever written; those four and the
// measuring mode (161) count as written whatever setting them gave.
short applyConfigSetValue(unsigned short id, std::int16_t value);
