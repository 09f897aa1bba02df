#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"

// The GSI word codec and the formatted-output file behind the
// device-services interface.
class GsiCodecIC
{
public:
    virtual ~GsiCodecIC() = default;
    virtual short scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line) = 0;
    virtual short scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line) = 0;
    virtual short GSIWordToSystem(const char* word, unsigned short& index, char* data, double& value,
                                  SPL_UNIT& unit) = 0;
    virtual short printFormat(char* text) = 0;
    // How many words the lines encoded by the calling thread have had cut
    // to their width (the last 8 or 16 digits or characters, as the format
    // says), since the start; a count that only grows.
    virtual unsigned long getCutWordCount() const = 0;

    DUNV_PROVIDER_SLOT(GsiCodecIC)
};
