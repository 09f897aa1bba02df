// The format list on a real instrument root: format files written into
// "Internal Memory/Formats" (and DXF.FRT into "Application Data"), the list
// built from them with names, dates and usability, selection through status
// 136, loading, deleting, and a format received line by line and stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UserFormatFixture.h"
#include "app/exchange/userformat/FormatListC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "support/TempRootC.h"

namespace
{
using userformattest::UserFormatFixture;
namespace fs = std::filesystem;

// Each case works on files in a temporary root through the real file manager. The managers and the
// loaded format are shared by the whole process, so SetUp swaps them in and TearDown must put them
// back, or a later case would see what this one left.
class FormatListTest : public UserFormatFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because m_status, written further down, is inherited from it.
        UserFormatFixture::SetUp();
        ASSERT_TRUE(m_root.valid());
        // Kept before the install replaces it, so that TearDown can hand the same manager back.
        // The pointer is borrowed and not deleted here.
        m_savedFiles = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        SPLMgrIC::install(&m_spl);
        // FORMAT_V1_W3 carries this same text in its @i line and is expected to give field width
        // 3. FORMAT_V1_W4 names another make and gives 4.
        m_spl.putText(13, "Orla TS");
        // The folders must exist before a case writes a file, as an ofstream does not create them.
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
        m_status.put(FormatListC::STATUS_SELECTED, 0);
        // A loaded format of an earlier case must not count here.
        FormatListC reset(false);
        reset.resetSelection();
        forgetLoaded();
    }
    void TearDown() override
    {
        // Runs while the file manager of this case is still installed, because it writes a format
        // file and loads it through a list.
        forgetLoaded();
        SPLMgrIC::install(nullptr);
        FSMgrIC::install(m_savedFiles);
        CFormat::instance().reset();
        UserFormatFixture::TearDown();
    }
    // The loaded format is process-wide: a case starts with none (a format
    // that fails to load leaves none loaded).
    void forgetLoaded() const
    {
        format("zz-unreadable.frt", "@bad header\n");
        FormatListC list(false);
        std::int32_t position = -1;
        // The position is looked up by name, since it depends on which other files the case has
        // left in the folder.
        if (list.findFormatByName(position, "zz-unreadable") == 1)
            list.loadFormat(position);
        // Removed again so that the file does not take a position in the lists the case builds
        // next.
        fs::remove(m_root.host("Internal Memory/Formats/zz-unreadable.frt"));
    }
    void write(const std::string& relative, const std::string& bytes) const
    {
        // Binary mode keeps CR LF and bare LF as given. The cases compare sizes and stored bytes
        // exactly.
        std::ofstream out(m_root.host(relative), std::ios::binary);
        out << bytes;
    }
    void format(const std::string& name, const std::string& bytes) const
    {
        write("Internal Memory/Formats/" + name, bytes);
    }
    std::vector<std::string> filesIn(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_root.host(relative)))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), m_root.host(relative)).string());
        // Directory iteration has no fixed order. Sorting makes the results comparable, and
        // set_difference needs sorted ranges.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string name(const FormatListC& list, std::int32_t position)
    {
        // The buffer starts with "x", so an empty result proves that getFormatName wrote an empty
        // name and did not just leave the buffer alone.
        char text[32] = "x";
        list.getFormatName(position, text, sizeof text);
        return text;
    }
    short status136() { return m_status.value(FormatListC::STATUS_SELECTED); }

    TempRootC m_root;
    FSMgrIC* m_savedFiles = nullptr;
    doubles::SPLMgrD m_spl{m_log};
};

const char* const FORMAT_V2 = "@frt_orig\r\n%N Survey\r\n$M \"%s,%.3f\"011081\r\n";
// A text of the older header with nine digits after the quoted part. The next one has eleven, and
// the two are expected to read as field widths 3 and 4.
const char* const FORMAT_V1_W3 = "@t:FRT\n@i:Orla TS\n\n\n\n\n\n\n%N Three\n\n$1110000\"%.3f\"200000081\n";
const char* const FORMAT_V1_W4 = "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N Four\n\n$1110000\"%.3f\"20000000081\n";
// Header and name line are like those of a good text, so the $Q line is what must make the load
// fail.
const char* const FORMAT_BAD = "@frt_orig\n%N Bad\n$Q \"x\"\n";
} // namespace

