// The field work of the intersection-point road program over the survey's
// fixture (real boxes, real job files, the pools, a scripted distance): the
// centre and side stake-out with its turn, along and across, its recording
// as stake results and fixed points, overwrites that keep the old record
// when the write fails; the cross-section survey with its section line and
// height differences; the lists of stake results and cross-section points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/framework/EventC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCSPDlgC.h"
#include "app/programs/iproad/RodCenterSideDlgC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodSRPDlgC.h"
#include "app/programs/iproad/RodSurveyCrsDlgC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSCssPTC.h"
#include "app/storage/FSCssPTIteratorC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSStoResultIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/RefusedCommit.h"
#include "support/SqliteRows.h"

namespace rodfieldwork
{
using namespace iproadtest;

constexpr int BOX_INVALID = 31276;
constexpr int BOX_SAVED = 31279;
constexpr int BOX_OVERWRITE = 31272;
constexpr int BOX_NO_MEASUREMENT = 31286;
constexpr int BOX_OUT_OF_RANGE = 31302;
constexpr int BOX_HEIGHT_CHANGED = 31305;
constexpr int BOX_DESIGN = 31352;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int BOX_DELETE = 7075;
constexpr int BOX_NO_DATA = 7070;
constexpr double PI = RodDataC::ROD_PI;

// A stake result as stored: id, easting, northing, height, label.
struct ResultT
{
    std::string id;
    double easting, northing, height;
    std::string label;
    bool operator==(const ResultT& o) const
    {
        return id == o.id && easting == o.easting && northing == o.northing && height == o.height && label == o.label;
    }
};

std::ostream& operator<<(std::ostream& out, const ResultT& r)
{
    return out << r.id << " " << r.easting << " " << r.northing << " " << r.height << " " << r.label;
}

// A cross-section point as stored: id, height, label.
struct SectionT
{
    std::string id;
    double height;
    std::string label;
    bool operator==(const SectionT& o) const { return id == o.id && height == o.height && label == o.label; }
};

std::ostream& operator<<(std::ostream& out, const SectionT& s)
{
    return out << s.id << " " << s.height << " " << s.label;
}

std::string narrowOf(const FixStringT& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i]));
    return out;
}

class RodFieldWork : public IpRoadFixture
{
protected:
    void SetUp() override
    {
        IpRoadFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0);
        ASSERT_EQ(devSetStatus(121, 0), 0);
        ASSERT_EQ(devSetSysValue(87, 1.5, false), 0);
    }
    // The program in its main menu (the set-up has chosen the job), the
    // road stored, then the state.
    void openState(std::int32_t state)
    {
        startProgram();
        ASSERT_TRUE(m_appl->switchToState(state));
    }
    void startProgram()
    {
        if (m_appl != nullptr)
            return;
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RodApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    }
    template <class D>
    D& shown()
    {
        D* d = dynamic_cast<D*>(top());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // North from (0, 0) to chainage 1000.
    void storeStraightRoad()
    {
        startProgram();
        storeRoad({{0, 0, 0, 0, STRAIGHT}, {1000, 3, 1000, 0, STRAIGHT}}, job().c_str());
    }
    void station(double n, double e, double h = 100.0)
    {
        m_observation->values[85] = n;
        m_observation->values[84] = e;
        m_observation->values[86] = h;
    }
    // The target the next measurement gives (and the angles).
    void target(double n, double e, double h, double hz = 0.5, double v = 1.5)
    {
        m_observation->values[82] = n;
        m_observation->values[81] = e;
        m_observation->values[83] = h;
        m_observation->values[21] = hz;
        m_observation->values[22] = v;
    }
    std::vector<int> press(std::int16_t softkey)
    {
        return boxesOf([&] { ASSERT_TRUE(pressSoftkey(softkey)); });
    }
    // Makes every insert into the measurement job fail.
    void failInserts()
    {
        std::string alias;
        int jobId = 0;
        ASSERT_TRUE(FSStorageC::getInstance()->getDatabase().findJob(job(), FS_CONTENT_MEASUREMENT, alias, jobId));
        const std::string sql = "CREATE TEMP TRIGGER road_full BEFORE INSERT ON " + alias +
                                ".fs_main BEGIN SELECT RAISE(ABORT, 'full'); END;";
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec(sql), ISConnectionC::RC_OK);
    }
    void healStorage()
    {
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER temp.road_full;"),
                  ISConnectionC::RC_OK);
    }
    static std::string job() { return text(913); }
    static std::vector<ResultT> results()
    {
        std::vector<ResultT> out;
        FSStoResultIteratorC it;
        it.setWrapAround(false);
        for (bool on = it.open(job().c_str()); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSStoResultC r;
            if (r.load(ref))
                out.push_back({r.getPointId(), r.getValue1(), r.getValue2(), r.getValue3(), r.getRemark()});
        }
        return out;
    }
    static std::vector<SectionT> sections()
    {
        std::vector<SectionT> out;
        FSCssPTIteratorC it;
        it.setWrapAround(false);
        for (bool on = it.open(job().c_str()); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSCssPTC p;
            if (p.load(ref))
                out.push_back({p.getPointId(), p.getValue(), p.getSecondText()});
        }
        return out;
    }
    // The fixed points of the id: easting, northing, height and code.
    static std::vector<ResultT> fixedPoints(const char* id)
    {
        std::vector<ResultT> out;
        FSFixedPointIteratorC it;
        it.setWrapAround(false);
        for (bool on = it.openExact(job().c_str(), id); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC p;
            if (p.load(ref))
                out.push_back({p.getPointId(), p.getEasting(), p.getNorthing(), p.getHeight(), p.getCode()});
        }
        return out;
    }
    static std::string idOf(double c, double o)
    {
        FixStringT id;
        EXPECT_TRUE(RodDataC::makeRodPointId(c, o, id));
        return narrowOf(id);
    }

    RodApplC* m_appl = nullptr;
};

