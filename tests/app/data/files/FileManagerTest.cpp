// The file manager on a stick laid out by each test in a fresh root: the
// real application, dialogs, boxes and layouts, the real file-system
// manager and platform. The texts of the list, its paging and keys, the
// results of every mode, the content check of import files, the firmware
// list and its checks, delete, format, new folder and rename, the stick
// pulled, the stick's capacity, and links and odd names on the stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FMGInvalidFileNameDlgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileManagerDeleteFileDlgC.h"
#include "app/data/files/FileManagerDeleteFolderDlgC.h"
#include "app/data/files/FileManagerFolderExistsDlgC.h"
#include "app/data/files/FileManagerFormatDiskDlgC.h"
#include "app/data/files/FileManagerFormatDoneDlgC.h"
#include "app/data/files/FileManagerRenameExtensionDlgC.h"
#include "app/data/files/DamXExtensionDlgC.h"
#include "app/data/files/FileManagerC.h"
#include "app/data/files/FileManagerFirmwareDlgC.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/data/files/FileManagerNewFolderDlgC.h"
#include "app/data/files/FileManagerRenameDlgC.h"
#include "app/data/files/FileManagerResultT.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/MirtEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/services/SettingsCacheC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"

namespace filemanager
{
using namespace msgbox;
namespace fs = std::filesystem;

const std::string FWTOOL = std::string(ORLA_BINARY_DIR) + "/fwtool";

std::string text(const std::u16string& wide)
{
    std::string out;
    for (char16_t c : wide)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '#');
    return out;
}

std::string text(const FixStringT& value)
{
    return text(std::u16string(value.data()));
}

// Property 203 (the firmware list), the instrument's language type.
class FilesUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return id == 203 || entry::UtilityD::hasProperty(id); }
    bool getLanguageType(char* out) override
    {
        std::snprintf(out, 8, "%s", language.c_str());
        return true;
    }
    std::string language = "English";
};

class FileManagerTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(FSMgrC::getInstance());
        m_previousLoaders = LoaderManagerIC::instance();
        LoaderManagerIC::install(LoaderManagerC::getInstance(true));
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        FileListC::release(FileListC::OWNER_FILE_MANAGER);
        fs::create_directories(m_root.host("Hard Disk"));
        fs::create_directories(m_root.host("Internal Memory/DB"));
        fs::create_directories(m_root.host("sim"));
        if (SettingsCacheC* cache = SettingsCacheC::instance())
            cache->setLastFolder(u"");
    }
    void TearDown() override
    {
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        FileListC::release(FileListC::OWNER_FILE_MANAGER);
        GsiPrintfOutputHelperC::CleanUp();
        LoaderManagerIC::install(m_previousLoaders);
        FSMgrIC::install(&m_doubles.fs);
        MsgBoxFixture::TearDown();
    }

    void file(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories(fs::path(m_root.host(relative)).parent_path());
        std::ofstream(m_root.host(relative), std::ios::binary) << content;
    }
    void folder(const std::string& relative) { fs::create_directories(m_root.host(relative)); }
    std::string bytes(const std::string& relative) const
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // "\Hard Disk\System\<name>": a logical header of the type and version,
    // the physical objects given as "TYPE,NAME,VERSION".
    void package(const std::string& name, std::uint16_t logical, const std::string& version,
                 const std::vector<std::string>& objects)
    {
        file("body.bin", std::string(300, 'b'));
        folder("Hard Disk/System");
        std::string command = "'" + FWTOOL + "' build -o '" + m_root.host("Hard Disk/System/" + name) +
                              "' --logical-type " + std::to_string(logical) + " --version " + version;
        for (const std::string& object : objects)
            command += " --object '" + object + ",1.1.2026," + m_root.host("body.bin") + "'";
        command += " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // A file manager started in the mode, as its callers start it.
    FileManagerMainDlgC& start(std::int32_t mode, const char16_t* path = u"")
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list->setPath(path);
        m_app.reset(static_cast<FileManagerApplC*>(FileManagerIC::instance() != nullptr
                                                       ? FileManagerIC::instance()->createFileManagerAppl(mode)
                                                       : nullptr));
        if (m_app == nullptr)
        {
            FileManagerC::installIfEmpty();
            m_app.reset(static_cast<FileManagerApplC*>(FileManagerIC::instance()->createFileManagerAppl(mode)));
        }
        EXPECT_TRUE(m_app->start());
        return dialog();
    }
    FileManagerMainDlgC& dialog()
    {
        auto* top = dynamic_cast<FileManagerMainDlgC*>(m_app->getTopDialog());
        EXPECT_NE(top, nullptr);
        return *top;
    }
    FileListC& list() { return *FileListC::existing(); }
    // Carries a dialog command out as the main loop does; an application
    // command is noted (its operation) and dropped. The command's kind.
    int execute(CommandC* command)
    {
        if (command == nullptr)
            return 0;
        m_app->filterCommand(command);
        const int kind = command->getKind();
        if (kind == CMD_KIND_DLG)
            command->execute();
        if (ApplCmdC* appl = toApplCmd(command))
            m_applOperation = appl->getOperation();
        delete command;
        return kind;
    }
    int press(std::int32_t code)
    {
        KeyEvtC key(code, KEY_NO_CHAR);
        CommandC* command = nullptr;
        m_app->handleEvent(&key, command);
        return execute(command);
    }
    int softkey(std::int16_t offset)
    {
        return execute(dialog().onSoftkey(offset));
    }
    bool ended() const { return m_applOperation == APPL_OP_END; }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list().getCount(); ++i)
        {
            FileEntryT entry;
            list().getEntry(i, entry);
            out.push_back(text(std::u16string(entry.name)));
        }
        return out;
    }
    void selectName(const std::string& name)
    {
        const std::vector<std::string> all = names();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == name)
            {
                for (std::size_t n = 0; n < i; ++n)
                    press(KEY_DOWN);
                return;
            }
        ADD_FAILURE() << "no entry " << name;
    }
    std::size_t shownCount(int id) const
    {
        std::size_t n = 0;
        for (int shown : m_factory.shown)
            n += shown == id ? 1 : 0;
        return n;
    }
    std::int32_t result() { return list().getTransferPage(); }
    std::int16_t softkeyState(std::int16_t offset)
    {
        const SoftkeysAdgC::EntryT* entry = dialog().getSoftkeys().findEntry(dialog().softkeyId(offset));
        return entry != nullptr ? static_cast<std::int16_t>(entry->state) : -1;
    }
    std::string lastFolder() const
    {
        SettingsCacheC* cache = SettingsCacheC::instance();
        return cache != nullptr ? text(std::u16string(cache->getLastFolder())) : "?";
    }

    FilesUtilityD m_utility{m_doubles.log};
    LoaderManagerIC* m_previousLoaders = nullptr;
    std::unique_ptr<FileManagerApplC> m_app;
    std::int32_t m_applOperation = 0;
};

