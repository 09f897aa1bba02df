// Set station through the main object with a point-search double, and the
// tolerance settings: the free-station dialog on its own and the traverse
// tolerance program over a double of the traverse's tolerance sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "PointSearchDouble.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/programs/station/TolSureToTerminateDlgC.h"
#include "app/programs/station/TolTolerancesSetDlgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/TraverseTolerancesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/SetupServicesC.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FstSetToleranceDlgC.h"
#include "app/programs/station/SetStationApplC.h"
#include "app/programs/station/SstHiEntryDlgC.h"
#include "app/programs/station/SstPtIdEntryDlgC.h"
#include "app/programs/station/TolUGApplC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
using namespace orientationtest;

// The height transfer: started with its arguments, it sets nothing itself.
class TransferProgramsD : public FieldProgramsIC
{
public:
    // The calls from here to clearCheckTiePoints are inert answers that satisfy the interface.
    // Only createHeightTransferAppl records anything.
    ApplicationC* createSurveyAppl(std::int16_t, std::int32_t) override { return nullptr; }
    bool isSurveyApplication(const ApplicationC*) const override { return false; }
    DialogAdgC* createQuickSurveyDialog(ApplicationC&) override { return nullptr; }
    ApplicationC* createDataManagerAppl(std::int32_t) override { return nullptr; }
    void runStorageStatusBox(double, std::int32_t) override {}
    void storeHiddenPointRodSettings(double, double, double) override {}
    void storeRodMeasurementSettings() override {}
    void storeCheckTiePoint(std::uint8_t) override {}
    void clearCheckTiePoints() override {}
    // Takes a snapshot of the station at the moment of the start, because the test must prove that
    // set station puts the chosen point in force before it hands over, not after.
    ApplicationC* createHeightTransferAppl(std::int32_t variant, std::int32_t flag) override
    {
        started.push_back({variant, flag});
        // What the transfer reads as its station when it starts.
        stationSeen = SetStationProgramTextOf(912);
        eastingSeen = valueOf(84);
        // An idle application takes the place of the transfer on the stack, so the test can end it
        // and see set station resume.
        return new IdleApplC();
    }
    static std::string SetStationProgramTextOf(unsigned short id)
    {
        // Zero-filled, so a read that writes nothing gives an empty string.
        char buffer[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, buffer);
        return buffer;
    }
    static double valueOf(unsigned short id)
    {
        double display = 0.0;
        // Starts at -1, so a read that writes nothing cannot pass for the expected easting of 500.
        // The system value is returned, not the display value.
        double system = -1.0;
        devGetSysValue(id, VALUE_CURRENT, display, system);
        return system;
    }
    // Pairs of variant and flag in order of the starts. They add up over all starts within one
    // test.
    std::vector<std::pair<std::int32_t, std::int32_t>> started;
    std::string stationSeen;
    double eastingSeen = 0.0;
};

// The fields of one stored station record that the tests compare, copied out so that the iterator
// and the record object need not stay alive.
struct StationRowT
{
    std::string id;
    double e, n, h, hi;
    int appId, subId;
};

