// The start-up key sequence is read at start from four system texts, which
// come from the settings files and from remote clients that write texts:
// any bytes there give at most 64 known key codes, played in order to the
// end, and a sequence stored again reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzPools.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeySequence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::startDevices();
    // The input, cut into the four texts at its zero bytes.
    std::size_t at = 0;
    for (unsigned short id : KEY_SEQ_TEXTS)
    {
        std::string text;
        while (at < size && data[at] != 0 && text.size() + 1 < DEV_SYS_TEXT_SIZE)
            text.push_back(static_cast<char>(data[at++]));
        if (at < size)
            ++at;
        devSetSysAscii(id, text.c_str());
    }
    devSetStatus(226, 1);
    keySeqInitPlayback();
    const int count = keySeqGetCount();
    if (count < 0 || count > KEY_SEQ_CAPACITY)
        __builtin_trap();
    std::uint16_t codes[KEY_SEQ_CAPACITY + 1] = {};
    for (int i = 0; i < count; ++i)
        codes[i] = keySeqGetKey(i);
    int played = 0;
    while (keySeqNextKey() != 0)
        if (++played > count)
            __builtin_trap();
    // Stored and read again: the same codes.
    keySeqSaveAll();
    keySeqLoadAll();
    if (keySeqGetCount() != count)
        __builtin_trap();
    for (int i = 0; i < count; ++i)
        if (keySeqGetKey(i) != codes[i])
            __builtin_trap();
    keySeqCancelPlayback();
    return 0;
}