TEST_F(FormatListTest, PositionsOfBuiltInsDxfAndNumberedFiles)
{
    write("Application Data/DXF.FRT", FORMAT_V2);
    format("07-Roads.frt", FORMAT_V2);
    format("Plain.frt", FORMAT_V2);
    FormatListC list(false);
    // DXF.FRT is not among the counted files: three were written and two are counted.
    EXPECT_EQ(list.getFileCount(), 2);
    // Positions 0 to 3 are built in and 4 is DXF. 07-Roads takes 7 and leaves 5 and 6 empty, Plain
    // follows at 8, and one empty position at 9 still belongs to the count, which gives 10.
    ASSERT_EQ(list.getFormatCount(), 10);
    const char* names[] = {"GSI", "IDEX", "XML", "ASCII", "DXF", "", "", "Roads", "Plain", ""};
    const bool usable[] = {true, true, true, true, true, false, false, true, true, false};
    for (std::int32_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(list.isFormatUsable(i), usable[i]) << i;
        EXPECT_EQ(name(list, i), names[i]) << i;
    }
    EXPECT_EQ(list.getFormatKind(4), FormatEntryT::KIND_BUILT_IN);
    EXPECT_EQ(list.getFormatKind(7), FormatEntryT::KIND_USER);
    EXPECT_EQ(list.getFormatContent(3), 3);
    EXPECT_EQ(list.getFormatContent(8), 1);
    EXPECT_EQ(list.getFormatKind(5), 0);
    EXPECT_FALSE(list.isFormatUsable(10));
    EXPECT_FALSE(list.isFormatUsable(-1));
    // The extra position is the one equal to the count, here 10, just past the last counted one.
    EXPECT_TRUE(list.isExtraIndex(10));
    // Position 4 counts as a user format index although its entry is of the built-in kind, so the
    // two questions are not interchangeable.
    EXPECT_TRUE(FormatListC::isUserFormatIndex(4));
    EXPECT_FALSE(FormatListC::isUserFormatIndex(3));
    char16_t path[64] = {};
    // The path is the bare file name, with its number and extension but without the folder.
    list.getFormatPath(7, path, 64);
    EXPECT_EQ(std::u16string(path), u"07-Roads.frt");

    // Other numbers and long names: a number of 4 or less goes to the end.
    fs::remove(m_root.host("Internal Memory/Formats/Plain.frt"));
    format("03-Old.frt", FORMAT_V2);
    format("MyVeryLongFormatName01.frt", FORMAT_V2);
    FormatListC again(false);
    // The end means the end reached so far in name order: 03-Old comes first and takes 5, 07-Roads
    // takes its own 7 and leaves 6 empty, and the unnumbered file follows at 8.
    EXPECT_EQ(name(again, 5), "Old");
    EXPECT_EQ(name(again, 6), "");
    EXPECT_EQ(name(again, 7), "Roads");
    // The name is cut to 16 characters by the list; the helper's buffer of 32 would have held all
    // 22.
    EXPECT_EQ(name(again, 8), "MyVeryLongFormat");
    EXPECT_EQ(again.getFormatCount(), 10);
    std::int32_t found = -1;
    EXPECT_EQ(again.findFormatByName(found, "Old"), 1);
    EXPECT_EQ(found, 5);
    EXPECT_EQ(again.findFormatByName(found, "old"), 0);
    // An empty name finds nothing, even though the empty positions 6 and 9 read back as "".
    EXPECT_EQ(again.findFormatByName(found, ""), 0);

    // Two files of one number: the later name (names sorted without regard
    // to case) takes the position.
    for (const char* gone : {"03-Old.frt", "MyVeryLongFormatName01.frt", "07-Roads.frt"})
        fs::remove(m_root.host(std::string("Internal Memory/Formats/") + gone));
    format("05-a.frt", FORMAT_V2);
    format("05-B.frt", FORMAT_V2);
    FormatListC same(false);
    // Both files are counted although they share position 5. The format count depends on
    // positions: 5 is the highest taken, 6 is the empty one after it, so it is 7.
    EXPECT_EQ(same.getFileCount(), 2);
    EXPECT_EQ(name(same, 5), "B");
    EXPECT_EQ(same.getFormatCount(), 7);
}

