// The program set-up panel on a real job database: what it judges set from
// the job's records against the current values (job with corrections, the
// newest station within 5e-05, the newest orientation within 2e-05 across
// the zero direction, the newest tolerance record), the keys, the lines
// without their applications and a start with nothing set.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "MsgBoxFixture.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/WidgetIC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/SetupServicesIC.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/InitDlgC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"

namespace
{
using namespace msgbox;
namespace fs = std::filesystem;

int setupCount(const char* job, std::uint8_t type)
{
    FSUserIteratorC records;
    records.setJobName(job);
    records.addItemType(type);
    return records.start(false) ? records.getCount() : 0;
}

std::int32_t setupNewestId(const char* job, std::uint8_t type)
{
    FSUserIteratorC records;
    records.setJobName(job);
    records.addItemType(type);
    records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    FSRecordRefT ref;
    if (records.start(false))
        records.getCurrentRef(ref);
    return ref.isValid() ? ref.key : -1;
}

class SetupPanelTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        fs::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(devSetStatus(121, 0), 0);
        ASSERT_EQ(devSetStatus(174, 0), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
        setValue(84, 1000.0);
        setValue(85, 2000.0);
        setValue(86, 300.0);
        setValue(88, 1.5);
        setValue(426, 1.0);
        ASSERT_EQ(devSetSysAscii(912, "ST1"), 0);
        ASSERT_EQ(devSetSysAscii(72, "BS1"), 0);
    }
    void TearDown() override
    {
        SetupServicesIC::install(nullptr);
        m_quill.reset();
        QuillIC::install(nullptr);
        FSStorageC::destroyInstance();
        FSMgrIC::install(&m_doubles.fs);
        MsgBoxFixture::TearDown();
    }
    void setValue(unsigned short id, double value) { ASSERT_EQ(devSetSysValue(id, value, false), 0) << id; }
    void makeJob(const char* name, bool corrections)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.store()) << name;
        if (corrections)
        {
            FSCorrectionsC record;
            record.setJobName(name);
            ASSERT_TRUE(record.store());
        }
        ASSERT_EQ(devSetSysAscii(913, name), 0);
    }
    FSRecordRefT station(const char* job, double easting)
    {
        FSStationC s;
        s.setJobName(job);
        s.setPointId("ST1");
        s.setEasting(easting);
        s.setNorthing(2000.0);
        s.setHeight(300.0);
        s.setInstrumentHeight(1.5);
        EXPECT_TRUE(s.store());
        return s.getRecordRef();
    }
    void orientation(const char* job, const FSRecordRefT& stationRef, double azimuth)
    {
        FSOrientationResultC o;
        o.setJobName(job);
        o.setPointId("BS1");
        o.setAzimuth(azimuth);
        o.setOrientationFlag(true);
        o.setStationRef(stationRef);
        EXPECT_TRUE(o.store());
    }
    void tolerance(const char* job, const char* name, double second, bool inToleranceJob)
    {
        FSTolTraverseC t;
        t.setName(name);
        t.setFirstTolerance(0.001);
        t.setSecondTolerance(second);
        t.setThirdTolerance(0.01);
        if (inToleranceJob)
        {
            EXPECT_TRUE(t.storeInToleranceJob());
            return;
        }
        t.setJobName(job);
        EXPECT_TRUE(t.store());
    }
    std::unique_ptr<InitDlgC> panel(std::uint8_t code = 'k')
    {
        auto dialog = std::make_unique<InitDlgC>(InitDlgC::LAYOUT_PROGRAMS, &m_title, InitDlgC::START_SOFTKEY,
                                                 &m_start, code);
        dialog->refreshStates();
        return dialog;
    }
    CommandC* key(InitDlgC& dialog, std::int32_t code)
    {
        KeyEvtC event(code, char16_t(0xFFFF));
        CommandC* command = nullptr;
        dialog.onKey(&event, command);
        return command;
    }

    std::unique_ptr<QuillC> m_quill;
    FixStringT m_title{u'T'};
    UserCmdC m_start{CMD_KIND_USER, 4242};
};

