#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageHelperC.h"
#include "app/framework/LanguageInterfaceC.h"

// The language interface over a copy of the manager's list.
class QELM_API LanguageInterfaceImplC : public LANG::LanguageInterfaceC
{
public:
    LanguageInterfaceImplC();
    ~LanguageInterfaceImplC() override;

    bool getLanguageFileInfo(const char* path, char* name, std::int16_t* fwMain, std::int16_t* fwSub,
                             std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major,
                             std::int16_t* minor) override;
    // Copies the manager's list after a rescan and starts at its first entry.
    void loadList() override;
    // Past the end: an empty name and zeros. True whenever the list is loaded.
    bool nextLanguage(char* name, std::int16_t& firmwareSub, std::int16_t& firmwareMain) override;
    void clearList() override;
    virtual void createLanguageHelper();
    virtual void deleteLanguageHelper();

    bool isLoaded() const { return m_loaded; }
    bool hasLanguageHelper() const { return m_helper != nullptr; }

private:
    LANG::LanguageHelperC* m_helper;
    std::vector<LanguageDescT> m_list;
    bool m_loaded;
    std::uint16_t m_next;
};
