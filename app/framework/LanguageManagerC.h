#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/framework/LanguageDescT.h"
#include "app/framework/QelmExport.h"

class LanguageInterfaceImplC;

// Finds the language files, keeps a descriptor of each (sorted by name),
// knows which language is current, and loads the selected file whole into
// memory for the UI resources. The image it owns is replaced only after the
// resources are attached to the new one.
class QELM_API LanguageManagerC final
{
public:
    static constexpr std::uint16_t STATUS_LANGUAGE_COUNT = 325;

    // Created on first use: scans the language folder.
    static LanguageManagerC* getInstance();
    static void destroyInstance();

    void scanLanguageFolder();
    void getLanguageList(std::vector<LanguageDescT>& list, bool rescan);
    bool findLanguage(const LanguageDescT& key, LanguageDescT& found, bool rescan);
    bool getSelectedLanguage(LanguageDescT& selected);
    bool setCurrentLanguage(const LanguageDescT& language);
    bool loadSelectedLanguage();
    bool deleteLanguage(std::uint16_t index, bool rescan);
    bool isLanguageInUse(std::uint16_t index);
    bool hasSeveralLanguages() const { return m_list.size() > 1; }
    bool offersLanguageChoice() const;
    void setOffersLanguageChoice(bool on);
    bool isRightToLeft() const;
    void showNoLanguageFiles();

    const LanguageDescT& getCurrent() const { return m_current; }
    LanguageInterfaceImplC* getInterface() { return m_interface; }
    const std::uint8_t* getImage() const { return m_image; }
    std::uint32_t getImageLength() const { return m_imageLength; }

private:
    LanguageManagerC();
    ~LanguageManagerC();
    LanguageManagerC(const LanguageManagerC&) = delete;
    LanguageManagerC& operator=(const LanguageManagerC&) = delete;

    // Adds the descriptor of the file name in folder; false when unreadable
    // or not a whole language file (told once a file).
    bool describe(const char* folder, const char16_t* fileName, LanguageDescT& desc);
    // The whole file, checked as the resources take it; null (with the
    // reason traced) for a file that is empty, too large, cut short or not a
    // language file. The caller owns the block.
    static std::uint8_t* readImage(const char* path, std::uint32_t& length, bool trace);
    // Loads the image of the language into the resources; false when the
    // file is damaged (nothing changes then).
    bool loadImage(const LanguageDescT& language);
    void insertSorted(const LanguageDescT& desc);
    // A selected language that cannot be loaded (path null when none was
    // found): with no language loaded either, shows the box of a start
    // without language files and names the damaged file. Always false.
    bool refuseLanguage(const char* path);

    static LanguageManagerC* s_instance;

    std::vector<LanguageDescT> m_list;
    LanguageDescT m_current;
    std::uint8_t* m_image;
    std::uint32_t m_imageLength;
    LanguageInterfaceImplC* m_interface;
    // Damaged files already told of, so rescans do not repeat it.
    std::set<std::string> m_toldDamaged;
};
