/*
 * Builds the low-memory box from its table entry and puts the free percentage into field 0.
 */
#include "app/programs/traverse/traverse/TraFreeMemoryMsgC.h"

#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"

TraFreeMemoryMsgC::TraFreeMemoryMsgC(std::int32_t percentFree) : TableMsgBoxC(traverseMsgBoxTable().get(BOX_ID))
{
    setFieldNumber(0, percentFree);
}

TraFreeMemoryMsgC::~TraFreeMemoryMsgC() = default;
