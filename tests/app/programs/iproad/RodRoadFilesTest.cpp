// The road files and the fixed points of the intersection-point road
// program over the survey's fixture (real boxes, real job files, the real
// file layer on a temporary root whose "Hard Disk" is the stick): the
// fixed-point entry and list; downloads read back by the independent
// reader (read_road_files.py); uploads of good, odd and damaged files,
// each failure leaving the job as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IpRoadFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodECPDlgC.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodRoadFileC.h"
#include "app/programs/iproad/RodTransmitDlgC.h"
#include "app/programs/iproad/RodVCPDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "support/RefusedCommit.h"

namespace rodroadfiles
{
using namespace iproadtest;
namespace fs = std::filesystem;

// Numbers of the message boxes. The tests compare the whole list that boxesOf returns, so an
// extra, missing or misplaced box fails them too.
constexpr int BOX_INVALID = 31276;
constexpr int BOX_SAVED = 31279;
constexpr int BOX_OVERWRITE = 31272;
constexpr int BOX_FAILED = 31296;
constexpr int BOX_DONE = 31299;
constexpr int BOX_RUNNING = 31323;
constexpr int BOX_NO_STICK = 6420;
constexpr int BOX_NO_SPACE = 6460;
constexpr int BOX_DELETE = 7075;
constexpr int BOX_DELETED = 7055;
constexpr int BOX_NO_DATA = 7070;
constexpr int BOX_MEMORY_FULL = 6700;

// The instrument's clock as the test sets it.
class TimeUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // Hands out the fields as plain numbers, not digit characters; an hour of 9 therefore appears
    // in a file name as "9", without a leading zero.
    short getTime(char& h, char& m, char& s) override
    {
        h = hour;
        m = minute;
        s = second;
        return 0;
    }
    // Public so that a test can move the clock between two downloads; the file names are made from
    // these values.
    char hour = 12, minute = 30, second = 45;
};

// A fixed point as stored: id, northing, easting, height, code.
struct FixT
{
    std::string id;
    // A coordinate that was not given is INVALID_DOUBLE, not zero; zero is an ordinary value.
    double n, e, h;
    std::string code;
    // Exact comparison of doubles is intended: the values must come back from the job unchanged,
    // and a missing one must equal INVALID_DOUBLE itself.
    bool operator==(const FixT& o) const
    {
        return id == o.id && n == o.n && e == o.e && h == o.h && code == o.code;
    }
};

// Lets gtest print a point readably when a comparison fails. It has to stay in the namespace of
// FixT to be found by the lookup.
std::ostream& operator<<(std::ostream& out, const FixT& f)
{
    return out << f.id << " " << f.n << " " << f.e << " " << f.h << " " << f.code;
}

// Found from the path of this source, not from the working directory, so the reader script must
// stay beside this file and the source tree must be there when the test runs.
std::string readerPath()
{
    return (fs::path(__FILE__).parent_path() / "read_road_files.py").string();
}

// The reader's lines for the file, "damaged" when it refuses it.
std::vector<std::string> readBack(const std::string& kind, const std::string& host)
{
    // The quotes keep a path through "Hard Disk" one argument despite its space. -B keeps Python
    // from leaving bytecode in the source tree, and 2>&1 puts the reader's error text among the
    // lines, where a failed comparison shows it.
    const std::string command = "/usr/bin/python3 -B " + readerPath() + " " + kind + " '" + host + "' 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"no reader"};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    {
        std::string line(buffer);
        // The last line may come without a newline, so the end is checked before a character is
        // taken off.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    // pclose waits for the reader and gives its exit status. "damaged" is added after whatever was
    // printed before, so a file refused halfway cannot pass for a good one.
    if (::pclose(pipe) != 0)
        lines.push_back("damaged");
    return lines;
}

