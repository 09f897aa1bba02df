// pooltool reads the default pools' tables, text anyone edits in resources/:
// any table is read into its image within bounds or refused naming its
// faults, and what it writes reads back through the pools' own decoders.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLRecordT.h"
#include "tools/pooltool/PoolTablesC.h"

// Input: the table (first byte: status, system or factory values), then its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto table = static_cast<PoolTablesC::TableT>(data[0] % 3);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::vector<std::uint8_t> image(PoolTablesC::imageSize(table), 0);
    PoolTablesC tables;
    const bool ok = tables.read(table, in, "t", image);
    // A refusal says why, each fault on a line naming the table.
    if (ok != tables.faults().empty() || (!ok && tables.faults().rfind("t:", 0) != 0))
        __builtin_trap();
    if (!ok)
        return 0;
    PoolTablesC::sealImage(table, image);
    volatile int sink = 0;
    if (table == PoolTablesC::STATUS)
    {
        for (std::size_t id = 0; id < CPLMgr::STATUS_COUNT; ++id)
            sink = sink + CPLMgr::decodeRecord(image.data() + id * CPLMgr::RECORD_SIZE).value;
    }
    else
    {
        for (std::size_t at = 0; at + SPLRecordT::SIZE <= image.size(); at += SPLRecordT::SIZE)
        {
            const SPLRecordT record = SPLRecordT::decode(image.data() + at);
            sink = sink + static_cast<int>(SPLRecordT::parseNumber(record.value) != 0.0);
        }
    }
    return 0;
}
