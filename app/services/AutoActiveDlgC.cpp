/*
 * Hands system table entry 6350 to the base; nothing is added at run time.
 */
#include "app/services/AutoActiveDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

AutoActiveDlgC::AutoActiveDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6350))
{}

AutoActiveDlgC::~AutoActiveDlgC() = default;
