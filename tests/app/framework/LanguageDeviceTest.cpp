// The language manager with the device services' file-system manager and
// system utility in place: the configured language, the file name handed
// to them, deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PackageBuilder.h"
#include "app/framework/DevFacade.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/UiServices.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "support/TempRootC.h"

namespace {
// Builds a language image with five root items. Item 2 holds the texts and item 5 the display
// name, stored as plain bytes without a terminator.
std::vector<std::uint8_t> namedLanguageImage(const std::string& name)
{
    return buildPackage({{1, buildPackage({{1, {0, 3}}})},
                         {2, buildPackage({{1, textItem(u"x")}})},
                         {3, buildPackage({{1, {1}}})},
                         {4, buildPackage({{1, {1}}})},
                         {5, buildPackage({{1, std::vector<std::uint8_t>(name.begin(), name.end())}})}},
                        {true});
}

// Gives each test a temporary device root with three language files. The tests rely on the ids 0,
// 1 and 2 for German, English and Italian, in the order the files are written here.
class LanguageDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        std::filesystem::create_directories(m_root.host("Internal Memory/System"));
        // Called for the side effect of creating the services, which the language manager works
        // with once a test asks for it.
        FSMgrC::getInstance();
        SystemUtilityC::getInstance();
        // Drops a manager left from before, so that the first getInstance() in a test creates one
        // after the files below exist.
        LanguageManagerC::destroyInstance();
        for (const auto& [file, name] : {std::pair{"de.lay", "Deutsch"}, std::pair{"en.lay", "English"},
                                         std::pair{"it.lay", "Italiano"}}) {
            std::vector<std::uint8_t> bytes = namedLanguageImage(name);
            std::ofstream out(m_root.host(std::string("Internal Memory/System/") + file), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    void TearDown() override
    {
        // Takes things down in reverse order of use: the language manager first, the file-system
        // manager under it last.
        LanguageManagerC::destroyInstance();
        shutdownUiSingletons();
        SystemUtilityC::destroyInstance();
        FSMgrIC::install(nullptr);
    }

    TempRootC m_root;
};
} // namespace

TEST_F(LanguageDeviceTest, ConfiguredLanguageIsSelectedAndSettingOneHandsOverItsFileName)
{
    char name[] = "it.lay";
    // Must come before the manager is created, so that the manager finds "it.lay" configured and
    // starts with Italian selected.
    ASSERT_EQ(devSetSystemLanguage(name), 0);
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT selected;
    ASSERT_TRUE(manager->getSelectedLanguage(selected));
    EXPECT_STREQ(selected.name, "Italiano");

    LanguageDescT key;
    // No id is set; the name alone finds the entry, and upper or lower case does not matter, as
    // the file says "Deutsch".
    key.setName("deutsch");
    LanguageDescT german;
    ASSERT_TRUE(manager->findLanguage(key, german, false));
    EXPECT_TRUE(manager->setCurrentLanguage(german));
    char configured[261] = {};
    ASSERT_EQ(devGetSystemLanguage(configured), 0);
    // The device receives the file name, not the display name "Deutsch".
    EXPECT_STREQ(configured, "de.lay");
    EXPECT_TRUE(manager->isLanguageInUse(0));
    EXPECT_FALSE(manager->isLanguageInUse(1));
    // Id 3 is past the three files and simply counts as not in use.
    EXPECT_FALSE(manager->isLanguageInUse(3));
}

TEST_F(LanguageDeviceTest, DeletingAnEarlierLanguageLowersTheCurrentId)
{
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT key;
    // This time the key carries just an id, so the lookup goes by id instead of by name.
    key.id = 2;
    LanguageDescT italian;
    ASSERT_TRUE(manager->findLanguage(key, italian, false));
    manager->setCurrentLanguage(italian);
    ASSERT_TRUE(manager->deleteLanguage(0, false));
    // Italian had id 2; with the entry before it gone, the current id drops to 1 so that it still
    // means Italian after the next scan.
    EXPECT_EQ(manager->getCurrent().id, 1);
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Internal Memory/System/de.lay")));
    // With false as second argument the list is not scanned again: id 0 still stands for de.lay,
    // and id 1 below still for en.lay. Passing true there rescans, which leaves Italian alone in
    // the list.
    EXPECT_FALSE(manager->deleteLanguage(0, false)); // the file is gone already
    EXPECT_TRUE(manager->deleteLanguage(1, true));
    std::vector<LanguageDescT> list;
    manager->getLanguageList(list, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].name, "Italiano");
    EXPECT_FALSE(manager->deleteLanguage(5, false));
}

TEST_F(LanguageDeviceTest, StatusOfTheLanguageFilesFoundFollowsEveryScan)
{
    // Status 325 counts the language files of the last scan; the built-in
    // language of the Windows folder alone, or none at all, counts 0.
    namespace fs = std::filesystem;
    fs::create_directories(m_root.host("Windows"));
    fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/CPLDEFAULT.conf", m_root.host("Windows/CPLDEFAULT.conf"));
    // The status calls below depend on this manager, which reads its configuration from the file
    // just copied, so the copy must come first.
    ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
    auto status325 = [] {
        // Starts at -1 so that a call that leaves the value untouched cannot pass for a count of
        // 0.
        short value = -1;
        EXPECT_EQ(devGetStatus(325, value), 0);
        return value;
    };
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    EXPECT_EQ(status325(), 3);
    ASSERT_TRUE(manager->deleteLanguage(0, true));
    EXPECT_EQ(status325(), 2);

    fs::create_directories(m_root.host("Application Data"));
    // Empties the System folder of language files: English moves to the other folder and Italian
    // goes. A rescan then still lists one language, but the status does not count it.
    fs::rename(m_root.host("Internal Memory/System/en.lay"), m_root.host("Application Data/en.lay"));
    fs::remove(m_root.host("Internal Memory/System/it.lay"));
    std::vector<LanguageDescT> list;
    manager->getLanguageList(list, true);
    EXPECT_EQ(list.size(), 1u) << "the built-in language";
    EXPECT_EQ(status325(), 0);

    fs::remove(m_root.host("Application Data/en.lay"));
    manager->getLanguageList(list, true);
    // The rescan must also empty a list that held an entry before, not just add to it.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(status325(), 0);
    LanguageManagerC::destroyInstance();
    // The fixture does not create or destroy this singleton, so the test removes it itself, after
    // the language manager that reports to it.
    CPLMgr::destroyInstance();
}
