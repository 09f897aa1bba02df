#pragma once
#include <cstddef>
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// What the common services use of the data exchange formats. Installed by
// them; until then the steps that need it are skipped.
class ExchangeFormatsIC
{
public:
    virtual ~ExchangeFormatsIC() = default;
    // Keeps the first count code-list records (in record-id order) and
    // deletes the others; true on success.
    virtual bool truncateCodeList(std::int32_t count, bool flag) = 0;
    // Publishes the values of the record in the temporary pool (word list
    // 10 the current measurement, 12 the current code and its attribute
    // values of system texts 41 to 49) and fills the buffer with the
    // print-format template of its GSI record; word list 18 (corrections)
    // has a template without a line. 0 on success.
    virtual short buildPrintFormatTemplate(char* buffer, std::size_t size, std::int32_t wordListId,
                                           std::int32_t flag) = 0;
    // Makes the code list of the number the active one; true on success.
    virtual bool setActiveCodeListNo(std::int32_t number) = 0;
    // Fills the checksum placeholders of a line for the serial line format
    // in force.
    virtual void frameOutputLine(char* line) = 0;

    DUNV_PROVIDER_SLOT(ExchangeFormatsIC)
};