// Runs the real set station program under a QuillC with the point search replaced. A test usually
// starts the program, answers a search with searchAndTake, enters a height and closes the
// confirmation with ESC, then compares the system values with the records from stations().
class SetStationProgramTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        // The search is reached through a global pointer to a member of this fixture, so TearDown
        // has to clear it again.
        PointSearchIC::install(&m_search);
        m_p1 = recordFixedPoint("P1", "SITE", 500.0, 600.0, 50.0, "PC1");
        m_p2 = recordFixedPoint("P2", "SITE", 700.0, 800.0, 70.0, "PC2");
        // A point with a height but no plane coordinates. It can be found but not taken as a
        // station.
        m_noxy = recordFixedPoint("NOXY", "SITE", INVALID_DOUBLE, INVALID_DOUBLE, 10.0, "");
        // The entry tells set station whether a height transfer was completed. It starts at 0, and
        // only the completed pass of the transfer test raises it to 1.
        setTemp(0.0);
    }
    void TearDown() override
    {
        // The program is destroyed while the search double is still installed, then the global
        // pointers are cleared.
        m_quill.reset();
        PointSearchIC::install(nullptr);
        // The double for the field programs is a local of the test that installs it, so its
        // pointer must not stay behind for the next test.
        FieldProgramsIC::install(nullptr);
        OrientationFixture::TearDown();
    }
    static void setTemp(double done)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(devSetTempPoolData(SetStationApplC::TRANSFER_DONE_ENTRY, "", done, SPL_UNIT_NUMBER, 0, false), 0);
    }
    // Starts set station in a fresh QuillC. Tests that start it more than once reset m_quill
    // between the runs, because the assignment would otherwise build the new one before the old
    // one is destroyed.
    SetStationApplC& startProgram()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        SetupServicesC::installIfEmpty();
        ApplicationC* appl = SetupServicesIC::instance()->createSetStationAppl(107);
        // The services are needed only to create the application, which goes on running without
        // them.
        SetupServicesC::destroyInstance();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        // The cast relies on the services creating a SetStationApplC here. Each start sets m_appl
        // anew, so a pointer from an earlier run must not be used.
        m_appl = static_cast<SetStationApplC*>(appl);
        return *m_appl;
    }
    // Gives -1 when there is no application or it shows no dialog, so a comparison with a real
    // dialog id fails instead of crashing.
    std::int16_t topId() const
    {
        ApplicationC* top = m_quill->getTopApplication();
        return top != nullptr && top->getTopDialog() != nullptr ? top->getTopDialog()->getId() : -1;
    }
    // The search of the softkey answers the point; the search program ends
    // and set station runs again.
    void searchAndTake(std::int16_t softkey, const char* id, const FSRecordRefT& ref)
    {
        m_search.answerId = id;
        m_search.answerRef = ref;
        ASSERT_TRUE(pressSoftkey(softkey));
        ASSERT_NE(m_quill->getTopApplication(), m_appl);
        // Ending the search application is what makes set station resume and read the answer, so
        // the answer must be in place before the softkey is pressed.
        m_quill->endApplication();
        ASSERT_EQ(m_quill->getTopApplication(), m_appl);
    }
    void enterHeight(double height)
    {
        // The cast is also the check that the height entry is on top. The height is put straight
        // into the dialog, without typed keys.
        auto* entry = dynamic_cast<SstHiEntryDlgC*>(m_appl->getTopDialog());
        ASSERT_NE(entry, nullptr);
        entry->setInstrumentHeight(height);
    }
    // Reads back the station records of job SITE in iterator order. A record that does not load is
    // left out, so the size counts readable records.
    static std::vector<StationRowT> stations()
    {
        std::vector<StationRowT> out;
        FSUserIteratorC it;
        it.setJobName("SITE");
        it.addItemType(FS_ITEM_STATION);
        // Without wrap-around next() fails after the last record, which is what ends the loop.
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        // start() already stands on the first record, so it is read before the first next(). The
        // check above has ruled out an empty list.
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSStationC s;
            if (s.load(ref))
                out.push_back({s.getPointId(), s.getEasting(), s.getNorthing(), s.getHeight(),
                               s.getInstrumentHeight(), s.getAppId(), s.getAppSubId()});
        } while (it.next());
        return out;
    }

    // Draws the current dialog and compares it with the golden image of that name; an empty diff
    // means that they match. The prefix keeps these images apart from those of other tests.
    void frame(const std::string& name)
    {
        draw();
        const std::string diff =
            gfx::compareGolden("w57_station_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    void boxFrame(const std::string& name, MsgBoxAdgC& box)
    {
        // The dialog underneath is drawn first and the box is then painted over it into the same
        // m_dc.
        draw();
        ASSERT_TRUE(box.show());
        CommandC* pass = nullptr;
        // The drawing context is handed to the widget as an event. A command may come back through
        // pass, and it is deleted because nobody here handles it.
        box.getWidget()->passEvent(&m_dc, pass);
        delete pass;
        // Hiding the box comes before the comparison, which reads what is already in m_dc.
        box.hide();
        const std::string diff =
            gfx::compareGolden("w57_station_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    PointSearchD m_search;
    SetStationApplC* m_appl = nullptr;
    FSRecordRefT m_p1;
    FSRecordRefT m_p2;
    FSRecordRefT m_noxy;
};

TEST_F(SetStationProgramTest, EverySoftkeySearchesAndTheListSearchesEverything)
{
    SetStationApplC& appl = startProgram();
    ASSERT_EQ(topId(), SstPtIdEntryDlgC::DIALOG_ID);
    auto* entry = dynamic_cast<SstPtIdEntryDlgC*>(appl.getTopDialog());
    ASSERT_NE(entry, nullptr);
    // Typed only once. The last row still expects P7 after two returns from the search, so the id
    // must survive them.
    entry->pointId().assignNarrow("P7");
    struct RowT
    {
        std::int16_t softkey;
        const char* text;
        std::int32_t kind;
    };
    // The list key searches for everything whatever was typed, while find and pick pass the typed
    // id on. The kind tells the three searches apart.
    for (const RowT& row : {RowT{SstPtIdEntryDlgC::KEY_FIND, "P7", 2}, RowT{SstPtIdEntryDlgC::KEY_LIST, "*", 3},
                            RowT{SstPtIdEntryDlgC::KEY_PICK, "P7", 1}})
    {
        // An empty answer id makes the double report that nothing was found.
        m_search.answerId.clear();
        ASSERT_TRUE(pressSoftkey(row.softkey)) << row.softkey;
        EXPECT_EQ(m_search.texts.back(), row.text) << row.softkey;
        EXPECT_EQ(m_search.code, 107);
        // Nothing found: the point id again, nothing written.
        m_quill->endApplication();
        EXPECT_EQ(appl.getState(), SetStationApplC::STATE_POINT_ID);
        EXPECT_EQ(topId(), SstPtIdEntryDlgC::DIALOG_ID);
        // Fetched again after the return, since the dialog on top need not be the object from
        // before the search.
        entry = dynamic_cast<SstPtIdEntryDlgC*>(appl.getTopDialog());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getSearchKind(), row.kind);
    }
    // A point without coordinates keeps the point id too.
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "NOXY", m_noxy);
    EXPECT_EQ(appl.getState(), SetStationApplC::STATE_POINT_ID);
    EXPECT_TRUE(stations().empty());
}

TEST_F(SetStationProgramTest, BackToThePointIdWritesOnlyTheSecondPoint)
{
    SetStationApplC& appl = startProgram();
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    ASSERT_EQ(appl.getState(), SetStationApplC::STATE_HEIGHT);
    // P1 has already been taken when the program goes back, so anything it left behind would show
    // up in the checks below.
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_BACK));
    ASSERT_EQ(appl.getState(), SetStationApplC::STATE_POINT_ID);
    searchAndTake(SstPtIdEntryDlgC::KEY_LIST, "P2", m_p2);
    ASSERT_EQ(topId(), SstHiEntryDlgC::DIALOG_ID);
    enterHeight(1.62);
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
    EXPECT_EQ(topId(), 3090);
    // Nothing is written before the confirmation closes.
    EXPECT_EQ(text(912), "ST1");
    EXPECT_TRUE(stations().empty());
    // Closing the confirmation is the step that writes. The system values and the job record are
    // both checked after it.
    deliverKey(KEY_ESC);
    EXPECT_EQ(appl.getState(), SetStationApplC::STATE_END);
    EXPECT_EQ(text(912), "P2");
    EXPECT_EQ(text(71), "PC2");
    EXPECT_DOUBLE_EQ(value(84), 700.0);
    EXPECT_DOUBLE_EQ(value(85), 800.0);
    EXPECT_DOUBLE_EQ(value(86), 70.0);
    EXPECT_DOUBLE_EQ(value(88), 1.62);
    // The reflector height goes back as it was read.
    EXPECT_DOUBLE_EQ(value(87), 1.3);
    const std::vector<StationRowT> written = stations();
    // One record only: P1, chosen first and then given up, has left none.
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].id, "P2");
    EXPECT_DOUBLE_EQ(written[0].e, 700.0);
    EXPECT_DOUBLE_EQ(written[0].h, 70.0);
    EXPECT_DOUBLE_EQ(written[0].hi, 1.62);
    EXPECT_EQ(written[0].appId, 107);
    EXPECT_EQ(written[0].subId, 102);
}