// Adds to the survey's fixture a settable clock and the stick's folder, with helpers that read the
// job and the stick directly, past the dialogs, so that results are checked independently of what
// the program shows.
class RodRoadFiles : public IpRoadFixture
{
protected:
    void SetUp() override
    {
        IpRoadFixture::SetUp();
        // Comes after the base's set-up so that this clock is the one in place while the test
        // runs.
        SystemUtilityIC::install(&m_time);
        fs::create_directories(m_root.host("Hard Disk"));
    }
    void TearDown() override
    {
        // Removing files from a folder needs write permission on it, so the owner's rights are
        // given back before the base tears down, even if a test has narrowed them.
        if (fs::exists(m_root.host("Hard Disk/Road")))
            fs::permissions(m_root.host("Hard Disk/Road"), fs::perms::owner_all, fs::perm_options::add);
        IpRoadFixture::TearDown();
        // m_time is destroyed before the members of the base class, so the base's own utility is
        // put back and no pointer to the dead clock stays installed.
        SystemUtilityIC::install(&m_utility);
    }
    // Brings the program up as a user would: the user application first, the road program above
    // it, then start in the opening dialog, which must lead to the main menu. The QuillC must be
    // installed before an application is started on it.
    void startProgram()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RodApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    }
    // For tests that need nothing in the job beforehand; the others call startProgram, store their
    // records and then switch the state themselves.
    void openState(std::int32_t state)
    {
        startProgram();
        ASSERT_TRUE(m_appl->switchToState(state));
    }
    // The dialog on top as its real type. The reference is to the live dialog, so a test can fill
    // its fields and read its texts without going through keys.
    template <class D>
    D& shown()
    {
        D* d = dynamic_cast<D*>(top());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // The name under which all helpers store and look up records, read anew at each call, so that
    // they work on the same job as the program.
    static std::string job() { return text(913); }
    // Goes through "%s" so that a percent sign in the text is not taken for a format.
    static FixStringT fix(const std::string& text)
    {
        FixStringT out;
        out.format("%s", text.c_str());
        return out;
    }
    static void storeFixed(const FixT& f)
    {
        // The order changes here: FixT holds the northing first, recordFixedPoint takes the
        // easting first. Both are doubles, so the compiler would not notice a swap.
        ASSERT_TRUE(recordFixedPoint(f.id.c_str(), job().c_str(), f.e, f.n, f.h, f.code.c_str()).isValid());
    }
    // Reads the points in the iterator's order; the tests rely on this being the order of storing
    // when they compare whole lists.
    static std::vector<FixT> fixedPoints()
    {
        std::vector<FixT> out;
        FSFixedPointIteratorC it;
        // With wrap-around next() would go from the last record to the first again and the loop
        // would not end.
        it.setWrapAround(false);
        for (bool on = it.open(job().c_str()); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC p;
            if (p.load(ref))
                out.push_back({p.getPointId(), p.getNorthing(), p.getEasting(), p.getHeight(), p.getCode()});
        }
        return out;
    }
    // Name, kind, radius, first (northing), second (easting), number.
    static std::vector<std::string> principalPoints()
    {
        std::vector<std::string> out;
        FSPrincipalPtIteratorC it;
        it.setWrapAround(false);
        for (bool on = it.open(job().c_str()); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSPrincipalPTC p;
            if (!p.load(ref))
                continue;
            char line[160];
            // The values are printed from the third to the first, which gives the order of a line
            // in the HLN file: an uploaded "12.5,1,500.000,1000.000,2000.000" has 500 in value 3,
            // 1000 in value 2 and 2000 in value 1.
            std::snprintf(line, sizeof line, "%s %d %.4f %.4f %.4f %d", p.getPointId(), p.getElementKind(),
                          p.getValue3(), p.getValue2(), p.getValue1(), p.getNumber());
            out.push_back(line);
        }
        return out;
    }
    std::string roadHost(const std::string& name = "") const { return m_root.host("Hard Disk/Road/" + name); }
    void putStickFile(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(roadHost());
        // Binary, so that carriage returns, null bytes and other odd characters reach the stick
        // exactly as the test wrote them.
        std::ofstream out(roadHost(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::vector<std::string> roadFolder() const
    {
        std::vector<std::string> names;
        if (fs::exists(roadHost()))
            for (const auto& entry : fs::directory_iterator(roadHost()))
                names.push_back(entry.path().filename().string());
        // The directory iterator gives no fixed order. The sort is by text, so "23-59-9" comes
        // before "9-5-7".
        std::sort(names.begin(), names.end());
        return names;
    }
    // The road files dialog with the direction (0 upload, 1 download) and
    // the kind chosen; start pressed: the boxes shown.
    std::vector<int> transfer(std::uint16_t direction, std::uint16_t kind, int escapes = 3)
    {
        // Questions that come up during the transfer are answered by keys a test pushes before
        // this call, since the boxes run inside the softkey press.
        auto& d = shown<RodTransmitDlgC>();
        d.choose(direction, kind);
        return boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodTransmitDlgC::START_SOFTKEY)); }, escapes);
    }
    // Makes the database refuse each insert into the fixed points' main table while deletes still
    // work. The trigger is a temporary one because only such a trigger may watch a table of
    // another attached database. ABORT undoes just the failing statement and leaves the
    // transaction open, so the program has to roll back by itself.
    void failFixedInserts()
    {
        std::string alias;
        int jobId = 0;
        ASSERT_TRUE(FSStorageC::getInstance()->getDatabase().findJob(job(), FS_CONTENT_FIXPOINT, alias, jobId));
        const std::string sql = "CREATE TEMP TRIGGER road_full BEFORE INSERT ON " + alias +
                                ".fs_main BEGIN SELECT RAISE(ABORT, 'full'); END;";
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec(sql), ISConnectionC::RC_OK);
    }
    // Must follow each failFixedInserts before the next store that should succeed. Dropping a
    // trigger that does not exist is an error, so it is called only after that refusal.
    void healStorage()
    {
        ASSERT_EQ(FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER temp.road_full;"),
                  ISConnectionC::RC_OK);
    }

    // The log belongs to the base fixture, which is constructed first, so it can be passed on
    // here.
    TimeUtilityD m_time{m_doubles.log};
    // Null until startProgram has run.
    RodApplC* m_appl = nullptr;
};

