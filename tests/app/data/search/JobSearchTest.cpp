// The job search and new job on real job files: the job shown first, the
// steps through the jobs, accepting (corrections record, current job) and
// the new-job checks in their order, down to a store the full storage
// refuses.
#include <gtest/gtest.h>

#include <string>

#include "DataManagerFixture.h"
#include "app/data/search/JseApplC.h"
#include "app/data/search/JseJobEntryDlgC.h"
#include "app/data/search/JseJobSrchDlgC.h"
#include "app/data/search/JseMsgBoxes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
using namespace dam;

// The application code the search is started with. The corrections records it writes are expected
// to carry the same number as their application id, which is how corrections(job, code) tells them
// from records of other programs.
constexpr std::uint8_t JOBSEARCH_CODE = 107;

// Each test starts the search above a running survey, drives the dialog on top and then reads the
// effect back from the stored records, the texts 913 (current job) and 914 (creator) and the box
// numbers the factory recorded. search() and entry() cast whatever dialog is on top at that
// moment, so they give null while another one is there. Ask them again after a step that may
// change the dialogs.
class JobSearchTest : public DataManagerFixture
{
protected:
    void TearDown() override
    {
        // A test can leave early at an ASSERT while the storage is still set to full, so the flag
        // is taken back here, before the base class tears down. The instance may already be gone,
        // hence the null check.
        if (FSStorageC* storage = FSStorageC::getInstance())
            storage->setMemoryFull(false);
        DataManagerFixture::TearDown();
    }
    // The survey with the job search started above it.
    JseApplC& startSearch()
    {
        startSurvey();
        auto* search = new JseApplC(JOBSEARCH_CODE);
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a reference. The search is not deleted here, as the quill runs it
        // from now on.
        EXPECT_EQ(m_quill->startApplication(search), 0);
        return *search;
    }
    JseJobSrchDlgC* search() const { return dynamic_cast<JseJobSrchDlgC*>(top()); }
    JseJobEntryDlgC* entry() const { return dynamic_cast<JseJobEntryDlgC*>(top()); }
    static void namedJob(const char* name, const char* creator = "")
    {
        FSJobC job;
        job.setName(name);
        job.setCreator(creator);
        // A failed ASSERT in a helper leaves just the helper: the test is marked as failed but
        // goes on without the job.
        ASSERT_TRUE(job.store()) << name;
    }
    static int corrections(const char* job)
    {
        FSUserIteratorC it;
        it.setJobName(job);
        it.addItemType(FS_ITEM_CORRECTIONS);
        // A result of 0 means either that the job has no corrections or that the iterator found
        // nothing to start on; the two are not told apart.
        return it.start(false) ? it.getCount() : 0;
    }
    static int corrections(const char* job, std::uint8_t code)
    {
        int count = 0;
        // Goes through the raw rows because the application id has to be read from the loaded
        // record. A corrections row that does not load is not counted, so an expected count of 1
        // also shows that the record can be read.
        for (const RecordingRowT& row : rows(job))
            if (row.type == FS_ITEM_CORRECTIONS)
            {
                FSCorrectionsC record;
                if (record.load(refOf(row, job)) && record.getAppId() == code)
                    ++count;
            }
        return count;
    }
    // Runs a command a dialog answered, as the main loop does.
    void runCommand(CommandC* command)
    {
        if (command == nullptr)
            return;
        // A command for an application needs to know the quill before it is executed; other
        // commands run as they are.
        if (ApplCmdC* appl = toApplCmd(command))
            appl->setExecutor(m_quill.get());
        command->execute();
        // The command is used up here, so the caller must not touch it again. Tests that just
        // inspect a command delete it themselves.
        delete command;
    }
    // The new-job entry with the name typed, after the new-job softkey.
    JseJobEntryDlgC* openEntry(const char* name)
    {
        // Gives null when the softkey did not bring up the entry, so callers assert on the result
        // before using it. The name is put straight into the field, without key events.
        startSearch();
        EXPECT_TRUE(pressSoftkey(JseJobSrchDlgC::SOFTKEY_NEW));
        JseJobEntryDlgC* dialog = entry();
        if (dialog != nullptr)
            dialog->name().assignNarrow(name);
        return dialog;
    }
};