TEST_F(SetupPanelTest, TheJobCountsOnlyWithANameAndACorrectionsRecord)
{
    for (const char* name : {"*", ""})
    {
        ASSERT_EQ(devSetSysAscii(913, name), 0);
        EXPECT_FALSE(panel()->isJobSet()) << "'" << name << "'";
    }
    makeJob("BARE", false);
    auto bare = panel();
    EXPECT_FALSE(bare->isJobSet());
    EXPECT_EQ(narrow(bare->getJobName()), "BARE");
    makeJob("FULL", true);
    auto full = panel();
    EXPECT_TRUE(full->isJobSet());
    EXPECT_FALSE(full->isStationSet()) << "no station record";
    EXPECT_EQ(narrow(full->getStateText(0)), "set");
    EXPECT_EQ(narrow(full->getStateText(1)), "not set");
    FixStringT name;
    EXPECT_TRUE(getCurrentJobName(name));
    EXPECT_EQ(narrow(name), "FULL");
    EXPECT_TRUE(getBacksightPointId(name));
    EXPECT_EQ(narrow(name), "BS1");
}

TEST_F(SetupPanelTest, StationAndOrientationFollowTheNewestRecordsAgainstTheCurrentValues)
{
    makeJob("J", true);
    orientation("J", station("J", 1000.0 + 4e-05), 1.0);
    auto near = panel();
    EXPECT_TRUE(near->isStationSet());
    EXPECT_TRUE(near->isOrientationSet());
    // The newest station 5e-05 off: neither is set.
    station("J", 1000.0 + 5e-05);
    auto off = panel();
    EXPECT_FALSE(off->isStationSet());
    EXPECT_FALSE(off->isOrientationSet());
    // Back in place; the orientation's other face or another backsight.
    orientation("J", station("J", 1000.0), 1.0);
    EXPECT_TRUE(panel()->isOrientationSet());
    ASSERT_EQ(devSetStatus(121, 1), 0);
    EXPECT_FALSE(panel()->isOrientationSet());
    ASSERT_EQ(devSetStatus(121, 0), 0);
    ASSERT_EQ(devSetSysAscii(72, "BS2"), 0);
    EXPECT_FALSE(panel()->isOrientationSet());
}

TEST_F(SetupPanelTest, AzimuthsCompareAcrossTheZeroDirection)
{
    struct CaseT
    {
        double stored;
        double current;
        bool match;
    };
    for (const CaseT& c : {CaseT{6.28318, 0.000001, true}, CaseT{6.28318, 0.0001, false}, CaseT{1.0, 1.00001, true},
                           CaseT{1.0, 1.00003, false}, CaseT{0.000001, 6.28318, true}, CaseT{3.0, 3.00002, true}})
        EXPECT_EQ(InitDlgC::azimuthMatches(c.stored, c.current), c.match) << c.stored << " " << c.current;
}

TEST_F(SetupPanelTest, TolerancesComeFromAnUploadOrMatchTheStoredSet)
{
    makeJob("T", true);
    EXPECT_FALSE(panel()->areTolerancesSet()) << "no tolerance record";
    tolerance("T", "Uploaded", 0.005, false);
    EXPECT_TRUE(panel()->areTolerancesSet());
    // A named set whose last stored version is 0.0002 apart in value 2.
    tolerance("", "SET A", 0.005, true);
    tolerance("", "SET A", 0.0052, true);
    tolerance("T", "SET A", 0.005, false);
    EXPECT_FALSE(panel()->areTolerancesSet());
    tolerance("", "SET A", 0.00505, true);
    EXPECT_TRUE(panel()->areTolerancesSet()) << "within 0.0001 of the last version";
}

TEST_F(SetupPanelTest, EscapeEndsTheProgramAndTheUserKeysOnlyBeep)
{
    auto dialog = panel();
    CommandC* command = key(*dialog, KEY_ESC);
    auto* end = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), 3);
    delete command;
    for (std::int32_t code : {KEY_USER1, KEY_USER2, KEY_SYSTEM})
    {
        command = key(*dialog, code);
        ASSERT_NE(command, nullptr) << code;
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << code;
        delete command;
    }
}

