/*
 * Takes its texts from the file manager's box table, looked up by the id.
 */
#include "app/data/files/FileManagerFileExistsDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerFileExistsDlgC::FileManagerFileExistsDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerFileExistsDlgC::~FileManagerFileExistsDlgC() = default;