TEST_F(SetStationProgramTest, EscapeBeforeTheConfirmationWritesNothing)
{
    SetStationApplC& appl = startProgram();
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    ASSERT_EQ(appl.getState(), SetStationApplC::STATE_HEIGHT);
    // The point is chosen but not confirmed, so the id and the easting in force before the start
    // must still be there.
    deliverKey(KEY_ESC);
    EXPECT_EQ(text(912), "ST1");
    EXPECT_DOUBLE_EQ(value(84), 1000.0);
    EXPECT_TRUE(stations().empty());
}

// The height transfer started from the height entry: it sees the chosen
// point; completed, set station confirms and keeps the transferred heights;
// cancelled, the height entry comes back.
TEST_F(SetStationProgramTest, TheHeightTransferCompletedKeepsItsHeightsCancelledReturns)
{
    TransferProgramsD programs;
    FieldProgramsIC::install(&programs);
    // The cancelled pass comes first and writes no station. That is why the completed pass can
    // expect exactly one record, and why the starts add up to 1 and then 2.
    for (const bool completed : {false, true})
    {
        SetStationApplC& appl = startProgram();
        searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
        enterHeight(1.45);
        ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_TRANSFER));
        ASSERT_EQ(programs.started.size(), completed ? 2U : 1U);
        EXPECT_EQ(programs.started.back(), std::make_pair(0, 2));
        // The transfer already finds P1 and its easting as the current station, although nothing
        // has been confirmed yet.
        EXPECT_EQ(programs.stationSeen, "P1");
        EXPECT_DOUBLE_EQ(programs.eastingSeen, 500.0);
        EXPECT_DOUBLE_EQ(value(88), 1.45);
        if (completed)
        {
            // The transfer found the station height and set its result.
            ASSERT_EQ(devSetSysValue(86, 101.234, false), 0);
            ASSERT_EQ(devSetSysValue(88, 1.47, false), 0);
            setTemp(1.0);
        }
        // On resuming, set station reads the mark: at 0 it returns to the height entry, at 1 it
        // goes straight to the confirmation.
        m_quill->endApplication();
        ASSERT_EQ(m_quill->getTopApplication(), &appl);
        if (!completed)
        {
            EXPECT_EQ(appl.getState(), SetStationApplC::STATE_HEIGHT);
            EXPECT_EQ(topId(), SstHiEntryDlgC::DIALOG_ID);
            m_quill.reset();
            continue;
        }
        EXPECT_EQ(appl.getState(), SetStationApplC::STATE_CONFIRM);
        EXPECT_EQ(topId(), 3090);
        deliverKey(KEY_ESC);
        // The transferred 101.234 must win over the 50.0 stored with P1, and 1.47 over the 1.45
        // entered before the transfer.
        EXPECT_DOUBLE_EQ(value(86), 101.234);
        EXPECT_DOUBLE_EQ(value(88), 1.47);
        const std::vector<StationRowT> written = stations();
        ASSERT_EQ(written.size(), 1U);
        EXPECT_DOUBLE_EQ(written[0].h, 101.234);
        EXPECT_DOUBLE_EQ(written[0].hi, 1.47);
    }
}