TEST_F(SetupPanelTest, AStartWithNothingSetRecordsJobCorrectionsStationAndOrientationInOrder)
{
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    auto dialog = panel();
    EXPECT_FALSE(dialog->isJobSet());
    CommandC* command = m_start.clone();
    dialog->startProgram(command);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getValue(), 4242) << "the program's start goes on";
    EXPECT_EQ(command->getTarget(), dialog.get());
    delete command;
    EXPECT_EQ(dialog->getSetupFlags() & 0xF, 0xFu);
    // The default job, then its corrections, station and orientation, each
    // once and in this order; the panel now sees them all set.
    char job[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(913, job), 0);
    EXPECT_STREQ(job, "DEFAULT");
    std::vector<std::int32_t> ids;
    for (std::uint8_t type : {FS_ITEM_CORRECTIONS, FS_ITEM_STATION, FS_ITEM_ORIENTATION_RESULT})
    {
        EXPECT_EQ(setupCount(job, type), 1) << int(type);
        ids.push_back(setupNewestId(job, type));
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    auto again = panel();
    EXPECT_TRUE(again->isJobSet());
    EXPECT_TRUE(again->isStationSet());
    EXPECT_TRUE(again->isOrientationSet());

    // Compensator out of range: nothing is recorded and the start is refused.
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    ASSERT_EQ(devSetStatus(174, 2), 0);
    command = m_start.clone();
    pushKey(KEY_ESC);
    dialog->startProgram(command);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(setupCount("DEFAULT", FS_ITEM_STATION), 1);
}

TEST_F(SetupPanelTest, LinesWithoutTheirApplicationsShowTheNotAvailableBox)
{
    makeJob("J", true);
    auto dialog = panel();
    for (std::int16_t line : {InitDlgC::JOB_LINE, InitDlgC::STATION_LINE})
    {
        m_factory.shown.clear();
        CommandC* command = new ApplCmdC(0);
        command->setTarget(RegistryC::getInstance()->findAdget(line));
        pushKey(KEY_ESC);
        dialog->filterCommand(command);
        ASSERT_NE(command, nullptr) << line;
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << line;
        delete command;
        int boxes = 0;
        for (int shown : m_factory.shown)
            boxes += shown == 6755 ? 1 : 0;
        EXPECT_EQ(boxes, 1) << line;
    }
    // Tolerances of a program without a tolerance application: nothing.
    CommandC* command = new ApplCmdC(0);
    command->setTarget(RegistryC::getInstance()->findAdget(InitDlgC::TOLERANCE_LINE));
    dialog->filterCommand(command);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
}
// The panel as a program shows it, from a test application: the job set with
// its station, the orientation and tolerances missing; English and German.
TEST_F(SetupPanelTest, FramesInEnglishAndGerman)
{
    makeJob("FIELD 7", true);
    station("FIELD 7", 1000.0);
    FixStringT title;
    title.assignNarrow("Survey");
    // The language data stays in use until the next load.
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& [lay, tag] : {std::pair{ORLA_WIDGET_TEST_LAY, "en"}, std::pair{ORLA_WIDGET_TEST_LAY_DE, "de"}})
    {
        images.push_back(gfx::readHostFile(lay));
        ASSERT_FALSE(images.back().empty()) << lay;
        loadUiResources(images.back().data(), static_cast<std::uint32_t>(images.back().size()));
        auto* application = new UserApplicationC();
        ASSERT_EQ(m_quill->startApplication(application), 0);
        auto* dialog =
            new InitDlgC(InitDlgC::LAYOUT_PROGRAMS, &title, InitDlgC::START_SOFTKEY, &m_start, 'k');
        ASSERT_TRUE(application->pushDialog(dialog));
        ASSERT_TRUE(application->start());
        EXPECT_TRUE(dialog->isStationSet());
        CommandC* pass = nullptr;
        dialog->getWidget()->passEvent(DisplayContextIC::instance(), pass);
        delete pass;
        const std::string diff =
            gfx::compareGolden(std::string("w46_setup_panel_") + tag, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
        delete application->popDialog();
        m_quill.reset();
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
    }
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}
} // namespace