TEST_F(JobSearchTest, WithoutAnyJobTheDefaultJobIsProposedAndCreatedOnAccept)
{
    // SITE exists before the test body runs. Without deleting it the search would show that job
    // and the proposal of a default name would not be reached.
    deleteJob("SITE");
    FSJobIteratorC jobs;
    ASSERT_FALSE(jobs.hasJobs());
    setText(913, "");
    setText(914, "ANNA");
    startSearch();
    ASSERT_NE(search(), nullptr);
    FixStringT defaultName;
    // The expected name is taken from the text table, so the test does not depend on the wording
    // of the default name.
    defaultName.loadText(1);
    EXPECT_EQ(str(search()->getName()), str(defaultName));
    EXPECT_EQ(str(search()->getPosition()), "1/1");
    EXPECT_EQ(str(search()->getCreator()), "ANNA");
    EXPECT_TRUE(search()->getCreationTime().isValid());
    // The key has to be queued first, because the box opens and waits inside acceptJob().
    pushKey(KEY_ESC); // the set box closes on a key or its clock
    runCommand(search()->acceptJob());
    EXPECT_EQ(text(913), str(defaultName));
    // No job existed when the search opened, so one that loads now was created by the accept.
    EXPECT_NE(loadJob(str(defaultName).c_str()), nullptr);
    EXPECT_GE(corrections(str(defaultName).c_str(), JOBSEARCH_CODE), 1);
    EXPECT_EQ(shown(2980), 1);
}

