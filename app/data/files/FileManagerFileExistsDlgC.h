#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14130 of the file manager: the file cannot be given the new name.
class FileManagerFileExistsDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14130;
    FileManagerFileExistsDlgC();
    ~FileManagerFileExistsDlgC() override;
};
