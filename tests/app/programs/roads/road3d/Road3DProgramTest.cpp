// The road 3D program over the survey's fixture (real boxes, real job
// files, a main object): the set-up and its answer, the stop and start over
// the function-key menu, the alignment selection with its lists, stepping,
// kept choice and deletion, the naming of a new alignment that opens its
// editor, the way on to the design values and the review that opens the
// editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Road3DFixture.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road3d/DataCreatorDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace road3dtest;

constexpr int BOX_DEF_STATION = 6290;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int BOX_DELETE = 12610;
constexpr int BOX_EXISTS = 12615;
constexpr int BOX_NO_ALIGNMENT = 12620;
constexpr int BOX_NAME_NEEDED = 12510;
constexpr int BOX_SURE = 12505;
constexpr int BOX_MISMATCH = 12695;
constexpr int BOX_DESIGN_VALUES = 12450;

class Road3DProgram : public Road3DFixture
{
protected:
    void SetUp() override
    {
        Road3DFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
        setText(1005, "");
        setText(1006, "");
    }
    Road3DApplC& startRoad()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new Road3DApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        return *m_appl;
    }
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    std::vector<int> toSelection()
    {
        startRoad();
        EXPECT_EQ(topId(), Road3DApplC::SETUP_DIALOG);
        const std::vector<int> shown = boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
        return shown;
    }
    SelAlignFilesDlg* selection() const { return dynamic_cast<SelAlignFilesDlg*>(top()); }
    DataCreatorDlgC* creator() const { return dynamic_cast<DataCreatorDlgC*>(top()); }
    std::string horizontal() const { return msgbox::narrow(selection()->getHorizontalName()); }
    std::string vertical() const { return msgbox::narrow(selection()->getVerticalName()); }
    std::vector<int> press(std::int16_t softkey)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)); });
    }
    int alarms() { return calls("beepAlarm"); }
    Road3DDataC& data() { return m_appl->getData(); }
    // Stores with the program's own data object (the lists restart).
    void storeAlignments(std::initializer_list<const char*> horizontals, std::initializer_list<const char*> verticals)
    {
        Road3DDataC writer;
        for (const char* h : horizontals)
            ASSERT_TRUE(storeStraight(writer, h));
        for (const char* v : verticals)
            ASSERT_TRUE(storeGrade(writer, v));
    }

    Road3DApplC* m_appl = nullptr;
};

TEST_F(Road3DProgram, TheSetupStoresWhatItLeftUnsetAndOpensTheSelection)
{
    startRoad();
    EXPECT_EQ(topId(), Road3DApplC::SETUP_DIALOG);
    FixStringT title;
    title.loadText(Road3DApplC::TITLE_TEXT);
    EXPECT_EQ(msgbox::narrow(title), "Road 3D");
    auto* setup = dynamic_cast<InitDlgC*>(top());
    ASSERT_NE(setup, nullptr);
    // The panel's own start stores first; its command reaching the program
    // with the station and orientation unset stores them here.
    ASSERT_EQ(setup->getSetupFlags() & InitDlgC::FLAG_STATION, 0u);
    const std::size_t before = rows().size();
    const std::vector<int> shown = boxesOf([&] {
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        m_appl->filterCommand(command);
        ASSERT_NE(command, nullptr);
        command->execute();
        delete command;
    });
    EXPECT_EQ(shown, (std::vector<int>{BOX_DEF_STATION, SelAlignFilesDlg::DIALOG_ID}));
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    // The station stored into the current job (the set-up may have made it).
    const std::string job = text(913);
    const std::vector<int> stored = types(rows(job.c_str()));
    EXPECT_NE(std::find(stored.begin(), stored.end(), 2), stored.end()) << job;
    EXPECT_GE(rows().size(), before);

    // Escape: a new set-up; its start the selection again.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), Road3DApplC::SETUP_DIALOG);
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
}

TEST_F(Road3DProgram, AStopOverTheFunctionKeyMenuResumesTheDialogBelowIt)
{
    toSelection();
    DialogAdgC* kept = top();
    ASSERT_TRUE(m_appl->pushDialog(new FncDlgC(96, 96, 48)));
    EXPECT_EQ(topId(), 4000);
    EXPECT_TRUE(m_appl->stop());
    EXPECT_EQ(m_appl->getTopDialog(), nullptr);
    EXPECT_EQ(m_appl->getParkedDialog(), kept);
    EXPECT_TRUE(m_appl->start());
    EXPECT_EQ(top(), kept);
    EXPECT_EQ(m_appl->getParkedDialog(), nullptr);
}