// ---------------------------------------------------------------------
// The texts of the page, by table.

TEST(FileManagerTexts, ColumnsNamesFolderLinesAndPages)
{
    struct DecorationT
    {
        const char16_t* text;
        int width;
        bool right;
        const char* shown;
    };
    for (const DecorationT& c : std::initializer_list<DecorationT>{
             {u"14.12.26", 9, false, "|14.12.26 "},
             {u"1.50", 9, true, "|    1.50 "},
             {u"14.12.26", 10, false, "|14.12.26"},
             {u"1.50", 10, true, "|    1.50"},
             {u"1.50", 8, true, "1.50"},
             {u"Date", 9, false, "|Date     "},
         })
        EXPECT_EQ(text(FileManagerMainDlgC::decorate(c.text, c.width, c.right)), c.shown) << text(c.text) << c.width;

    struct NameT
    {
        FileEntryKindT kind;
        std::u16string name;
        std::size_t column;
        std::u16string shown;
    };
    const std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCD";
    for (const NameT& c : std::initializer_list<NameT>{
             {FILE_ENTRY_FILE, letters, 20, u"abcdefghijklm~ABCD  "},
             {FILE_ENTRY_FOLDER, letters, 20, std::u16string(1, 0xA2) + u"abcdefghijklmnop~  "},
             {FILE_ENTRY_FILE, u"short.gsi", 18, u"short.gsi         "},
             {FILE_ENTRY_FOLDER, u"...", 20, u"...                 "},
             {FILE_ENTRY_FOLDER, u"Jobs", 18, std::u16string(1, 0xA2) + u"Jobs             "},
             {FILE_ENTRY_FILE, std::u16string(1, 0xC4) + u"bcdefghijklmn", 20,
              std::u16string(1, 0xC4) + u"bcdef~klmn"},
         })
    {
        FileEntryT entry;
        entry.kind = c.kind;
        std::copy(c.name.begin(), c.name.end(), entry.name);
        EXPECT_EQ(FileManagerMainDlgC::shownName(entry, c.column), c.shown) << text(c.name);
    }

    struct FolderT
    {
        const char16_t* folder;
        std::size_t limit;
        const char* shown;
    };
    for (const FolderT& c : std::initializer_list<FolderT>{
             {u"\\Hard Disk\\Jobs", 32, "\\Hard Disk\\Jobs"},
             {u"\\Hard Disk\\Jobs\\Survey 2026\\North", 32, "...\\Jobs\\Survey 2026\\North"},
             {u"\\Hard Disk\\Jobs\\Survey 2026\\North\\Day one", 28, "...\\Survey 2026\\North\\Day one"},
             {u"\\Hard Disk\\AVeryLongFolderNameThatAloneIsTooLong", 28, "...eryLongFolderNameThatAloneIsTooLong"},
         })
    {
        const std::string shown = text(FileManagerMainDlgC::shortenFolderLine(c.folder, c.limit));
        EXPECT_LE(shown.size(), c.limit) << shown;
        if (std::string(c.shown).size() <= c.limit)
            EXPECT_EQ(shown, c.shown);
        else
            EXPECT_EQ(shown.substr(0, 3), "...");
    }

    EXPECT_EQ(FileManagerMainDlgC::pageCount(0), 1);
    EXPECT_EQ(FileManagerMainDlgC::pageCount(12), 3);
    EXPECT_EQ(FileManagerMainDlgC::shownPage(12, 0, 0), 1);
    EXPECT_EQ(FileManagerMainDlgC::shownPage(12, 5, 0), 2);
    EXPECT_EQ(FileManagerMainDlgC::shownPage(12, 7, 0), 3) << "the last entry on screen";
}

TEST(FileManagerNames, PlainNamesAndProtectedEntries)
{
    struct NameT
    {
        std::u16string name;
        bool plain;
        const char* made;
    };
    for (const NameT& c : std::initializer_list<NameT>{
             {u"Survey", true, "Survey"},
             {u"a.b.c", true, "a.b.c"},
             {u"", false, "_"},
             {u".cfg", false, "_cfg"},
             {u"..", false, "_."},
             {u"a\\..\\x.gsi", false, "a_.._x.gsi"},
             {u"c:x", false, "c_x"},
             {u"a/b", false, "a_b"},
             {u"what?", false, "what_"},
             {u"tab\there", false, "tab_here"},
             {std::u16string(255, u'n'), true, nullptr},
             {std::u16string(256, u'n'), false, nullptr},
         })
    {
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << text(c.name);
        const std::u16string made = makePlainFileName(c.name);
        EXPECT_TRUE(isPlainFileName(made)) << text(made);
        if (c.made != nullptr)
            EXPECT_EQ(text(made), c.made);
    }

    struct EntryT
    {
        FileEntryKindT kind;
        const char16_t* name;
        bool locked;
    };
    for (const EntryT& c : std::initializer_list<EntryT>{
             {FILE_ENTRY_FOLDER, u"Jobs", true},
             {FILE_ENTRY_FOLDER, u"system", true},
             {FILE_ENTRY_FOLDER, u"FORMATS", true},
             {FILE_ENTRY_FOLDER, u"Codes", true},
             {FILE_ENTRY_FOLDER, u"DB", true},
             {FILE_ENTRY_FOLDER, u"...", true},
             {FILE_ENTRY_FOLDER, u"Jobs2", false},
             {FILE_ENTRY_FILE, u"English.LAY", true},
             {FILE_ENTRY_FILE, u"main.fw", true},
             {FILE_ENTRY_FILE, u"a.key", true},
             {FILE_ENTRY_FILE, u"b.def", true},
             {FILE_ENTRY_FILE, u"Jobs", false},
             {FILE_ENTRY_FILE, u"data.gsi", false},
         })
    {
        FileEntryT entry;
        entry.kind = c.kind;
        std::u16string name = c.name;
        std::copy(name.begin(), name.end(), entry.name);
        EXPECT_EQ(FileManagerMainDlgC::isProtected(entry), c.locked) << text(name);
    }
}

