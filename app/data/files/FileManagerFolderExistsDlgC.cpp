/*
 * Takes its texts from the file manager's box table, looked up by the id.
 */
#include "app/data/files/FileManagerFolderExistsDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerFolderExistsDlgC::FileManagerFolderExistsDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerFolderExistsDlgC::~FileManagerFolderExistsDlgC() = default;