TEST_F(FormatListTest, WithoutFilesTheCountIsSixAndTheExtraPositionNeedsALoadedFormat)
{
    write("Application Data/DXF.FRT", FORMAT_V2);
    FormatListC list(false);
    // Four built-ins, the DXF position and the empty position 5 make six, so the extra position is
    // 6.
    EXPECT_EQ(list.getFormatCount(), 6);
    EXPECT_FALSE(list.isFormatUsable(6));
    EXPECT_EQ(list.loadFormat(4), 1);
    EXPECT_TRUE(FormatListC::isUserFormatLoaded());
    EXPECT_TRUE(list.isFormatUsable(6));
    // The extra position shows the list's name of the loaded format, "DXF", and not the "Survey"
    // of the text's %N line.
    EXPECT_EQ(name(list, 6), "DXF");
    EXPECT_EQ(status136(), 4);

    // Without DXF.FRT position 4 is taken but unusable.
    fs::remove(m_root.host("Application Data/DXF.FRT"));
    format("Only.frt", FORMAT_V2);
    FormatListC without(false);
    EXPECT_FALSE(without.isFormatUsable(4));
    EXPECT_EQ(name(without, 5), "Only");
    EXPECT_EQ(without.selectFormat(4), 0);
    EXPECT_EQ(without.selectFormat(5), 1);
    EXPECT_EQ(status136(), 5);
}