// ---------------------------------------------------------------------
// The list.

TEST_F(FileManagerTest, TheParentEntryStaysFirstAndHiddenNamesAreLeftOut)
{
    folder("Hard Disk/Jobs");
    folder("Hard Disk/Work");
    for (const char* name : {"a.FRT", "b.frt", "c.Frt", ".x", "..x", "Zeta.gsi", "alpha.gsi"})
        file(std::string("Hard Disk/Work/") + name);
    file("Hard Disk/Work/A folder/x.txt");
    // Names no stick holds, and links, never reach the list.
    file("Hard Disk/Work/a\\..\\x.gsi");
    fs::create_directory_symlink(m_root.host("Internal Memory/DB"), m_root.host("Hard Disk/Work/Jobs"));
    fs::create_symlink(m_root.host("Hard Disk/Work/alpha.gsi"), m_root.host("Hard Disk/Work/link.gsi"));

    start(fmg::MODE_EXPLORE);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jobs", "Work"})) << "the root has no parent entry";
    EXPECT_EQ(text(dialog().getShownTitle()), "File manager 1/1");
    press(KEY_DOWN);
    press(KEY_ENTER);
    EXPECT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk\\Work");
    EXPECT_EQ(names(), (std::vector<std::string>{"...", "A folder", ".x", "alpha.gsi", "c.Frt", "Zeta.gsi"}));
    // The parent entry opened goes up again.
    press(KEY_ENTER);
    EXPECT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk");
    EXPECT_EQ(dialog().getCursorRow(), 0);
}

// A folder deeper than the list can hold (its path past 256 characters)
// stays closed, and a box names it: it opened nothing and said nothing.
TEST_F(FileManagerTest, AFolderTooDeepForTheListStaysClosedAndSaysWhy)
{
    const std::string name(50, 'd');
    std::string path = "Hard Disk";
    for (int i = 0; i < 5; ++i)
        path += "/" + name;
    folder(path);
    start(fmg::MODE_EXPLORE);
    std::string shown = "\\Hard Disk";
    for (int depth = 1; depth <= 4; ++depth)
    {
        selectName(name);
        press(KEY_ENTER);
        shown += "\\" + name;
        ASSERT_EQ(text(std::u16string(list().getPath())), shown) << depth;
    }
    EXPECT_EQ(shownCount(6745), 0u);
    selectName(name);
    // The box's OK.
    pushKey(KEY_SOFT1);
    press(KEY_ENTER);
    EXPECT_EQ(text(std::u16string(list().getPath())), shown) << "the fifth stays closed";
    EXPECT_EQ(shownCount(6745), 1u);
}

TEST_F(FileManagerTest, TwelveEntriesPageThroughThreePages)
{
    for (int i = 0; i < 12; ++i)
        file("Hard Disk/f" + std::to_string(10 + i) + ".txt");
    start(fmg::MODE_EXPLORE);
    ASSERT_EQ(list().getCount(), 12u);
    EXPECT_EQ(text(dialog().getShownTitle()), "File manager 1/3");
    std::vector<int> indexes{list().getSelected()};
    for (int i = 0; i < 3; ++i)
    {
        press(FileManagerMainDlgC::KEY_PAGE);
        indexes.push_back(list().getSelected());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 5, 7, 0}));
    press(FileManagerMainDlgC::KEY_PAGE);
    EXPECT_EQ(text(dialog().getShownTitle()), "File manager 2/3");
    EXPECT_EQ(text(dialog().getNameText(0)).substr(0, 7), "f15.txt");
    // The info column steps date, time, size and back to the date.
    std::vector<std::string> heads;
    for (int i = 0; i < 4; ++i)
    {
        std::string head = text(dialog().getInfoHead());
        EXPECT_EQ(head.size(), dialog().getCharWidth() == 10 ? 9u : 10u) << "a decorated column";
        head.erase(0, 1);
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        heads.push_back(head);
        softkey(FileManagerMainDlgC::SK_INFO);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"Date", "Time", "Size KB", "Date"}));

    // A tap's row: the cursor moves there; a row without an entry changes nothing.
    press(FileManagerMainDlgC::KEY_PAGE);
    press(FileManagerMainDlgC::KEY_PAGE);
    ASSERT_EQ(list().getSelected(), 0);
    dialog().selectRow(3);
    EXPECT_EQ(list().getSelected(), 3);
    EXPECT_EQ(dialog().getCursorRow(), 3);
    press(FileManagerMainDlgC::KEY_PAGE);
    press(FileManagerMainDlgC::KEY_PAGE);
    ASSERT_EQ(list().getSelected(), 10) << "the last page, the cursor kept on row 3";
    dialog().selectRow(4);
    EXPECT_EQ(list().getSelected(), 11);
    dialog().selectRow(0);
    EXPECT_EQ(list().getSelected(), 7);
    EXPECT_EQ(text(dialog().getShownTitle()), "File manager 3/3");
}

// ---------------------------------------------------------------------
// Results of the modes.

