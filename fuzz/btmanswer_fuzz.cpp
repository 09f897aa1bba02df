// The Bluetooth master module's side of its serial line carries peripheral
// names and inquiry results from any radio nearby: a pending request is
// chosen, then any bytes go through the reader's command-mode path into the
// command ring, the answer lines, inquiry results and remote names.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "devices/wireless/BTMasterMgr.h"

namespace
{
// No port and no channel: the commands the engine sends go nowhere.
class FuzzBtmMgrC : public BTMasterMgr
{
public:
    FuzzBtmMgrC()
    {
        ringInit(ring(), RING_BYTES, nullptr);
        setCommandRing(ring());
        setCommandMode(true);
    }
};

const uint16_t FUZZ_BTM_CODES[] = {0,    BTM_REQ_NAME, BTM_REQ_VERSION, BTM_REQ_ROLE,          BTM_REQ_PIN,
                                   BTM_REQ_BAUD, BTM_REQ_LOCAL_ADDRESS, BTM_REQ_STATE, BTM_REQ_REMOTE_NAME,
                                   BTM_REQ_INQUIRY, BTM_REQ_CONNECT, BTM_REQ_BIND, BTM_REQ_RESET};
} // namespace

// Input: a selector byte for the pending request, then the module's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static FuzzBtmMgrC* mgr = new FuzzBtmMgrC;
    BtmRequestT& r = mgr->block();
    r.clear();
    ringClear(mgr->ring());
    r.code = FUZZ_BTM_CODES[data[0] % (sizeof FUZZ_BTM_CODES / sizeof FUZZ_BTM_CODES[0])];
    r.start = 0;
    r.timeout = 0xFFFFFFFFu;
    mgr->pollOnce();
    size_t at = 1;
    while (at < size)
    {
        const size_t n = size - at < 700 ? size - at : 700;
        const size_t taken = mgr->takeReceived(reinterpret_cast<const char*>(data + at), n);
        at += taken > 0 ? taken : n;
        mgr->pollOnce();
    }
    // The line parsers on their own, over every line of the input.
    char line[BTMasterMgr::LINE_LIMIT + 1];
    size_t from = 1;
    for (size_t i = 1; i <= size; ++i)
    {
        if (i < size && data[i] != '\n')
            continue;
        const size_t n = i - from < sizeof line - 1 ? i - from : sizeof line - 1;
        std::memcpy(line, data + from, n);
        line[n] = '\0';
        mgr->parseInquiryLine(line);
        mgr->parseRemoteName(line);
        mgr->parseAnswerLine(line, n);
        from = i + 1;
    }
    // The peers' texts stay within their fields.
    for (const BtmPeerT& p : r.peers)
        if (strnlen(p.address, sizeof p.address) == sizeof p.address || strnlen(p.name, sizeof p.name) == sizeof p.name ||
            strnlen(p.second, sizeof p.second) == sizeof p.second)
            __builtin_trap();
    r.code = 0;
    return 0;
}
