/*
 * Builds the message box from the file manager's box table row for BOX_ID.
 */
#include "app/data/files/FileManagerRenameExistsDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerRenameExistsDlgC::FileManagerRenameExistsDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerRenameExistsDlgC::~FileManagerRenameExistsDlgC() = default;