TEST_F(FormatListTest, FilesOfEveryVersionAreReadAndDatedInLocalTime)
{
    format("10-v2.frt", FORMAT_V2);
    format("11-w3.frt", FORMAT_V1_W3);
    format("12-w4.frt", FORMAT_V1_W4);
    format("13-bad.frt", FORMAT_BAD);
    format("14-empty.frt", "");
    // The header line is 10 bytes, so the file is 98305 bytes long, one more than MAX_FILE_SIZE.
    format("15-huge.frt", "@frt_orig\n" + std::string(98305 - 10, ' '));
    const std::time_t stamp = 1700000000; // 14 November 2023, 22:13 UTC
    // The file clock may count from another epoch than time_t, so the stamp is carried over as a
    // distance from now, with both clocks read at nearly the same moment.
    const auto fileTime = fs::file_time_type::clock::now() +
                          std::chrono::duration_cast<fs::file_time_type::duration>(
                              std::chrono::seconds(stamp - std::time(nullptr)));
    fs::last_write_time(m_root.host("Internal Memory/Formats/10-v2.frt"), fileTime);
    FormatListC list(false);
    std::tm local{};
    // The expected day depends on the time zone: in UTC it is 14.11.23, but two hours further east
    // it is already 15.11.23.
    localtime_r(&stamp, &local);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.2d.%.2d.%.2d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
    char date[16] = {};
    list.getFormatDate(10, date, sizeof date);
    EXPECT_STREQ(date, expected);
    // The buffer still holds the date of position 10, so the empty string shows that a built-in
    // format overwrites it.
    list.getFormatDate(0, date, sizeof date);
    EXPECT_STREQ(date, "");

    const struct
    {
        std::int32_t position;
        bool loads;
        const char* formatName;
        int width;
    } cases[] = {
        {10, true, "Survey", 0}, {11, true, "Three", 3}, {12, true, "Four", 4},
        {13, false, "", 0},      {14, false, "", 0},     {15, false, "", 0},
    };
    for (const auto& c : cases)
    {
        FormatListC each(false);
        // loadFormat answers 1 even for the bad, empty and oversized files. Whether a format was
        // really loaded has to be asked of isUserFormatLoaded. As 13 follows the good 12, its
        // false also shows that a failed load drops the format loaded before.
        EXPECT_EQ(each.loadFormat(c.position), 1) << c.position;
        EXPECT_EQ(FormatListC::isUserFormatLoaded(), c.loads) << c.position;
        if (c.loads)
        {
            EXPECT_STREQ(CFormat::instance().getName(), c.formatName);
            EXPECT_EQ(FormatListC::getLoadedPosition(), c.position);
            EXPECT_EQ(status136(), c.position);
            if (c.width != 0)
                EXPECT_EQ(each.getFieldWidth(), c.width);
            EXPECT_EQ(CFormat::instance().getLineCount(), 1);
        }
    }
    // A text is read once per build.
    FormatListC once(false);
    EXPECT_EQ(once.loadFormatText(10), 1);
    EXPECT_EQ(once.loadFormatText(10), 0);
    EXPECT_EQ(once.loadFormatText(3), 0);
    EXPECT_EQ(FormatListC::getFormatFileSize(u"15-huge.frt"), FormatListC::MAX_FILE_SIZE + 1);
    // Carriage returns are not counted: FORMAT_V2 is 42 bytes with three CR LF line ends, and the
    // size reported is 39.
    EXPECT_EQ(FormatListC::getFormatFileSize(u"10-v2.frt"), std::string(FORMAT_V2).size() - 3);

    // The selected user format is loaded by a build that asks for it, and
    // only once.
    m_status.put(FormatListC::STATUS_SELECTED, 11);
    FormatListC loading(true);
    EXPECT_TRUE(FormatListC::isUserFormatLoaded());
    EXPECT_EQ(FormatListC::getLoadedPosition(), 11);
    // The changed name is a marker: loading the file again would bring back "Three".
    CFormat::instance().setName("changed");
    FormatListC skipping(true);
    EXPECT_STREQ(CFormat::instance().getName(), "changed");
}

TEST_F(FormatListTest, TheSelectedFormatIsLoadedAgainWhenItsPositionHoldsAnotherText)
{
    auto v2 = [](const std::string& name) { return "@frt_orig\r\n%N " + name + "\r\n$M \"%s,%.3f\"011081\r\n"; };
    format("05-First.frt", v2("First"));
    m_status.put(FormatListC::STATUS_SELECTED, 5);
    FormatListC first(true);
    ASSERT_STREQ(CFormat::instance().getName(), "First");
    // Deleted, and another format received in its place.
    fs::remove(m_root.host("Internal Memory/Formats/05-First.frt"));
    format("05-Second.frt", v2("Second"));
    FormatListC second(true);
    EXPECT_STREQ(CFormat::instance().getName(), "Second");
    EXPECT_EQ(FormatListC::getLoadedPosition(), 5);
    // Rewritten in place.
    format("05-Second.frt", v2("Third"));
    // Position and file name are the same as before, so the reload must follow from the text
    // itself.
    FormatListC third(true);
    EXPECT_STREQ(CFormat::instance().getName(), "Third");
    // The same text: the loaded format is kept as it is.
    CFormat::instance().setName("kept");
    FormatListC same(true);
    EXPECT_STREQ(CFormat::instance().getName(), "kept");
}

