/*
 * Takes the number from the text at the start of the block.
 */
#include "devices/SPLMgr/SPLSerialNumberEntryC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/SPLRecordT.h"

short SPLSerialNumberEntryC::getValue(double& system, VALUE_RELATION)
{
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE];
    if (!DataFlashMgr::getInstance()->read(block))
        return DEV_RC_FAILED;
    // Ends the text inside the block, should it be shorter than the 18 characters parseNumber may
    // read.
    block[DataFlashMgr::FACTORY_BLOCK_SIZE - 1] = 0;
    system = SPLRecordT::parseNumber(reinterpret_cast<const char*>(block));
    return DEV_RC_OK;
}

short SPLSerialNumberEntryC::setValue(double, VALUE_RELATION)
{
    return DEV_RC_OK;
}