// A station the job cannot take is not taken by the instrument either: the
// memory box, the station in force stays, and the height entry is back with
// what was entered.
TEST_F(SetStationProgramTest, AFailedStationRecordShowsTheMemoryBoxAndKeepsTheStationInForce)
{
    setText(913, "");
    // The id OLD and the easting 10.0 differ from P1 and its 500.0, so a station taken in spite of
    // the failure would show.
    setText(912, "OLD");
    ASSERT_EQ(devSetSysValue(84, 10.0, false), 0);
    SetStationApplC& appl = startProgram();
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    enterHeight(1.62);
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
    // boxesOf runs the key press and returns the ids of the boxes shown meanwhile. The record is
    // attempted only when ESC closes the confirmation, so the memory box 6700 appears here.
    const std::vector<int> boxes = boxesOf([&] { deliverKey(KEY_ESC); });
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
    EXPECT_EQ(appl.getState(), SetStationApplC::STATE_HEIGHT);
    EXPECT_EQ(topId(), SstHiEntryDlgC::DIALOG_ID);
    auto* entry = dynamic_cast<SstHiEntryDlgC*>(appl.getTopDialog());
    ASSERT_NE(entry, nullptr);
    EXPECT_DOUBLE_EQ(entry->getInstrumentHeight(), 1.62);
    EXPECT_EQ(text(912), "OLD");
    EXPECT_DOUBLE_EQ(value(84), 10.0);
}

