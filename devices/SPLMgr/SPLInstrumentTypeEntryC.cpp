/*
 * Fetches the type text from the factory block in data flash at each call; writes change nothing.
 */
#include "devices/SPLMgr/SPLInstrumentTypeEntryC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include <cstring>
#include <string>

short SPLInstrumentTypeEntryC::getAscii(char* text)
{
    if (text == nullptr)
        return DEV_RC_INVALID;
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE];
    if (!DataFlashMgr::getInstance()->read(block))
        return DEV_RC_FAILED;
    const std::string type = DataFlashMgr::factoryText(block + DataFlashMgr::TYPE_TEXT_AT, DataFlashMgr::TYPE_TEXT_SIZE);
    // Clearing the whole field first ends a shorter text with a zero and leaves no old bytes
    // behind it.
    std::memset(text, 0, DataFlashMgr::TYPE_TEXT_SIZE);
    std::memcpy(text, type.data(), type.size());
    return DEV_RC_OK;
}

short SPLInstrumentTypeEntryC::setAscii(const char*)
{
    return DEV_RC_OK;
}
