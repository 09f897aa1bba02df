#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PackageBuilder.h"
#include "support/TempRootC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/LanguageFiles.h"
#include "app/framework/LanguageInterfaceImplC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/UiResourcesC.h"
#include "app/framework/UiServices.h"

namespace {
std::vector<std::uint8_t> bytesOf(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A minimal language image: one layout, one text, a font of each kind and
// the information items given (an empty text leaves the item out).
std::vector<std::uint8_t> languageImage(const std::string& name, const std::string& firmware = "3.4.0.0",
                                        const std::string& version = "1.0")
{
    std::vector<TestItem> info;
    if (!name.empty())
        info.push_back({1, bytesOf(name)});
    if (!firmware.empty())
        info.push_back({2, bytesOf(firmware)});
    if (!version.empty())
        info.push_back({3, bytesOf(version)});
    return buildPackage({{1, buildPackage({{1, {0, 3}}})},
                         {2, buildPackage({{1, textItem(std::u16string(name.begin(), name.end()))}})},
                         {3, buildPackage({{1, {1}}})},
                         {4, buildPackage({{1, {1}}})},
                         {5, buildPackage(info)}},
                        {true});
}

std::vector<std::uint8_t> readHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LanguageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        std::filesystem::create_directories(m_root.host("Internal Memory/System"));
        std::filesystem::create_directories(m_root.host("Application Data"));
        LanguageManagerC::destroyInstance();
    }
    void TearDown() override
    {
        LanguageManagerC::destroyInstance();
        shutdownUiSingletons();
    }
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(m_root.host(relative), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void addLanguage(const std::string& file, const std::string& name)
    {
        write("Internal Memory/System/" + file, languageImage(name));
    }
    std::vector<LanguageDescT> list()
    {
        std::vector<LanguageDescT> out;
        LanguageManagerC::getInstance()->getLanguageList(out, false);
        return out;
    }

    TempRootC m_root;
};
} // namespace

TEST_F(LanguageManagerTest, ListsLanguagesSortedByName)
{
    addLanguage("it.lay", "Italiano");
    addLanguage("de.lay", "Deutsch");
    addLanguage("en.lay", "English");
    write("Internal Memory/System/notes.txt", bytesOf("not a language"));
    std::vector<LanguageDescT> languages = list();
    ASSERT_EQ(languages.size(), 3u);
    const char* names[] = {"Deutsch", "English", "Italiano"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(languages[i].name, names[i]);
        EXPECT_EQ(languages[i].id, i);
        EXPECT_EQ(languages[i].fromSystemFolder, 0);
        EXPECT_EQ(languages[i].firmwareMain, 3);
        EXPECT_EQ(languages[i].firmwareSub, 4);
    }
    EXPECT_STREQ(languages[0].path, "\\Internal Memory\\System\\de.lay");
    EXPECT_TRUE(LanguageManagerC::getInstance()->hasSeveralLanguages());
}

TEST_F(LanguageManagerTest, BuiltinLanguageFromTheWindowsFolderWhenNoneElse)
{
    write("Application Data/a.lay", languageImage("English"));
    write("Application Data/b.lay", languageImage("Deutsch"));
    std::vector<LanguageDescT> languages = list();
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].id, 0);
    EXPECT_EQ(languages[0].fromSystemFolder, 1);
    EXPECT_STREQ(languages[0].path, "\\Application Data\\a.lay");
    EXPECT_TRUE(LanguageManagerC::getInstance()->isLanguageInUse(0));
    EXPECT_FALSE(LanguageManagerC::getInstance()->isLanguageInUse(1));
}

TEST_F(LanguageManagerTest, SelectsEnglishWhenNoneIsConfiguredElseTheFirst)
{
    addLanguage("de.lay", "Deutsch");
    addLanguage("en.lay", "English");
    LanguageDescT selected;
    EXPECT_TRUE(LanguageManagerC::getInstance()->getSelectedLanguage(selected));
    EXPECT_STREQ(selected.name, "English");
    EXPECT_EQ(selected.id, 1);

    LanguageManagerC::destroyInstance();
    std::filesystem::remove(m_root.host("Internal Memory/System/en.lay"));
    addLanguage("it.lay", "Italiano");
    EXPECT_TRUE(LanguageManagerC::getInstance()->getSelectedLanguage(selected));
    EXPECT_STREQ(selected.name, "Deutsch");
    EXPECT_EQ(selected.id, 0);
}

TEST_F(LanguageManagerTest, NoLanguageAtAll)
{
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT selected;
    EXPECT_FALSE(manager->getSelectedLanguage(selected));
    EXPECT_EQ(selected.id, 0);
    EXPECT_STREQ(selected.path, "");
    EXPECT_TRUE(manager->getSelectedLanguage(selected));
    EXPECT_EQ(selected.id, 0);
    EXPECT_FALSE(manager->loadSelectedLanguage());
    EXPECT_FALSE(manager->loadSelectedLanguage());
    EXPECT_FALSE(manager->hasSeveralLanguages());
}

