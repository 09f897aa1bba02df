// GNSS answers arrive on any channel, from a receiver or anything claiming
// to be one: a prefix byte picks the kind of line, the rest is its body,
// sealed with a correct checksum or not; the dispatcher's recognition and
// the answer handlers take it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/gnss/KxrLinkC.h"
#include "devices/gnss/NmeaChecksum.h"
#include "devices/remote/FComMsgHandler.h"

namespace
{
const char* const FUZZ_GNSS_PREFIXES[] = {"$PQRVR,", "$PQRVR,ACK,", "$PQRVR,ACK,POS,", "#BESTPOS", "$PQRVR,INF,",
                                          "$PQRVR,CNF,"};
}

// Input: a selector (prefix, sealed or not), then the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static KxrLinkC* link = [] {
        auto* l = new KxrLinkC;
        KxrLinkIC::install(l);
        l->sendCommand("INF", 2, 1);
        return l;
    }();
    static FComMsgHandler* handler = new FComMsgHandler;
    const uint8_t selector = data[0];
    std::string line = FUZZ_GNSS_PREFIXES[selector % 6];
    line.append(reinterpret_cast<const char*>(data + 1), size - 1);
    // Sealed: a correct checksum and line end, so the handlers are reached.
    if ((selector & 0x80) != 0)
    {
        const size_t nul = line.find('\0');
        if (nul != std::string::npos)
            line.resize(nul);
        appendNmeaChecksum(line);
    }
    const std::string text = line.c_str();
    // Only what the dispatcher takes as GNSS: anything else would be an
    // application event.
    const bool gnss = text.rfind("#BESTPOS", 0) == 0 || text.rfind("$PQRVR,ACK,POS,", 0) == 0 ||
                      (text.rfind("$PQRVR,", 0) == 0 && FComMsgHandler::checkNmeaChecksum(text.c_str()));
    if (gnss)
        handler->dispatchLine(text.c_str());
    link->waitAnswer(0);
    return 0;
}
