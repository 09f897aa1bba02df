#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14200 of the file manager: format the USB stick? 1 formats.
class FileManagerFormatDiskDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14200;
    FileManagerFormatDiskDlgC();
    ~FileManagerFormatDiskDlgC() override;
};
