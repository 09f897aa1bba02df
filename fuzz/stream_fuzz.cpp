// Layout streams are read field by field; a stream that ends early or holds
// any bytes at all must answer -1 or false, never read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/framework/UIiStreamC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the stream is driven, the rest is the stream.
    const std::uint8_t script = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    UIiStreamC stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    volatile int sink = 0;
    std::uint8_t copy[7];
    for (std::size_t step = 0; step < bytes.size() + 8; ++step) {
        std::uint16_t v16 = 0;
        std::uint32_t v32 = 0;
        switch ((script >> (step % 4 * 2)) & 3) {
        case 0:
            sink = sink + stream.readByte() + stream.peekU16();
            break;
        case 1:
            sink = sink + (stream.readU16(v16) ? v16 : -1);
            break;
        case 2:
            sink = sink + (stream.readU32(v32) ? static_cast<int>(v32 & 0xFF) : -1) + stream.peekByte();
            break;
        default:
            sink = sink + static_cast<int>(stream.getBuffer().read(copy, sizeof copy)) +
                   stream.getBuffer().putBack(copy[0]);
            break;
        }
        // A stream over no data at all has no buffer to be valid about.
        if (!bytes.empty() && !stream.isValid())
            __builtin_trap();
    }
    return 0;
}
