// IDEX files come from outside (a card, a stick, a computer on the cable):
// any text is parsed whole and step by step with a callback that reads every
// record it receives within its size and checks that each id list ends within
// its 40 entries; the parser's own transactions run on a real job database.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzRoot.h"
#include "app/exchange/idex/IdexLineSource.h"
#include "app/exchange/idex/IdexParser.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/FileSystem.h"

namespace
{
class StatusPoolD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 184 ? 1 : 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

unsigned char g_copy[sizeof(IdexAttributeRecordT) + sizeof(IdexPointRecordT)];
int g_calls = 0;

short record(short type, const void* rec)
{
    std::memcpy(g_copy, rec, idexRecordSize(type));
    if (idexRecordSize(type) == sizeof(IdexIdListT) && type != IDEX_REC_HEADER)
    {
        const auto* list = static_cast<const IdexIdListT*>(rec);
        bool ended = false;
        for (uint32_t id : list->ids)
            ended = ended || id == IDEX_ID_LIST_END;
        if (!ended)
            std::abort();
    }
    if (type == IDEX_REC_POINT && strnlen(static_cast<const IdexPointRecordT*>(rec)->pointId, IDEX_POINT_ID_SIZE) ==
                                      IDEX_POINT_ID_SIZE)
        std::abort();
    // Now and then a record is refused, as a full job would.
    return ++g_calls % 7 == 0 ? IDEX_RC_ABORTED : IDEX_RC_OK;
}

std::FILE* open(const uint8_t* data, std::size_t size)
{
    static const uint8_t none = 0;
    return ::fmemopen(const_cast<uint8_t*>(size > 0 ? data : &none), size > 0 ? size : 1, "r");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StatusPoolD pool;
    static const bool ready = [] {
        fuzzroot::root();
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        return true;
    }();
    (void)ready;
    g_calls = 0;
    std::FILE* f = open(data, size);
    if (f == nullptr)
        return 0;
    idexResetLineSource(f, true);
    uint16_t errors = 0;
    uint16_t warnings = 0;
    const short r = idexParse(record, errors, warnings);
    if (r != 0 && r != IDEX_RC_PARSE_ERRORS && r != IDEX_RC_ABORTED)
        std::abort();
    std::fclose(f);

    f = open(data, size);
    if (f == nullptr)
        return 0;
    idexResetLineSource(f, true);
    IdexStepStateT step;
    // Every step reads at least one line; the end is answered again and again.
    for (std::size_t i = 0; i <= size + 2; ++i)
    {
        const short s = idexParseStep(step, record);
        if (s != 0 && s != IDEX_RC_ABORTED && s != IDEX_RC_INPUT_END)
            std::abort();
        if (s == IDEX_RC_INPUT_END)
            break;
    }
    std::fclose(f);
    idexResetLineSource(nullptr, false);
    if (FSStorageC::getInstance()->getConnection().isInTransaction())
        std::abort();
    return 0;
}