TEST_F(LanguageManagerTest, FindLanguageByIdNameAndPath)
{
    addLanguage("de.lay", "Deutsch");
    addLanguage("en.lay", "English");
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT key;
    LanguageDescT found;
    EXPECT_FALSE(manager->findLanguage(key, found, false)); // no criterion
    key.setName("ENGLISH");
    ASSERT_TRUE(manager->findLanguage(key, found, false));
    EXPECT_EQ(found.id, 1);
    key.id = 0; // Deutsch by id, then the name must be Deutsch's too
    EXPECT_FALSE(manager->findLanguage(key, found, false));
    EXPECT_EQ(found.id, 0);
    EXPECT_STREQ(found.name, "");
    LanguageDescT byPath;
    byPath.setPath("\\internal memory\\system\\DE.LAY");
    ASSERT_TRUE(manager->findLanguage(byPath, found, true));
    EXPECT_STREQ(found.name, "Deutsch");
}

TEST_F(LanguageManagerTest, SetCurrentLanguageNeedsAFileNameInThePath)
{
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT desc;
    desc.id = 4;
    desc.setPath("\\Internal Memory\\System\\");
    EXPECT_FALSE(manager->setCurrentLanguage(desc));
    EXPECT_EQ(manager->getCurrent().id, 4); // copied all the same
    desc.setPath("nofolder.lay");
    EXPECT_FALSE(manager->setCurrentLanguage(desc));
}

TEST_F(LanguageManagerTest, ReadsLanguageFileInformation)
{
    struct CaseT
    {
        std::string firmware;
        std::string version;
        bool answer;
        std::int16_t fw[4];
        std::int16_t lang[2];
    } cases[] = {
        {"1.2.3.4", "2.15", true, {1, 2, 3, 4}, {2, 15}},
        {"1..3.4", "1.0", true, {1, 0, 3, 4}, {1, 0}},
        {"1.2.3", "1.0", false, {1, 2, 3, 0}, {1, 0}},
        {"1.2.3.4x", "1.0", false, {1, 2, 3, 0}, {1, 0}},
        {"1.2.3.4.5", "1.0", false, {1, 2, 3, 4}, {1, 0}},
        {"1.2.3.4", "3", false, {1, 2, 3, 4}, {3, 0}},
        {"", "", true, {0, 0, 0, 0}, {0, 0}},
    };
    for (const CaseT& c : cases) {
        write("Internal Memory/System/v.lay", languageImage("Test", c.firmware, c.version));
        char name[33] = "keep";
        std::int16_t fw[4] = {9, 9, 9, 9};
        std::int16_t lang[2] = {9, 9};
        EXPECT_EQ(readLanguageFileInfo("\\Internal Memory\\System\\v.lay", name, &fw[0], &fw[1], &fw[2], &fw[3],
                                       &lang[0], &lang[1]),
                  c.answer)
            << c.firmware << " " << c.version;
        EXPECT_STREQ(name, "Test");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fw[i], c.fw[i]) << c.firmware << " " << i;
        EXPECT_EQ(lang[0], c.lang[0]) << c.version;
        EXPECT_EQ(lang[1], c.lang[1]) << c.version;
        // Versions not asked for do not spoil the answer.
        EXPECT_TRUE(readLanguageFileInfo("\\Internal Memory\\System\\v.lay", name, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr));
    }
}