// The design point beyond the target is along-positive, right of the line
// of sight across-positive; the turn follows the instrument by the face
// rule without a distance.
TEST_F(RodFieldWork, TheStakeOutShowsTurnAlongAcrossAndTheLocatedTarget)
{
    storeStraightRoad();
    station(10.0, 0.0);
    target(10.0, 0.0, 100.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    EXPECT_EQ(d.m_chainage, 0.0); // the road start
    EXPECT_EQ(narrowOf(d.getLabel()), "Straight");
    d.m_chainage = 50.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    EXPECT_NEAR(d.m_designNorthing, 50.0, 1e-9);
    EXPECT_NEAR(d.m_designEasting, 0.0, 1e-9);
    EXPECT_NEAR(d.m_turn, -0.5, 1e-12);

    struct CaseT
    {
        double n, e;
    };
    for (const CaseT& t : {CaseT{40.0, 0.0}, CaseT{50.0, -2.0}, CaseT{60.0, 3.0}, CaseT{45.0, 1.0}})
    {
        target(t.n, t.e, 101.0);
        EXPECT_EQ(press(RodCenterSideDlgC::MEASURE_SOFTKEY), std::vector<int>{});
        EXPECT_TRUE(d.isMeasured());
        // Independently: the design point's offset from the target along
        // and square (to the right) to the line of sight.
        const double sn = t.n - 10.0, se = t.e;
        const double len = std::hypot(sn, se);
        const double dn = 50.0 - t.n, de = 0.0 - t.e;
        EXPECT_NEAR(d.m_along, (dn * sn + de * se) / len, 1e-9) << t.n << " " << t.e;
        EXPECT_NEAR(d.m_across, (de * sn - dn * se) / len, 1e-9) << t.n << " " << t.e;
        EXPECT_NEAR(d.m_locatedChainage, t.n, 1e-3);
        EXPECT_NEAR(d.m_locatedOffset, t.e, 1e-9);
        EXPECT_NEAR(d.m_chainageDifference, t.n - 50.0, 1e-3);
    }
    EXPECT_GT(d.m_along, 0.0);  // (45, 1): the design point lies beyond
    EXPECT_LT(d.m_across, 0.0); // and left of the line of sight

    // Turning: every measurement event, no distance measured.
    const int distances = m_tmc.measurements;
    struct TurnT
    {
        short face;
        double hz, v, turn;
    };
    const TurnT turns[] = {
        {0, 0.25, 1.5, -0.25},
        {0, 6.0, 1.5, RodDataC::ROD_TWO_PI - 6.0},
        {0, 0.5, 4.5, PI - 0.5}, // face setting off, V > pi: turned by pi
        {1, 0.5, 1.5, PI - 0.5}, // face setting on, V < pi: turned back by pi
        {1, 0.5, 4.5, -0.5},
    };
    for (const TurnT& t : turns)
    {
        ASSERT_EQ(devSetStatus(121, t.face), 0);
        d.compute(); // the face setting is read with the road
        m_appl->getData().m_faceSetting = t.face;
        m_observation->values[21] = t.hz;
        m_observation->values[22] = t.v;
        deliver(new EventC(UI_EVENT_MEASUREMENT));
        EXPECT_NEAR(d.m_turn, t.turn, 1e-12) << t.hz << " " << t.v << " face " << t.face;
    }
    EXPECT_EQ(m_tmc.measurements, distances);

    // The design point in its box; a chainage outside the road: the start.
    EXPECT_EQ(press(RodCenterSideDlgC::DESIGN_SOFTKEY), std::vector<int>{BOX_DESIGN});
    d.m_chainage = 1500.0;
    EXPECT_EQ(boxesOf([&] { d.fieldEntered(RodCenterSideDlgC::CHAINAGE); }), std::vector<int>{BOX_OUT_OF_RANGE});
    EXPECT_EQ(d.m_chainage, 0.0);
    EXPECT_EQ(m_appl->getData().m_stakeChainage, 0.0);
    // The measured chainage taken as the stake chainage.
    target(123.4, 1.0, 101.0);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    press(RodCenterSideDlgC::TAKE_CHAINAGE_SOFTKEY);
    EXPECT_NEAR(d.m_chainage, 123.4, 1e-3);
    EXPECT_FALSE(d.isMeasured());
}

TEST_F(RodFieldWork, StakeResultsAreRecordedWholeAndTheChainageStepsOn)
{
    storeStraightRoad();
    station(10.0, 0.0);
    target(10.0, 0.0, 100.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    d.m_chainage = 50.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);

    // Without a measurement; with the reflector height changed since.
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_NO_MEASUREMENT});
    target(50.01, 0.02, 101.5);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    d.m_reflectorHeight = 1.8;
    d.fieldEntered(RodCenterSideDlgC::REFLECTOR);
    EXPECT_EQ(value(87), 1.8);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_HEIGHT_CHANGED});
    EXPECT_TRUE(results().empty());

    // Measured again: recorded, then on to the next multiple of 20.
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(results(), (std::vector<ResultT>{{"D0S+", 0.02, 50.01, 101.5, "Straight"}}));
    EXPECT_EQ(d.m_chainage, 60.0);
    EXPECT_FALSE(d.isMeasured());

    // Backwards ("-" by the minus key on the interval), at an offset.
    d.m_chainage = 50.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    d.m_offset = -2.5;
    d.fieldEntered(RodCenterSideDlgC::OFFSET);
    m_appl->getData().m_interval = -20;
    d.compute();
    EXPECT_EQ(narrowOf(d.getDirectionText()), "-");
    EXPECT_EQ(d.m_interval, 20.0);
    target(50.0, -2.49, 101.25);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(d.m_chainage, 40.0);
    EXPECT_EQ(results().back(), (ResultT{idOf(50.0, -2.5), -2.49, 50.0, 101.25, "Straight"}));

    // The same id again: the second button keeps the stored one; the first
    // with the write failing keeps it too and the chainage stays.
    d.m_chainage = 50.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    target(50.0, -2.51, 99.0);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    const std::vector<ResultT> before = results();
    pushKey(KEY_SOFT4);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(results(), before);
    failInserts();
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), (std::vector<int>{BOX_OVERWRITE, BOX_MEMORY_FULL}));
    EXPECT_EQ(results(), before);
    EXPECT_EQ(d.m_chainage, 50.0);
    healStorage();
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
    ASSERT_EQ(results().size(), 2u);
    EXPECT_EQ(results().back(), (ResultT{idOf(50.0, -2.5), -2.51, 50.0, 99.0, "Straight"}));

    // An offset the id cannot carry: refused, nothing recorded.
    d.m_chainage = 50.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    d.m_offset = 14776.34;
    d.fieldEntered(RodCenterSideDlgC::OFFSET);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_INVALID});
    EXPECT_EQ(results().size(), 2u);

    // As a fixed point: named by the chainage, the label as code; again:
    // the overwrite question.
    d.m_offset = 0.0;
    d.fieldEntered(RodCenterSideDlgC::OFFSET);
    target(50.0, 0.01, 100.75);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodCenterSideDlgC::FIXED_POINT_SOFTKEY), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(fixedPoints("50.000"), (std::vector<ResultT>{{"50.000", 0.01, 50.0, 100.75, "Straight"}}));
    EXPECT_EQ(d.m_chainage, 50.0);
    target(50.0, 0.02, 100.5);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(RodCenterSideDlgC::FIXED_POINT_SOFTKEY), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
    EXPECT_EQ(fixedPoints("50.000"), (std::vector<ResultT>{{"50.000", 0.02, 50.0, 100.5, "Straight"}}));
}

