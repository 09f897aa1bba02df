#pragma once
#include "app/data/files/FileManagerDeleteDlgC.h"

// Box 14140: delete a file, its name followed by " ?".
class FileManagerDeleteFileDlgC : public FileManagerDeleteDlgC
{
public:
    static constexpr std::int16_t BOX_ID = 14140;
    explicit FileManagerDeleteFileDlgC(const char16_t* name);
    ~FileManagerDeleteFileDlgC() override;
};