TEST_F(FileManagerTest, EveryModeEndsWithItsResult)
{
    struct CaseT
    {
        std::int32_t mode;
        std::vector<std::int32_t> keys;
        std::int16_t softkey; // 0: none
        std::int32_t result;  // -1: still running
    };
    folder("Hard Disk/Jobs/Sub");
    file("Hard Disk/Jobs/a.gsi", "*110001+00000001 \n");
    file("Hard Disk/Formats/f.txt");
    const std::vector<CaseT> cases{
        {9, {KEY_DOWN, KEY_UP, KEY_ENTER}, 0, -1},
        {9, {}, FileManagerMainDlgC::SK_SELECT, fmg::RESULT_TARGET},
        {9, {KEY_ESC}, 0, fmg::RESULT_TARGET_BACK},
        {10, {}, FileManagerMainDlgC::SK_SELECT, fmg::RESULT_ROADS},
        {12, {}, FileManagerMainDlgC::SK_SELECT, fmg::RESULT_FORMATS},
        {0, {KEY_ESC}, 0, fmg::RESULT_EXPLORE_BACK},
        {0, {}, FileManagerMainDlgC::SK_SELECT, -1},
        {6, {KEY_ESC}, 0, fmg::RESULT_IMPORT_BACK},
        // Below the root Escape goes up first.
        {3, {KEY_ESC}, 0, -1},
        {3, {KEY_ESC, KEY_ESC}, 0, fmg::RESULT_IMPORT_BACK},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_applOperation = 0;
        FileManagerMainDlgC& list0 = start(c.mode);
        list().setTransferPage(-1);
        const int selected = list().getSelected();
        for (std::int32_t key : c.keys)
            press(key);
        if (c.softkey != 0)
            softkey(c.softkey);
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(ended(), c.result != -1);
        if (c.mode == 9 && c.softkey == 0 && c.result == -1)
        {
            EXPECT_EQ(list().getSelected(), selected) << "arrows and Enter do nothing";
            EXPECT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk\\Jobs");
        }
        (void)list0;
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
}

TEST_F(FileManagerTest, ImportPicksAreCheckedByTheirContent)
{
    struct CaseT
    {
        const char* name;
        std::string content;
        std::vector<std::int32_t> answers;
        std::int32_t result; // -1: the dialog stays
        bool box;           // 14850 shown
        // The box that names the real cause (6745) with this first cause
        // line in place of 14850; 0 when none.
        TEXT_ID cause = 0;
    };
    auto utf16 = [](const std::string& text, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : text)
            out += little ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<LandXML>\n";
    const std::vector<CaseT> cases{
        {"a.GSI", "*110001+0000000000000P01 \n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"b.gsi", "410001+00000001 \n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"c.GSI", "210001+0000000000000P01 \n", {KEY_SOFT4}, -1, true},
        {"binary.gsi", std::string("\x7f" "ELF\x02\x01\x00\x00\xff", 9), {KEY_SOFT4}, -1, true},
        {"survey_of_the_northern_boundary_2026.idx", "DATABASE\n", {KEY_SOFT4}, -1, true},
        {"d.txt", "P1,1,2,3 {x}\n", {KEY_SOFT4}, -1, true},
        {"e.txt", std::string("P1,\xE9,2\n"), {KEY_SOFT4}, -1, true},
        {"f.txt", "P1,1.0,2.0\n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"g.cls", "NAME\nCODES\n", {KEY_SOFT4}, -1, true},
        {"h.cls", "CODELIST\nTREE\n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"h2.cls", "CODELIST\r\nTREE\r\n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"h3.cls", "CODELIST \r\nTREE\r\n", {KEY_SOFT4}, -1, true},
        {"i.idx", "DATABASE\n", {KEY_SOFT4}, -1, true},
        {"j.cfg", "@t:CONFIG\nx\n", {KEY_SOFT1}, fmg::RESULT_CONFIG, false},
        {"j2.cfg", "@t:CONFIG\r\nx\r\n", {KEY_SOFT1}, fmg::RESULT_CONFIG, false},
        {"k.cfg", "@t:CONFIG\nx\n", {KEY_SOFT4}, -1, false},
        {"noext", "P1\n", {KEY_SOFT4}, -1, true},
        // An empty file and a binary drawing are named with their cause.
        {"empty.txt", "", {KEY_SOFT1}, -1, false, 23807},
        {"empty.GSI", "", {KEY_SOFT1}, -1, false, 23807},
        {"plan.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x07SECTION\0\xff", 33), {KEY_SOFT1}, -1, false,
         23809},
        {"text.dxf", "0\nSECTION\n2\nENTITIES\n", {}, fmg::RESULT_IMPORT_FILE, false},
        // Format files, hidden elsewhere, are listed for the import to pick.
        {"07-m.FRT", "@t:FRT\r\n%N M\r\n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"n.frt", "@t:FRT\n%N N\n", {}, fmg::RESULT_IMPORT_FILE, false},
        {"o.FRT", "@t:CONFIG\nx\n", {KEY_SOFT4}, -1, true},
        // A LandXML document as the system's export writes it: the UTF-8
        // byte order mark first. Only before an XML document, and what
        // follows it is checked as before.
        {"p.XML", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LandXML>\n", {}, fmg::RESULT_IMPORT_FILE,
         false},
        {"q.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a n=\"\xC3\xA9\"/>\n", {KEY_SOFT4}, -1, true},
        {"r.csv", "\xEF\xBB\xBFP1,1.0,2.0\n", {KEY_SOFT4}, -1, true},
        {"s.xml", "\xEF\xBB\xBF", {KEY_SOFT4}, -1, true},
        // UTF-16 with its byte-order mark, either order, is an XML encoding;
        // its code units are checked as bytes are.
        {"t.xml", utf16(document, true), {}, fmg::RESULT_IMPORT_FILE, false},
        {"u.XML", utf16(document, false), {}, fmg::RESULT_IMPORT_FILE, false},
        {"v.xml", utf16("<a n=\"\xE9\"/>", true), {KEY_SOFT4}, -1, true},
        {"w.csv", utf16("P1,1.0,2.0\n", true), {KEY_SOFT4}, -1, true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root.host("Hard Disk/Jobs"));
        file(std::string("Hard Disk/Jobs/") + c.name, c.content);
        if (SettingsCacheC* cache = SettingsCacheC::instance())
            cache->setLastFolder(u"");
        m_applOperation = 0;
        start(fmg::MODE_IMPORT);
        list().setTransferPage(-1);
        const std::size_t boxes = shownCount(14850);
        const std::size_t causes = shownCount(6745);
        EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_SELECT), 2) << "the parent entry cannot be picked";
        press(KEY_DOWN);
        for (std::int32_t key : c.answers)
            pushKey(key);
        EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_SELECT), 0) << "a file can be picked";
        softkey(FileManagerMainDlgC::SK_SELECT);
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(ended(), c.result != -1);
        EXPECT_EQ(shownCount(14850) - boxes, c.box ? 1u : 0u);
        EXPECT_EQ(shownCount(6745) - causes, c.cause != 0 ? 1u : 0u);
        if (c.cause != 0)
        {
            const std::vector<std::string>& lines = m_factory.lines.back();
            FixStringT cause;
            cause.loadText(c.cause);
            for (const std::string& expected : {std::string(c.name), msgbox::narrow(cause)})
                EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                    << expected << " in " << testing::PrintToString(lines);
        }
        if (c.box)
        {
            ASSERT_FALSE(m_factory.fields.empty());
            // A name longer than the field shows its end, the extension.
            const std::string name = c.name;
            EXPECT_EQ(m_factory.fields.back(), name.size() > 31 ? name.substr(name.size() - 31) : name)
                << "the refusal names the file";
        }
        if (c.result == fmg::RESULT_IMPORT_FILE)
        {
            EXPECT_EQ(lastFolder(), "\\Hard Disk\\Jobs");
            EXPECT_EQ(text(std::u16string(list().getLabel())), c.name);
        }
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
    // The next import selection starts where the last one picked.
    if (SettingsCacheC* cache = SettingsCacheC::instance())
        cache->setLastFolder(u"\\Hard Disk\\Jobs");
    start(fmg::MODE_IMPORT);
    EXPECT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk\\Jobs");
    // Escape at the root leaves with result 1 and forgets the folder.
    press(KEY_ESC);
    EXPECT_FALSE(ended());
    press(KEY_ESC);
    EXPECT_TRUE(ended());
    EXPECT_EQ(result(), fmg::RESULT_IMPORT_BACK);
    EXPECT_EQ(lastFolder(), "");
}

