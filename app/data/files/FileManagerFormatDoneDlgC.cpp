/*
 * Takes its texts from the file manager's box table, looked up by the id.
 */
#include "app/data/files/FileManagerFormatDoneDlgC.h"

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerFormatDoneDlgC::FileManagerFormatDoneDlgC() : TableMsgBoxC(fileManagerMsgBoxTable().get(BOX_ID))
{}

FileManagerFormatDoneDlgC::~FileManagerFormatDoneDlgC() = default;