TEST_F(JobSearchTest, TheShownJobIsTheCurrentOneElseTheLastThatLoads)
{
    namedJob("X1", "BERT");
    namedJob("X2", "CARL");
    struct CaseT
    {
        const char* current;
        const char* shown;
    } cases[] = {
        {"X1", "X1"},
        {"NONE", "X2"}, // 913 names no job: the last registered job
    };
    for (const CaseT& c : cases)
    {
        // Text 913 has to be set before the search starts, as the job shown is picked on opening.
        // With X1 there the search shows X1, although X2 was stored later.
        setText(913, c.current);
        startSearch();
        ASSERT_NE(search(), nullptr) << c.current;
        EXPECT_EQ(str(search()->getName()), c.shown) << c.current;
        // Ends the whole quill so that the next pass opens a new search, then clears the installed
        // pointer so that it does not name the destroyed object.
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

TEST_F(JobSearchTest, LeftAndRightStepThroughTheJobsWrapping)
{
    namedJob("B");
    setText(913, "SITE");
    startSearch();
    ASSERT_NE(search(), nullptr);
    const std::string first = str(search()->getName());
    // The jobs are SITE and B. One step leads from the first to the other, and the second step has
    // no further job to go to, so arriving at the first name again proves the wrap.
    EXPECT_TRUE(search()->stepJob(false));
    const std::string second = str(search()->getName());
    EXPECT_NE(first, second);
    EXPECT_TRUE(search()->stepJob(false));
    EXPECT_EQ(str(search()->getName()), first); // wrapped
    EXPECT_EQ(str(search()->getPosition()).find('/') != std::string::npos, true);
}

TEST_F(JobSearchTest, WithOneJobLeftAndRightChangeNothing)
{
    setText(913, "SITE");
    startSearch();
    ASSERT_NE(search(), nullptr);
    // With a single job a step in either direction reports false and leaves name and position
    // alone.
    EXPECT_FALSE(search()->stepJob(true));
    EXPECT_FALSE(search()->stepJob(false));
    EXPECT_EQ(str(search()->getName()), "SITE");
    EXPECT_EQ(str(search()->getPosition()), "1/1");
}

TEST_F(JobSearchTest, AcceptingTheCurrentJobAddsCorrectionsOnlyWhenItHasNone)
{
    setText(913, "SITE");
    ASSERT_EQ(corrections("SITE"), 0);
    // The first pass finds no corrections and adds one record, giving 1. The second pass accepts
    // the same job, finds that record and adds none, so the count is still 1.
    for (int expected : {1, 1})
    {
        startSearch();
        ASSERT_NE(search(), nullptr);
        pushKey(KEY_ESC);
        runCommand(search()->acceptJob());
        EXPECT_EQ(corrections("SITE"), expected);
        m_quill.reset();
        QuillIC::install(nullptr);
    }
    EXPECT_EQ(corrections("SITE", JOBSEARCH_CODE), 1);
}

// Accepting a job writes its corrections: a storage that refuses them
// shows the memory box and no "job set" box, and the current job and the
// search stay; once there is room the same accept sets the job.
TEST_F(JobSearchTest, AnAcceptTheStorageRefusesKeepsTheCurrentJobAndTheSearch)
{
    namedJob("B");
    setText(913, "SITE");
    startSearch();
    ASSERT_NE(search(), nullptr);
    // The search opens on SITE, the current job. With two jobs one step reaches B, so the accept
    // would really change the current job.
    if (str(search()->getName()) != "B")
        ASSERT_TRUE(search()->stepJob(false));
    ASSERT_EQ(str(search()->getName()), "B");
    // Set after the search is open and the job chosen, so the refusal can come from the accept
    // alone.
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_ESC);
    CommandC* command = search()->acceptJob();
    // What the accept left pending is worked off while the storage is still full; after that there
    // is room again for the checks.
    drainPending();
    FSStorageC::getInstance()->setMemoryFull(false);
    ASSERT_NE(command, nullptr);
    // A command that does nothing leaves the search running; an accept that succeeds would end it.
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(shown(6700), 1);
    EXPECT_EQ(shown(2980), 0);
    EXPECT_EQ(text(913), "SITE");
    EXPECT_EQ(corrections("B"), 0);
    EXPECT_FALSE(inTransaction());
    ASSERT_NE(search(), nullptr);
    EXPECT_EQ(str(search()->getName()), "B");

    // The same dialog is used again without another step, which shows that the refused accept left
    // it usable.
    pushKey(KEY_ESC);
    runCommand(search()->acceptJob());
    EXPECT_EQ(shown(2980), 1);
    EXPECT_EQ(text(913), "B");
    EXPECT_EQ(corrections("B", JOBSEARCH_CODE), 1);
}

TEST_F(JobSearchTest, NewNamesAreCheckedInOrder)
{
    namedJob("SITE77");
    FixStringT allJobs;
    // The text that stands for all jobs may not become the name of a real job, so it is refused
    // with the same box as an empty name.
    allJobs.loadText(2);
    struct CaseT
    {
        std::string name;
        int box; // 0: stored
    } cases[] = {
        {"SITE77", 2950},
        {str(allJobs), 2970},
        {"", 2970},
        {"SITE7", 0}, // a prefix of an existing name
    };
    for (const CaseT& c : cases)
    {
        JseJobEntryDlgC* dialog = openEntry(c.name.c_str());
        ASSERT_NE(dialog, nullptr) << c.name;
        // The list of shown boxes grows across the passes. Its size before the store is the index
        // of the first box the store shows, and that first box tells which check spoke.
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_ESC);
        CommandC* command = dialog->storeJob();
        if (c.box != 0)
        {
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << c.name;
            ASSERT_GT(m_factory.shown.size(), before) << c.name;
            EXPECT_EQ(m_factory.shown[before], c.box) << c.name;
        }
        else
        {
            // Checked before the command runs: storeJob() itself writes the job and makes it the
            // current one.
            EXPECT_NE(loadJob(c.name.c_str()), nullptr);
            EXPECT_EQ(text(913), c.name);
        }
        runCommand(command);
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}

TEST_F(JobSearchTest, StoringANewJobWritesItsRecordAndCorrections)
{
    setText(914, "ANNA");
    JseJobEntryDlgC* dialog = openEntry("SITE7");
    ASSERT_NE(dialog, nullptr);
    // The entry takes the creator from text 914 when it opens, so the text is set beforehand.
    EXPECT_EQ(str(dialog->creator()), "ANNA");
    EXPECT_TRUE(dialog->getTimer().isRunning());
    dialog->note(0).assignNarrow("NORTH");
    pushKey(KEY_ESC);
    runCommand(dialog->storeJob());
    // Loaded anew from the storage, so the fields below are those written and not those in the
    // dialog.
    std::unique_ptr<FSJobC> job = loadJob("SITE7");
    ASSERT_NE(job, nullptr);
    EXPECT_STREQ(job->getCreator(), "ANNA");
    EXPECT_STREQ(job->getNote(0), "NORTH");
    EXPECT_TRUE(job->getCreationTime().isValid());
    EXPECT_EQ(corrections("SITE7", JOBSEARCH_CODE), 1);
    EXPECT_EQ(text(913), "SITE7");
    EXPECT_EQ(shown(2980), 1);
}

// Recording to the serial line (status 76): accepting a job and storing a
// new one show the serial-line box and end the search; no job record and no
// corrections record are written.
TEST_F(JobSearchTest, RecordingToTheSerialLineWritesNoJobAndNoCorrections)
{
    setText(913, "SITE");
    ASSERT_EQ(corrections("SITE"), 0);
    struct CaseT
    {
        const char* what;
        bool newJob;
    } cases[] = {{"accepting the shown job", false}, {"storing a new job", true}};
    for (const CaseT& c : cases)
    {
        CommandC* command = nullptr;
        if (c.newJob)
        {
            JseJobEntryDlgC* dialog = openEntry("SERIAL7");
            ASSERT_NE(dialog, nullptr) << c.what;
            // Switched on once the dialog is open, so that only the accept or the store meets it,
            // and switched off again before the results are checked.
            ASSERT_EQ(devSetStatus(76, 1), 0);
            pushKey(KEY_ESC);
            command = dialog->storeJob();
        }
        else
        {
            startSearch();
            ASSERT_NE(search(), nullptr) << c.what;
            ASSERT_EQ(devSetStatus(76, 1), 0);
            pushKey(KEY_ESC);
            command = search()->acceptJob();
        }
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_NE(command, nullptr) << c.what;
        // The command is inspected and deleted but not run, so the end of the search is read from
        // its operation.
        const ApplCmdC* end = toApplCmd(command);
        EXPECT_TRUE(end != nullptr && end->getOperation() == APPL_OP_END) << c.what;
        delete command;
        EXPECT_EQ(shown(6250), 1) << c.what;
        EXPECT_EQ(shown(2980), 0) << c.what;
        EXPECT_EQ(loadJob("SERIAL7"), nullptr) << c.what;
        EXPECT_EQ(corrections("SITE"), 0) << c.what;
        EXPECT_EQ(corrections("SERIAL7"), 0) << c.what;
        EXPECT_EQ(text(913), "SITE") << c.what;
        m_quill.reset();
        QuillIC::install(nullptr);
        // The box counts are expected to be exactly 1 or 0 in each pass, so the boxes of the pass
        // before must not be counted again.
        m_factory.shown.clear();
    }
}

TEST_F(JobSearchTest, AFullStorageRefusesTheNewJob)
{
    startSearch();
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_ESC);
    // With the storage full the softkey is still taken, but box 2960 comes instead of the entry.
    ASSERT_TRUE(pressSoftkey(JseJobSrchDlgC::SOFTKEY_NEW));
    drainPending();
    EXPECT_EQ(shown(2960), 1);
    EXPECT_NE(search(), nullptr); // the search stays
    m_quill.reset();
    QuillIC::install(nullptr);

    // Full only once the entry is open: the store fails, the entry stays.
    FSStorageC::getInstance()->setMemoryFull(false);
    setText(913, "SITE");
    JseJobEntryDlgC* dialog = openEntry("SITE8");
    ASSERT_NE(dialog, nullptr);
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_ESC);
    CommandC* command = dialog->storeJob();
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(shown(6700), 1);
    EXPECT_EQ(str(dialog->name()), "SITE8");
    // The current job changes with a successful store alone, so SITE is still set although the
    // name SITE8 was typed.
    EXPECT_EQ(text(913), "SITE");
}

