#include "devices/SPLMgr/SPLInstrumentTypeEntryC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include <cstring>

short SPLInstrumentTypeEntryC::getAscii(char* text)
{
    if (text == nullptr)
        return DEV_RC_INVALID;
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE];
    if (!DataFlashMgr::getInstance()->read(block))
        return DEV_RC_FAILED;
    std::memcpy(text, block + 128, 17);
    return DEV_RC_OK;
}

short SPLInstrumentTypeEntryC::setAscii(const char*)
{
    return DEV_RC_OK;
}
