#pragma once
#include "app/data/files/FileManagerMainDlgC.h"

// The file manager's list for browsing the memories (mode 0).
class FileManagerExploreDlgC : public FileManagerMainDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14000;
    FileManagerExploreDlgC();
    ~FileManagerExploreDlgC() override;
};
