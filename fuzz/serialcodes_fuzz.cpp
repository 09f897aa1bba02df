// Code lists arrive on the serial line from any computer, a line a code (SND/
// CODE): any lines go through the code list's reader into the import code
// table and, as the receive dialog does, each taken code into the stored
// list, on the device services' default pools and a real job database. The
// table never holds more than its 200 codes, no transaction stays open, and
// the stored list holds no more codes than were taken.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSCodelistIteratorC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    FSStorageC* storage = FSStorageC::getInstance();
    storage->deleteJobs(nullptr, FS_CONTENT_CODELIST);
    // GSI lines, as SND/CODE without a number sends them.
    devSetStatus(136, 0);
    int taken = 0;
    {
        CodeListFileC codes;
        CodeListFileC::setCurrent(&codes);
        idexResetCodeTable();
        std::string line;
        for (std::size_t i = 0; i <= size; ++i)
        {
            // The serial reader hands over lines of at most 1,023 bytes.
            if (i < size && data[i] != '\n' && data[i] != 0 && line.size() < 1023)
            {
                line.push_back(static_cast<char>(data[i]));
                continue;
            }
            if (codes.receiveLine(line.c_str()) && codes.addReceivedCode())
            {
                const std::uint16_t count = idexGetCodeCount();
                if (count == 0 || count > IDEX_CODE_TABLE_SIZE)
                    __builtin_trap();
                if (idexStoreCode(static_cast<std::uint16_t>(count - 1)) == 0)
                    ++taken;
            }
            line.clear();
        }
        CodeListFileC::setCurrent(nullptr);
    }
    if (storage->getConnection().isInTransaction() || idexGetCodeCount() > IDEX_CODE_TABLE_SIZE)
        __builtin_trap();
    FSCodelistIteratorC stored;
    stored.setWrapAround(false);
    if (stored.start(false) && stored.getCount() > taken)
        __builtin_trap();
    return 0;
}
