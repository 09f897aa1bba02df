#pragma once
// The underground tolerance sets over the survey's fixture: real job files
// (the current job "SITE" and the job "Tolerance"), pools, boxes and the
// built language file; the views run in a small program of their own that
// keeps the answers of their StoCmdC.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../survey/SurveyFixture.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/TraverseTolerancesC.h"
#include "app/programs/survey/StoCmdC.h"
#include "app/programs/traverse/undergroundsets/TolSetListT.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTolItemIteratorC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace ugsets
{
// Runs one dialog alone and keeps what its StoCmdC answered.
class TolHostApplC : public UserApplicationC
{
public:
    explicit TolHostApplC(DialogAdgC* dialog) : m_dialog(dialog) {}
    bool start() override
    {
        if (getTopDialog() == nullptr && m_dialog != nullptr && !pushDialog(m_dialog))
        {
            delete m_dialog;
            m_dialog = nullptr;
        }
        return UserApplicationC::start();
    }
    void filterCommand(CommandC*& command) override
    {
        if (const StoCmdC* sto = StoCmdC::fromCommand(command))
            answers.push_back(sto->getResult());
        UserApplicationC::filterCommand(command);
    }
    std::vector<std::int32_t> answers;

private:
    DialogAdgC* m_dialog;
};

class UndergroundSetsFixture : public survey::SurveyFixture
{
protected:
    void SetUp() override
    {
        survey::SurveyFixture::SetUp();
        // A new instrument: every set value reads 0.
        for (unsigned short id = 1228; id <= 1236; ++id)
            ASSERT_EQ(devSetSysValue(id, 0.0, false), 0) << id;
        for (unsigned short id = 312; id <= 317; ++id)
            ASSERT_EQ(devSetStatus(id, 0), 0) << id;
    }
    void TearDown() override
    {
        dropFullTrigger();
        m_quill.reset();
        QuillIC::install(nullptr);
        TraverseTolerancesC::destroyInstance();
        TolSetListT::destroyInstance();
        survey::SurveyFixture::TearDown();
    }
    // The list of the program code, loaded.
    static TolSetListT& loadedList(std::uint8_t code = 116)
    {
        TolSetListT* list = TolSetListT::instance();
        EXPECT_NE(list, nullptr);
        list->setProgramCode(code);
        list->loadAll();
        return *list;
    }
    // The dialog shown alone in its host program.
    TolHostApplC& host(DialogAdgC* dialog)
    {
        m_quill.reset();
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new TolHostApplC(dialog);
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        draw();
        return *appl;
    }
    void closeAll()
    {
        m_quill.reset();
        QuillIC::install(nullptr);
    }
    // The commit of a field or list: the dialogs' command from that adget.
    static void commit(UserDialogAdgC& dialog, AdgetC& from)
    {
        CommandC* command = new StoCmdC(CMD_KIND_USER, 0);
        command->setTarget(&from);
        dialog.filterCommand(command);
        delete command;
    }
    // The set records of a job in record order.
    static std::vector<FSTolTraverseC> sets(const char* job, int content = FS_CONTENT_MEASUREMENT)
    {
        std::vector<FSTolTraverseC> out;
        FSItemIteratorC walk;
        walk.setJobName(job);
        walk.setContentType(content);
        walk.addItemType(FS_ITEM_TOLERANCE_SET);
        walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        walk.setWrapAround(false);
        if (!walk.start(false) || walk.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSTolTraverseC record;
            EXPECT_TRUE(record.load(ref));
            out.push_back(record);
        } while (walk.next());
        return out;
    }
    static std::vector<FSTolTraverseC> toleranceJobSets() { return sets(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE); }
    static FSTolTraverseC makeSet(const char* name, double angle, double d1, double d2, std::int16_t count,
                                  std::int16_t option)
    {
        FSTolTraverseC set;
        set.setName(name);
        set.setFirstTolerance(angle);
        set.setSecondTolerance(d1);
        set.setThirdTolerance(d2);
        set.setCountSetting(count);
        set.setOptionSetting(option);
        return set;
    }
    // A set record stored in the current job "SITE" (as an upload leaves it).
    static void storeInJob(FSTolTraverseC set)
    {
        set.setJobName("SITE");
        ASSERT_TRUE(set.store());
    }
    // The job "Tolerance" takes no more rows once it holds count of them: a
    // full storage for its inserts.
    void fullAfter(int count)
    {
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_EQ(storage->getDatabase().lookupJob(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE, alias, jobId),
                  ISDatabaseC::LOOKUP_OK);
        const std::string sql = "CREATE TEMP TRIGGER tol_full BEFORE INSERT ON " + alias +
                                ".fs_main WHEN (SELECT COUNT(*) FROM " + alias + ".fs_main) >= " +
                                std::to_string(count) + " BEGIN SELECT RAISE(FAIL, 'full'); END";
        std::string error;
        ASSERT_EQ(storage->getConnection().exec(sql, &error), ISConnectionC::RC_OK) << error;
        m_trigger = true;
    }
    void dropFullTrigger()
    {
        if (m_trigger)
            FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.tol_full");
        m_trigger = false;
    }
    bool m_trigger = false;
};
} // namespace ugsets
