// The ESP32 module's side of the serial line is a radio module whose text
// can be garbled or hostile (a peer's payload passes through it): a pending
// request is chosen, then any bytes go through the receive ring into the
// engine, which sorts them into answers, records, link events and payloads.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "devices/wireless/BTEspMgr.h"

namespace
{
// No port: what the engine writes goes nowhere.
class FuzzEspMgrC : public BTEspMgr
{
public:
    FuzzEspMgrC()
    {
        ringInit(ring(), RING_BYTES, nullptr);
        createRequestSem(requestSync());
        giveRequestSem(requestSync());
        createResponseEvent(requestSync());
    }
    bool write(const void*, unsigned long size, unsigned long& count) override
    {
        count = size;
        return true;
    }
};

void checkEvent(ESP_EVENT, EspEventRecordT* record)
{
    // A delivery stays within the buffer it names.
    if (record->data != nullptr && record->length > EspLinkT::BUFFER_BYTES)
        __builtin_trap();
    volatile uint8_t sink = 0;
    for (uint32_t i = 0; record->data != nullptr && i < record->length; ++i)
        sink = sink ^ record->data[i];
    (void)sink;
}

struct FuzzBuffersT
{
    char text[256];
    char second[32];
    EspScanResultT scan;
    EspServiceT services[4];
    EspCharacteristicT characteristics[20];
    WifiConnectionT connection;
    EspApEntryT aps[3];
    uint8_t count;
    EspStationAddressT address;
    EspValueT value;
    uint8_t valueBytes[8];
};

// Starts the request the selector byte names (wait 0).
void startChosen(BTEspMgr& m, EspRequestT* r, uint8_t selector, FuzzBuffersT& b)
{
    switch (selector % 24)
    {
    case 0: m.atTest(r, 0); break;
    case 1: m.atVersion(r, b.text, sizeof b.text, 0); break;
    case 2: m.uartQuery(r, 0); break;
    case 3: m.bleInitQuery(r, 0); break;
    case 4: m.bleAddrQuery(r, 0); break;
    case 5: m.bleNameQuery(r, 0); break;
    case 6: m.bleScanParamQuery(r, 0); break;
    case 7: m.bleScan(r, 1, &b.scan, 0); break;
    case 8: m.bleAdvParamQuery(r, 0); break;
    case 9: m.bleConnQuery(r, 0); break;
    case 10: m.bleConnParamQuery(r, 0); break;
    case 11: m.bleMtuQuery(r, 0); break;
    case 12: m.gattsServiceQuery(r, b.services, 4, 0); break;
    case 13: m.gattsCharQuery(r, b.characteristics, 0); break;
    case 14: m.gattsIndicate(r, &b.value, 0); break;
    case 15: m.bleSpp(r, 0); break;
    case 16: m.wifiModeQuery(r, 0); break;
    case 17: m.wifiJoinQuery(r, &b.connection, 0); break;
    case 18: m.wifiJoin(r, "net", "pw", 0); break;
    case 19: m.wifiList(r, b.aps, 3, &b.count, 0); break;
    case 20: m.softApQuery(r, 0); break;
    case 21: m.softApStations(r, b.text, b.second, sizeof b.second, 0); break;
    case 22: m.stationAddrQuery(r, &b.address, b.second, sizeof b.second, 0); break;
    default: break; // nothing pending
    }
}
} // namespace

// Input: a selector byte for the pending request, then the module's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static FuzzEspMgrC* mgr = new FuzzEspMgrC;
    static EspRequestT* request = new EspRequestT;
    std::memset(static_cast<void*>(request), 0, sizeof *request);
    request->callback = checkEvent;
    ringClear(mgr->ring());
    FuzzBuffersT buffers{};
    buffers.value = EspValueT{0, 1, 6, sizeof buffers.valueBytes, buffers.valueBytes};
    startChosen(*mgr, request, data[0], buffers);
    // The first pass sends the command.
    mgr->processReceived(request);
    size_t at = 1;
    while (at < size)
    {
        uint32_t n = uint32_t(size - at < 700 ? size - at : 700);
        ringWrite(mgr->ring(), data + at, n);
        mgr->processReceived(request);
        at += n;
    }
    // Whatever is left pending ends, so the next input starts free.
    request->done |= EspRequestT::DONE_TIMEOUT | EspRequestT::DONE_ERROR;
    request->tcpActive = 0;
    request->gattActive = 0;
    mgr->processReceived(request);
    mgr->processReceived(request);
    return 0;
}
