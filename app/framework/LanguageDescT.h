#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// The descriptor of one language file of the language list.
struct QELM_API LanguageDescT
{
    static constexpr unsigned NAME_SIZE = 33;
    static constexpr unsigned PATH_SIZE = 256;

    LanguageDescT();
    // Id 0 and empty texts: the cleared form a search starts from.
    void clear();
    void setName(const char* name);
    void setPath(const char* path);

    std::int16_t id;               // position in the sorted list; -1 when none is meant
    char name[NAME_SIZE];          // information item 1 of the file
    char path[PATH_SIZE];          // full instrument path of the file
    std::uint8_t fromSystemFolder; // 1: the built-in language of the Windows folder
    std::int16_t firmwareMain;
    std::int16_t firmwareSub;
};