TEST_F(Road3DProgram, WithoutAlignmentsBothListsSayNoneAndEveryActionRefuses)
{
    toSelection();
    EXPECT_EQ(horizontal(), "None");
    EXPECT_EQ(vertical(), "None");
    int beeps = alarms();
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_CONTINUE), std::vector<int>{BOX_NO_ALIGNMENT});
    EXPECT_GT(alarms(), beeps);
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    for (std::int16_t key : {SelAlignFilesDlg::KEY_REVIEW, SelAlignFilesDlg::KEY_DELETE})
    {
        beeps = alarms();
        EXPECT_EQ(press(key), std::vector<int>{}) << key;
        EXPECT_EQ(alarms(), beeps + 1) << key;
        EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    }
}

TEST_F(Road3DProgram, TheListsStepRoundAndTheChoiceIsKeptInTheSystemTexts)
{
    storeAlignments({"ALN_A", "ALN_B"}, {"PRF_A"});
    setText(1005, "ALN_B");
    setText(1006, "PRF_A");
    toSelection();
    EXPECT_EQ(horizontal(), "ALN_B");
    EXPECT_EQ(vertical(), "PRF_A");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(horizontal(), "ALN_A");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(horizontal(), "ALN_B");
    deliverKey(KEY_LEFT);
    EXPECT_EQ(horizontal(), "ALN_A");
    // The profile: itself, no profile, itself again.
    ASSERT_TRUE(selection()->focusById(SelAlignFilesDlg::VERTICAL_LIST));
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(vertical(), "None");
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(vertical(), "PRF_A");
    deliverKey(KEY_LEFT);
    EXPECT_EQ(vertical(), "None");
    EXPECT_EQ(horizontal(), "ALN_A");

    // Leaving on no profile keeps an empty profile name; the next opening
    // shows none again.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), Road3DApplC::SETUP_DIALOG);
    EXPECT_EQ(text(1005), "ALN_A");
    EXPECT_EQ(text(1006), "");
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    EXPECT_EQ(horizontal(), "ALN_A");
    EXPECT_EQ(vertical(), "None");
    // A kept name no longer stored: the first alignment, no profile.
    deliverKey(KEY_ESC);
    setText(1005, "ALN_GONE");
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(horizontal(), "ALN_A");
}

TEST_F(Road3DProgram, DeletingTheShownAlignmentMovesToTheNextAndClearsAFullMark)
{
    storeAlignments({"ALN_A", "ALN_B"}, {"PRF_A"});
    toSelection();
    ASSERT_EQ(horizontal(), "ALN_A");
    // The second button: nothing deleted.
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_DELETE), std::vector<int>{BOX_DELETE});
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 3);

    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_DELETE), std::vector<int>{BOX_DELETE});
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 0);
    EXPECT_EQ(countAlignmentRecords("ALN_B"), 3);
    EXPECT_FALSE(FSStorageC::getInstance()->isMemoryFull()) << "room found again";
    EXPECT_EQ(horizontal(), "ALN_B");
    pushKey(KEY_SOFT1);
    press(SelAlignFilesDlg::KEY_DELETE);
    EXPECT_EQ(horizontal(), "None");
    EXPECT_EQ(vertical(), "PRF_A");

    // The profile list.
    ASSERT_TRUE(selection()->focusById(SelAlignFilesDlg::VERTICAL_LIST));
    pushKey(KEY_SOFT1);
    press(SelAlignFilesDlg::KEY_DELETE);
    EXPECT_EQ(countAlignmentRecords("PRF_A"), 0);
    EXPECT_EQ(vertical(), "None");
    EXPECT_EQ(data().getHorizontalInWork(), 0);
}

// A deletion the storage refuses (here its register of the job files keeps
// the job's row) says so with the memory box, never in silence.
TEST_F(Road3DProgram, ADeletionTheStorageRefusesShowsTheMemoryBox)
{
    storeAlignments({"ALN_A", "ALN_B"}, {});
    toSelection();
    ASSERT_EQ(horizontal(), "ALN_A");
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    ASSERT_EQ(connection.exec("CREATE TEMP TRIGGER jobs_kept BEFORE DELETE ON temp.fs_jobs "
                              "BEGIN SELECT RAISE(FAIL, 'kept'); END;"),
              ISConnectionC::RC_OK);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_DELETE), (std::vector<int>{BOX_DELETE, BOX_MEMORY_FULL}));
    connection.exec("DROP TRIGGER IF EXISTS temp.jobs_kept;");
    EXPECT_EQ(countAlignmentRecords("ALN_B"), 3);
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
}

