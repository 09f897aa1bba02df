// The main board's lines on "COM2:" come from hardware that can garble them:
// any bytes are cut into lines as the controller's reader does and each line
// handled as a stream line (angles and tilts into the measurement manager's
// computation, temperature, firmware version) or as a command's reply (its
// code and payload to a remote client), on the default pools.
#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzPools.h"
#include "FuzzPort.h"
#include "devices/remote/FieldListC.h"
#include "devices/sensors/SMMCtrlC.h"

namespace
{
// While the sensor state is good, the angles published are numbers the
// instrument can compute and record with.
void checkAngles()
{
    TMCMgrC* tmc = TMCMgrC::getInstance();
    short state = 0;
    tmc->getSensorState(state, false);
    double display = 0.0, v = 0.0;
    SPLMgrC::getInstance()->getSysValue(22, display, v, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    if (state == 0 && (!std::isfinite(tmc->getHz()) || !std::isfinite(v)))
        __builtin_trap();
}
} // namespace

// Input: a mode byte (bit 0: the lines answer a command, bit 1: with a
// client waiting for the reply, bit 2: a raw pass-through command; bits 4 to
// 7: the work buffer of the line splitter, in 16-byte steps), then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::startDevices();
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    SMMCtrlC* smm = SMMCtrlC::getInstance();
    auto* port = new FuzzPortC;
    FuzzChannelC client(port);
    SmmCommandT command;
    command.mode = (mode & 1) != 0 ? SmmCommandT::MODE_COMMAND : SmmCommandT::MODE_STREAM;
    command.replyChannel = (mode & 2) != 0 ? &client : nullptr;
    command.type = (mode & 4) != 0 ? SmmCommandT::TYPE_RAW_REPLY : 0;
    command.id = smm->commandCounter();
    std::vector<char> work(std::size_t(mode >> 4) * 16 + 1);

    // As the reader hands them on: all it holds once a CR LF has arrived (a
    // NUL ends the text), one read at a time.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t from = 0;
    while (from < bytes.size())
    {
        std::size_t end = bytes.find("\r\n", from);
        end = end == std::string::npos ? bytes.size() : end + 2;
        const std::string line = bytes.substr(from, std::min(end - from, SMMCtrlC::BUFFER_CAPACITY));
        smm->dispatchLine(line.c_str(), command);
        checkAngles();
        char prefix[SMMCtrlC::PREFIX_SIZE];
        FieldListC fields;
        SMMCtrlC::splitLine(line.c_str(), prefix, work.data(), work.size(), fields);
        SMMCtrlC::checkFramedPayload(line.c_str());
        client.flushReply();
        from = end;
    }
    EventMgrC::getInstance()->cleanup();
    return 0;
}
