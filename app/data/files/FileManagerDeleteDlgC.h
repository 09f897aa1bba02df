#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The delete question of the file manager: box D, softkey bar D + 1, yes
// D + 2 (answers 1), no D + 3, and the entry's name in the field D + 4.
class FileManagerDeleteDlgC : public TableMsgBoxC
{
public:
    FileManagerDeleteDlgC(std::int16_t boxId, const char16_t* shownText);
    ~FileManagerDeleteDlgC() override;
};