// Recording over a stake result or a fixed point deletes the old record and
// writes the new one: a delete or a commit the job refuses shows the memory
// box, never the saved box; the old record stays alone (no second one of
// the id), the stake chainage and the measurement stay for the next try.
TEST_F(RodFieldWork, ARecordOverAnOldOneTheJobRefusesKeepsItAndTheMeasurement)
{
    storeStraightRoad();
    station(10.0, 0.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    const auto toFifty = [&](double easting) {
        d.m_chainage = 50.0;
        d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
        target(50.0, easting, 100.0);
        press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    };
    toFifty(0.01);
    ASSERT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    toFifty(0.01);
    ASSERT_EQ(press(RodCenterSideDlgC::FIXED_POINT_SOFTKEY), std::vector<int>{BOX_SAVED});
    const std::vector<ResultT> resultsBefore = results();
    const std::vector<ResultT> pointsBefore = fixedPoints("50.000");
    ASSERT_EQ(resultsBefore.size(), 1u);
    ASSERT_EQ(pointsBefore.size(), 1u);

    struct RowT
    {
        const char* what;
        std::int16_t softkey;
        int contentType;
        bool refuseCommit; // else the old record's delete is refused
    };
    constexpr std::int16_t RESULT = RodCenterSideDlgC::RECORD_SOFTKEY;
    constexpr std::int16_t FIXED = RodCenterSideDlgC::FIXED_POINT_SOFTKEY;
    for (const RowT& row : {RowT{"stake result, delete", RESULT, FS_CONTENT_MEASUREMENT, false},
                            RowT{"stake result, commit", RESULT, FS_CONTENT_MEASUREMENT, true},
                            RowT{"fixed point, delete", FIXED, FS_CONTENT_FIXPOINT, false},
                            RowT{"fixed point, commit", FIXED, FS_CONTENT_FIXPOINT, true}})
    {
        SCOPED_TRACE(row.what);
        toFifty(0.03);
        if (row.refuseCommit)
            ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), row.contentType, "1"));
        else
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), row.contentType, "1", true));
        pushKey(KEY_SOFT1);
        EXPECT_EQ(press(row.softkey), (std::vector<int>{BOX_OVERWRITE, BOX_MEMORY_FULL}));
        refusedcommit::allowCommits();
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(results(), resultsBefore);
        EXPECT_EQ(fixedPoints("50.000"), pointsBefore);
        EXPECT_EQ(d.m_chainage, 50.0);
        EXPECT_TRUE(d.isMeasured());
    }
    // Taken once the job takes it: the new record alone, then on.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
    EXPECT_EQ(results(), (std::vector<ResultT>{{"D0S+", 0.03, 50.0, 100.0, "Straight"}}));
    EXPECT_EQ(d.m_chainage, 60.0);
    EXPECT_FALSE(d.isMeasured());
}

