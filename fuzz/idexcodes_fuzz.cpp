// A code-list file from the stick (IDEX) is imported into the code table as
// the code-list import does it: the whole file read into the table first,
// then, only for a file read to its end, the stored list replaced by the
// table under a name record, in one transaction. Whatever the file holds,
// the stored list afterwards is either the one from before or the table's
// codes, never a part, and no transaction stays open.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzFixJob.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"

namespace
{
int storedCodes()
{
    FSCodelistIteratorC stored;
    stored.setWrapAround(false);
    return stored.start(false) ? stored.getCount() : 0;
}

bool storeName(const char* name)
{
    FSCodelistNameC record;
    record.setName(name);
    return record.store();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    FSStorageC* storage = FSStorageC::getInstance();
    // The list from before: one code.
    storage->deleteJobs(nullptr, FS_CONTENT_CODELIST);
    {
        FSCodelistC code;
        code.setCode("BEFORE");
        if (!storeName("OLD") || !code.store())
            __builtin_trap();
    }
    const int before = storedCodes();
    static const uint8_t none = 0;
    std::FILE* f = ::fmemopen(const_cast<uint8_t*>(size > 0 ? data : &none), size > 0 ? size : 1, "r");
    if (f == nullptr)
        return 0;
    bool whole = false;
    if (!storage->transaction(FSStorageC::TRANSACTION_BEGIN))
        __builtin_trap();
    idexResetCodeTable();
    {
        IdexReaderC reader(f, true);
        std::uint16_t r = 0;
        for (std::size_t i = 0; r == 0 && i <= size + 2; ++i)
            r = idexImportStep(reader, IDEX_MASK_CODE_LIST);
        whole = r == IDEX_RC_INPUT_END;
    }
    std::fclose(f);
    const int table = idexGetCodeCount();
    if (table > IDEX_CODE_TABLE_SIZE)
        __builtin_trap();
    bool replaced = false;
    if (whole && storeName("CODES") && idexStoreCodeTable() == IDEX_TABLE_OK && storeName("CODES"))
        replaced = storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    if (storage->getConnection().isInTransaction())
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    if (storage->getConnection().isInTransaction())
        __builtin_trap();
    const int after = storedCodes();
    if (replaced ? after > table : after != before)
        __builtin_trap();
    return 0;
}
