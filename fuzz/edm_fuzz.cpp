// The EDM's replies on "COM3:" come from hardware that can garble them: any
// bytes, in reads of any size, are cut into lines by the controller's reader
// and handed to the reply handler of the request waiting, on the default
// pools. A reply taken as a good distance or signal level holds a number the
// instrument can compute with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzPools.h"
#include "FuzzPort.h"
#include "devices/sensors/EDMCtrlC.h"

namespace
{
const std::int32_t KINDS[] = {TMC_KIND_END,      TMC_KIND_ALIVE_MEASURE, TMC_KIND_CLEAR,   TMC_KIND_SIGNAL_4,
                              TMC_KIND_SIGNAL_5, TMC_KIND_SINGLE,        TMC_KIND_TRACKING, TMC_KIND_STARTUP,
                              TMC_KIND_TEXT,     TMC_KIND_VERSION};
const char* const TEXTS[] = {"k\r\n", "s\r\n", "EDM,GET,MAFV:0\r\n", ""};

void checkDelivered()
{
    TMCMgrC* tmc = TMCMgrC::getInstance();
    TmcSlotRecordT record;
    if (tmc->takeSlotResult(record, TMCMgrC::SLOT_MEASUREMENT) && record.result.rc == 0 &&
        !std::isfinite(record.result.value))
        __builtin_trap();
    if (tmc->takeSlotResult(record, TMCMgrC::SLOT_TEXT) &&
        std::memchr(record.result.text, '\0', sizeof record.result.text) == nullptr)
        __builtin_trap();
}
} // namespace

// Input: the request (first byte: its kind), the second byte (bit 0: the
// text slot; bits 1 and 2: the text command sent; bits 3 to 7: the size of
// each read in 16-byte steps, 0 all at once), then the EDM's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::startDevices();
    if (size < 2)
        return 0;
    TmcRequestT request;
    request.id = 1;
    request.kind = KINDS[data[0] % (sizeof KINDS / sizeof KINDS[0])];
    request.slot = (data[1] & 1) != 0 ? TMCMgrC::SLOT_TEXT : TMCMgrC::SLOT_MEASUREMENT;
    request.timeoutMs = 1000;
    std::strncpy(request.text, TEXTS[(data[1] >> 1) & 3], TmcRequestT::TEXT_SIZE - 1);

    // A fresh controller: nothing left in its buffer from the last input.
    EDMCtrlC::destroyInstance();
    EDMCtrlC* edm = EDMCtrlC::getInstance();
    auto* port = new FuzzPortC;
    port->input.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    port->piece = (data[1] >> 3) * 16u;
    edm->setPort(std::unique_ptr<ComPortC>(port));
    if (!edm->init())
        __builtin_trap();
    // Reads until the input is used up (each read takes some, or clears a
    // full buffer), then until no line is left.
    for (std::size_t reads = 0; reads <= 2 * size && !port->input.empty(); ++reads)
    {
        edm->readReply(request);
        checkDelivered();
    }
    while (edm->readReply(request) == EDMCtrlC::RESULT_REPLY)
        checkDelivered();
    EDMCtrlC::destroyInstance();
    EventMgrC::getInstance()->cleanup();
    return 0;
}