TEST_F(Road3DProgram, ANewAlignmentIsNamedOnceForEachKind)
{
    storeAlignments({"ALN_ROAD1"}, {});
    toSelection();
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_NEW), std::vector<int>{DataCreatorDlgC::DIALOG_ID});
    ASSERT_EQ(topId(), DataCreatorDlgC::DIALOG_ID);
    EXPECT_EQ(creator()->getKindList()->getSelection(), 0);

    const struct
    {
        const char* name;
        int kind;
        std::vector<int> boxes;
        bool accepted;
    } cases[] = {
        {"", 0, {BOX_NAME_NEEDED}, false},
        {"ROAD1", 0, {BOX_EXISTS}, false},
        {"ROAD1", 1, {12240}, true},
        {"ABCDEFGHIJKL", 0, {12120}, true}, // 12: "ALN_" and the name fill a job name
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
        creator()->getName().assignNarrow(c.name);
        creator()->getKindList()->setSelectionAndInitial(static_cast<std::uint16_t>(c.kind));
        creator()->focusById(DataCreatorDlgC::KIND_LIST);
        const int beeps = alarms();
        EXPECT_EQ(press(DataCreatorDlgC::KEY_CREATE), c.boxes);
        // The editor of the kind opens.
        EXPECT_EQ(alarms(), beeps);
        EXPECT_EQ(topId(), c.accepted ? c.boxes.front() : DataCreatorDlgC::DIALOG_ID);
        if (!c.accepted && c.boxes.front() == BOX_NAME_NEEDED)
        {
            draw();
            EXPECT_TRUE(creator()->isNameFocused());
        }
        if (c.accepted)
        {
            const PathC& path =
                c.kind == 0 ? data().getAlignment().horizontalPath() : data().getAlignment().verticalPath();
            EXPECT_EQ(msgbox::narrow(path.getName()), std::string(c.kind == 0 ? "ALN_" : "PRF_") + c.name);
            EXPECT_EQ(path.getPathKind(), c.kind == 0 ? PATH_HORIZONTAL : PATH_VERTICAL);
            // Left unstored (the question's first button), named again.
            pushKey(KEY_SOFT1);
            deliverKey(KEY_ESC);
            EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
            press(SelAlignFilesDlg::KEY_NEW);
        }
    }
    // The field holds 12 characters; a longer name from any other path is
    // refused, never cut.
    creator()->getName().assignNarrow("ABCDEFGHIJKLM");
    const int beeps = alarms();
    EXPECT_EQ(boxesOf([&] {
                  CommandC* command = nullptr;
                  creator()->createAlignment(command);
                  delete command;
              }),
              std::vector<int>{BOX_NAME_NEEDED});
    EXPECT_EQ(alarms(), beeps);
    draw();
    EXPECT_TRUE(creator()->isNameFocused());
    // Nothing stored by naming.
    EXPECT_EQ(countAlignmentRecords("PRF_ROAD1"), 0);

    // Escape with a name asks; its second button stays, the first leaves.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{BOX_SURE});
    EXPECT_EQ(topId(), DataCreatorDlgC::DIALOG_ID);
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    // Back without a question, and without a name escape does not ask.
    press(SelAlignFilesDlg::KEY_NEW);
    EXPECT_EQ(press(DataCreatorDlgC::KEY_BACK), std::vector<int>{SelAlignFilesDlg::DIALOG_ID});
    press(SelAlignFilesDlg::KEY_NEW);
    creator()->getName().assignNarrow("X");
    ASSERT_TRUE(pressSoftkey(DataCreatorDlgC::KEY_CLEAR));
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{SelAlignFilesDlg::DIALOG_ID});
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
}

