#pragma once
#include "app/services/ExchangeFormatsIC.h"

// The data exchange formats in the slot the common services reach them
// through: the GSI records of records sent to the serial interface, the
// active code list and the cut-back of the code list after an interrupted
// import.
class ExchangeFormatsC : public ExchangeFormatsIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    // fromStart set deletes the first count codes instead of those after them.
    bool truncateCodeList(std::int32_t count, bool fromStart) override;
    short buildPrintFormatTemplate(char* buffer, std::size_t size, std::int32_t wordListId,
                                   std::int32_t flag) override;
    bool setActiveCodeListNo(std::int32_t number) override;
    void frameOutputLine(char* line) override;

private:
    static ExchangeFormatsC* s_instance;
};