TEST_F(FileManagerTest, TheBackupFolderIsPickedByName)
{
    folder("Hard Disk/Backup");
    folder("Hard Disk/Other");
    start(fmg::MODE_BACKUP);
    EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_SELECT), 0) << "the cursor is on Backup";
    press(KEY_DOWN);
    EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_SELECT), 2);
    press(KEY_UP);
    softkey(FileManagerMainDlgC::SK_SELECT);
    EXPECT_TRUE(ended());
    EXPECT_EQ(result(), fmg::RESULT_BACKUP);
    EXPECT_EQ(lastFolder(), "\\Hard Disk");
}

// ---------------------------------------------------------------------
// The firmware list.

TEST_F(FileManagerTest, TheFirmwareListShowsAcceptedPackagesAndChecksThePick)
{
    package("other.fw", 384, "2.5.0.0", {"711,Other,1.0.0.0"});
    package("main.fw", 383, "2.5.0.0", {"718,Main,1.0.0.0", "716,English,1.0.0.0"});
    package("old.fw", 383, "1.2.0.0", {"718,Old,1.0.0.0", "710,Level,3.0.0.0"});
    package("french.fw", 383, "3.0.0.0", {"718,Main,1.0.0.0", "716,Francais,1.0.0.0"});
    struct CaseT
    {
        const char* name;
        std::vector<std::int32_t> answers;
        int box;
        std::int32_t result;
    };
    for (const CaseT& c : std::initializer_list<CaseT>{
             {"old.fw", {KEY_SOFT4}, 18895, fmg::RESULT_NOTHING},
             {"french.fw", {KEY_SOFT4}, 18890, fmg::RESULT_NOTHING},
             {"main.fw", {KEY_SOFT1, KEY_SOFT1}, 6480, fmg::RESULT_FIRMWARE},
             {"main.fw", {KEY_SOFT1, KEY_SOFT4}, 6480, fmg::RESULT_NOTHING},
         })
    {
        SCOPED_TRACE(c.name);
        FWUploadApplC::setTransferMode(FWUploadApplC::MODE_FIRMWARE);
        m_applOperation = 0;
        FileManagerMainDlgC& fw = start(fmg::MODE_FIRMWARE);
        EXPECT_EQ(names(), (std::vector<std::string>{"french.fw", "main.fw", "old.fw"})) << "type 384 is not listed";
        EXPECT_EQ(fw.getInfoColumn(), FileManagerMainDlgC::INFO_EXTRA);
        selectName(c.name);
        EXPECT_EQ(text(fw.getInfoText(fw.getCursorRow())).substr(0, 5), std::string(c.name) == "old.fw" ? "|1.02" : (std::string(c.name) == "main.fw" ? "|2.05" : "|3.00"));
        for (std::int32_t key : c.answers)
            pushKey(key);
        const std::size_t before = shownCount(c.box);
        press(KEY_ENTER);
        EXPECT_EQ(shownCount(c.box) - before, 1u);
        EXPECT_TRUE(ended());
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(FWUploadApplC::getTransferMode(), c.result) << "the upload reads the result";
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
    // Escape and a declined format end the firmware list with nothing picked.
    for (std::int32_t answer : {0, static_cast<int>(KEY_SOFT4)})
    {
        m_applOperation = 0;
        start(fmg::MODE_FIRMWARE);
        if (answer == 0)
            press(KEY_ESC);
        else
        {
            pushKey(answer);
            softkey(FileManagerMainDlgC::SK_FORMAT);
        }
        EXPECT_TRUE(ended());
        EXPECT_EQ(result(), fmg::RESULT_NOTHING);
        EXPECT_TRUE(fs::exists(m_root.host("Hard Disk/System/main.fw")));
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
}

// ---------------------------------------------------------------------
// Delete, format, new folder, rename.

TEST_F(FileManagerTest, DeletingAFolderTakesItsWholeTreeAndProtectedEntriesStay)
{
    folder("Hard Disk/Jobs");
    file("Hard Disk/Old/a/b/c.txt");
    file("Hard Disk/Old/a/d.txt");
    file("Hard Disk/Old/e.txt");
    file("Hard Disk/keep.lay");
    // A link in the tree goes as a link; what it leads to stays.
    file("Internal Memory/DB/job.db", "JOB");
    fs::create_directory_symlink(m_root.host("Internal Memory/DB"), m_root.host("Hard Disk/Old/a/db"));
    start(fmg::MODE_EXPLORE);
    EXPECT_EQ(names(), (std::vector<std::string>{"Jobs", "Old", "keep.lay"}));
    for (const char* name : {"Jobs", "keep.lay"})
    {
        selectName(name);
        EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_DELETE), 2) << name;
        EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_RENAME), 2) << name;
        softkey(FileManagerMainDlgC::SK_DELETE);
        while (dialog().getCursorRow() > 0)
            press(KEY_UP);
    }
    EXPECT_TRUE(fs::exists(m_root.host("Hard Disk/Jobs")));
    selectName("Old");
    EXPECT_EQ(softkeyState(FileManagerMainDlgC::SK_DELETE), 0);
    pushKey(KEY_SOFT1);
    {
        entry::ClockPumpC pump(m_clock, 20);
        softkey(FileManagerMainDlgC::SK_DELETE);
    }
    EXPECT_EQ(shownCount(14150), 1u);
    EXPECT_NE(std::find_if(m_factory.fields.begin(), m_factory.fields.end(),
                           [](const std::string& f) { return f.find("Old") != std::string::npos; }),
              m_factory.fields.end())
        << "the box names the folder";
    EXPECT_EQ(shownCount(7055), 1u);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/Old")));
    EXPECT_EQ(bytes("Internal Memory/DB/job.db"), "JOB");
    EXPECT_EQ(names(), (std::vector<std::string>{"Jobs", "keep.lay"}));
}