// ------------------------------------------------------------ fixed points

TEST_F(RodRoadFiles, TheEntryStoresValidPointsCountsTheIdOnAndClearsTheFields)
{
    openState(RodApplC::STATE_EDIT_FIXED);
    auto& d = shown<RodECPDlgC>();
    // The number shown is the count of stored points plus one, so an empty job starts at 1.
    EXPECT_EQ(msgbox::narrow(d.m_numberText), "1");
    struct CaseT
    {
        const char* id;
        double n, e, h;
        std::vector<int> boxes;
        bool stored;
        const char* idAfter;
    };
    const double X = INVALID_DOUBLE;
    // The rule behind the rows: an id is required, and either both coordinates are given, with or
    // without a height, or a height alone. One coordinate without the other is refused even when a
    // height is there.
    const CaseT cases[] = {
        {"1", 1000.0, 2000.0, X, {BOX_SAVED}, true, "2"},  // no height
        {"7", 1000.0, X, X, {BOX_INVALID}, false, "7"},    // only a northing
        {"8", X, X, 55.5, {BOX_SAVED}, true, "9"},         // only a height
        {"", 1.0, 2.0, 3.0, {BOX_INVALID}, false, ""},     // no id
        {"9", X, 2000.0, 1.0, {BOX_INVALID}, false, "9"},  // easting and height
    };
    std::size_t stored = 0;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.id);
        d.m_pointId.format("%s", c.id);
        d.m_northing = c.n;
        d.m_easting = c.e;
        d.m_height = c.h;
        d.m_code.format("K");
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodECPDlgC::SAVE_SOFTKEY)); }), c.boxes);
        stored += c.stored ? 1 : 0;
        ASSERT_EQ(fixedPoints().size(), stored);
        // The fields are cleared after any save; the number counts on.
        EXPECT_EQ(d.m_northing, INVALID_DOUBLE);
        EXPECT_EQ(d.m_height, INVALID_DOUBLE);
        EXPECT_TRUE(d.m_code.isEmpty());
        // Follows the stored points, not the attempts: after the five rows it reads 2, 2, 3, 3 and
        // 3.
        EXPECT_EQ(msgbox::narrow(d.m_numberText), std::to_string(stored + 1));
        // Counted on after a save; an invalid entry is refused before it.
        EXPECT_EQ(msgbox::narrow(d.m_pointId), c.idAfter);
    }
    EXPECT_EQ(fixedPoints()[0], (FixT{"1", 1000.0, 2000.0, X, "K"}));
    EXPECT_EQ(fixedPoints()[1], (FixT{"8", X, X, 55.5, "K"}));
}