// The job's file held by another program (Python's sqlite3) while a record
// under an id looks for the old one: the look-up gives up and box 6745
// names the job; nothing is stored, not even as the holder lets go right
// after the look-up gave up (a free file for the write that would follow).
// The measurement and the chainage stay. Let go, the same key asks to
// overwrite and stores the one record.
class RodHeldFile : public RodFieldWork
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        RodFieldWork::SetUp();
    }
    void TearDown() override
    {
        RodFieldWork::TearDown();
        letgovfs::uninstall();
    }
};

TEST_F(RodHeldFile, ARecordWhoseOldRecordCannotBeReadStoresNothingAndNamesTheJob)
{
    storeStraightRoad();
    station(10.0, 0.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    const auto toFifty = [&](double easting) {
        d.m_chainage = 50.0;
        d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
        target(50.0, easting, 100.0);
        press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    };
    toFifty(0.01);
    ASSERT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    toFifty(0.01);
    ASSERT_EQ(press(RodCenterSideDlgC::FIXED_POINT_SOFTKEY), std::vector<int>{BOX_SAVED});

    struct RowT
    {
        const char* what;
        std::int16_t softkey;
        int contentType;
    };
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    for (const RowT& row : {RowT{"stake result", RodCenterSideDlgC::RECORD_SOFTKEY, FS_CONTENT_MEASUREMENT},
                            RowT{"fixed point", RodCenterSideDlgC::FIXED_POINT_SOFTKEY, FS_CONTENT_FIXPOINT}})
    {
        SCOPED_TRACE(row.what);
        toFifty(0.03);
        const std::vector<ResultT> resultsBefore = results();
        const std::vector<ResultT> pointsBefore = fixedPoints("50.000");
        const std::string name = ISDatabaseC::makeFileName(job(), row.contentType);
        const std::string file = m_root.host("Internal Memory/DB/" + name);
        const std::vector<std::string> fileBefore = sqliteRows(file);
        ASSERT_GT(fileBefore.size(), 1u);
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, "exclusive", folder);
        ASSERT_TRUE(holder.holds()) << holder.answer();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        letgovfs::arm(name, [&] { return connection.getBusyGiveUps() > giveUps; }, [&] { holder.release(); });
        const std::size_t shownBefore = m_factory.shown.size();
        std::vector<int> shown;
        {
            // The waits for the file run on the clock.
            ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            shown = press(row.softkey);
        }
        letgovfs::disarm();
        holder.release();
        EXPECT_EQ(shown, std::vector<int>{6745});
        ASSERT_GT(m_factory.lines.size(), shownBefore);
        std::vector<std::string> lines;
        for (const std::string& line : m_factory.lines[shownBefore])
            if (line != "" && line != " ")
                lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), job());
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(file), fileBefore);
        EXPECT_EQ(results(), resultsBefore);
        EXPECT_EQ(fixedPoints("50.000"), pointsBefore);
        EXPECT_EQ(topId(), RodCenterSideDlgC::DIALOG_ID);
        EXPECT_EQ(d.m_chainage, 50.0);
        EXPECT_TRUE(d.isMeasured());

        // Let go: the same key asks and replaces the old record, once.
        pushKey(KEY_SOFT1);
        EXPECT_EQ(press(row.softkey), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
        const std::vector<std::string> fileAfter = sqliteRows(file);
        EXPECT_EQ(fileAfter.size(), fileBefore.size());
        if (row.softkey == RodCenterSideDlgC::RECORD_SOFTKEY)
        {
            EXPECT_EQ(results(), (std::vector<ResultT>{{"D0S+", 0.03, 50.0, 100.0, "Straight"}}));
            EXPECT_EQ(d.m_chainage, 60.0);
        }
        else
        {
            EXPECT_EQ(fixedPoints("50.000"), (std::vector<ResultT>{{"50.000", 0.03, 50.0, 100.0, "Straight"}}));
        }
    }
}

