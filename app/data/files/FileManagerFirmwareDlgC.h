#pragma once
#include "app/data/files/FileManagerMainDlgC.h"

// The file manager's list for picking a firmware package (mode 15).
class FileManagerFirmwareDlgC : public FileManagerMainDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14300;
    static constexpr std::uint16_t FIRMWARE_OBJECT_TYPE = 383;
    static constexpr int FIRMWARE_LIST_PROPERTY = 203;
    FileManagerFirmwareDlgC();
    ~FileManagerFirmwareDlgC() override;
    // The firmware packages of the key-file folder, with their versions.
    void fillList() override;
};