TEST_F(FormatListTest, DeletingFiles)
{
    write("Application Data/DXF.FRT", FORMAT_V2);
    format("06-Mine.frt", FORMAT_V2);
    format("Other.frt", FORMAT_V2);
    FormatListC list(false);
    ASSERT_EQ(list.loadFormat(6), 1);
    ASSERT_EQ(status136(), 6);
    // Deleting the selected and loaded format also sets status 136 back to 0 and unloads it.
    EXPECT_EQ(list.deleteFormatFile(6), 1);
    EXPECT_EQ(status136(), 0);
    EXPECT_FALSE(FormatListC::isUserFormatLoaded());
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/Formats/06-Mine.frt")));

    EXPECT_EQ(list.deleteFormatFile(4), 0);
    EXPECT_EQ(list.deleteFormatFile(1), 0);
    EXPECT_EQ(list.deleteFormatFile(5), 0);
    // The last counted position answers 1 although it holds no file, while the empty position 5
    // answers 0. Neither DXF.FRT nor Other.frt is touched, as the checks below confirm.
    EXPECT_EQ(list.deleteFormatFile(list.getFormatCount() - 1), 1);
    EXPECT_EQ(list.deleteFormatFile(list.getFormatCount() + 3), 0);
    EXPECT_TRUE(fs::exists(m_root.host("Application Data/DXF.FRT")));
    EXPECT_TRUE(fs::exists(m_root.host("Internal Memory/Formats/Other.frt")));
    // Deleting another than the selected one keeps the selection.
    ASSERT_EQ(list.selectFormat(4), 1);
    // Other is still found at 7 after 6 was deleted: a deletion does not move the later formats up
    // in the same list.
    EXPECT_EQ(list.deleteFormatFile(7), 1);
    EXPECT_EQ(status136(), 4);
    // A file already gone answers 0.
    EXPECT_EQ(list.deleteFormatFile(7), 0);
}

