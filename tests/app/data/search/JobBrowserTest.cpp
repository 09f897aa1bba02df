// The data manager's job browser and new-job form on real job files: the
// menu's jobs button reaching the browser through the provider, the job
// shown first, the steps, set as current, delete with the current job
// chosen again, and the form's checks in their order down to a store the
// full storage refuses (the current job stays what it was).
#include <gtest/gtest.h>

#include <string>

#include "DataManagerFixture.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/search/DamDataSavedDlgC.h"
#include "app/data/manager/DamEvd11DlgC.h"
#include "app/data/manager/DamEvd12DlgC.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/search/JseMsgBoxes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace dam;

class JobBrowserTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        DataManagerDialogsC::installIfEmpty();
    }
    void TearDown() override
    {
        if (FSStorageC* storage = FSStorageC::getInstance())
            storage->setMemoryFull(false);
        DataManagerFixture::TearDown();
        DataManagerDialogsC::destroyInstance();
    }
    DamDMDlgC* menu() const { return dynamic_cast<DamDMDlgC*>(top()); }
    DamEvd11DlgC* browser() const { return dynamic_cast<DamEvd11DlgC*>(top()); }
    DamEvd12DlgC* form() const { return dynamic_cast<DamEvd12DlgC*>(top()); }
    // The menu's jobs button, as the data manager's menu runs it.
    DamEvd11DlgC* openBrowser()
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_MENU);
        EXPECT_NE(menu(), nullptr);
        CommandC* command = nullptr;
        menu()->onButton(DamDMDlgC::JOBS_BUTTON, command);
        run(command);
        return browser();
    }
    DamEvd12DlgC* openForm(const char* name)
    {
        EXPECT_NE(openBrowser(), nullptr);
        EXPECT_TRUE(pressSoftkey(DamEvd11DlgC::SOFTKEY_NEW));
        if (form() != nullptr)
            form()->name().assignNarrow(name);
        return form();
    }
    // A softkey's command of the dialog on top run as the main loop does;
    // the boxes it shows answer with the keys pushed before.
    void answer(CommandC* command)
    {
        run(command);
        drainPending();
    }
    static void job(const char* name, const char* creator = "")
    {
        FSJobC record;
        record.setName(name);
        record.setCreator(creator);
        ASSERT_TRUE(record.store()) << name;
    }
    static int corrections(const char* name, std::uint8_t code)
    {
        int count = 0;
        for (const RecordingRowT& row : rows(name))
            if (row.type == FS_ITEM_CORRECTIONS)
            {
                FSCorrectionsC record;
                if (record.load(refOf(row, name)) && record.getAppId() == code)
                    ++count;
            }
        return count;
    }
};

TEST_F(JobBrowserTest, TheMenusJobButtonOpensTheBrowserOnTheCurrentJob)
{
    job("A1", "ANNA");
    job("B2", "BERT");
    setText(913, "B2");
    ASSERT_NE(openBrowser(), nullptr);
    EXPECT_EQ(str(browser()->getName()), "B2");
    EXPECT_EQ(str(browser()->getCreator()), "BERT");
    const std::string position = str(browser()->getPosition());
    EXPECT_EQ(position.substr(position.find('/')), "/3");
    // Right walks on and wraps round to the job it began on.
    for (int i = 0; i < 3; ++i)
        deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(browser()->getName()), "B2");
    deliverKey(KEY_LEFT);
    EXPECT_NE(str(browser()->getName()), "B2");
    // Escape goes back to the menu.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(JobBrowserTest, TheJobShownFirstAndTheStepsOverOneJob)
{
    struct CaseT
    {
        const char* current;
        const char* shown;
        int key;
    } cases[] = {
        {"SITE", "SITE", KEY_LEFT},  // one job: left keeps it
        {"SITE", "SITE", KEY_RIGHT}, // and right too
        {"GONE", "SITE", KEY_NONE},  // 913 names a job without record: the first that loads
    };
    for (const CaseT& c : cases)
    {
        setText(913, c.current);
        ASSERT_NE(openBrowser(), nullptr) << c.current;
        if (c.key != KEY_NONE)
            deliverKey(c.key);
        EXPECT_EQ(str(browser()->getName()), c.shown) << c.current;
        EXPECT_EQ(str(browser()->getPosition()), "1/1") << c.current;
    }
    // No job at all: empty fields and "-/-".
    deleteJob("SITE");
    ASSERT_NE(openBrowser(), nullptr);
    EXPECT_EQ(str(browser()->getName()), "");
    EXPECT_EQ(str(browser()->getPosition()), "-/-");
    EXPECT_FALSE(browser()->getCreationTime().isValid());
    pushKey(KEY_ESC);
    answer(browser()->deleteShownJob());
    EXPECT_EQ(shown(7035), 1);
}

