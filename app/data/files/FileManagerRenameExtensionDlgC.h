#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14180 of the file manager: the file's extension is about to change; 1 goes on.
class FileManagerRenameExtensionDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14180;
    FileManagerRenameExtensionDlgC();
    ~FileManagerRenameExtensionDlgC() override;
};