TEST_F(RodRoadFiles, AnExistingIdIsReplacedOnlyWholeAndStoredAgainWhenRecordsGoToTheInterface)
{
    startProgram();
    storeFixed({"P1", 1.0, 2.0, 3.0, "OLD"});
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_EDIT_FIXED));
    auto& d = shown<RodECPDlgC>();
    // Fills all fields again, since a successful save clears the entry and counts the id on from
    // P1.
    auto enter = [&] {
        d.m_pointId.format("P1");
        d.m_northing = 10.0;
        d.m_easting = 20.0;
        d.m_height = 30.0;
        d.m_code.format("NEW");
    };
    const std::vector<FixT> old = {{"P1", 1.0, 2.0, 3.0, "OLD"}};
    // Second button: nothing changed.
    enter();
    // Pushed before the save because the question is asked, and has to be answered, while
    // pressSoftkey is still running.
    pushKey(KEY_SOFT4);
    EXPECT_EQ(boxesOf([&] { pressSoftkey(RodECPDlgC::SAVE_SOFTKEY); }), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(fixedPoints(), old);
    EXPECT_EQ(msgbox::narrow(d.m_pointId), "P1");
    // First button, the job refusing the new point's write, the old one's
    // delete or the commit: the memory box only, the old point alone, the
    // id and the entry kept for the next try.
    struct RefusalT
    {
        const char* what;
        int kind; // 0 the write, 1 the delete, 2 the commit
    };
    // Replacing takes a write and a delete that count only together. Each round breaks another
    // step, and the job must look the same after all three: one P1 with the old values, not two
    // and not none.
    for (const RefusalT& r : {RefusalT{"write", 0}, RefusalT{"delete", 1}, RefusalT{"commit", 2}})
    {
        SCOPED_TRACE(r.what);
        enter();
        if (r.kind == 0)
            failFixedInserts();
        else if (r.kind == 1)
            ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_FIXPOINT, "1", true));
        else
            ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_FIXPOINT, "1"));
        pushKey(KEY_SOFT1);
        EXPECT_EQ(boxesOf([&] { pressSoftkey(RodECPDlgC::SAVE_SOFTKEY); }),
                  (std::vector<int>{BOX_OVERWRITE, BOX_MEMORY_FULL}));
        // The trigger was made in the first round only, and dropping a missing one would fail the
        // assertion; the other two refusals are lifted in each round.
        if (r.kind == 0)
            healStorage();
        allowWrites();
        refusedcommit::allowCommits();
        // A transaction left open would hold the half-done change and get in the way of the next
        // save.
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(fixedPoints(), old);
        EXPECT_EQ(msgbox::narrow(d.m_pointId), "P1");
        EXPECT_EQ(d.m_northing, 10.0);
        EXPECT_EQ(d.m_height, 30.0);
        EXPECT_EQ(msgbox::narrow(d.m_code), "NEW");
    }
    // First button, the entry as kept: replaced.
    pushKey(KEY_SOFT1);
    // The fields are not filled again before this save, so the values stored come from the entry
    // that survived the last refusal.
    EXPECT_EQ(boxesOf([&] { pressSoftkey(RodECPDlgC::SAVE_SOFTKEY); }), (std::vector<int>{BOX_OVERWRITE, BOX_SAVED}));
    EXPECT_EQ(fixedPoints(), (std::vector<FixT>{{"P1", 10.0, 20.0, 30.0, "NEW"}}));
    // Records to the serial interface: stored again without a question.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    enter();
    EXPECT_EQ(boxesOf([&] { pressSoftkey(RodECPDlgC::SAVE_SOFTKEY); }), std::vector<int>{BOX_SAVED});
    // Two points of the same id P1 now stand side by side: the replaced one and the one just
    // stored.
    EXPECT_EQ(fixedPoints().size(), 2u);
    // "*" is a plain character of an id, no pattern.
    ASSERT_EQ(devSetStatus(76, 0), 0);
    // The status is back at 0, so an existing id brings the question again. Were "P*" taken as a
    // pattern, it would match the P1 points and the overwrite box would appear.
    d.m_pointId.format("P*");
    d.m_northing = 1.0;
    d.m_easting = 1.0;
    EXPECT_EQ(boxesOf([&] { pressSoftkey(RodECPDlgC::SAVE_SOFTKEY); }), std::vector<int>{BOX_SAVED});
}