// A road starting below chainage 0: its first chainages cannot be packed.
TEST_F(RodFieldWork, AStakeChainageBelowZeroIsNotRecorded)
{
    startProgram();
    storeRoad({{-100, 0, -100, 0, STRAIGHT}, {1000, 3, 1000, 0, STRAIGHT}}, job().c_str());
    station(10.0, 0.0);
    target(-5.0, 0.0, 100.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    d.m_chainage = -5.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    press(RodCenterSideDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodCenterSideDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_INVALID});
    EXPECT_TRUE(results().empty());
}

// A right-hand curve of radius 200 from chainage 0 (centre east of the
// start), the station on the axis at chainage 100.
class RodCrossSection : public RodFieldWork
{
protected:
    static constexpr double R = 200.0;
    // The axis point at chainage c and offset o (right positive).
    static void curvePoint(double c, double o, double& n, double& e)
    {
        const double a = c / R;
        n = (R - o) * std::sin(a);
        e = R - (R - o) * std::cos(a);
    }
    void storeCurveRoad()
    {
        double n = 0.0, e = 0.0;
        curvePoint(300.0, 0.0, n, e);
        startProgram();
        storeRoad({{0, 1, 0, 0, R}, {300, 3, n, e, STRAIGHT}}, job().c_str());
    }
};