// The active code: in the code list, a scheme and a coding value before the
// station; without one or not in the list, the station only.
TEST_F(SetStationProgramTest, TheActiveCodeIsRecordedOnlyWhenTheCodeListHoldsIt)
{
    // The list holds TREE alone, with one attribute. ROCK below is therefore a code that is set
    // but not listed.
    FSCodelistC entry;
    entry.setCode("TREE");
    entry.setAttributeName(0, "Kind");
    entry.setAttributeType(0, 1);
    ASSERT_TRUE(entry.store());
    struct RowT
    {
        const char* code;
        std::vector<int> added;
    };
    // The numbers are record types in the order stored: 11 the coding scheme, 12 the coding value,
    // 2 the station.
    for (const RowT& row : {RowT{"TREE", {11, 12, 2}}, RowT{"", {2}}, RowT{"ROCK", {2}}})
    {
        setText(41, row.code);
        // The attribute text is the same in all rows, so only the code decides whether coding
        // records are written.
        setText(42, "oak");
        // Counted anew in each row because the records of the earlier rows stay in the job.
        const std::size_t before = rows().size();
        startProgram();
        searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
        // No height is entered here; the value the dialog opens with is accepted.
        ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
        deliverKey(KEY_ESC);
        const std::vector<recording::RecordingRowT> all = rows();
        std::vector<int> added;
        for (std::size_t i = before; i < all.size(); ++i)
            added.push_back(all[i].type);
        EXPECT_EQ(added, row.added) << row.code;
        // Only the TREE row adds three records; its coding value is the second, at before + 1.
        if (added.size() == 3)
        {
            FSFreeCodingValueC value;
            ASSERT_TRUE(value.load(refOf(all[before + 1])));
            EXPECT_STREQ(value.getCode(), "TREE");
            EXPECT_STREQ(value.getAttributeValue(0), "oak");
            EXPECT_EQ(value.getAppSubId(), 102);
            FSRecordRefT scheme;
            // The value holds a reference to its scheme, which is why the scheme has to be stored
            // before it.
            value.getCodingSchemeRef(scheme);
            EXPECT_TRUE(scheme.isValid());
        }
        m_quill.reset();
    }
}

// The confirmed station is one transaction: its code's scheme and value go
// with the station record, so a station refused by the medium leaves
// neither (one memory box); once it is taken again all three are there.
TEST_F(SetStationProgramTest, TheStationAndItsCodeRecordsAreStoredTogetherOrNotAtAll)
{
    FSCodelistC entry;
    entry.setCode("TREE");
    entry.setAttributeName(0, "Kind");
    entry.setAttributeType(0, 1);
    ASSERT_TRUE(entry.store());
    setText(41, "TREE");
    setText(42, "oak");
    setText(912, "OLD");
    const std::string stationInForce = text(912);
    const std::vector<recording::RecordingRowT> before = rows();
    // Only records of type 2 are refused, so the scheme and the value are written first and the
    // station then fails. Refusing every write would not show that the first two are taken back.
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 2"));
    startProgram();
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
    const std::vector<int> boxes = boxesOf([&] { deliverKey(KEY_ESC); });
    // Writes are allowed again before the checks, so a failing check cannot leave the job refusing
    // them.
    allowWrites();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
    // The full row list is compared, so a scheme or value left over from the failed attempt would
    // be noticed.
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(inTransaction());
    // Nothing taken: the height entry is back, the station in force stays.
    EXPECT_EQ(topId(), SstHiEntryDlgC::DIALOG_ID);
    EXPECT_EQ(text(912), stationInForce);
    m_quill.reset();

    // The same steps with writing allowed show that the failed attempt did not block a later one.
    startProgram();
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
    deliverKey(KEY_ESC);
    const std::vector<recording::RecordingRowT> all = rows();
    std::vector<int> added;
    for (std::size_t i = before.size(); i < all.size(); ++i)
        added.push_back(all[i].type);
    EXPECT_EQ(added, (std::vector<int>{11, 12, 2}));
}

