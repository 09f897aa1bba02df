#pragma once
// A port for the targets that drive a reader: it hands out the input in
// pieces of at most piece bytes a read (0: as much as asked) and swallows
// every write, as a serial line that carries the input and takes any reply.
#include <algorithm>
#include <string>

#include "devices/channels/ComChannelC.h"
#include "devices/channels/ComPortC.h"

class FuzzPortC : public ComPortC
{
public:
    std::string input;
    unsigned long piece = 0;

    bool open() override { return true; }
    bool isOpen() override { return true; }
    bool purge() override { return true; }
    bool read(void* buffer, unsigned long size, unsigned long& count) override
    {
        count = static_cast<unsigned long>(std::min<size_t>(piece != 0 ? std::min(size, piece) : size, input.size()));
        input.copy(static_cast<char*>(buffer), count);
        input.erase(0, count);
        return true;
    }
    bool write(const void*, unsigned long size, unsigned long& count) override
    {
        count = size;
        return true;
    }
};

// A channel on such a port, for replies built by the code under test.
class FuzzChannelC : public ComChannelC
{
public:
    explicit FuzzChannelC(FuzzPortC* port) : ComChannelC(port, "Fuzz buffer overloaded\r\n", false)
    {
        msgHandler().setReplyChannels(this);
    }
};