// A new job and its corrections are one transaction: the storage full once
// the job record is written (when the corrections read the pressure) leaves
// no job either; the entry stays, the current job is the one it was.
TEST_F(JobSearchTest, ANewJobIsStoredWithItsCorrectionsOrNotAtAll)
{
    setText(913, "SITE");
    JseJobEntryDlgC* dialog = openEntry("SITE9");
    ASSERT_NE(dialog, nullptr);
    // Gives the pressure a value, so that the read that triggers the hook below delivers one.
    m_observation->values[531] = 1013.25;
    // The storage turns full in the middle of storeJob(): the job record already went in and the
    // corrections record is the first to be refused. Setting it full before the call would refuse
    // the job record itself and not test the transaction.
    m_observation->onRead = [](unsigned short id) {
        if (id == 531)
            FSStorageC::getInstance()->setMemoryFull(true);
    };
    pushKey(KEY_ESC);
    CommandC* command = dialog->storeJob();
    // The hook has to go before the second store below, which reads the pressure again and would
    // otherwise fill the storage once more.
    m_observation->onRead = nullptr;
    FSStorageC::getInstance()->setMemoryFull(false);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(shown(6700), 1);
    EXPECT_EQ(loadJob("SITE9"), nullptr);
    EXPECT_EQ(corrections("SITE9"), 0);
    EXPECT_EQ(text(913), "SITE");
    EXPECT_FALSE(inTransaction());

    // Room again: the job with its corrections.
    pushKey(KEY_ESC);
    runCommand(dialog->storeJob());
    EXPECT_NE(loadJob("SITE9"), nullptr);
    EXPECT_EQ(corrections("SITE9", JOBSEARCH_CODE), 1);
    EXPECT_EQ(text(913), "SITE9");
}
} // namespace

