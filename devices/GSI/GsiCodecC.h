#pragma once
#include <string>

#include "devices/SystemUtility/GsiCodecIC.h"

// The GSI word codec: turns the values of one record, placed in the
// temporary pool under their GSI word indices, into a GSI8 or GSI16 line by
// a format template, reads one word of an imported line back into system
// units, and appends finished texts to the export scratch file.
//
// No state of its own: settings, the block counter and the values are read
// from the pools on every call.
class GsiCodecC : public GsiCodecIC
{
public:
    // The longest line (terminator included) written when the caller gives
    // no buffer size (size 0).
    static const unsigned short MAX_LINE_SIZE = 1024;

    // The one instance; it installs itself in the GsiCodecIC slot.
    static GsiCodecC* getInstance();

    // size is the capacity of line in bytes, terminator included; 0 means
    // MAX_LINE_SIZE. A line that does not fit is refused with 2 and line is left
    // as the empty start of a line ("" or "*").
    short scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line) override;
    short scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line) override;
    // Always 0 for a word with a data block; 2 for a null word or buffer and
    // for a word too short to hold a sign and a data character (index is then
    // still set from the digits found, data is empty and value unchanged).
    short GSIWordToSystem(const char* word, unsigned short& index, char* data, double& value,
                          SPL_UNIT& unit) override;
    short printFormat(char* text) override;
    unsigned long getCutWordCount() const override;

    // The scratch file printFormat appends to.
    static std::u16string scratchFilePath();

private:
    GsiCodecC() = default;

    short encode(const char* formatTemplate, unsigned short size, char* line, bool gsi16);
};
