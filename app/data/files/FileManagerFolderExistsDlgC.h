#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14120 of the file manager: the folder cannot be made (it exists, or the name is refused).
class FileManagerFolderExistsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14120;
    FileManagerFolderExistsDlgC();
    ~FileManagerFolderExistsDlgC() override;
};
