// The format manager of the data manager on a real instrument root: format
// files written into "Internal Memory/Formats" (the system's DXF format into
// "Application Data"), the manager opened from the menu through the
// provider, the listed names and their order, the empty state, wrapping
// arrows, deleting one format (the list read again, the selected output
// format reset) and all of them, and a file gone before its deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/manager/DAMFormatMgrDlgC.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/exchange/userformat/FormatListC.h"

namespace
{
using namespace dam;
namespace fs = std::filesystem;

// Tests write their format files first and then call openManager, because names() and shownName()
// read the dialog on top, which keeps the list it read earlier. Questions and messages are
// answered by keys pushed beforehand.
class FormatManagerTest : public DataManagerFixture
{
protected:
    // The base fixture comes first because the paths below are taken from m_root. The two
    // directories must exist before a test writes a format, as an output stream creates files but
    // no directories. The selected output format starts at 0, the value a deletion is later
    // expected to bring back.
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        DataManagerDialogsC::installIfEmpty();
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
        ASSERT_EQ(devSetStatus(FormatListC::STATUS_SELECTED, 0), 0);
    }
    void TearDown() override
    {
        DataManagerFixture::TearDown();
        DataManagerDialogsC::destroyInstance();
    }
    // The stream is a temporary, so the file is flushed and closed before this returns and the
    // manager can read it whole.
    void format(const std::string& name) const
    {
        std::ofstream(m_root.host("Internal Memory/Formats/" + name)) << "@format\n";
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to compare them with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    DAMFormatMgrDlgC* manager14770() const { return dynamic_cast<DAMFormatMgrDlgC*>(top()); }
    // Returns null when the menu or the manager does not come up. EXPECT is used because ASSERT
    // returns without a value and cannot stand in a function with a result, so callers assert on
    // the pointer.
    DAMFormatMgrDlgC* openManager()
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_MENU);
        auto* menu = dynamic_cast<DamDMDlgC*>(top());
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr)
            return nullptr;
        CommandC* command = nullptr;
        menu->onButton(DamDMDlgC::FORMATS_BUTTON, command);
        run(command);
        drainPending();
        draw();
        return manager14770();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const DAMFormatMgrDlgC::EntryT& entry : manager14770()->entries())
            out.push_back(entry.name);
        return out;
    }
    std::string shownName() const { return str(manager14770()->getShown()); }
    // What the arrow shows after it.
    std::vector<std::string> walk(std::int32_t key, int steps)
    {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i)
        {
            // The key goes first, so the text shown before the walk is not in the result: from
            // Road, three left steps give Mine, Rail, Road.
            deliverKey(key);
            out.push_back(shownName());
        }
        return out;
    }
    // Keys for the dialogs that the softkey opens have to be pushed before this call. A failed
    // ASSERT here leaves only this helper, not the test.
    void softkey(std::int16_t id)
    {
        ASSERT_TRUE(pressSoftkey(id)) << id;
        drainPending();
    }
};

TEST_F(FormatManagerTest, NoUserFormatShowsText195AndIdleSoftkeys)
{
    std::ofstream(m_root.host("Application Data/DXF.FRT")) << "@format\n";
    ASSERT_NE(openManager(), nullptr);
    FixStringT none;
    none.loadText(DAMFormatMgrDlgC::NONE_TEXT);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(shownName(), str(none));
    // State 1 is expected on both delete softkeys while the list is empty; the test with three
    // formats expects 0.
    for (std::int16_t id : {DAMFormatMgrDlgC::SOFTKEY_DELETE_ALL, DAMFormatMgrDlgC::SOFTKEY_DELETE})
        EXPECT_EQ(manager14770()->getSoftkeyState(id), 1) << id;
    EXPECT_EQ(walk(KEY_LEFT, 2), (std::vector<std::string>{str(none), str(none)}));
    EXPECT_EQ(walk(KEY_RIGHT, 2), (std::vector<std::string>{str(none), str(none)}));
    // Escape goes back to the menu.
    deliverKey(KEY_ESC);
    EXPECT_NE(dynamic_cast<DamDMDlgC*>(top()), nullptr);
}

