#pragma once

#include "app/exchange/ascii/AsciiImportImplC.h"

namespace ACI
{
// The line reader for lines that come from a file.
class AsciiImportImplUSBC : public AsciiImportImplC
{
public:
    explicit AsciiImportImplUSBC(AsciiImportDefT* layout) : AsciiImportImplC(layout) {}
    ~AsciiImportImplUSBC() override;
};
} // namespace ACI
