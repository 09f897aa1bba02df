#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14260 of the file manager: the USB stick was formatted.
class FileManagerFormatDoneDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 14260;
    FileManagerFormatDoneDlgC();
    ~FileManagerFormatDoneDlgC() override;
};
