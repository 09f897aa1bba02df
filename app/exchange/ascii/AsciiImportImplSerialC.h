#pragma once

#include "app/exchange/ascii/AsciiImportImplC.h"

namespace ACI
{
// The line reader for lines that come from the serial line.
class AsciiImportImplSerialC : public AsciiImportImplC
{
public:
    explicit AsciiImportImplSerialC(AsciiImportDefT* layout) : AsciiImportImplC(layout) {}
    ~AsciiImportImplSerialC() override;
};
} // namespace ACI
