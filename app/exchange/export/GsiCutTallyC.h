#pragma once
#include <cstdint>

// What the GSI encoder cut in one export: a value longer than its word
// (a coordinate of more than eight digits in GSI8) keeps its last digits,
// as the format says, and the export tells the operator how many and the
// first point, so GSI16 can be chosen. Kept for the calling thread: an
// export and its lines run on one.
class GsiCutTallyC
{
public:
    // A new export: nothing cut yet.
    static void begin();
    // One GSI line of the export, encoded by the device services
    // (devScanPrintFormat, whose result it answers); a line that had words
    // cut counts them and, the first time, notes the point id of the
    // temporary pool's word 11.
    static short scanLine(char* formatTemplate, unsigned short size, char* line);
    // Words cut since begin, and the point id of the first line with a cut
    // ("" when none).
    static std::uint32_t count();
    static const char* firstPoint();
};
