#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14160 of the file manager: the folder cannot be given the new name.
class FileManagerRenameExistsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14160;
    FileManagerRenameExistsDlgC();
    ~FileManagerRenameExistsDlgC() override;
};
