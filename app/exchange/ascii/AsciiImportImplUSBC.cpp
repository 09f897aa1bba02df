/*
 * Gives the file reader its destructor; line parsing is inherited unchanged.
 */
#include "app/exchange/ascii/AsciiImportImplUSBC.h"

namespace ACI
{
AsciiImportImplUSBC::~AsciiImportImplUSBC() = default;
} // namespace ACI
