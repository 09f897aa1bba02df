/*
 * Wraps the line reader that fits the layout's source: SOURCE_SERIAL takes the serial reader, and
 * every other value falls to the file reader.
 */
#include "app/exchange/ascii/AsciiImportC.h"

#include "app/exchange/ascii/AsciiImportImplSerialC.h"
#include "app/exchange/ascii/AsciiImportImplUSBC.h"

namespace ACI
{
std::unique_ptr<AsciiImportC> AsciiImportC::create(AsciiImportDefT* layout)
{
    std::unique_ptr<AsciiImportImplC> impl;
    if (layout->source == SOURCE_SERIAL)
        impl = std::make_unique<AsciiImportImplSerialC>(layout);
    else
        impl = std::make_unique<AsciiImportImplUSBC>(layout);
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<AsciiImportC>(new AsciiImportC(std::move(impl)));
}
} // namespace ACI
