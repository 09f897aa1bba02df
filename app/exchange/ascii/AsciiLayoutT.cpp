/*
 * Turns the stored status values into an import layout, with unknown delimiter codes falling back
 * to a comma.
 */
#include "app/exchange/ascii/AsciiLayoutT.h"

#include <cstring>

#include "app/framework/DevFacade.h"

namespace ACI
{
char16_t delimiterOf(short code, short character)
{
    switch (code)
    {
    case 1:
        return u' ';
    case 2:
        return u'\t';
    case 3:
        return u';';
    case 4:
        return static_cast<char16_t>(static_cast<unsigned short>(character));
    default:
        return u',';
    }
}

void AsciiImportDefT::loadFromStatus(const char* job)
{
    // Copies at most 17 characters; the terminator is the zeroed last byte.
    std::strncpy(jobName, job != nullptr ? job : "", sizeof jobName - 1);
    firstLine = static_cast<std::uint16_t>(devGetStatusOr(STATUS_FIRST_LINE, 0));
    delimiter = delimiterOf(devGetStatusOr(STATUS_DELIMITER, 0), devGetStatusOr(STATUS_IMPORT_CHARACTER, ','));
    source = SOURCE_FILE;
    columns.clear();
    // Always four entries, so an unused column keeps its place as 0 and parsing stops after the
    // fourth field.
    for (int i = 0; i < IMPORT_COLUMNS; ++i)
        columns.push_back(devGetStatusOr(static_cast<unsigned short>(STATUS_FIRST_COLUMN + i), 0));
}
} // namespace ACI
