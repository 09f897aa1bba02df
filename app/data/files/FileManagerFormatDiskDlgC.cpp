/*
 * Takes its texts from the file manager's box table, looked up by the id.
 */
#include "app/data/files/FileManagerFormatDiskDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerFormatDiskDlgC::FileManagerFormatDiskDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerFormatDiskDlgC::~FileManagerFormatDiskDlgC() = default;