TEST_F(FormatListTest, ReceivedFormatIsStoredUnderAPlainName)
{
    const std::vector<std::string> before = filesIn("");
    // The file name is the position in two digits, a hyphen and the cleaned name. Position 7 comes
    // twice on purpose, and position 4 leads to the other folder.
    const struct
    {
        const char* received;
        std::int32_t position;
        const char* file;
    } cases[] = {
        {"..\\..\\evil", 7, "Internal Memory/Formats/07-evil.frt"},
        {"a/b", 7, "Internal Memory/Formats/07-ab.frt"},
        {"C:\x01na..me", 12, "Internal Memory/Formats/12-Cname.frt"},
        {"Dxf own", 4, "Application Data/04-Dxf own.frt"},
    };
    for (const auto& c : cases)
    {
        // Fed line by line as the serial interface feeds it.
        FormatListC receiver;
        const std::string nameLine = std::string("%N ") + c.received;
        const char* lines[] = {"@frt_orig", nameLine.c_str(), "$M \"%s\"011", "@BA\"head\""};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(receiver.readFormatLine(lines[i], i), FormatListC::LINE_ACCEPTED) << lines[i];
        receiver.endFormatText();
        // storeReceivedFormat takes the position by reference, so it needs a copy that can be
        // changed. The check below expects the value to come back the same.
        std::int32_t position = c.position;
        ASSERT_TRUE(receiver.storeReceivedFormat(position)) << c.received;
        ASSERT_TRUE(fs::exists(m_root.host(c.file))) << c.file;
        std::ifstream in(m_root.host(c.file), std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The lines came without line ends and are stored with CR LF after each. The %N line keeps
        // the name as received; just the file name is cleaned.
        EXPECT_EQ(stored, "@frt_orig\r\n" + nameLine + "\r\n$M \"%s\"011\r\n@BA\"head\"\r\n");
        if (c.position == 4)
            continue; // beside DXF.FRT, where the list does not look
        EXPECT_TRUE(FormatListC::isUserFormatLoaded());
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(FormatListC::getLoadedPosition(), c.position);
        FormatListC rebuilt(false);
        std::int32_t found = -1;
        char listed[64];
        // The list takes its name from the file name, so the search needs the cleaned form: "a/b"
        // is listed as "ab".
        FormatListC::plainFileName(c.received, listed, sizeof listed);
        EXPECT_EQ(rebuilt.findFormatByName(found, listed), 1) << listed;
        EXPECT_EQ(found, c.position);
    }
    // The second store at 7 replaced the first; nothing else was written.
    std::vector<std::string> after = filesIn("");
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    EXPECT_EQ(added, (std::vector<std::string>{"Application Data/04-Dxf own.frt", "Internal Memory/Formats/07-ab.frt",
                                               "Internal Memory/Formats/12-Cname.frt"}));
    // filesIn throws for a folder that does not exist, so this check also needs the folder to be
    // there.
    EXPECT_TRUE(filesIn("../outside").empty());

    // Refused: a built-in position, DXF's position while DXF.FRT is there,
    // a name that leaves nothing.
    FormatListC receiver;
    ASSERT_EQ(receiver.readFormatLine("@frt_orig", 0), FormatListC::LINE_ACCEPTED);
    ASSERT_EQ(receiver.readFormatLine("%N ../..", 1), FormatListC::LINE_ACCEPTED);
    receiver.endFormatText();
    std::int32_t position = 2;
    EXPECT_FALSE(receiver.storeReceivedFormat(position));
    // Position 8 is open to user formats, so here the refusal comes from the name, of which
    // "../.." leaves nothing.
    position = 8;
    EXPECT_FALSE(receiver.storeReceivedFormat(position));
    write("Application Data/DXF.FRT", FORMAT_V2);
    // Built after DXF.FRT is written, so that the build can find it. Without that file, position 4
    // was accepted above.
    FormatListC withDxf(false);
    ASSERT_EQ(withDxf.readFormatLine("@frt_orig", 0), FormatListC::LINE_ACCEPTED);
    ASSERT_EQ(withDxf.readFormatLine("%N fine", 1), FormatListC::LINE_ACCEPTED);
    position = 4;
    EXPECT_FALSE(withDxf.storeReceivedFormat(position));
    // The one additional file is the DXF.FRT written by the case itself, so none of the three
    // refused stores left anything behind.
    EXPECT_EQ(filesIn("").size(), after.size() + 1);
}

TEST_F(FormatListTest, PlainFileNames)
{
    // Separators, control characters and wildcards are dropped, as are dots and spaces at the end,
    // while a single dot inside a name stays.
    const struct
    {
        const char* given;
        const char* plain;
    } cases[] = {
        {"..\\..\\evil", "evil"}, {"a/b", "ab"},      {"a:b", "ab"},     {"x\ty\nz", "xyz"}, {"...", ""},
        {"a.b", "a.b"},           {"*?<>|\"", ""},    {"end. ", "end"},  {"", ""},
    };
    for (const auto& c : cases)
    {
        // The old content shows that a name with nothing left still writes an empty string.
        char out[64] = "old";
        FormatListC::plainFileName(c.given, out, sizeof out);
        EXPECT_STREQ(out, c.plain) << c.given;
    }
}

TEST_F(FormatListTest, ApaCadFormatsAndTheCurrentKind)
{
    format("Apa CAD 1.frt", FORMAT_V2);
    format("Apa CAD 2.frt", FORMAT_V2);
    format("Zeta.frt", FORMAT_V2);
    FormatListC list(false);
    EXPECT_TRUE(list.isApaCadFormat(5));
    EXPECT_FALSE(list.isApaCadFormat(7));
    // Both Apa CAD files match, at 5 and 6, and the later one ends up selected.
    list.selectApaCadFormat();
    EXPECT_EQ(status136(), 6);
    // Kind 1 is accepted for the user format at 6 but refused for the built-in position 2, and
    // kind 3 is refused at 6.
    EXPECT_EQ(list.setCurrentFormatKind(1, 6), 1);
    EXPECT_EQ(FormatListC::currentEntry().kind, 1);
    EXPECT_EQ(list.setCurrentFormatKind(3, 6), 0);
    EXPECT_EQ(list.setCurrentFormatKind(1, 2), 0);
    list.resetSelection();
    EXPECT_EQ(status136(), 0);
    list.setRememberedIndex(7);
    EXPECT_EQ(list.getRememberedIndex(), 7);
}
