/*
 * Gives the serial reader its destructor; line parsing is inherited unchanged.
 */
#include "app/exchange/ascii/AsciiImportImplSerialC.h"

namespace ACI
{
AsciiImportImplSerialC::~AsciiImportImplSerialC() = default;
} // namespace ACI
