/*
 * Builds the extension question from the shared box table, looked up by BOX_ID.
 */
#include "app/data/files/FileManagerRenameExtensionDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerRenameExtensionDlgC::FileManagerRenameExtensionDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerRenameExtensionDlgC::~FileManagerRenameExtensionDlgC() = default;