TEST_F(RodCrossSection, TheSectionLineHeightsAndRecords)
{
    storeCurveRoad();
    double sn = 0.0, se = 0.0;
    curvePoint(100.0, 0.0, sn, se);
    station(sn, se);
    m_observation->values.erase(81);
    m_observation->values.erase(82);
    m_observation->values.erase(83);
    openState(RodApplC::STATE_SURVEY_CRS);
    auto& d = shown<RodSurveyCrsDlgC>();
    EXPECT_NEAR(d.m_chainage, 100.0, 1e-3);
    EXPECT_EQ(narrowOf(d.m_stationText), "100.000");
    EXPECT_FALSE(isValidDouble(d.m_heightDifference)); // no previous height
    // Square to the right of the tangent (azimuth c / R from north).
    target(0, 0, 0, 0.0, 1.5);
    deliver(new EventC(UI_EVENT_MEASUREMENT));
    EXPECT_NEAR(d.m_turn, 100.0 / R + PI / 2.0, 1e-3);

    // A point on the inner side, 2 m on along the axis: its distance from
    // the section line is the arc at its offset.
    double tn = 0.0, te = 0.0;
    curvePoint(102.0, 5.0, tn, te);
    target(tn, te, 98.0);
    EXPECT_EQ(press(RodSurveyCrsDlgC::MEASURE_SOFTKEY), std::vector<int>{});
    EXPECT_NEAR(d.m_offset, 5.0, 1e-3);
    EXPECT_NEAR(d.m_distance, 2.0 * (R - 5.0) / R, 1e-3);
    const double first = d.m_height;
    EXPECT_EQ(first, 98.0);
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    EXPECT_EQ(sections(), (std::vector<SectionT>{{idOf(100.0, d.m_offset), 98.0, "Curve"}}));
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_NO_MEASUREMENT});
    // The same point again: asked; the second button keeps the stored one.
    target(tn, te, 97.5);
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(sections(), (std::vector<SectionT>{{idOf(100.0, 5.0), 98.0, "Curve"}}));
    target(tn, te, 98.0);
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);

    // The outer side, behind the section: new height minus the previous.
    curvePoint(99.0, -4.0, tn, te);
    target(tn, te, 99.25);
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);
    EXPECT_NEAR(d.m_offset, -4.0, 1e-3);
    EXPECT_NEAR(d.m_distance, -1.0 * (R + 4.0) / R, 1e-3);
    EXPECT_EQ(d.m_heightDifference, 99.25 - 98.0);
    // A further computation without a measurement: 0.
    d.m_interval = 25.0;
    d.fieldEntered(RodSurveyCrsDlgC::INTERVAL);
    EXPECT_EQ(d.m_heightDifference, 0.0);
    EXPECT_EQ(m_appl->getData().m_interval, 25);
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_SAVED});
    ASSERT_EQ(sections().size(), 2u);
    EXPECT_EQ(sections().back(), (SectionT{idOf(100.0, d.m_offset), 99.25, "Curve"}));

    // Re-entering the same section chainage discards the measurement.
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);
    d.m_chainage = m_appl->getData().m_stakeChainage;
    d.fieldEntered(RodSurveyCrsDlgC::CHAINAGE);
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_NO_MEASUREMENT});
    // The next section: on the grid of 25, the section azimuth kept.
    const double azimuth = d.m_sectionAzimuth;
    press(RodSurveyCrsDlgC::NEXT_SOFTKEY);
    EXPECT_EQ(d.m_chainage, 125.0);
    EXPECT_EQ(d.m_sectionAzimuth, azimuth);
    // A section chainage the id cannot carry.
    d.m_chainage = 4294967.295;
    d.fieldEntered(RodSurveyCrsDlgC::CHAINAGE);
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);
    EXPECT_EQ(press(RodSurveyCrsDlgC::RECORD_SOFTKEY), std::vector<int>{BOX_INVALID});
    EXPECT_EQ(sections().size(), 2u);
}