TEST_F(RodRoadFiles, TheListStepsThroughTheJobsFixedPointsAndDeletesTheShownOne)
{
    openState(RodApplC::STATE_VIEW_FIXED);
    // With an empty list the delete key goes straight to the no-data box, without a question.
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVCPDlgC::DELETE_SOFTKEY)); }), std::vector<int>{BOX_NO_DATA});
    ASSERT_TRUE(pressSoftkey(RodVCPDlgC::NEW_SOFTKEY));
    ASSERT_EQ(topId(), RodECPDlgC::DIALOG_ID);
    auto& e = shown<RodECPDlgC>();
    // Set once only: each save counts the id on, so the loop stores A1, A2 and A3 and leaves A4 in
    // the field.
    e.m_pointId.format("A1");
    for (double n : {100.0, 200.0, 300.0})
    {
        e.m_northing = n;
        e.m_easting = n + 1.0;
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodECPDlgC::SAVE_SOFTKEY)); }), std::vector<int>{BOX_SAVED});
    }
    EXPECT_EQ(msgbox::narrow(e.m_pointId), "A4");
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), RodVCPDlgC::DIALOG_ID);
    auto& v = shown<RodVCPDlgC>();
    draw();
    // Back from the entry, the list stands on the point stored last.
    EXPECT_EQ(msgbox::narrow(v.getNameText()), "A3");
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "3/3");
    // A step right from the last point goes round to the first.
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(msgbox::narrow(v.getNameText()), "A1");
    EXPECT_EQ(v.m_northing, 100.0);
    EXPECT_EQ(v.m_easting, 101.0);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodVCPDlgC::DELETE_SOFTKEY)); }),
              (std::vector<int>{BOX_DELETE, BOX_DELETED}));
    std::vector<std::string> ids;
    for (const FixT& f : fixedPoints())
        ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A2", "A3"}));
    // Deleting the first of three points leaves the list on the second of the remaining two, not
    // on the first.
    EXPECT_EQ(msgbox::narrow(v.getCounterText()), "2/2");
}

// ---------------------------------------------------------------- downloads

TEST_F(RodRoadFiles, EachKindIsWrittenAsTheReaderExpectsItsLines)
{
    const double X = INVALID_DOUBLE;
    startProgram();
    storeFixed({"P1", 1000.0, 2000.0, X, "K7"});
    storeFixed({"P2", -1.5, 0.25, 12.3456, ""});
    // The radius comes last here but third in the file. A straight has no radius and is written as
    // 99999999.999, as the first HLN line below shows.
    storeRoad({{0, 0, 5000.0, 1000.0, STRAIGHT}, {120.5, 1, 5100.125, 1050.5, -250.0}}, job().c_str());
    FSRecordRefT ref;
    FixStringT id;
    // The two numbers are packed into the point id; the download has to take them apart again,
    // which gives the fields 1234.500 and -2.250 at the start of the STR line.
    ASSERT_TRUE(RodDataC::makeRodPointId(1234.5, -2.25, id));
    // Northing 5001, easting 1002 (the record keeps the easting first).
    storeIpStakeoutResult(ref, id, fix(job()), 5001.0, 1002.0, 99.5, fix("Curve"));
    ASSERT_TRUE(ref.isValid());
    ASSERT_TRUE(RodDataC::makeRodPointId(50.0, 4.0, id));
    storeCrossSectionPoint(ref, id, fix(job()), 101.25, fix("Straight"));
    ASSERT_TRUE(ref.isValid());
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_TRANSMIT));
    struct CaseT
    {
        std::uint16_t kind;
        const char* extension;
        std::vector<std::string> raw;    // the file's first line
        std::vector<std::string> parsed; // what the reader takes from it
    };
    // Numbers are written with three decimals, so 12.3456 becomes 12.346. A missing height is an
    // empty field in the file, which the reader reports as "-"; an empty code stays empty.
    const CaseT cases[] = {
        {0, "FPT", {"P1,1000.000,2000.000,,K7"}, {"P1|1000.000|2000.000|-|K7", "P2|-1.500|0.250|12.346|"}},
        {1, "STR", {"1234.500,-2.250,5001.000,1002.000,99.500,Curve"}, {"1234.500|-2.250|5001.000|1002.000|99.500|Curve"}},
        {2, "CSS", {"50.000,4.000,101.250,Straight"}, {"50.000|4.000|101.250|Straight"}},
        {3, "HLN", {"0.000,0,99999999.999,5000.000,1000.000"},
         {"0.000|0|99999999.999|5000.000|1000.000", "120.500|1|-250.000|5100.125|1050.500"}},
    };
    int second = 0;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.extension);
        m_time.second = static_cast<char>(second++);
        EXPECT_EQ(transfer(1, c.kind), std::vector<int>{BOX_DONE});
        // The counter has already moved on, hence the minus one: the first file is "12-30-0.FPT".
        const std::string name = "12-30-" + std::to_string(second - 1) + "." + c.extension;
        ASSERT_TRUE(fs::exists(roadHost(name))) << name;
        std::ifstream in(roadHost(name));
        std::string first;
        // getline takes off the newline only, so a carriage return at the end of the line would
        // fail the comparison.
        std::getline(in, first);
        EXPECT_EQ(first, c.raw[0]);
        EXPECT_EQ(readBack(c.extension, roadHost(name)), c.parsed);
    }
    // The job is as it was; only the four files (no partial one) are left.
    EXPECT_EQ(roadFolder(), (std::vector<std::string>{"12-30-0.FPT", "12-30-1.STR", "12-30-2.CSS", "12-30-3.HLN"}));
    EXPECT_EQ(fixedPoints().size(), 2u);
}