TEST_F(JobBrowserTest, SetAsCurrentNamesTheJobAndReturnsToTheMenu)
{
    job("B2");
    setText(913, "SITE");
    ASSERT_NE(openBrowser(), nullptr);
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(browser()->getName()), "B2");
    pushKey(KEY_ESC); // the set box closes on a key or its clock
    answer(browser()->setAsCurrent());
    EXPECT_EQ(text(913), "B2");
    EXPECT_STREQ(manager()->getJobName(), "B2");
    EXPECT_EQ(shown(2980), 1);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(JobBrowserTest, DeletingTheCurrentJobChoosesAValidOneAndReloads)
{
    job("B2");
    measurement("P1", "B2");
    setText(913, "B2");
    ASSERT_NE(openBrowser(), nullptr);
    ASSERT_EQ(str(browser()->getName()), "B2");
    // No to the question deletes nothing.
    pushKey(KEY_SOFT4);
    answer(browser()->deleteShownJob());
    EXPECT_NE(loadJob("B2"), nullptr);
    pushKey(KEY_SOFT1);
    answer(browser()->deleteShownJob());
    EXPECT_EQ(shown(7065), 2);
    EXPECT_EQ(loadJob("B2"), nullptr);
    EXPECT_EQ(text(913), "SITE");
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(str(browser()->getName()), "SITE");
    EXPECT_EQ(str(browser()->getPosition()), "1/1");
}

TEST_F(JobBrowserTest, TheFormChecksTheNameBeforeItStores)
{
    job("SITE77");
    job("SITE77ABCDEFGHIJ");
    FixStringT allJobs;
    allJobs.loadText(2);
    struct CaseT
    {
        std::string name;
        int box;
    } cases[] = {
        {"A*B", 7010}, // refused before the existence check
        {"SITE77", 7005},
        {"", 7010},
        {str(allJobs), 7010},
        {"SITE77ABCDEFGHIJKLM", 7005}, // the stored 16 characters exist
    };
    for (const CaseT& c : cases)
    {
        ASSERT_NE(openForm(c.name.c_str()), nullptr) << c.name;
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_ESC);
        CommandC* command = form()->storeJob();
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << c.name;
        delete command;
        drainPending();
        ASSERT_EQ(m_factory.shown.size(), before + 1) << c.name;
        EXPECT_EQ(m_factory.shown[before], c.box) << c.name;
        EXPECT_EQ(str(form()->name()), c.name) << c.name; // the form keeps it
    }
}

TEST_F(JobBrowserTest, StoringANewJobWritesItsRecordAndCorrectionsOfCode100)
{
    setText(914, "ANNA");
    ASSERT_NE(openForm("SITE7"), nullptr);
    EXPECT_TRUE(form()->getTimer().isRunning());
    EXPECT_TRUE(form()->getCreationTime().isValid());
    form()->creator().assignNarrow("CARL");
    form()->note(0).assignNarrow("NORTH");
    form()->note(1).assignNarrow("BLOCK 4");
    pushKey(KEY_ESC);
    answer(form()->storeJob());
    std::unique_ptr<FSJobC> stored = loadJob("SITE7");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->getCreator(), "CARL");
    EXPECT_STREQ(stored->getNote(0), "NORTH");
    EXPECT_STREQ(stored->getNote(1), "BLOCK 4");
    EXPECT_TRUE(stored->getCreationTime().isValid());
    EXPECT_EQ(corrections("SITE7", DamEvd12DlgC::PROGRAM_CODE), 1);
    EXPECT_EQ(text(913), "SITE7");
    EXPECT_EQ(text(914), "CARL");
    EXPECT_EQ(shown(7050), 1);
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(str(browser()->getName()), "SITE7");
}

