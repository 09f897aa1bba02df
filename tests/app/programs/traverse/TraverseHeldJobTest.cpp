// The traverse's deletes while another program holds the job's file (a
// second connection in BEGIN EXCLUSIVE): the look-ups that decide what goes
// cannot read, and each delete fails, leaving the job's records (ids and
// types, read through the holder's own connection) and the sets' held
// measurements as they were, with the job named as in use for its box.
// Once the file is let go, the same deletes take exactly their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TraverseFixture.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraObservationSetC.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/programs/traverse/traverse/TraTargetMeasC.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/ISConnectionC.h"

namespace
{
using namespace traverse;

constexpr double HELD_PI = 3.14159265358979;

struct HeldRowT
{
    long long id;
    int type;
    bool operator==(const HeldRowT& other) const { return id == other.id && type == other.type; }
};

class TraverseHeldJobTest : public TraverseFixture
{
protected:
    void SetUp() override
    {
        TraverseFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
                 {84, 2500.0}, {85, 4000.0}, {86, 350.0}, {88, 1.6}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
        ASSERT_EQ(devSetSysAscii(912, "ST1"), 0);
        ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
        ASSERT_TRUE(recordStation(89, 0, false, nullptr));
        // The wait for a held file gives up at once: what is tested is
        // what a statement that gave up leaves.
        m_retries = FSStorageC::getInstance()->getConnection().setBusyRetries(0);
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->getConnection().setBusyRetries(m_retries);
        TraverseFixture::TearDown();
    }
    // A traverse measurement (application 89) of the purpose (1 backsight,
    // 2 foresight).
    static FSRecordRefT measure(const char* id, double hz, int purpose)
    {
        FSMeasurementC m;
        m.setJobName(TRAVERSE_JOB);
        m.setAppId(89);
        m.setPointId(id);
        m.setHz(hz);
        m.setV(HELD_PI / 2.0);
        m.setTargetHeight(1.5);
        m.setSlopeDistance(100.0);
        m.setHasDistance(true);
        m.setPurpose(static_cast<std::int16_t>(purpose));
        EXPECT_TRUE(m.store()) << id;
        return m.getRecordRef();
    }
    static FSRecordRefT station()
    {
        FSTraStationInfoC record;
        record.setJobName(TRAVERSE_JOB);
        record.setAppId(89);
        EXPECT_TRUE(record.store());
        return record.getRecordRef();
    }
    // The job's measurement file, as the job folder holds it.
    std::string jobFile() const
    {
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("job-trav", 0) == 0 && entry.path().extension() == ".db")
                return entry.path().string();
        }
        return {};
    }
    static std::vector<HeldRowT> rowsOf(ISConnectionC& reader)
    {
        std::vector<HeldRowT> rows;
        ISResultT result;
        for (int rc = reader.query("SELECT fs_recid, fs_itemtype FROM fs_main ORDER BY fs_recid;", nullptr, result);
             rc == ISConnectionC::RC_ROW; rc = result.next())
            rows.push_back({result.getInt64(0), result.getInt(1)});
        return rows;
    }
    std::vector<HeldRowT> rows() const
    {
        ISConnectionC reader;
        EXPECT_TRUE(reader.open(jobFile()));
        return rowsOf(reader);
    }
    static std::vector<FSRecordRefT> heldRefs(const TraStationObservationsC& observations)
    {
        std::vector<FSRecordRefT> refs;
        for (int set = 0; set < 2; ++set)
            for (std::int32_t slot = 0; slot < TraObservationSetC::SLOTS; ++slot)
                refs.push_back(observations.getSet(set)->getTarget(slot).getRef());
        return refs;
    }

    int m_retries = 0;
};

bool heldSameRefs(const std::vector<FSRecordRefT>& a, const std::vector<FSRecordRefT>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FSRecordRefT& x, const FSRecordRefT& y) { return x.key == y.key && x.type == y.type; });
}
} // namespace

