#pragma once
#include "app/data/files/FileManagerDeleteDlgC.h"

// Box 14150: delete a folder with its content, its bare name.
class FileManagerDeleteFolderDlgC : public FileManagerDeleteDlgC
{
public:
    static constexpr std::int16_t BOX_ID = 14150;
    explicit FileManagerDeleteFolderDlgC(const char16_t* name);
    ~FileManagerDeleteFolderDlgC() override;
};