// The free-station tolerances: saved with the check off the limits stay,
// ESC saves nothing, saved with the check on all are written.
TEST_F(SetStationProgramTest, TheFreeStationTolerancesSaveOnlyWhatTheCheckAsks)
{
    ASSERT_EQ(devSetStatus(225, 0), 0);
    // Gives the four limits 0.01, 0.02, 0.03 and 0.04, for example 0.01 * (433 - 429) = 0.04 for
    // the last.
    for (unsigned short id = 430; id <= 433; ++id)
        ASSERT_EQ(devSetSysValue(id, 0.01 * (id - 429), false), 0);
    FreeStationDataT data;
    struct RowT
    {
        bool turnOn;
        std::int32_t exitKey;
        short status;
        double firstLimit;
    };
    // The order matters: the first two rows leave limit 430 at 0.01, which the next row relies on.
    // The saving row with the check on changes it to 0.25 and so comes last.
    for (const RowT& row : {RowT{false, KEY_SOFT4, 0, 0.01}, RowT{true, KEY_ESC, 0, 0.01},
                            RowT{true, KEY_SOFT4, 1, 0.25}})
    {
        auto* dialog = new FstSetToleranceDlgC(data);
        host(dialog);
        EXPECT_FALSE(dialog->isModeOn());
        dialog->setLimit(0, 0.25);
        if (row.turnOn)
        {
            // Stands in for the user's pick: the second list entry is selected and the dialog is
            // then sent a command from its list, since it learns of the change through
            // filterCommand.
            CommandC* pick = new UserDlgCmdC(FstSetToleranceDlgC::DIALOG_ID, -1);
            dialog->getModeList().select(1);
            pick->setTarget(&dialog->getModeList());
            dialog->filterCommand(pick);
            delete pick;
            EXPECT_TRUE(dialog->isModeOn());
        }
        draw();
        deliver(keyEvent(row.exitKey));
        EXPECT_EQ(status(225), row.status);
        EXPECT_DOUBLE_EQ(value(430), row.firstLimit);
        // Limit 433 is not edited, so it keeps 0.04 even in the row that writes all four.
        EXPECT_DOUBLE_EQ(value(433), 0.04);
        m_quill.reset();
        // The last row leaves the check on, so it is switched off again before the next dialog
        // reads it.
        ASSERT_EQ(devSetStatus(225, 0), 0);
    }
    // The measuring keys only beep in the settings.
    auto* dialog = new FstSetToleranceDlgC(data);
    host(dialog);
    const int beeps = calls("beepAlarm");
    deliver(keyEvent(KEY_TRIGGER_1));
    EXPECT_GT(calls("beepAlarm"), beeps);
}

TEST_F(SetStationProgramTest, Frames)
{
    SetStationApplC& appl = startProgram();
    auto* entry = dynamic_cast<SstPtIdEntryDlgC*>(appl.getTopDialog());
    ASSERT_NE(entry, nullptr);
    entry->pointId().assignNarrow("P1");
    frame("3000");
    searchAndTake(SstPtIdEntryDlgC::KEY_FIND, "P1", m_p1);
    enterHeight(1.55);
    frame("3020");
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_OK));
    ASSERT_EQ(topId(), 3090);
    auto* box = dynamic_cast<MsgBoxAdgC*>(appl.getTopDialog());
    // The confirmation on top is itself a message box, so the program's own box can go through
    // boxFrame.
    ASSERT_NE(box, nullptr);
    boxFrame("3090", *box);
    m_quill.reset();

    // Here the check is on, and the limits run 0.005, 0.01, 0.015 and 0.02, so the frame shows the
    // other mode from the one the test above starts with.
    ASSERT_EQ(devSetStatus(225, 1), 0);
    for (unsigned short id = 430; id <= 433; ++id)
        ASSERT_EQ(devSetSysValue(id, 0.005 * (id - 429), false), 0);
    FreeStationDataT data;
    host(new FstSetToleranceDlgC(data));
    frame("3500");
    m_quill.reset();
    TolTolerancesSetDlgC set;
    boxFrame("19470", set);
    TolSureToTerminateDlgC sure;
    boxFrame("19475", sure);
}