TEST_F(LanguageManagerTest, NameIsCutTo32BytesAndMissingFilesAreRefused)
{
    write("Internal Memory/System/long.lay", languageImage(std::string(40, 'N')));
    char name[33];
    ASSERT_TRUE(readLanguageFileInfo("\\Internal Memory\\System\\long.lay", name, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr));
    EXPECT_EQ(std::string(name), std::string(32, 'N'));
    EXPECT_FALSE(readLanguageFileInfo("\\Internal Memory\\System\\none.lay", name, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr));
    EXPECT_FALSE(readLanguageFileInfo(nullptr, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    write("Internal Memory/System/empty.lay", {});
    EXPECT_EQ(getFileSize("\\Internal Memory\\System\\empty.lay"), 0u);
    EXPECT_FALSE(readLanguageFileInfo("\\Internal Memory\\System\\empty.lay", name, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr));
}

TEST_F(LanguageManagerTest, ReadFileIntoDropsTheChunkThatDoesNotFit)
{
    // Files beyond one read of the count (a language file is some 200 KB)
    // as well as small ones: whole 1000-byte chunks in order, the one that
    // does not fit dropped with all after it.
    struct CaseT
    {
        std::uint32_t fileSize;
        std::uint32_t bufferSize;
        std::uint32_t read;
    };
    const CaseT cases[] = {
        {2500, 2100, 2000},
        {2500, 2500, 2500},
        {150003, 150003, 150003},
        {150003, 200000, 150003},
        {150003, 100500, 100000},
    };
    for (const CaseT& c : cases) {
        std::vector<std::uint8_t> content(c.fileSize);
        for (std::uint32_t i = 0; i < c.fileSize; ++i)
            content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        write("Internal Memory/System/blob.bin", content);
        EXPECT_EQ(getFileSize("\\Internal Memory\\System\\blob.bin"), c.fileSize);
        std::vector<std::uint8_t> buffer(c.bufferSize, 0);
        ASSERT_EQ(readFileInto("\\Internal Memory\\System\\blob.bin", buffer.data(), c.bufferSize), c.read)
            << c.fileSize << " into " << c.bufferSize;
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + c.read, content.begin())) << c.fileSize;
        EXPECT_TRUE(std::all_of(buffer.begin() + c.read, buffer.end(), [](std::uint8_t b) { return b == 0; }));
        // What the language scan and the load read: the whole file through one open.
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> whole(readWholeFile("\\Internal Memory\\System\\blob.bin", length));
        ASSERT_TRUE(whole) << c.fileSize;
        ASSERT_EQ(length, c.fileSize);
        EXPECT_TRUE(std::equal(content.begin(), content.end(), whole.get())) << c.fileSize;
    }
    EXPECT_EQ(readFileInto("\\Internal Memory\\System\\blob.bin", nullptr, 2100), 0u);
    write("Internal Memory/System/blob.bin", {});
    for (const char* path : {"\\Internal Memory\\System\\blob.bin", "\\Internal Memory\\System\\none.bin"}) {
        std::uint32_t length = 7;
        EXPECT_EQ(readWholeFile(path, length), nullptr) << path;
        EXPECT_EQ(length, 0u) << path;
    }
}

TEST_F(LanguageManagerTest, LoadsTheBuiltLanguageFilesAndSwitches)
{
    const std::string built = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/";
    write("Internal Memory/System/Korvex_English.lay", readHostFile(built + "Korvex_English.lay"));
    write("Internal Memory/System/Korvex_Deutsch.lay", readHostFile(built + "Korvex_Deutsch.lay"));
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    std::vector<LanguageDescT> languages = list();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_STREQ(languages[0].name, "Deutsch");
    EXPECT_STREQ(languages[1].name, "English");

    ASSERT_TRUE(manager->loadSelectedLanguage());
    EXPECT_STREQ(manager->getCurrent().name, "English");
    UiResourcesC* res = UiResourcesC::getInstance();
    EXPECT_TRUE(res->isValid());
    FixStringT text;
    text.loadText(1001);
    EXPECT_TRUE(text.equals([] { FixStringT t; t.assignNarrow("Cancel"); return t; }()));
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    EXPECT_TRUE(res->getLayout(9870, data, length));
    EXPECT_TRUE(res->getLayout(21, data, length));
    EXPECT_TRUE(res->getFont(1, data, length));
    EXPECT_GE(res->getFontCount(), 2u);
    EXPECT_EQ(getUiResourceImage(), manager->getImage());

    LanguageDescT key;
    key.setName("deutsch");
    LanguageDescT german;
    ASSERT_TRUE(manager->findLanguage(key, german, true));
    manager->setCurrentLanguage(german);
    ASSERT_TRUE(manager->loadSelectedLanguage());
    text.loadText(1001);
    EXPECT_TRUE(text.equals([] { FixStringT t; t.assignNarrow("Abbrechen"); return t; }()));
    EXPECT_EQ(getUiResourceImage(), manager->getImage());
}

TEST_F(LanguageManagerTest, DamagedLanguageFileIsRefusedAndTheLoadedOneStays)
{
    const std::string built = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay";
    std::vector<std::uint8_t> english = readHostFile(built);
    write("Internal Memory/System/Korvex_English.lay", english);
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    ASSERT_TRUE(manager->loadSelectedLanguage());
    const std::uint8_t* loaded = manager->getImage();
    for (std::size_t cut : {english.size() / 2, std::size_t{100}, std::size_t{3}}) {
        write("Internal Memory/System/Korvex_English.lay", std::vector<std::uint8_t>(english.begin(), english.begin() + cut));
        EXPECT_FALSE(manager->loadSelectedLanguage()) << cut;
        EXPECT_EQ(manager->getImage(), loaded);
        EXPECT_EQ(getUiResourceImage(), loaded);
        EXPECT_NE(UiResourcesC::getInstance()->getText(1000), nullptr);
    }
}

