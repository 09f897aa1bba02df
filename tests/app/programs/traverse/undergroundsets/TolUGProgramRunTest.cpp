// The tolerance program in process, as an underground program's set-up
// panel would start it: the real panel of code 't' over the real device
// services and job files, its tolerance line through the composition
// root's set-up services and tolerance-set provider, the real TolUGApplC
// walking 19479, 19400, 19435 and 19485. The job "Tolerance" and the
// current job are read back by sqlite3 and the storage's outside reader.
#include "UndergroundSetsFixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/assembly/ProviderAssemblyC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/TraverseTolerancesIC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/station/TolUGApplC.h"
#include "app/programs/traverse/undergroundsets/TolUGViewDlgC.h"
#include "app/storage/FSCorrectionsC.h"

namespace
{
using namespace ugsets;

// The program behind the panel: it only shows it.
class PanelHostApplC : public UserApplicationC
{
public:
    explicit PanelHostApplC(InitDlgC* panel) : m_panel(panel) {}
    bool start() override
    {
        if (getTopDialog() == nullptr && m_panel != nullptr && !pushDialog(m_panel))
        {
            delete m_panel;
            m_panel = nullptr;
        }
        return UserApplicationC::start();
    }

private:
    InitDlgC* m_panel;
};

std::string tolRunOutput(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(no pipe)";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    if (::pclose(pipe) != 0)
        out += "(failed)";
    return out;
}

std::string doubleToken(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char token[24];
    std::snprintf(token, sizeof token, "d:%016llx", static_cast<unsigned long long>(bits));
    return token;
}

class TolUGProgramRunTest : public UndergroundSetsFixture
{
protected:
    void SetUp() override
    {
        UndergroundSetsFixture::SetUp();
        // A job the panel takes as set: it holds a corrections record.
        FSCorrectionsC corrections;
        corrections.setJobName("SITE");
        ASSERT_TRUE(corrections.store());
        // The composition root as the instrument starts it; the fixture's
        // doubles keep their slots.
        ProviderAssemblyC::installAll();
    }
    void TearDown() override
    {
        closeAll();
        ProviderAssemblyC::removeAll();
        UndergroundSetsFixture::TearDown();
    }
    InitDlgC& openPanel(std::uint8_t code)
    {
        closeAll();
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* panel = new InitDlgC(InitDlgC::LAYOUT_PROGRAMS, &m_title, InitDlgC::START_SOFTKEY, &m_start, code);
        EXPECT_EQ(m_quill->startApplication(new PanelHostApplC(panel)), 0);
        draw();
        return *panel;
    }
    TolUGApplC* tolerances() const
    {
        return m_quill != nullptr ? dynamic_cast<TolUGApplC*>(m_quill->getTopApplication()) : nullptr;
    }
    TolUGViewDlgC* view() const { return dynamic_cast<TolUGViewDlgC*>(top()); }
    // The boxes shown while the call runs.
    template <class F>
    std::vector<int> shownDuring(F call)
    {
        const std::size_t before = m_factory.shown.size();
        call();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    // The set records of a job as sqlite3 reads them from its file: the
    // job's name, then each record's item type and text id.
    std::string sqliteSets(const char* job) const
    {
        const std::string folder = m_root.host("Internal Memory/DB");
        std::string out;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() != ".db")
                continue;
            const std::string file = entry.path().string();
            const std::string name = tolRunOutput("/usr/bin/sqlite3 -readonly '" + file +
                                                  "' \"SELECT fs_value FROM fs_info WHERE fs_key='fsjobname'\"");
            if (name != std::string(job) + "\n")
                continue;
            out += tolRunOutput("/usr/bin/sqlite3 -readonly '" + file +
                                "' \"SELECT fs_itemtype, fs_textid FROM fs_main WHERE fs_itemtype=52 ORDER BY fs_recid\"");
        }
        return out;
    }
    // The outside reader's line of a stored set: job, content type, row id,
    // item type, stamp, application id, sub-id, three tolerances, count
    // setting, option setting, name.
    static std::string line(const char* job, int content, const FSTolTraverseC& set)
    {
        return std::string(job) + " " + std::to_string(content) + " " + std::to_string(set.getRecordRef().rowId()) +
               " i:52 i:" + std::to_string(set.getTimeStamp().getSeconds()) + " i:" + std::to_string(set.getAppId()) +
               " i:0 " + doubleToken(set.getFirstTolerance()) + " " + doubleToken(set.getSecondTolerance()) + " " +
               doubleToken(set.getThirdTolerance()) + " i:" + std::to_string(set.getCountSetting()) + " i:" +
               std::to_string(set.getOptionSetting()) + " t:" + set.getName() + "\n";
    }
    void expectOutsideRecords(const std::string& lines, int count)
    {
        const std::string folder = m_root.host("Internal Memory/DB");
        std::ofstream(folder + "/records.txt") << lines;
        const std::string out = tolRunOutput("/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                             "/tests/app/storage/python/read_records.py '" + folder + "' 2>&1");
        EXPECT_EQ(out.find("(failed)"), std::string::npos) << out;
        EXPECT_NE(out.find(" " + std::to_string(count) + " records compared, 0 failures"), std::string::npos) << out;
        std::filesystem::remove(folder + "/records.txt");
    }

    FixStringT m_title{u'T'};
    UserCmdC m_start{CMD_KIND_USER, 4242};
};
} // namespace