// The existence check asks for the job and kind in one query; the walk over
// every head record of the kind gives the same answers.
TEST_F(Road3DProgram, TheExistenceCheckAgreesWithAWalkOverEveryHeadRecord)
{
    storeAlignments({"ALN_ROAD1", "ALN_OLD"}, {"PRF_ROAD2"});
    {
        FSR3dAlignmentIteratorC it;
        ASSERT_TRUE(it.open("ALN_OLD"));
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSR3dAlignmentC head;
        ASSERT_TRUE(head.load(ref));
        head.setFlag(true);
    }
    auto walk = [](const char* job, int kind) {
        FSR3dAlignmentIteratorC it;
        it.setUnflaggedOnly(1);
        it.setKindFilter(kind);
        if (!it.start(false) || it.getCount() <= 0)
            return false;
        for (int i = 0; i < it.getCount(); ++i)
        {
            if (i > 0)
                it.next();
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSR3dAlignmentC head;
            if (head.load(ref) && std::string(head.getJobName()) == job)
                return true;
        }
        return false;
    };
    const struct
    {
        const char* job;
        int kind;
        bool exists;
    } cases[] = {{"ALN_ROAD1", 0, true}, {"ALN_ROAD1", 1, false}, {"PRF_ROAD2", 1, true},
                 {"PRF_ROAD2", 0, false}, {"ALN_OLD", 0, false}, {"ALN_ROAD", 0, false},
                 {"ALN_ROAD12", 0, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(DataCreatorDlgC::alignmentExists(c.job, c.kind), c.exists) << c.job << " " << c.kind;
        EXPECT_EQ(walk(c.job, c.kind), c.exists) << c.job << " " << c.kind;
    }
}

TEST_F(Road3DProgram, NoRoomForANewAlignmentShowsTheMemoryBoxOnly)
{
    toSelection();
    // The job memory (status 184: 2 MiB) filled to over 99 %.
    ASSERT_EQ(devSetStatus(184, 0), 0);
    {
        std::ofstream pad(m_root.host("Internal Memory/DB/job-pad-00.db"), std::ios::binary);
        pad << std::string(2090000, 'x');
    }
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_NEW), std::vector<int>{BOX_MEMORY_FULL});
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
}

TEST_F(Road3DProgram, ContinueOpensTheDesignValuesAndTellsAFailedLoad)
{
    // A horizontal alignment with an arc the kernel refuses.
    std::vector<std::unique_ptr<FSR3dItemC>> records;
    records.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("A", 0, 0), FSR3dPointC("B", 100, 0), 100.0));
    records.push_back(std::make_unique<FSR3dCurveC>(FSR3dPointC("B", 100, 0), FSR3dPointC("C", 200, 0), 160.0, 40.0));
    writeRecords("ALN_HOLE", 0, std::move(records));
    toSelection();
    ASSERT_EQ(horizontal(), "ALN_HOLE");
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_CONTINUE), std::vector<int>{BOX_NO_ALIGNMENT});
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    // The review opens on the first element (the refused one follows with
    // its values missing); escape goes back at once.
    int beeps = alarms();
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_REVIEW), std::vector<int>{12030});
    EXPECT_EQ(alarms(), beeps);
    EXPECT_EQ(data().getAlignment().horizontalPath().count(), 2);
    deliverKey(KEY_ESC);

    // A good pair: the design values next, the alignment loaded with its
    // lead lines and the profile; their escape leads back here.
    storeAlignments({"ALN_GOOD"}, {"PRF_GOOD"});
    deliverKey(KEY_ESC);
    setText(1005, "ALN_GOOD");
    setText(1006, "PRF_GOOD");
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(horizontal(), "ALN_GOOD");
    beeps = alarms();
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_CONTINUE), std::vector<int>{BOX_DESIGN_VALUES});
    EXPECT_EQ(alarms(), beeps);
    EXPECT_EQ(topId(), BOX_DESIGN_VALUES);
    EXPECT_EQ(data().getAlignment().horizontalPath().count(), 3);
    EXPECT_EQ(data().getAlignment().verticalPath().count(), 1);
    EXPECT_EQ(data().getAlignment().getUseProfile(), 1);
    boxesOf([&] { deliverKey(KEY_ESC); }, 0);
    ASSERT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);

    // A profile that does not load whole: its end chainage is shown.
    std::vector<std::unique_ptr<FSR3dItemC>> back;
    back.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("", 0, 10), FSR3dPointC("", 50, 11), 50.0));
    back.push_back(std::make_unique<FSR3dLineC>(FSR3dPointC("", 50, 11), FSR3dPointC("", 40, 12), 10.0));
    writeRecords("PRF_BACK", 1, std::move(back));
    deliverKey(KEY_ESC);
    setText(1006, "PRF_BACK");
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(vertical(), "PRF_BACK");
    EXPECT_EQ(press(SelAlignFilesDlg::KEY_CONTINUE), (std::vector<int>{BOX_MISMATCH, BOX_DESIGN_VALUES}));
    EXPECT_EQ(data().getAlignment().verticalPath().count(), 1);
}
} // namespace
