/*
 * Looks up its entry by BOX_ID and adds nothing to the base box.
 */
#include "app/data/files/FMGInvalidFileNameDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FMGInvalidFileNameDlgC::FMGInvalidFileNameDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FMGInvalidFileNameDlgC::~FMGInvalidFileNameDlgC() = default;