TEST_F(RodRoadFiles, FilesAreNamedByTheTimeAndReplacedOnlyWhole)
{
    openState(RodApplC::STATE_TRANSMIT);
    struct TimeT
    {
        char h, m, s;
        const char* name;
    };
    // A kind without records: an empty file and success.
    for (const TimeT& t : {TimeT{23, 59, 9, "23-59-9.FPT"}, TimeT{0, 0, 0, "0-0-0.FPT"}, TimeT{9, 5, 7, "9-5-7.FPT"}})
    {
        m_time.hour = t.h;
        m_time.minute = t.m;
        m_time.second = t.s;
        EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_DONE});
        ASSERT_TRUE(fs::exists(roadHost(t.name))) << t.name;
        EXPECT_EQ(fs::file_size(roadHost(t.name)), 0u);
    }
    // The second download within the second replaces the first whole.
    storeFixed({"A", 1.0, 2.0, 3.0, "C"});
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_DONE});
    EXPECT_EQ(readBack("FPT", roadHost("9-5-7.FPT")), std::vector<std::string>{"A|1.000|2.000|3.000|C"});
    // A second point makes the next file differ from the earlier one, so an unwanted replacement
    // would be seen.
    storeFixed({"B", 1.0, 2.0, 3.0, "C"});
    // A full stick: failed, the earlier file of the name as it was, no
    // file left beside it.
    fs::create_directories(m_root.host("sim"));
    // Room for the earlier file and ten bytes more. The new file has two lines of over twenty
    // characters each, so it cannot be written beside the old one.
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity " << 10 + fs::file_size(roadHost("9-5-7.FPT")) << "\n";
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(readBack("FPT", roadHost("9-5-7.FPT")), std::vector<std::string>{"A|1.000|2.000|3.000|C"});
    EXPECT_EQ(roadFolder(), (std::vector<std::string>{"0-0-0.FPT", "23-59-9.FPT", "9-5-7.FPT"}));
    // The capacity limit goes first, so that the next failure can come only from the read-only
    // file.
    fs::remove(m_root.host("sim/stick.txt"));
    // A file that cannot be replaced (read-only): the same.
    fs::permissions(roadHost("9-5-7.FPT"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(readBack("FPT", roadHost("9-5-7.FPT")), std::vector<std::string>{"A|1.000|2.000|3.000|C"});
    EXPECT_EQ(roadFolder(), (std::vector<std::string>{"0-0-0.FPT", "23-59-9.FPT", "9-5-7.FPT"}));
    // A link in the folder's place is refused: no space, nothing written.
    fs::remove_all(roadHost());
    const std::string outside = m_root.host("outside");
    fs::create_directories(outside);
    // The link leads out of the stick. The folder behind it exists and could be written to, so its
    // being empty afterwards shows that the link was not followed.
    fs::create_directory_symlink(outside, m_root.host("Hard Disk/Road"));
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_NO_SPACE});
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(RodRoadFiles, TheStickIsAskedForAndTheFolderMade)
{
    openState(RodApplC::STATE_TRANSMIT);
    auto& d = shown<RodTransmitDlgC>();
    // Without this folder the stick counts as not plugged in.
    fs::remove_all(m_root.host("Hard Disk"));
    // Given up (escape): no transfer.
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_NO_STICK});
    // First button: asked again (still absent), then given up.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(transfer(1, 0), (std::vector<int>{BOX_NO_STICK, BOX_NO_STICK}));
    // A file where the stick's road folder belongs: no space.
    fs::create_directories(m_root.host("Hard Disk"));
    std::ofstream(m_root.host("Hard Disk/Road")) << "x";
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_NO_SPACE});
    fs::remove(m_root.host("Hard Disk/Road"));
    // A full stick takes no folder.
    fs::create_directories(m_root.host("sim"));
    // With no capacity at all even making the folder must fail, and the check below makes sure
    // none was left.
    std::ofstream(m_root.host("sim/stick.txt")) << "capacity 0\n";
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_NO_SPACE});
    EXPECT_FALSE(fs::exists(roadHost()));
    fs::remove(m_root.host("sim/stick.txt"));
    // Missing: made; present: no error.
    EXPECT_EQ(transfer(1, 0), std::vector<int>{BOX_DONE});
    EXPECT_EQ(transfer(1, 1), std::vector<int>{BOX_DONE});
    // A start while a transfer runs: the alarm only.
    const int beeps = calls("beepAlarm");
    // Sets the dialog as if a transfer were under way. startTransfer is called directly and must
    // return at once, with no box and no second transfer.
    d.m_running = 1;
    EXPECT_EQ(boxesOf([&] { EXPECT_EQ(d.startTransfer(), 0); }), std::vector<int>{});
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
}