// A left-hand curve: its inner side is the left, the arc there shorter.
TEST_F(RodCrossSection, OnALeftHandCurveTheInnerSideIsTheLeft)
{
    // Mirrored: centre west of the start.
    const double c = 300.0 / R;
    startProgram();
    storeRoad({{0, 1, 0, 0, -R}, {300, 3, R * std::sin(c), -(R - R * std::cos(c)), STRAIGHT}}, job().c_str());
    const double a = 100.0 / R;
    station(R * std::sin(a), -(R - R * std::cos(a)));
    openState(RodApplC::STATE_SURVEY_CRS);
    auto& d = shown<RodSurveyCrsDlgC>();
    ASSERT_NEAR(d.m_chainage, 100.0, 1e-3);
    // 2 m on, 5 m left (inside).
    const double b = 102.0 / R;
    target((R - 5.0) * std::sin(b), -(R - (R - 5.0) * std::cos(b)), 98.0);
    press(RodSurveyCrsDlgC::MEASURE_SOFTKEY);
    EXPECT_NEAR(d.m_offset, -5.0, 1e-3);
    EXPECT_NEAR(d.m_distance, 2.0 * (R - 5.0) / R, 1e-3);
}

// The minus key on the interval field turns the stepping direction; on
// another field it does not.
TEST_F(RodFieldWork, TheMinusKeyOnTheIntervalTurnsTheDirection)
{
    storeStraightRoad();
    station(10.0, 0.0);
    openState(RodApplC::STATE_CENTER_SIDE);
    auto& d = shown<RodCenterSideDlgC>();
    d.m_chainage = 100.0;
    d.fieldEntered(RodCenterSideDlgC::CHAINAGE);
    deliverKey(KEY_MINUS); // the chainage field
    EXPECT_EQ(narrowOf(d.getDirectionText()), "+");
    EXPECT_EQ(m_appl->getData().m_interval, 20);
    // The road page: chainage, offset angle, interval.
    draw();
    auto* tree = dynamic_cast<DialogWdgC*>(d.getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    deliverKey(KEY_DOWN);
    deliverKey(KEY_DOWN);
    deliverKey(KEY_MINUS);
    EXPECT_EQ(narrowOf(d.getDirectionText()), "-");
    EXPECT_EQ(m_appl->getData().m_interval, -20);
    EXPECT_EQ(d.m_interval, 20.0);
    // The previous point then steps forwards; the next record backwards.
    press(RodCenterSideDlgC::PREVIOUS_SOFTKEY);
    EXPECT_EQ(d.m_chainage, 120.0);
    deliverKey(KEY_MINUS);
    EXPECT_EQ(narrowOf(d.getDirectionText()), "+");
    EXPECT_EQ(m_appl->getData().m_interval, 20);
}

TEST(RodListCounter, NineCharactersAreShownLongerOnesNot)
{
    FixStringT text;
    rodFormatCounter(text, 1234, 5678, 9);
    EXPECT_EQ(narrowOf(text), "1234/5678");
    rodFormatCounter(text, 12345, 12345, 9);
    EXPECT_EQ(narrowOf(text), "-/-");
}

TEST_F(RodFieldWork, TheListsUnpackBrowseAndDelete)
{
    storeStraightRoad();
    openState(RodApplC::STATE_STAKE_RESULTS);
    {
        auto& list = shown<RodSRPDlgC>();
        EXPECT_EQ(narrowOf(list.getCounterText()), "-/-");
        EXPECT_EQ(press(RodSRPDlgC::DELETE_SOFTKEY), std::vector<int>{BOX_NO_DATA});
    }
    FSRecordRefT ref;
    FixStringT jobName;
    jobName.assignNarrow(job().c_str());
    for (const ResultT& r : {ResultT{"G8-eK", 10.0, 20.0, 30.0, "ZH"}, ResultT{"5B9I+aI", 11.0, 21.0, 31.0, "QZ"}})
    {
        FixStringT id, label;
        id.assignNarrow(r.id.c_str());
        label.assignNarrow(r.label.c_str());
        storeIpStakeoutResult(ref, id, jobName, r.northing, r.easting, r.height, label);
        ASSERT_TRUE(ref.isValid());
    }
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_POINTS_MENU));
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_STAKE_RESULTS));
    {
        auto& list = shown<RodSRPDlgC>();
        EXPECT_EQ(narrowOf(list.getCounterText()), "2/2");
        EXPECT_EQ(narrowOf(list.getNameText()), "1234.500");
        EXPECT_EQ(list.m_offset, 2.25);
        EXPECT_EQ(list.m_first, 21.0); // the northing
        EXPECT_EQ(list.m_second, 11.0);
        EXPECT_EQ(list.m_height, 31.0);
        EXPECT_EQ(narrowOf(list.m_text), "QZ");
        list.step(+1);
        EXPECT_EQ(narrowOf(list.getNameText()), "1.000");
        EXPECT_EQ(list.m_offset, -2.5);
        // Delete all, first button: every record gone, no further box.
        pushKey(KEY_SOFT1);
        EXPECT_EQ(press(RodSRPDlgC::DELETE_ALL_SOFTKEY), std::vector<int>{BOX_DELETE});
        EXPECT_TRUE(results().empty());
        EXPECT_EQ(narrowOf(list.getCounterText()), "-/-");
    }
    // The cross-section points: delete the shown one.
    for (const SectionT& s : {SectionT{"0+0", 5.0, "a"}, SectionT{"a+A", 6.0, "b"}})
    {
        FixStringT id, label;
        id.assignNarrow(s.id.c_str());
        label.assignNarrow(s.label.c_str());
        storeCrossSectionPoint(ref, id, jobName, s.height, label);
        ASSERT_TRUE(ref.isValid());
    }
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_CROSS_SECTION_POINTS));
    auto& list = shown<RodCSPDlgC>();
    EXPECT_EQ(narrowOf(list.getNameText()), "0.036");
    EXPECT_EQ(list.m_offset, 0.010);
    EXPECT_EQ(list.m_height, 6.0);
    pushKey(KEY_SOFT1);
    const std::vector<int> shownBoxes = press(RodCSPDlgC::DELETE_SOFTKEY);
    ASSERT_FALSE(shownBoxes.empty());
    EXPECT_EQ(shownBoxes.front(), BOX_DELETE);
    EXPECT_EQ(sections(), (std::vector<SectionT>{{"0+0", 5.0, "a"}}));
    EXPECT_EQ(narrowOf(list.getNameText()), "0.000");
    EXPECT_EQ(list.m_offset, 0.0);
    EXPECT_EQ(narrowOf(list.getCounterText()), "1/1");
}
// A deletion from the lists the job refuses (the shown record, or all of
// them: a delete or the commit) says so with the memory box, never the
// deleted box, and the list shows the records as they are.
TEST_F(RodFieldWork, AListDeletionTheJobRefusesSaysSoAndKeepsTheRecords)
{
    storeStraightRoad();
    FSRecordRefT ref;
    FixStringT jobName;
    jobName.assignNarrow(job().c_str());
    for (const ResultT& r : {ResultT{"G8-eK", 10.0, 20.0, 30.0, "ZH"}, ResultT{"5B9I+aI", 11.0, 21.0, 31.0, "QZ"}})
    {
        FixStringT id, label;
        id.assignNarrow(r.id.c_str());
        label.assignNarrow(r.label.c_str());
        storeIpStakeoutResult(ref, id, jobName, r.northing, r.easting, r.height, label);
        ASSERT_TRUE(ref.isValid());
    }
    const std::vector<ResultT> before = results();
    openState(RodApplC::STATE_STAKE_RESULTS);
    auto& list = shown<RodSRPDlgC>();
    ASSERT_EQ(narrowOf(list.getCounterText()), "2/2");
    struct RowT
    {
        const char* what;
        std::int16_t softkey;
        bool refuseCommit;
    };
    for (const RowT& row : {RowT{"shown, delete", RodSRPDlgC::DELETE_SOFTKEY, false},
                            RowT{"shown, commit", RodSRPDlgC::DELETE_SOFTKEY, true},
                            RowT{"all, delete", RodSRPDlgC::DELETE_ALL_SOFTKEY, false},
                            RowT{"all, commit", RodSRPDlgC::DELETE_ALL_SOFTKEY, true}})
    {
        SCOPED_TRACE(row.what);
        if (row.refuseCommit)
            ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_MEASUREMENT, "1", true));
        else
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_MEASUREMENT, "1", true));
        pushKey(KEY_SOFT1);
        EXPECT_EQ(press(row.softkey), (std::vector<int>{BOX_DELETE, BOX_MEMORY_FULL}));
        refusedcommit::allowCommits();
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(results(), before);
        EXPECT_EQ(narrowOf(list.getCounterText()), "2/2");
    }
}
} // namespace rodfieldwork
