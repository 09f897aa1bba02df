#include "app/data/files/FileManagerDeleteDlgC.h"

#include <string>

#include "app/data/files/FileManagerMsgBoxTable.h"

FileManagerDeleteDlgC::FileManagerDeleteDlgC(std::int16_t boxId, const char16_t* shownText)
    : TableMsgBoxC(fileManagerMsgBoxTable().get(boxId))
{
    // A name too long for the field shows its last characters: the end
    // tells files of one folder apart more often than the start.
    std::u16string text = shownText != nullptr ? shownText : u"";
    if (text.size() > FixStringT::MAX_LENGTH)
        text = text.substr(text.size() - FixStringT::MAX_LENGTH);
    FixStringT shown;
    shown.assignWide(text.c_str());
    setFieldText(0, shown);
}

FileManagerDeleteDlgC::~FileManagerDeleteDlgC() = default;