// ------------------------------------------------------------------ uploads

TEST_F(RodRoadFiles, UploadsReadWordsOfFourCommasUntilTheEndMark)
{
    openState(RodApplC::STATE_TRANSMIT);
    // The second word has only two commas and is skipped. The long id is cut to 16 characters, "x"
    // reads as 0, "1e2" as 100 and "-3.5abc" as -3.5. A word starting with ">>" ends the reading,
    // so the point 99 is not stored.
    putStickFile("Road.HLN", "12.5,1,500.000,1000.000,2000.000\n12.5,1,500.000\n"
                             "ABCDEFGHIJKLMNOPQRS,2,x,1e2,-3.5abc >>end 99,0,1,2,3\n");
    // The kinds count differently by direction: 1 reads Road.HLN in an upload, while a download
    // writes STR for 1 and HLN for 3. The job holds no points yet, so no overwrite question comes
    // first.
    EXPECT_EQ(transfer(0, 1), (std::vector<int>{BOX_RUNNING, BOX_DONE}));
    EXPECT_EQ(principalPoints(), (std::vector<std::string>{"12.5 1 500.0000 1000.0000 2000.0000 0",
                                                           "ABCDEFGHIJKLMNOP 2 0.0000 100.0000 -3.5000 0"}));
    // In fixed points a text that is no plain number means "not given" instead of 0: the empty
    // field, "abc", "1e5", "-" and "." all become INVALID_DOUBLE. "1.2.3" passes as numeric and is
    // read as 1.2. Tabs and line ends both separate words, and P4 stands behind the end mark.
    putStickFile("Road.FPT", "P1,,100.0,abc,K7\r\nP2,1.2.3,-0.25,+5,\tP3,1e5,-,.,C\n>>\nP4,1,2,3,C\n");
    EXPECT_EQ(transfer(0, 0), (std::vector<int>{BOX_RUNNING, BOX_DONE}));
    const double X = INVALID_DOUBLE;
    EXPECT_EQ(fixedPoints(), (std::vector<FixT>{{"P1", X, 100.0, X, "K7"}, {"P2", 1.2, -0.25, 5.0, ""},
                                                {"P3", X, X, X, "C"}}));
}