TEST_F(TraverseHeldJobTest, EachDeleteAHeldFileStopsChangesNothingAndActsOnceLetGo)
{
    // Station 1 stored; station 2's sets stored before its record (taken up
    // again: the observations no longer hold them); station 3's first set
    // held by the observations.
    station();
    std::vector<FSRecordRefT> secondStation;
    for (int i = 0; i < 4; ++i)
        secondStation.push_back(measure(i % 3 == 0 ? "A" : "C", 0.5 + i, i % 3 == 0 ? 1 : 2));
    const FSRecordRefT secondRecord = station();
    TraStationObservationsC observations(TRA_ORDER_BFFB, 2, 0.001, false, true);
    std::vector<FSRecordRefT> sets;
    for (int i = 0; i < 4; ++i)
    {
        sets.push_back(measure(i % 3 == 0 ? "B" : "D", 1.0 + i, i % 3 == 0 ? 1 : 2));
        observations.record();
    }
    const std::vector<HeldRowT> before = rows();
    const std::vector<FSRecordRefT> heldBefore = heldRefs(observations);
    ASSERT_EQ(observations.getCurrentSetNumber(), 2);

    struct CaseT
    {
        const char* what;
        std::function<bool()> act;
    };
    const CaseT cases[] = {
        {"the sets restarted (decision menu 2, Quit)", [&] { return observations.resetAll(); }},
        {"the newest station's stored measurements", [] { return deleteNewestStationMeasurements() == 1; }},
        {"the last station record (ESC at the result)", [] { return deleteLastTraStation() == 1; }},
        {"the traverse deleted for a new one", [] { return deleteAllTraverseMeasDataInCurJob() == 1; }},
        {"one held target measured again",
         [&] {
             TraTargetMeasC target = observations.getSet(0)->getTarget(TRA_SLOT_FS_I);
             return target.deleteStored();
         }},
        {"the station redone (ESC, 17180, F3)",
         [&] {
             FSWriteTransactionC whole(nullptr, {});
             return observations.resetAll() && deleteNewestStationMeasurements() == 1 &&
                    deleteLastTraStation() == 1 && whole.commit();
         }},
    };
    ISDatabaseC& database = FSStorageC::getInstance()->getDatabase();
    {
        ISConnectionC holder;
        ASSERT_TRUE(holder.open(jobFile()));
        ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
        for (const CaseT& k : cases)
        {
            SCOPED_TRACE(k.what);
            EXPECT_FALSE(k.act());
            EXPECT_EQ(rowsOf(holder), before);
            EXPECT_TRUE(heldSameRefs(heldRefs(observations), heldBefore));
            EXPECT_EQ(observations.getCurrentSetNumber(), 2);
            // What box 6745 names: the job, in use by another program (told;
            // each case is an action of its own: the next waits for the
            // file again).
            EXPECT_TRUE(database.takeJobFileBusy(TRAVERSE_JOB, FS_CONTENT_MEASUREMENT));
            FSStorageC::getInstance()->endUserAction();
        }
        EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
    }

    // Let go: the redo takes the sets' measurements, station 2's stored ones
    // and its record, and nothing else.
    EXPECT_TRUE(cases[5].act());
    std::vector<HeldRowT> expected;
    for (const HeldRowT& row : before)
    {
        const auto gone = [&row](const FSRecordRefT& ref) { return ref.rowId() == row.id; };
        if (std::none_of(sets.begin(), sets.end(), gone) &&
            std::none_of(secondStation.begin(), secondStation.end(), gone) && row.id != secondRecord.rowId())
            expected.push_back(row);
    }
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(expected.size(), before.size() - 9);
    for (const FSRecordRefT& ref : heldRefs(observations))
        EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(observations.getCurrentSetNumber(), 1);
    EXPECT_FALSE(database.takeJobFileBusy(TRAVERSE_JOB, FS_CONTENT_MEASUREMENT));
}
