#pragma once
#include <cstddef>

#include "devices/remote/FieldListC.h"

// The main-board controller. So far only its line splitter, which the
// measurement manager reads the board's stream lines with.
class SMMCtrlC
{
public:
    static constexpr size_t PREFIX_SIZE = 257;
    // Results of splitLine besides the splitter's.
    static constexpr short SPLIT_NO_COLON = 2;
    static constexpr short SPLIT_NO_LINE_END = 3;

    // A stream line is a four-character prefix ending in ":" ("$AT:"), then
    // fields separated by ",", then CR LF. Copies the prefix into the prefix
    // buffer (PREFIX_SIZE bytes), copies the fields into the work buffer and
    // lists them there. 2 when the fourth character is not ":", 3 when the
    // line does not end in CR LF or its fields do not fit the work buffer,
    // otherwise the result of splitFields (0 on success).
    static short splitLine(const char* line, char* prefix, char* work, size_t workSize, FieldListC& fields);
};