TEST_F(RodRoadFiles, AnUploadThatFailsLeavesTheJobAsItWas)
{
    startProgram();
    storeRoad({{0, 0, 5000.0, 1000.0, STRAIGHT}}, job().c_str());
    storeFixed({"OLD", 1.0, 2.0, 3.0, "C"});
    ASSERT_TRUE(m_appl->switchToState(RodApplC::STATE_TRANSMIT));
    // Taken before the first upload; every failure below is measured against these two lists.
    const std::vector<std::string> principal = principalPoints();
    const std::vector<FixT> fixed = fixedPoints();
    // Declined: nothing changes, no further box.
    putStickFile("Road.FPT", "N1,1,2,3,C\n");
    pushKey(KEY_SOFT4);
    EXPECT_EQ(transfer(0, 0), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(fixedPoints(), fixed);
    // Confirmed, the file missing: failed, the old points kept.
    pushKey(KEY_SOFT1);
    // The question comes before the file is looked for, so even a confirmed overwrite must not
    // delete anything until the new points can take the old ones' place.
    EXPECT_EQ(transfer(0, 1), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_FAILED}));
    EXPECT_EQ(principalPoints(), principal);
    // Damaged files after good lines: failed, nothing half imported.
    const std::string good = "N1,1,2,3,C\nN2,4,5,6,C\n";
    // Two good lines stand before each damage, so points already read must be taken back. The
    // damages are an endless word, a word too long in total, a null byte, a number of 60 digits, a
    // control character and bytes outside ASCII. The null byte's string needs its length of 12, or
    // it would end at the null.
    const std::string cases[] = {
        good + std::string(300, 'W') + "\n",
        good + [] { // a word over 127 characters of short fields
            std::string w;
            // 26 times six characters make 156, with no single field longer than five.
            for (int i = 0; i < 26; ++i)
                w += "12345,";
            return w + "\n";
        }(),
        good + std::string("N3,1,2,3,C\0\n", 12),
        good + "N3," + std::string(60, '1') + ",2,3,C\n",
        good + "N3,1,2,3,\x01\n",
        good + "N3,1,2,3,\xc3\xa4\n",
    };
    for (const std::string& bytes : cases)
    {
        // The size names the case, since some contents cannot be printed.
        SCOPED_TRACE(bytes.size());
        putStickFile("Road.FPT", bytes);
        pushKey(KEY_SOFT1);
        EXPECT_EQ(transfer(0, 0), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_FAILED}));
        EXPECT_EQ(fixedPoints(), fixed);
    }
    // A number that does not fit, a store refused: the same.
    putStickFile("Road.HLN", "1,0,1e400,2,3\n");
    pushKey(KEY_SOFT1);
    EXPECT_EQ(transfer(0, 1), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_FAILED}));
    EXPECT_EQ(principalPoints(), principal);
    putStickFile("Road.FPT", good);
    failFixedInserts();
    pushKey(KEY_SOFT1);
    // A refused store shows the memory box before the failure box; the refused commit further down
    // shows the failure box alone.
    EXPECT_EQ(transfer(0, 0), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_MEMORY_FULL, BOX_FAILED}));
    healStorage();
    EXPECT_EQ(fixedPoints(), fixed);
    // Every store taken, the commit refused: failed, never done.
    ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(job().c_str(), FS_CONTENT_FIXPOINT, "1"));
    pushKey(KEY_SOFT1);
    EXPECT_EQ(transfer(0, 0), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_FAILED}));
    refusedcommit::allowCommits();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(fixedPoints(), fixed);
    // And the good file: the old points replaced.
    pushKey(KEY_SOFT1);
    // The same Road.FPT that failed twice above now goes through, so those failures came from the
    // storage and not from the file.
    EXPECT_EQ(transfer(0, 0), (std::vector<int>{BOX_OVERWRITE, BOX_RUNNING, BOX_DONE}));
    EXPECT_EQ(fixedPoints(), (std::vector<FixT>{{"N1", 1.0, 2.0, 3.0, "C"}, {"N2", 4.0, 5.0, 6.0, "C"}}));
}

TEST(RodRoadFileText, NumericTextsAndNumberPrefixes)
{
    // Signs, digits and dots with at least one digit count as numeric, however many dots there
    // are. The length limit is 31 characters: the last text here has just that many, the last one
    // in the refused list has 32.
    for (const char* yes : {"12.5", "-0.25", "1.2.3", "+5", "0", "1234567890123456789012345678901"})
        EXPECT_TRUE(RodRoadFileC::isNumericText(yes)) << yes;
    for (const char* no : {"", "1e5", " 1", "-", ".", "abc", "12345678901234567890123456789012", "1,2"})
        EXPECT_FALSE(RodRoadFileC::isNumericText(no)) << no;
    struct PrefixT
    {
        const char* text;
        bool fits;
        double value;
    };
    // Reads as far as a decimal number goes and gives 0 when there is none, which still counts as
    // fitting. "inf", "nan" and "0x10" are in the list because the C library's strtod would accept
    // them; here they give 0. An exponent without digits is left off, so "1e" is 1. Only a value
    // too large for a double returns false.
    for (const PrefixT& p : {PrefixT{"12.5abc", true, 12.5}, PrefixT{"", true, 0.0}, PrefixT{"inf", true, 0.0},
                             PrefixT{"nan", true, 0.0}, PrefixT{"0x10", true, 0.0}, PrefixT{"1e2x", true, 100.0},
                             PrefixT{"1e", true, 1.0}, PrefixT{"-.5", true, -0.5}, PrefixT{"1e999", false, 0.0}})
    {
        // None of the expected values is -1, so a result that was not written would show.
        double v = -1.0;
        EXPECT_EQ(RodRoadFileC::readNumberPrefix(p.text, v), p.fits) << p.text;
        EXPECT_EQ(v, p.value) << p.text;
    }
}
} // namespace rodroadfiles