TEST_F(FileManagerTest, DeletingAFileAsksWithItsName)
{
    file("Hard Disk/a.gsi");
    file("Hard Disk/b.gsi");
    start(fmg::MODE_EXPLORE);
    press(KEY_DOWN);
    pushKey(KEY_SOFT4);
    softkey(FileManagerMainDlgC::SK_DELETE);
    EXPECT_TRUE(fs::exists(m_root.host("Hard Disk/b.gsi"))) << "answered no";
    pushKey(KEY_SOFT1);
    {
        entry::ClockPumpC pump(m_clock, 20);
        softkey(FileManagerMainDlgC::SK_DELETE);
    }
    EXPECT_EQ(shownCount(14140), 2u);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/b.gsi")));
    EXPECT_EQ(names(), std::vector<std::string>{"a.gsi"});
    EXPECT_EQ(list().getSelected(), 0);
}

TEST_F(FileManagerTest, FormatEmptiesTheStickOnlyAndGoesBackToItsRoot)
{
    file("Hard Disk/Jobs/a.gsi");
    file("Hard Disk/Deep/x/y.txt");
    file("Internal Memory/DB/job.db", "JOB");
    fs::create_directory_symlink(m_root.host("Internal Memory/DB"), m_root.host("Hard Disk/Deep/db"));
    fs::create_symlink(m_root.host("Internal Memory/DB/job.db"), m_root.host("Hard Disk/data.tmp"));
    start(fmg::MODE_EXPLORE);
    ASSERT_EQ(names(), (std::vector<std::string>{"Deep", "Jobs"})) << "the link is not listed";
    press(KEY_ENTER);
    ASSERT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk\\Deep");
    pushKey(KEY_SOFT4);
    softkey(FileManagerMainDlgC::SK_FORMAT);
    EXPECT_TRUE(fs::exists(m_root.host("Hard Disk/Jobs/a.gsi"))) << "answered no";
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT4);
    softkey(FileManagerMainDlgC::SK_FORMAT);
    EXPECT_EQ(shownCount(14200), 2u);
    EXPECT_EQ(shownCount(14260), 1u);
    EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk")));
    EXPECT_TRUE(fs::is_empty(m_root.host("Hard Disk")));
    EXPECT_EQ(bytes("Internal Memory/DB/job.db"), "JOB");
    EXPECT_EQ(text(std::u16string(list().getPath())), "\\Hard Disk");
    EXPECT_EQ(list().getCount(), 0u);
    EXPECT_FALSE(ended());
}

TEST_F(FileManagerTest, NewFolderTakesPlainNamesOnly)
{
    folder("Hard Disk/F/Exists");
    for (int i = 0; i < 6; ++i)
        file("Hard Disk/F/file" + std::to_string(i) + ".txt");
    start(fmg::MODE_EXPLORE, u"\\Hard Disk\\F");
    struct CaseT
    {
        const char* name;
        std::vector<std::int32_t> answers;
        int box; // 0: none
        bool created;
    };
    for (const CaseT& c : std::initializer_list<CaseT>{
             {"", {}, 0, false},
             {".cfg", {KEY_SOFT4}, 14165, false},
             {"a\\b", {KEY_SOFT4}, 14165, false},
             {"Exists", {KEY_SOFT4}, 14120, false},
             {"exists", {KEY_SOFT4}, 14120, false},
             {"  S   ", {}, 0, true},
         })
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(softkey(FileManagerMainDlgC::SK_NEW_FOLDER), CMD_KIND_DLG);
        auto* form = dynamic_cast<FileManagerNewFolderDlgC*>(m_app->getTopDialog());
        ASSERT_NE(form, nullptr);
        form->name().assignNarrow(c.name);
        for (std::int32_t key : c.answers)
            pushKey(key);
        const int beeps = calls("beepAlarm");
        const std::size_t before = c.box != 0 ? shownCount(c.box) : 0;
        execute(form->create());
        if (c.box != 0)
            EXPECT_EQ(shownCount(c.box) - before, 1u);
        if (std::string(c.name).empty())
            EXPECT_EQ(calls("beepAlarm") - beeps, 1);
        if (!c.created)
        {
            ASSERT_EQ(m_app->getTopDialog(), form) << "the dialog stays";
            EXPECT_EQ(text(form->name()), c.name) << "the name is kept";
            execute(form->cancel());
        }
    }
    EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk/F/S")));
    FileEntryT entry;
    list().getEntry(list().getSelected(), entry);
    EXPECT_EQ(text(std::u16string(entry.name)), "S");
    EXPECT_EQ(text(dialog().getNameText(dialog().getCursorRow())).substr(1, 1), "S");
}

