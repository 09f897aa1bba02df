/*
 * Walks the language list one entry per call, over a private copy of the manager's list. loadList
 * has to come first, since it sets the position that nextLanguage advances; after clearList
 * nextLanguage answers false until the next load. File information is read straight from the file
 * and needs no list.
 */
#include "app/framework/LanguageInterfaceImplC.h"

#include <cstring>

#include "app/framework/LanguageFiles.h"
#include "app/framework/LanguageManagerC.h"

LanguageInterfaceImplC::LanguageInterfaceImplC() : m_helper(nullptr), m_loaded(false), m_next(0)
{
    createLanguageHelper();
}

LanguageInterfaceImplC::~LanguageInterfaceImplC()
{
    deleteLanguageHelper();
}

bool LanguageInterfaceImplC::getLanguageFileInfo(const char* path, char* name, std::int16_t* fwMain,
                                                 std::int16_t* fwSub, std::int16_t* fwSpecial, std::int16_t* fwBuild,
                                                 std::int16_t* major, std::int16_t* minor)
{
    return readLanguageFileInfo(path, name, fwMain, fwSub, fwSpecial, fwBuild, major, minor);
}

void LanguageInterfaceImplC::loadList()
{
    m_list.clear();
    m_next = 0;
    // The rescan also resets the manager's current language.
    LanguageManagerC::getInstance()->getLanguageList(m_list, true);
    m_loaded = true;
}

bool LanguageInterfaceImplC::nextLanguage(char* name, std::int16_t& firmwareSub, std::int16_t& firmwareMain)
{
    if (!m_loaded)
        return false;
    if (m_next < m_list.size()) {
        const LanguageDescT& desc = m_list[m_next++];
        if (name != nullptr)
            std::memcpy(name, desc.name, LanguageDescT::NAME_SIZE);
        firmwareSub = desc.firmwareSub;
        firmwareMain = desc.firmwareMain;
    } else {
        if (name != nullptr)
            name[0] = 0;
        firmwareSub = 0;
        firmwareMain = 0;
    }
    // The end of the list answers true as well, so a caller must stop at the empty name.
    return true;
}

void LanguageInterfaceImplC::clearList()
{
    m_list.clear();
    m_loaded = false;
}

void LanguageInterfaceImplC::createLanguageHelper()
{
    if (m_helper == nullptr)
        m_helper = new LANG::LanguageHelperC();
}

void LanguageInterfaceImplC::deleteLanguageHelper()
{
    delete m_helper;
    // The manager calls this before deleting the object, whose destructor calls it again; the null
    // makes that harmless.
    m_helper = nullptr;
}