// A creation the storage refuses: the memory box, the current job as it
// was, and the form stays with what was entered, stored by the next try.
TEST_F(JobBrowserTest, AFailedCreationLeavesTheCurrentJobAsItWasAndKeepsTheForm)
{
    setText(913, "SITE");
    ASSERT_NE(openForm("SITE8"), nullptr);
    form()->note(0).assignNarrow("north wall");
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_ESC);
    answer(form()->storeJob());
    EXPECT_EQ(shown(6700), 1);
    EXPECT_EQ(shown(7050), 0);
    EXPECT_EQ(loadJob("SITE8"), nullptr);
    EXPECT_EQ(text(913), "SITE");
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(str(form()->name()), "SITE8");
    EXPECT_EQ(str(form()->note(0)), "north wall");

    // Room again: the same form stores the job with its note.
    FSStorageC::getInstance()->setMemoryFull(false);
    pushKey(KEY_ESC);
    answer(form()->storeJob());
    EXPECT_EQ(shown(7050), 1);
    std::unique_ptr<FSJobC> stored = loadJob("SITE8");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->getNote(0), "north wall");
    EXPECT_EQ(text(913), "SITE8");
    EXPECT_EQ(corrections("SITE8", DamEvd12DlgC::PROGRAM_CODE), 1);

    // Full again: the browser's new job refuses at once.
    ASSERT_NE(openBrowser(), nullptr);
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_ESC);
    answer(browser()->newJob());
    EXPECT_EQ(shown(6700), 2);
    EXPECT_NE(browser(), nullptr);
}

TEST_F(JobBrowserTest, StatusSeventySixMakesNoJob)
{
    ASSERT_NE(openForm("SITE9"), nullptr);
    ASSERT_EQ(devSetStatus(76, 1), 0);
    pushKey(KEY_ESC);
    answer(form()->storeJob());
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_EQ(shown(6250), 1);
    EXPECT_EQ(loadJob("SITE9"), nullptr);
    EXPECT_NE(browser(), nullptr);
}

TEST_F(JobBrowserTest, LeavingAskOnlyWhenTheFormChanged)
{
    struct CaseT
    {
        const char* name;
        std::int16_t softkey;
        int key; // the answer to the question
        std::int16_t after;
        int questions;
    } cases[] = {
        {"", DamEvd12DlgC::SOFTKEY_BACK, KEY_NONE, DamEvd11DlgC::DIALOG_ID, 0},
        {"", DamEvd12DlgC::SOFTKEY_LEAVE, KEY_NONE, 0, 0}, // the main level: the data manager ends
        {"X", DamEvd12DlgC::SOFTKEY_BACK, KEY_SOFT4, DamEvd12DlgC::DIALOG_ID, 1},
        {"X", DamEvd12DlgC::SOFTKEY_BACK, KEY_SOFT1, DamEvd11DlgC::DIALOG_ID, 1},
        {"X", 0, KEY_SOFT4, DamEvd12DlgC::DIALOG_ID, 1}, // escape, stay
        {"X", 0, KEY_SOFT1, DamDMDlgC::DIALOG_ID, 1},    // escape, to the menu
    };
    for (const CaseT& c : cases)
    {
        ASSERT_NE(openForm(c.name), nullptr) << c.name << c.softkey;
        const int before = shown(6370);
        if (c.key != KEY_NONE)
            pushKey(c.key);
        if (c.softkey != 0)
            ASSERT_TRUE(pressSoftkey(c.softkey));
        else
            deliverKey(KEY_ESC);
        drainPending();
        EXPECT_EQ(shown(6370) - before, c.questions) << c.name << c.softkey;
        if (c.after != 0)
            EXPECT_EQ(topId(), c.after) << c.name << c.softkey;
        else
            EXPECT_EQ(manager(), nullptr) << c.softkey;
    }
}

TEST_F(JobBrowserTest, FramesOfTheBrowserTheFormAndTheSavedBox)
{
    setClockValuesFromTimeStamp(TimeStampT::fromDate(2026, 5, 4, 10, 20, 30));
    FSJobC record;
    record.setName("SITE7");
    record.setCreator("ANNA");
    record.setNote(0, "NORTH FIELD");
    record.setNote(1, "BLOCK 4");
    record.setCreationTime(TimeStampT::fromDate(2026, 5, 4, 9, 15, 0));
    ASSERT_TRUE(record.store());
    setText(913, "SITE7");
    ASSERT_NE(openBrowser(), nullptr);
    expectGoldenFrame("dam_7100_jobs");
    DamDataSavedDlgC box;
    expectGoldenBoxFrame("dam_7050_saved", box);
    ASSERT_NE(openForm("SITE8"), nullptr);
    form()->creator().assignNarrow("ANNA");
    form()->note(0).assignNarrow("SOUTH");
    expectGoldenFrame("dam_7120_new_job");
}
} // namespace