// The files are written out of order to show that the list sorts them: the numbered ones by
// number, then Mine without one. The listed name drops the number with its dash and the extension
// in either case, so 05-Road.FRT becomes Road.
TEST_F(FormatManagerTest, UserFormatsAreListedInTheirOrderAndTheArrowsWrap)
{
    std::ofstream(m_root.host("Application Data/DXF.FRT")) << "@format\n";
    format("Mine.FRT");
    format("05-Road.FRT");
    format("07-Rail.frt");
    ASSERT_NE(openManager(), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Road", "Rail", "Mine"}));
    EXPECT_EQ(shownName(), "Road");
    EXPECT_EQ(walk(KEY_LEFT, 3), (std::vector<std::string>{"Mine", "Rail", "Road"}));
    EXPECT_EQ(walk(KEY_RIGHT, 4), (std::vector<std::string>{"Rail", "Mine", "Road", "Rail"}));
    for (std::int16_t id : {DAMFormatMgrDlgC::SOFTKEY_DELETE_ALL, DAMFormatMgrDlgC::SOFTKEY_DELETE})
        EXPECT_EQ(manager14770()->getSoftkeyState(id), 0) << id;
}

TEST_F(FormatManagerTest, DeletingOneFormatReadsTheListAgain)
{
    format("05-A.frt");
    format("06-B.frt");
    format("07-C.frt");
    ASSERT_NE(openManager(), nullptr);
    // The second selected for output: deleting it resets the selection.
    ASSERT_EQ(devSetStatus(FormatListC::STATUS_SELECTED, manager14770()->entries()[1].index), 0);
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(shownName(), "B");
    struct CaseT
    {
        int answer;
        std::vector<std::string> left;
        std::string shown;
        std::string question;
    } cases[] = {
        {KEY_SOFT4, {"A", "B", "C"}, "B", "B ?"},
        {KEY_SOFT1, {"A", "C"}, "A", "B ?"},
    };
    for (const CaseT& c : cases)
    {
        pushKey(c.answer);
        pushKey(KEY_ESC);
        softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(shownName(), c.shown);
        // After a refusal the question is the last text recorded; after a deletion the message
        // that follows adds one more, so the question is second from the end.
        EXPECT_EQ(m_factory.fields[m_factory.fields.size() - (c.answer == KEY_SOFT1 ? 2 : 1)], c.question);
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"05-A.frt", "07-C.frt"}));
    EXPECT_EQ(shown(7055), 1);
    short selected = -1;
    ASSERT_EQ(devGetStatus(FormatListC::STATUS_SELECTED, selected), 0);
    EXPECT_EQ(selected, 0);
    // The only format left deleted: text 195.
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE);
    // With one format left the arrow wraps onto the same entry, so C is still the one deleted
    // next.
    deliverKey(KEY_RIGHT);
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE);
    FixStringT none;
    none.loadText(DAMFormatMgrDlgC::NONE_TEXT);
    EXPECT_EQ(shownName(), str(none));
    EXPECT_TRUE(files().empty());
}

TEST_F(FormatManagerTest, DeletingAllEndsInTheMenuOrStopsAtTheFirstFailure)
{
    format("05-A.frt");
    format("06-B.frt");
    ASSERT_NE(openManager(), nullptr);
    // No keeps everything.
    pushKey(KEY_SOFT4);
    softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE_ALL);
    EXPECT_EQ(files().size(), 2u);
    EXPECT_EQ(m_factory.fields.back(), str([] {
                  FixStringT all;
                  all.loadText(7951);
                  all.appendNarrow(" ?");
                  return all;
              }()));
    // The first file gone since the list was read: 7025, the later one
    // kept, the manager stays with its list.
    fs::remove(m_root.host("Internal Memory/Formats/05-A.frt"));
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE_ALL);
    EXPECT_EQ(shown(7025), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"06-B.frt"}));
    ASSERT_NE(manager14770(), nullptr);
    // A failed run does not read the list again: A is still listed although its file is gone.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    format("07-C.frt");
    ASSERT_NE(openManager(), nullptr);
    // Every file deletable: 7055, then the menu.
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DAMFormatMgrDlgC::SOFTKEY_DELETE_ALL);
    // One message covers both files, and the stopped run before it showed none.
    EXPECT_EQ(shown(7055), 1);
    EXPECT_TRUE(files().empty());
    EXPECT_NE(dynamic_cast<DamDMDlgC*>(top()), nullptr);
}
} // namespace