// The one rule for a language file (the manager's, the restore's): whole
// whatever firmware it names; cut anywhere or unreadable text damaged; a
// file that does not begin as a package of another kind.
TEST_F(LanguageManagerTest, TheLanguageFileRuleTellsWholeDamagedAndForeignFiles)
{
    const std::vector<std::uint8_t> english =
        readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
    ASSERT_GT(english.size(), 1000u);
    auto cut = [&english](std::size_t n) { return std::vector<std::uint8_t>(english.begin(), english.begin() + n); };
    struct CaseT
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        LanguageFileStateT state;
    } const cases[] = {
        {"the built English", english, LANGUAGE_FILE_WHOLE},
        {"made for another firmware", languageImage("Dansk", "9.8.7.6"), LANGUAGE_FILE_WHOLE},
        {"no firmware named", languageImage("Dansk", ""), LANGUAGE_FILE_WHOLE},
        {"a firmware text that is no version", languageImage("Dansk", "1.x"), LANGUAGE_FILE_DAMAGED},
        {"cut in half", cut(english.size() / 2), LANGUAGE_FILE_DAMAGED},
        {"cut after 100 bytes", cut(100), LANGUAGE_FILE_DAMAGED},
        {"cut inside the mark", cut(3), LANGUAGE_FILE_DAMAGED},
        {"empty", {}, LANGUAGE_FILE_DAMAGED},
        {"text", bytesOf("GSI16 text, not a language file"), LANGUAGE_FILE_FOREIGN},
        {"a picture", bytesOf("\x89PNG\r\n\x1a\n and more"), LANGUAGE_FILE_FOREIGN},
    };
    for (const CaseT& c : cases) {
        write("Internal Memory/System/check.lay", c.bytes);
        EXPECT_EQ(checkLanguageFile("\\Internal Memory\\System\\check.lay"), c.state) << c.what;
        EXPECT_EQ(checkLanguageImage(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())), c.state) << c.what;
    }
    EXPECT_EQ(checkLanguageFile("\\Internal Memory\\System\\missing.lay"), LANGUAGE_FILE_DAMAGED);
}

TEST_F(LanguageManagerTest, DamagedFilesAreNotOfferedAndTheStartTakesTheNextThatLoads)
{
    const std::string built = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/";
    const std::vector<std::uint8_t> english = readHostFile(built + "Korvex_English.lay");
    write("Internal Memory/System/Korvex_Deutsch.lay", readHostFile(built + "Korvex_Deutsch.lay"));
    // Not whole language files: not listed (random bytes read as a language
    // without a name, sorted first, and would have been loaded).
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {}, std::vector<std::uint8_t>(english.begin(), english.begin() + english.size() / 2),
        std::vector<std::uint8_t>(200, 0xA5)};
    for (const auto& bytes : damaged) {
        LanguageManagerC::destroyInstance();
        write("Internal Memory/System/Korvex_English.lay", bytes);
        std::vector<LanguageDescT> languages = list();
        ASSERT_EQ(languages.size(), 1u) << bytes.size();
        EXPECT_STREQ(languages[0].name, "Deutsch");
        ASSERT_TRUE(LanguageManagerC::getInstance()->loadSelectedLanguage()) << bytes.size();
        EXPECT_STREQ(LanguageManagerC::getInstance()->getCurrent().name, "Deutsch");
    }

    // Damaged after the scan: at the start the next language that loads.
    LanguageManagerC::destroyInstance();
    write("Internal Memory/System/Korvex_English.lay", english);
    ASSERT_EQ(list().size(), 2u);
    write("Internal Memory/System/Korvex_English.lay", damaged[1]);
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    ASSERT_TRUE(manager->loadSelectedLanguage());
    EXPECT_STREQ(manager->getCurrent().name, "Deutsch");
    FixStringT text;
    text.loadText(1001);
    EXPECT_TRUE(text.equals([] { FixStringT t; t.assignNarrow("Abbrechen"); return t; }()));
}

TEST_F(LanguageManagerTest, InterfaceHandsOutTheListInOrder)
{
    addLanguage("en.lay", "English");
    addLanguage("de.lay", "Deutsch");
    LanguageInterfaceImplC* iface = LanguageManagerC::getInstance()->getInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->hasLanguageHelper());
    char name[33];
    std::int16_t sub = 0;
    std::int16_t main = 0;
    EXPECT_FALSE(iface->nextLanguage(name, sub, main));
    iface->loadList();
    ASSERT_TRUE(iface->nextLanguage(name, sub, main));
    EXPECT_STREQ(name, "Deutsch");
    EXPECT_EQ(main, 3);
    EXPECT_EQ(sub, 4);
    ASSERT_TRUE(iface->nextLanguage(name, sub, main));
    EXPECT_STREQ(name, "English");
    ASSERT_TRUE(iface->nextLanguage(name, sub, main));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(main, 0);
    iface->clearList();
    EXPECT_FALSE(iface->isLoaded());
}