namespace
{
TEST_F(JobSearchTest, FramesOfTheSearchTheEntryAndTheSetBox)
{
    // A fixed clock and a fixed creation time keep the frames the same from run to run.
    setClockValuesFromTimeStamp(TimeStampT::fromDate(2026, 5, 4, 10, 20, 30));
    FSJobC job;
    job.setName("SITE7");
    job.setCreator("ANNA");
    job.setNote(0, "NORTH FIELD");
    job.setNote(1, "BLOCK 4");
    job.setCreationTime(TimeStampT::fromDate(2026, 5, 4, 9, 15, 0));
    ASSERT_TRUE(job.store());
    setText(913, "SITE7");
    startSearch();
    ASSERT_NE(search(), nullptr);
    expectGoldenFrame("jse_2900_search");
    // The box is drawn on its own; no job is accepted, so the search stays open for the entry
    // frame that follows.
    JseSetMesDlgC box;
    expectGoldenBoxFrame("jse_2980_set", box);
    setText(914, "ANNA");
    ASSERT_TRUE(pressSoftkey(JseJobSrchDlgC::SOFTKEY_NEW));
    ASSERT_NE(entry(), nullptr);
    entry()->name().assignNarrow("SITE8");
    entry()->note(0).assignNarrow("SOUTH");
    expectGoldenFrame("jse_2920_entry");
}
} // namespace