// The traverse's tolerance sets: views answer their action values as the
// test sets them.
class ToleranceSetsD : public TraverseTolerancesIC
{
public:
    void loadToleranceSets(std::uint8_t programCode) override { loaded.push_back(programCode); }
    void freeToleranceSets() override { ++freed; }
    // Logs each requested id in order. The program's path through its dialogs is checked against
    // this log, since the dialogs themselves all look alike.
    DialogAdgC* createViewDialog(std::int16_t dialogId) override
    {
        asked.push_back(dialogId);
        return new SorDialogHostDlgC(LAYOUT);
    }
    DialogAdgC* createTolerancesDialog() override
    {
        // This call gets no id, so the log enters 19479 for it.
        asked.push_back(19479);
        return new SorDialogHostDlgC(LAYOUT);
    }
    // The value of the command is the action itself, so act() can choose any transition without a
    // real dialog.
    std::int32_t getActionValue(const CommandC& command) const override { return command.getValue(); }
    // Tests switch this flag to decide whether leaving a view has to ask first.
    bool hasChangedValues(const DialogAdgC&) const override { return changed; }

    // The traverse's dialogs are not built: a plain dialog over a layout of
    // the set orientation stands in for each.
    static constexpr std::int16_t LAYOUT = 2190;
    class SorDialogHostDlgC : public UserDialogAdgC
    {
    public:
        explicit SorDialogHostDlgC(std::int16_t id) : UserDialogAdgC(id) {}
    };

    std::vector<std::uint8_t> loaded;
    std::vector<std::int16_t> asked;
    int freed = 0;
    bool changed = false;
};

// Adds the tolerance program to the set station fixture, with m_sets in place of the traverse.
// Tests install m_sets themselves, because one of them needs it absent.
class TolUGProgramTest : public SetStationProgramTest
{
protected:
    void TearDown() override
    {
        // A TolUGApplC frees the tolerance sets when it is destroyed, so it has to go while m_sets
        // is still installed.
        m_quill.reset();
        TraverseTolerancesIC::install(nullptr);
        SetStationProgramTest::TearDown();
    }
    TolUGApplC& startTolerances(std::uint8_t code)
    {
        // The old program goes first, so it frees its sets before the new one loads its own.
        m_quill.reset();
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        SetupServicesC::installIfEmpty();
        ApplicationC* appl = SetupServicesIC::instance()->createToleranceAppl(code);
        SetupServicesC::destroyInstance();
        // A function that returns a value cannot use ASSERT, so these checks do not stop the test.
        // The services return null when no tolerance sets are installed.
        EXPECT_NE(appl, nullptr);
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *static_cast<TolUGApplC*>(appl);
    }
    // The action of the shown dialog; true when the program asked to end.
    bool act(TolUGApplC& appl, std::uint16_t action)
    {
        CommandC* command = new UserCmdC(CMD_KIND_USER, action);
        command->setTarget(appl.getTopDialog());
        // filterCommand may put another command in place of the one passed in. So the end request
        // is looked for in command afterwards, and whatever it then holds is deleted.
        appl.filterCommand(command);
        const ApplCmdC* end = toApplCmd(command);
        const bool ends = end != nullptr && end->getOperation() == APPL_OP_END;
        delete command;
        return ends;
    }
    bool escape()
    {
        CommandC* command = nullptr;
        EventC* event = keyEvent(KEY_ESC);
        // ESC goes through the whole event path of the QuillC, unlike act(), and the command that
        // comes out tells whether the program wants to end.
        m_quill->handleEvent(event, command);
        delete event;
        const ApplCmdC* end = toApplCmd(command);
        const bool ends = end != nullptr && end->getOperation() == APPL_OP_END;
        delete command;
        return ends;
    }
    ToleranceSetsD m_sets;
};