TEST_F(FileManagerTest, AFullStickRefusesEveryGrowth)
{
    file("Hard Disk/data.bin", std::string(900, 'd'));
    file("Internal Memory/big.bin", std::string(200, 'b'));
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 1000\ninternal 123456\n";
    // A write, a copy onto the stick, a folder, the output object's file.
    {
        plat::FileC out;
        ASSERT_EQ(out.open(u"\\Hard Disk\\new.txt", plat::FileAccessT::Write, plat::FileCreateT::CreateAlways),
                  plat::Rc::Ok);
        EXPECT_EQ(out.write("0123456789", 10), plat::Rc::Ok) << "within the capacity";
        EXPECT_EQ(out.write(std::string(200, 'x').data(), 200), plat::Rc::DiskFull);
    }
    EXPECT_EQ(plat::copyFile(u"\\Internal Memory\\big.bin", u"\\Hard Disk\\big.bin", false), plat::Rc::DiskFull);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/big.bin")));
    EXPECT_EQ(plat::moveFile(u"\\Internal Memory\\big.bin", u"\\Hard Disk\\big.bin"), plat::Rc::DiskFull);
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(u"\\Hard Disk\\export.gsi");
    ASSERT_TRUE(output->OpenFile());
    output->WriteToFile(std::string(150, 'g').c_str(), true);
    EXPECT_FALSE(output->CloseFile()) << "the write passed the capacity";
    file("Hard Disk/fill.bin", std::string(90, 'f'));
    std::uint64_t freeBytes = 1;
    std::uint64_t total = 0;
    ASSERT_EQ(plat::getDiskSpace(u"\\Hard Disk", freeBytes, total), plat::Rc::Ok);
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(freeBytes, 0u);
    EXPECT_EQ(plat::createDirectory(u"\\Hard Disk\\More"), plat::Rc::DiskFull);
    ASSERT_EQ(plat::getDiskSpace(u"\\Internal Memory", freeBytes, total), plat::Rc::Ok);
    EXPECT_EQ(freeBytes, 123456u);

    // Through the file manager: box 6460, the dialog stays.
    start(fmg::MODE_EXPLORE);
    softkey(FileManagerMainDlgC::SK_NEW_FOLDER);
    auto* form = dynamic_cast<FileManagerNewFolderDlgC*>(m_app->getTopDialog());
    ASSERT_NE(form, nullptr);
    form->name().assignNarrow("More");
    pushKey(KEY_SOFT4);
    execute(form->create());
    EXPECT_EQ(shownCount(6460), 1u);
    EXPECT_EQ(m_app->getTopDialog(), form);
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk/More")));
}

TEST_F(FileManagerTest, LinksOnTheStickAreNeverFollowed)
{
    file("Internal Memory/DB/job-SITE-01.db", "THE JOB");
    fs::create_directory_symlink(m_root.host("Internal Memory/DB"), m_root.host("Hard Disk/Jobs"));
    fs::create_symlink(m_root.host("Internal Memory/DB/job-SITE-01.db"), m_root.host("Hard Disk/data.tmp"));
    plat::FileC out;
    EXPECT_NE(out.open(u"\\Hard Disk\\data.tmp", plat::FileAccessT::Write, plat::FileCreateT::CreateAlways),
              plat::Rc::Ok);
    EXPECT_NE(plat::copyFile(u"\\Internal Memory\\DB\\job-SITE-01.db", u"\\Hard Disk\\Jobs\\copy.db", false),
              plat::Rc::Ok);
    EXPECT_NE(plat::createDirectory(u"\\Hard Disk\\Jobs\\New"), plat::Rc::Ok);
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(u"\\Hard Disk\\data.tmp");
    EXPECT_FALSE(output->OpenFile());
    EXPECT_EQ(bytes("Internal Memory/DB/job-SITE-01.db"), "THE JOB");
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/DB/New")));
    start(fmg::MODE_EXPLORE);
    EXPECT_TRUE(names().empty());
    // Deleting a link removes the link.
    EXPECT_EQ(plat::deleteFile(u"\\Hard Disk\\data.tmp"), plat::Rc::Ok);
    EXPECT_EQ(bytes("Internal Memory/DB/job-SITE-01.db"), "THE JOB");
}

TEST_F(FileManagerTest, RenameSplitsTheExtensionAndAsksBeforeChangingIt)
{
    file("Hard Disk/a.b.c", "abc");
    file("Hard Disk/x.GSI", "gsi");
    file("Hard Disk/taken.txt", "t");
    folder("Hard Disk/Dir");
    start(fmg::MODE_EXPLORE);
    auto rename = [&](const std::string& name) -> FileManagerRenameDlgC* {
        while (dialog().getCursorRow() > 0 || list().getSelected() > 0)
            press(KEY_UP);
        selectName(name);
        EXPECT_EQ(softkey(FileManagerMainDlgC::SK_RENAME), CMD_KIND_DLG);
        return dynamic_cast<FileManagerRenameDlgC*>(m_app->getTopDialog());
    };
    FileManagerRenameDlgC* form = rename("a.b.c");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form->name()), "a.b");
    EXPECT_EQ(text(form->extension()), "c");
    form->extension().clear();
    pushKey(KEY_SOFT1);
    execute(form->rename());
    EXPECT_EQ(bytes("Hard Disk/a.b"), "abc");
    EXPECT_EQ(text(std::u16string(list().getFocusName())), "a.b");

    form = rename("x.GSI");
    ASSERT_NE(form, nullptr);
    form->extension().assignNarrow("TXT");
    pushKey(KEY_SOFT4);
    execute(form->rename());
    EXPECT_EQ(text(form->extension()), "GSI") << "answered no";
    EXPECT_TRUE(fs::exists(m_root.host("Hard Disk/x.GSI")));
    form->extension().assignNarrow("TXT");
    pushKey(KEY_SOFT1);
    execute(form->rename());
    EXPECT_EQ(bytes("Hard Disk/x.TXT"), "gsi");
    EXPECT_EQ(shownCount(14180), 3u);

    // A name taken: 14130, the extension back, the dialog stays.
    form = rename("x.TXT");
    ASSERT_NE(form, nullptr);
    form->name().assignNarrow("taken");
    form->extension().assignNarrow("txt");
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT4);
    execute(form->rename());
    EXPECT_EQ(shownCount(14130), 1u);
    EXPECT_EQ(m_app->getTopDialog(), form);
    EXPECT_EQ(bytes("Hard Disk/taken.txt"), "t");
    // A cancelled rename keeps the earlier re-select name.
    list().setFocusName(u"x.TXT");
    execute(form->cancel());
    EXPECT_EQ(text(std::u16string(list().getFocusName())), "x.TXT");

    form = rename("Dir");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getExtensionField().getEditState(), 1) << "a folder's extension is locked";
    form->name().assignNarrow(".hidden");
    pushKey(KEY_SOFT4);
    execute(form->rename());
    EXPECT_EQ(shownCount(14165), 1u);
    form->name().assignNarrow("Folder");
    execute(form->rename());
    EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk/Folder")));
}

// ---------------------------------------------------------------------
// The stick pulled.

