#pragma once
#include "app/data/files/FileManagerMainDlgC.h"

// The file manager's list for picking a file or folder for a transfer (modes 1 to 14).
class FileManagerSelectDlgC : public FileManagerMainDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14050;
    explicit FileManagerSelectDlgC(std::int32_t selectFlag);
    ~FileManagerSelectDlgC() override;
};