TEST_F(TolUGProgramTest, WithoutTheTraverseTheSettingsAreNotAvailable)
{
    SetupServicesC::installIfEmpty();
    EXPECT_EQ(SetupServicesIC::instance()->createToleranceAppl('t'), nullptr);
    SetupServicesC::destroyInstance();
}

TEST_F(TolUGProgramTest, CodesOtherThanTheTraverseOnesLoadTheSetsOfT)
{
    TraverseTolerancesIC::install(&m_sets);
    // Built directly, without services or a QuillC, because loading belongs to the constructor and
    // freeing to the destructor. Codes W, t and u load as they are; v and w fall back to t.
    for (std::uint8_t code : {'W', 't', 'u', 'v', 'w'})
        delete new TolUGApplC(code);
    EXPECT_EQ(m_sets.loaded, (std::vector<std::uint8_t>{'W', 't', 'u', 't', 't'}));
    EXPECT_EQ(m_sets.freed, 5);
}

TEST_F(TolUGProgramTest, TransitionsAndEscapesFollowTheTables)
{
    TraverseTolerancesIC::install(&m_sets);
    struct StepT
    {
        int from;
        int action; // -1: escape
        int to;     // -1: the program ends
        int setBoxes;
    };
    // The walk is one chain, each row starting where the last one ended: 6, 2, 6, 4, 5, 4, 6. No
    // values count as changed yet, so ESC moves back without asking.
    const StepT steps[] = {
        {6, 0, 2, 0}, {2, -1, 6, 0}, {6, 1, 4, 0}, {4, 2, 5, 0}, {5, -1, 4, 0}, {4, 1, 6, 0},
    };
    TolUGApplC& appl = startTolerances('t');
    EXPECT_EQ(appl.getState(), 6);
    EXPECT_EQ(m_sets.asked, std::vector<std::int16_t>{19479});
    for (const StepT& s : steps)
    {
        ASSERT_EQ(appl.getState(), s.from);
        if (s.action < 0)
            EXPECT_FALSE(escape());
        else
            EXPECT_FALSE(act(appl, static_cast<std::uint16_t>(s.action)));
        EXPECT_EQ(appl.getState(), s.to) << s.from << " " << s.action;
    }
    // Each state entered asks for its dialog: 6 for 19479, 2 for 19400, 4 for 19435 and 5 for
    // 19485. The first entry comes from the start.
    EXPECT_EQ(m_sets.asked, (std::vector<std::int16_t>{19479, 19400, 19479, 19435, 19485, 19435, 19479}));
    // Saving from the view and from the second view shows 19470 and ends.
    for (const std::vector<int>& path : {std::vector<int>{0, 2}, std::vector<int>{1, 2, 2}})
    {
        SCOPED_TRACE(path.size());
        TolUGApplC& again = startTolerances('t');
        bool ends = false;
        const std::vector<int> boxes = boxesOf([&] {
            for (int action : path)
                ends = act(again, static_cast<std::uint16_t>(action));
        });
        EXPECT_TRUE(ends);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 19470), 1);
        EXPECT_EQ(boxes.back(), 19470);
    }
    // In the view of changed values ESC asks; NO keeps the view, YES leaves.
    TolUGApplC& asked = startTolerances('u');
    // Action 1 leads to state 4, the view in which the changed values matter.
    act(asked, 1);
    m_sets.changed = true;
    // The answer is queued before ESC, because the box takes its key while escape() is still
    // running.
    pushKey(KEY_SOFT4);
    EXPECT_FALSE(escape());
    // Clears what is still pending, so the queue is empty before the next answer is pushed.
    drainPending();
    EXPECT_EQ(asked.getState(), 4);
    pushKey(KEY_SOFT1);
    EXPECT_FALSE(escape());
    EXPECT_EQ(asked.getState(), 6);
    // In state 6 ESC ends the program without an answer in the queue, although the values still
    // count as changed.
    EXPECT_TRUE(escape());
}
}  // namespace
