#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

namespace LANG
{
// The list of language files as an iterator object, for the upload, backup
// and selection dialogs.
class QELM_API LanguageInterfaceC
{
public:
    virtual ~LanguageInterfaceC() = default;
    // readLanguageFileInfo of a file.
    virtual bool getLanguageFileInfo(const char* path, char* name, std::int16_t* fwMain, std::int16_t* fwSub,
                                     std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major,
                                     std::int16_t* minor) = 0;
    virtual void loadList() = 0;
    // Name (33 bytes), firmwareSub and firmwareMain of the next descriptor.
    virtual bool nextLanguage(char* name, std::int16_t& firmwareSub, std::int16_t& firmwareMain) = 0;
    virtual void clearList() = 0;
};
} // namespace LANG
