// IDEX files come from outside (a card, a stick, a computer on the cable):
// any text is imported whole as the data-transfer dialog imports it, as
// coordinates (mask 3) into the fixed-point job named like the current job
// and as a code list (mask 28) into the code table, which is then stored;
// on the device services' default pools and a real job database. After each
// import no transaction is open, status 188 is back and the table holds at
// most 200 codes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzFixJob.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"

namespace
{
std::FILE* openImportFile(const uint8_t* data, std::size_t size)
{
    static const uint8_t none = 0;
    return ::fmemopen(const_cast<uint8_t*>(size > 0 ? data : &none), size > 0 ? size : 1, "r");
}

void importAll(const uint8_t* data, std::size_t size, std::uint16_t mask)
{
    std::FILE* f = openImportFile(data, size);
    if (f == nullptr)
        return;
    {
        IdexReaderC reader(f, true);
        if (mask == IDEX_MASK_CODE_LIST)
            idexResetCodeTable();
        std::uint16_t r = 0;
        // Every step reads at least one line.
        for (std::size_t i = 0; r == 0 && i <= size + 2; ++i)
            r = idexImportStep(reader, mask);
        if (r != IDEX_RC_INPUT_END && r != IDEX_RC_ABORTED)
            std::abort();
        if (mask == IDEX_MASK_CODE_LIST && r == IDEX_RC_INPUT_END)
            idexStoreCodeTable();
    }
    std::fclose(f);
    if (FSStorageC::getInstance()->getConnection().isInTransaction() || devGetStatusOr(188, -1) != 0 ||
        idexGetCodeCount() > IDEX_CODE_TABLE_SIZE)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    static const bool named = devSetSysAscii(913, fuzzroot::FIX_JOB) == 0 && devSetStatus(188, 0) == 0;
    if (!named)
        __builtin_trap();
    importAll(data, size, IDEX_MASK_COORDINATES);
    importAll(data, size, IDEX_MASK_CODE_LIST);
    return 0;
}
