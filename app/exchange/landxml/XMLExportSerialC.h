#pragma once
#include <cstddef>
#include <cstdint>

#include "app/exchange/landxml/XMLExportC.h"

// The LandXML document sent on the serial line, one message per step: the
// byte order mark at the start of the first, each step in UTF-8 without its
// final line end. The serial export dialog and the serial job commands
// create it and call outputStep on their timer until it answers 29.
class XMLExportSerialC : public XMLExportC
{
public:
    XMLExportSerialC(const char16_t* jobName, bool coordinateExport);
    ~XMLExportSerialC() override = default;

    // Builds one step into the buffer (size bytes) and sends it; crLfCount
    // counts the CR LF pairs the step held. 29 once the document is
    // complete, 4 when a send failed, else 0.
    virtual short outputStep(char* buffer, std::size_t size, std::int16_t& crLfCount);
};