TEST_F(FileManagerTest, TheStickPulledEndsTheFileManager)
{
    folder("Hard Disk/Jobs");
    for (std::int32_t code : {19, 28})
    {
        SCOPED_TRACE(code);
        m_applOperation = 0;
        start(fmg::MODE_FIRMWARE);
        list().setTransferPage(fmg::RESULT_UPLOAD_FIRMWARE);
        pushKey(KEY_SOFT4);
        MirtEvtC message(code, 0);
        CommandC* command = nullptr;
        m_app->handleEvent(&message, command);
        execute(command);
        EXPECT_TRUE(ended());
        EXPECT_EQ(result(), fmg::RESULT_NOTHING);
        EXPECT_EQ(shownCount(code == 19 ? 6430 : 6435), 1u);
        EXPECT_EQ(std::u16string(list().getPath()), u"");
        m_app.reset();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
}

// The held dialog keeps the list, cursor and column across a stop and start.
TEST_F(FileManagerTest, StopAndStartKeepTheDialog)
{
    for (int i = 0; i < 7; ++i)
        file("Hard Disk/f" + std::to_string(i) + ".txt");
    start(fmg::MODE_EXPLORE);
    press(KEY_DOWN);
    press(KEY_DOWN);
    softkey(FileManagerMainDlgC::SK_INFO);
    FileManagerMainDlgC* before = &dialog();
    ASSERT_TRUE(m_app->stop());
    EXPECT_EQ(m_app->getTopDialog(), nullptr);
    ASSERT_TRUE(m_app->start());
    EXPECT_EQ(&dialog(), before);
    EXPECT_EQ(dialog().getCursorRow(), 2);
    EXPECT_EQ(dialog().getInfoColumn(), FileManagerMainDlgC::INFO_TIME);
}

// ---------------------------------------------------------------------
// Frames.

class FileManagerFrames : public FileManagerTest
{
protected:
    void expectDialogFrame(const char* golden)
    {
        auto* tree = dynamic_cast<DialogWdgC*>(m_app->getTopDialog()->getWidget());
        ASSERT_NE(tree, nullptr) << golden;
        // The whole page as the main loop draws it after the list changed.
        m_dc.setFullRedraw();
        expectFrame(tree, golden);
    }
    void expectBoxFrame(TableMsgBoxC& box, const char* golden)
    {
        ASSERT_TRUE(box.show()) << golden;
        auto* tree = dynamic_cast<DialogWdgC*>(box.getWidget());
        ASSERT_NE(tree, nullptr) << golden;
        expectFrame(tree, golden);
        box.hide();
    }
    // Every entry written at noon of 14 December 2026 (UTC, as the frames'
    // clock reads it).
    void stamp()
    {
        const std::chrono::sys_seconds noon{std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} +
                                            std::chrono::hours{12}};
        const fs::file_time_type when = std::chrono::file_clock::from_sys(noon);
        for (const auto& entry : fs::recursive_directory_iterator(m_root.host("Hard Disk")))
            fs::last_write_time(entry.path(), when);
        fs::last_write_time(m_root.host("Hard Disk"), when);
    }
};

TEST_F(FileManagerFrames, TheListsDialogsAndBoxesAsDrawn)
{
    setenv("TZ", "UTC", 1);
    tzset();
    for (const char* name : {"Jobs", "Formats", "Codes", "System"})
        folder(std::string("Hard Disk/") + name);
    folder("Hard Disk/TheFolderOfThirtyLettersInAll");
    file("Hard Disk/TheFileNameOfThirtyLetters.gsi", std::string(2560, 'g'));
    for (int i = 1; i <= 7; ++i)
        file("Hard Disk/Seven/point" + std::to_string(i) + ".gsi", std::string(static_cast<std::size_t>(i) * 700, 'p'));
    file("Hard Disk/Seven/codes.frt");
    stamp();
    start(fmg::MODE_EXPLORE);
    expectDialogFrame("fm_14000_root");
    selectName("Seven");
    press(KEY_ENTER);
    expectDialogFrame("fm_14000_folder_date");
    softkey(FileManagerMainDlgC::SK_INFO);
    expectDialogFrame("fm_14000_folder_time");
    softkey(FileManagerMainDlgC::SK_INFO);
    expectDialogFrame("fm_14000_folder_size");
    press(KEY_DOWN);
    softkey(FileManagerMainDlgC::SK_NEW_FOLDER);
    expectDialogFrame("fm_14100");
    execute(dynamic_cast<FileManagerNewFolderDlgC*>(m_app->getTopDialog())->cancel());
    softkey(FileManagerMainDlgC::SK_RENAME);
    expectDialogFrame("fm_14220");
    execute(dynamic_cast<FileManagerRenameDlgC*>(m_app->getTopDialog())->cancel());
    m_app.reset();
    FileListC::release(FileListC::OWNER_DATA_MANAGER);

    package("main.fw", 383, "2.5.0.0", {"718,Main,1.0.0.0"});
    package("lang.fw", 383, "1.7.0.0", {"716,English,1.0.0.0"});
    stamp();
    start(fmg::MODE_FIRMWARE);
    expectDialogFrame("fm_14300");
    m_app.reset();

    {
        FileManagerFolderExistsDlgC box;
        expectBoxFrame(box, "fm_box_14120");
    }
    {
        FileManagerDeleteFileDlgC box(u"point1.gsi");
        expectBoxFrame(box, "fm_box_14140");
    }
    {
        FileManagerDeleteFolderDlgC box(u"Seven");
        expectBoxFrame(box, "fm_box_14150");
    }
    {
        FMGInvalidFileNameDlgC box;
        expectBoxFrame(box, "fm_box_14165");
    }
    {
        FileManagerRenameExtensionDlgC box;
        expectBoxFrame(box, "fm_box_14180");
    }
    {
        FileManagerFormatDiskDlgC box;
        expectBoxFrame(box, "fm_box_14200");
    }
    {
        FileManagerFormatDoneDlgC box;
        expectBoxFrame(box, "fm_box_14260");
    }
    {
        FileManagerMainDlgC::DeepFolderBoxC box(u"TheFolderOfThirtyLettersInAllAndMore");
        expectBoxFrame(box, "fm_box_deep_folder");
    }
    {
        FixStringT blank;
        blank.assignNarrow(" ");
        DamXExtensionDlgC box(blank);
        expectBoxFrame(box, "fm_box_14850");
    }
}
} // namespace filemanager