TEST_F(TolUGProgramRunTest, ThePanelsToleranceLineChoosesAndEditsTheSets)
{
    ASSERT_NE(TraverseTolerancesIC::instance(), nullptr) << "installed by the composition root";
    ASSERT_EQ(devSetSysValue(1232, 0.02, false), 0);
    ASSERT_EQ(devSetStatus(314, 4), 0);
    ASSERT_EQ(devSetStatus(315, 3), 0);

    // The tolerance line (4) starts the program on its menu: no "not
    // available" box.
    InitDlgC& panel = openPanel('t');
    std::vector<int> shown = shownDuring([&] { deliverKey(KEY_0 + 4); });
    ASSERT_NE(tolerances(), nullptr);
    EXPECT_EQ(shown, std::vector<int>{19479});
    EXPECT_EQ(tolerances()->getState(), TolUGApplC::STATE_MENU);

    // Line 1: the set of the job; Tertiary chosen by the arrows, accepted:
    // stored in the job, the confirmation box, the program ends.
    deliverKey(KEY_0 + 1);
    ASSERT_EQ(topId(), 19400);
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_RIGHT);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->getShownSet(), 2);
    pushKey(KEY_ESC); // closes the confirmation
    shown = shownDuring([&] { EXPECT_TRUE(pressSoftkey(19400 + TolUGViewDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shown, std::vector<int>{19470});
    drainPending();
    EXPECT_EQ(tolerances(), nullptr) << "the program ended";
    EXPECT_EQ(topId(), InitDlgC::LAYOUT_PROGRAMS);
    EXPECT_EQ(TolSetListT::instance()->getProgramCode(), 255) << "the list was deleted with the program";
    panel.refreshStates();
    EXPECT_TRUE(panel.areTolerancesSet()) << "the job's set is the stored one";

    EXPECT_EQ(sqliteSets(FS_TOLERANCE_JOB), "52|PRIMARY\n52|SECONDARY\n52|TERTIARY\n");
    EXPECT_EQ(sqliteSets("SITE"), "52|TERTIARY\n");

    // Line 2: edit the sets; Secondary's second distance changed, accepted
    // as current, then accepted for the job.
    deliverKey(KEY_0 + 4);
    deliverKey(KEY_0 + 2);
    ASSERT_EQ(topId(), 19435);
    EXPECT_EQ(view()->getShownSet(), 2) << "the job's set is current";
    deliverKey(KEY_LEFT);
    ASSERT_EQ(view()->getShownSet(), 1);
    view()->setEditedDistance(1, 0.025);
    commit(*view(), view()->getDistanceField(1));
    ASSERT_TRUE(pressSoftkey(19435 + TolUGViewDlgC::KEY_ACCEPT));
    ASSERT_EQ(topId(), 19485);
    EXPECT_EQ(view()->getShownSet(), 1);
    EXPECT_EQ(view()->getEditedDistance(1), 0.025);
    pushKey(KEY_ESC);
    shown = shownDuring([&] { EXPECT_TRUE(pressSoftkey(19485 + TolUGViewDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shown, std::vector<int>{19470});
    drainPending();
    EXPECT_EQ(tolerances(), nullptr);
    EXPECT_EQ(value(1233), 0.025);
    EXPECT_EQ(sqliteSets("SITE"), "52|TERTIARY\n52|SECONDARY\n");
    EXPECT_EQ(sqliteSets(FS_TOLERANCE_JOB), "52|PRIMARY\n52|SECONDARY\n52|TERTIARY\n")
        << "the instrument's sets are stored by 19450 only";

    // Every record whole, by the outside reader.
    const std::vector<FSTolTraverseC> instrument = toleranceJobSets();
    const std::vector<FSTolTraverseC> job = sets("SITE");
    ASSERT_EQ(instrument.size(), 3u);
    ASSERT_EQ(job.size(), 2u);
    EXPECT_EQ(instrument[1].getAppId(), 116);
    EXPECT_EQ(instrument[1].getSecondTolerance(), 0.02);
    EXPECT_EQ(instrument[1].getCountSetting(), 4);
    EXPECT_EQ(job[1].getAppId(), 100);
    EXPECT_EQ(job[1].getThirdTolerance(), 0.025);
    std::string lines;
    for (const FSTolTraverseC& set : instrument)
        lines += line(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE, set);
    for (const FSTolTraverseC& set : job)
        lines += line("SITE", FS_CONTENT_MEASUREMENT, set);
    expectOutsideRecords(lines, 5);
}

TEST_F(TolUGProgramRunTest, EveryUndergroundCodeReachesTheSets)
{
    // 'v' and 'w' load the sets of 't' (code 116), 'W' its own (87): the
    // records the first load makes carry the code.
    const std::pair<std::uint8_t, int> cases[] = {{'v', 116}, {'W', 87}, {'u', 117}, {'w', 116}};
    for (const auto& [code, stored] : cases)
    {
        SCOPED_TRACE(code);
        deleteToleranceJob(); // none before the first
        openPanel(code);
        const std::vector<int> shown = shownDuring([&] { deliverKey(KEY_0 + 4); });
        ASSERT_NE(tolerances(), nullptr);
        EXPECT_EQ(shown, std::vector<int>{19479});
        const std::vector<FSTolTraverseC> made = toleranceJobSets();
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(made[0].getAppId(), stored);
        // ESC on the menu ends the program.
        deliverKey(KEY_ESC);
        EXPECT_EQ(tolerances(), nullptr);
    }
}

TEST_F(TolUGProgramRunTest, QuittingTheEditWithoutSavingPutsTheValuesBack)
{
    openPanel('t');
    deliverKey(KEY_0 + 4);
    deliverKey(KEY_0 + 2);
    ASSERT_EQ(topId(), 19435);
    ASSERT_EQ(view()->getShownSet(), 0);
    view()->setEditedDistance(0, 0.033);
    commit(*view(), view()->getDistanceField(0));
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(view()->getShownSet(), 1);
    ASSERT_EQ(value(1229), 0.033) << "written as the set changed";
    // ESC asks; NO keeps the edit, YES quits without saving: the value the
    // change of set wrote goes back.
    pushKey(KEY_SOFT4);
    std::vector<int> shown = shownDuring([&] { deliverKey(KEY_ESC); });
    drainPending();
    EXPECT_EQ(shown, std::vector<int>{19475});
    EXPECT_EQ(topId(), 19435);
    EXPECT_EQ(value(1229), 0.033);
    pushKey(KEY_SOFT1);
    shown = shownDuring([&] { deliverKey(KEY_ESC); });
    drainPending();
    EXPECT_EQ(shown, (std::vector<int>{19475, 19479}));
    EXPECT_EQ(topId(), 19479);
    EXPECT_EQ(value(1229), 0.01) << "the value the set started with";
    EXPECT_EQ(TolSetListT::instance()->getSet(0).getSecondTolerance(), 0.01);
    EXPECT_TRUE(sets("SITE").empty());
}
