#pragma once
#include <cstddef>
#include <cstdint>

#include "app/exchange/userformat/FormatLineT.h"

class CFormat;

// What the export and the import use of a user-defined format: printing
// format lines and scanning text by the format's kind-2 lines.
class CPSEngine
{
public:
    virtual ~CPSEngine() = default;

    virtual short attach(CFormat* format) = 0;
    virtual short printLine(FormatLineT* line, char* output, std::size_t size) = 0;
    virtual short startScan(CFormat* format, std::int16_t code) = 0;
    virtual short scanText(const char* text) = 0;
    virtual bool isScanClosed() = 0;
};
