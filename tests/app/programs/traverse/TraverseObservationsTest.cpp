// The observations of a traverse station on a real job file: the slots a set
// runs through in each measuring order, measurements taken into their slots
// and deleted with their coding when measured again or undone, the coding of
// a target's twin, and the station's means.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TraverseFixture.h"
#include "app/programs/traverse/traverse/TraObservationSetC.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/services/CurrentJob.h"
#include "app/services/JobRecordQueries.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSThematicCodingValueC.h"

namespace
{
using namespace traverse;

constexpr double PI = 3.14159265358979;

// The slots a new set visits as it is advanced, ending with -2 for
// "complete" (the slot then stays where it was).
std::vector<int> runOf(std::int32_t order, bool withBacksight, bool withForesight)
{
    TraObservationSetC set(order, withBacksight);
    set.setWithForesight(withForesight);
    std::vector<int> slots{set.getCurrentSlot()};
    for (int step = 0; step < 6 && !set.isComplete(); ++step)
    {
        set.advance();
        slots.push_back(set.isComplete() ? -2 : set.getCurrentSlot());
    }
    return slots;
}

class TraverseObservationsTest : public TraverseFixture
{
protected:
    void SetUp() override
    {
        TraverseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A station (instrument height 1.6) and the corrections, so the
        // measurements give horizontal distances and height differences.
        for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{
                 {84, 2500.0}, {85, 4000.0}, {86, 350.0}, {88, 1.6}})
            ASSERT_EQ(devSetSysValue(id, v, false), 0) << id;
        ASSERT_EQ(devSetSysAscii(912, "ST1"), 0);
        ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
        ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    }
    // A measurement of the target at Hz (radians), horizontal, with a
    // distance when given (reflector 1.5), with a coding record linked when
    // a code is given; what the observations take next.
    FSRecordRefT measure(const char* id, double hz, double distance, const char* code = nullptr)
    {
        FSRecordRefT codingRef = FSRecordRefT::empty();
        if (code != nullptr)
        {
            FSThematicCodingValueC coding;
            coding.setJobName(TRAVERSE_JOB);
            coding.setAppId(89);
            coding.setPointId(id);
            coding.setCode(code);
            EXPECT_TRUE(coding.store());
            codingRef = coding.getRecordRef();
        }
        FSMeasurementC m;
        m.setJobName(TRAVERSE_JOB);
        m.setAppId(89);
        m.setPointId(id);
        m.setHz(hz);
        m.setV(PI / 2.0);
        m.setTargetHeight(1.5);
        if (distance < INVALID_DOUBLE)
        {
            m.setSlopeDistance(distance);
            m.setHasDistance(true);
        }
        if (codingRef.isValid())
            m.setLinkedRef(codingRef);
        EXPECT_TRUE(m.store()) << id;
        return m.getRecordRef();
    }
    // Deletes a set's measurement behind the observations' back.
    static void deleteMeasurementAt(const TraStationObservationsC& station, int set, std::int32_t slot)
    {
        FSMeasurementC m;
        ASSERT_TRUE(m.load(station.getSet(set)->getTarget(slot).getRef()));
        m.deleteStored();
    }
    static bool loads(const FSRecordRefT& ref)
    {
        FSMeasurementC m;
        return ref.isValid() && m.load(ref);
    }
    static bool codingLoads(const FSRecordRefT& ref)
    {
        FSThematicCodingValueC c;
        return ref.isValid() && c.load(ref);
    }
    static std::string codeOf(const FSRecordRefT& ref)
    {
        FSThematicCodingValueC c;
        return ref.isValid() && c.load(ref) ? c.getCode() : "";
    }
};
} // namespace

TEST_F(TraverseObservationsTest, ASetRunsThroughTheSlotsOfItsOrder)
{
    struct CaseT
    {
        std::int32_t order;
        bool backsight;
        bool foresight;
        std::vector<int> slots;
    } cases[] = {
        {TRA_ORDER_BFFB, true, true, {0, 2, 3, 1, -2}},
        {TRA_ORDER_BFFB, false, true, {2, 3, -2}},
        {TRA_ORDER_BFFB, true, false, {0, 1, -2}},
        {TRA_ORDER_BBFF, true, true, {0, 1, 3, 2, -2}},
        {TRA_ORDER_BBFF, false, true, {2, 3, -2}},
        {TRA_ORDER_BBFF, true, false, {0, 1, -2}},
        {TRA_ORDER_BF, true, true, {0, 2, -2}},
        {TRA_ORDER_BF, false, true, {2, -2}},
        {TRA_ORDER_BF, true, false, {0, -2}},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(runOf(c.order, c.backsight, c.foresight), c.slots)
            << "order " << c.order << " backsight " << c.backsight << " foresight " << c.foresight;

    // The foresight switched off at slot 2: the backsight face II is next.
    TraObservationSetC set(TRA_ORDER_BFFB, true);
    set.advance();
    ASSERT_EQ(set.getCurrentSlot(), TRA_SLOT_FS_I);
    set.setWithForesight(false);
    set.advance();
    EXPECT_EQ(set.getCurrentSlot(), TRA_SLOT_BS_II);

    // Stepping back: order, flags and slot before, slot after.
    struct BackT
    {
        std::int32_t order;
        bool backsight;
        bool foresight;
        std::int32_t from;
        std::int32_t to;
    } backs[] = {
        {TRA_ORDER_BFFB, true, true, 1, 3},  {TRA_ORDER_BFFB, true, false, 1, 0}, {TRA_ORDER_BFFB, true, true, 2, 0},
        {TRA_ORDER_BFFB, false, true, 2, 2}, {TRA_ORDER_BFFB, true, true, 3, 2},  {TRA_ORDER_BFFB, true, true, -1, 0},
        {TRA_ORDER_BBFF, true, true, 1, 0},  {TRA_ORDER_BBFF, false, true, 3, 2}, {TRA_ORDER_BBFF, true, true, 3, 1},
        {TRA_ORDER_BBFF, true, true, 2, 3},  {TRA_ORDER_BBFF, false, true, 2, 2}, {TRA_ORDER_BF, false, true, 2, 2},
        {TRA_ORDER_BF, true, true, 2, 0},    {TRA_ORDER_BBFF, true, true, 0, 0},
    };
    for (const BackT& b : backs)
    {
        TraObservationSetC back(b.order, b.backsight);
        back.setWithForesight(b.foresight);
        back.setCurrentSlot(b.from);
        back.setComplete(true);
        back.stepBack();
        EXPECT_EQ(back.getCurrentSlot(), b.to) << "order " << b.order << " from " << b.from;
        EXPECT_FALSE(back.isComplete());
    }
}

TEST_F(TraverseObservationsTest, TwoSetsGiveTheMeansOfTheAnglesFound)
{
    // Two BFFB sets: backsight at 0.5 and 0.5 + pi, foresight at 2.0 and
    // 2.0 + pi, each with a small error of its own.
    TraStationObservationsC station(TRA_ORDER_BFFB, 2, 0.001, true, true);
    const double errors[2][4] = {{0.0, 0.00010, 0.00004, -0.00006}, {0.00002, -0.00008, 0.0, 0.00012}};
    std::vector<double> angles;
    for (int s = 0; s < 2; ++s)
    {
        const double bsI = 0.5 + errors[s][0];
        const double fsI = 2.0 + errors[s][1];
        const double fsII = 2.0 + PI + errors[s][2];
        const double bsII = 0.5 + PI + errors[s][3];
        for (double hz : {bsI, fsI, fsII, bsII})
        {
            measure("T", hz, 100.0);
            ASSERT_EQ(station.record(), s == 1 && hz == bsII ? 0 : 1);
        }
        angles.push_back(fsI - bsI);
        angles.push_back(fsII - bsII);
    }
    EXPECT_TRUE(station.isComplete());
    TraStationResultT result;
    ASSERT_EQ(station.computeMeans(&result), 1);
    EXPECT_NEAR(result.angle, (angles[0] + angles[1] + angles[2] + angles[3]) / 4.0, 1e-12);
    EXPECT_NEAR(result.backsightDistance, 100.0, 0.001);
    EXPECT_NEAR(result.backsightHeightDiff, 0.1, 0.001);

    // One face-II foresight gone: the mean of the three angles left (not
    // their sum over four).
    deleteMeasurementAt(station, 1, TRA_SLOT_FS_II);
    ASSERT_EQ(station.computeMeans(&result), 1);
    EXPECT_NEAR(result.angle, (angles[0] + angles[1] + angles[2]) / 3.0, 1e-12);
}

TEST_F(TraverseObservationsTest, DirectionsEitherSideOfNorthAverageToNorth)
{
    TraStationObservationsC station(TRA_ORDER_BFFB, 1, 0.001, false, true);
    // Backsight without distances; foresight just east of north in face I
    // and just west of it after the face-II reduction.
    for (const auto& [hz, distance] : std::vector<std::pair<double, double>>{
             {PI / 2.0, INVALID_DOUBLE}, {0.00002, 50.0}, {PI - 0.00002, 50.0}, {3.0 * PI / 2.0, INVALID_DOUBLE}})
    {
        measure("T", hz, distance);
        station.record();
    }
    TraStationResultT result;
    ASSERT_EQ(station.computeMeans(&result), 1);
    EXPECT_NEAR(std::remainder(result.foresightDirection, 2.0 * PI), 0.0, 1e-12);
    EXPECT_FALSE(result.backsightDistance < INVALID_DOUBLE);
    EXPECT_FALSE(result.backsightHeightDiff < INVALID_DOUBLE);
    EXPECT_NEAR(result.foresightDistance, 50.0, 0.001);
}

TEST_F(TraverseObservationsTest, AFaceDifferenceAcrossNorthIsSmall)
{
    TraObservationSetC set(TRA_ORDER_BFFB, true);
    set.setWithForesight(false);
    measure("B", 0.0001, 100.0);
    ASSERT_EQ(set.record(), 1);
    measure("B", PI - 0.0001, 100.0);
    ASSERT_EQ(set.record(), 1);
    ASSERT_TRUE(set.isComplete());
    double difference = set.maxFaceDifference();
    EXPECT_NEAR(difference, 2.0 * PI - 0.0002, 1e-9);
    // What the set check compares: reduced to (-pi, pi].
    TraStationObservationsC station(TRA_ORDER_BFFB, 1, 0.0002 + 1e-9, true, true);
    station.setWithForesight(false);
    measure("B", 0.0001, 100.0);
    station.record();
    measure("B", PI - 0.0001, 100.0);
    EXPECT_EQ(station.record(), 0) << "accepted within the tolerance: the station is measured";
    // Face I only has no face difference.
    TraObservationSetC faceOne(TRA_ORDER_BF, true);
    EXPECT_FALSE(faceOne.maxFaceDifference() < INVALID_DOUBLE);
}

TEST_F(TraverseObservationsTest, MeasuringAgainAndUndoDeleteTheEarlierMeasurementWithItsCoding)
{
    TraStationObservationsC station(TRA_ORDER_BFFB, 2, 0.001, false, true);
    // Undo at the very start does nothing.
    station.undoLast();
    EXPECT_EQ(station.getCurrentSetNumber(), 1);
    EXPECT_EQ(station.getCurrentSetObject()->getCurrentSlot(), TRA_SLOT_BS_I);

    const FSRecordRefT first = measure("B", 0.5, 100.0, "OLD");
    FSRecordRefT firstCoding;
    {
        FSMeasurementC m;
        ASSERT_TRUE(m.load(first));
        m.getLinkedRef(firstCoding);
    }
    ASSERT_TRUE(codingLoads(firstCoding));
    station.record();
    // The target measured again: back, then a new measurement.
    station.undoLast();
    EXPECT_FALSE(loads(first));
    EXPECT_FALSE(codingLoads(firstCoding));
    EXPECT_EQ(station.getCurrentSetObject()->getCurrentSlot(), TRA_SLOT_BS_I);

    // Set 1 complete (with codes on every target), set 2 at its start slot.
    const char* codes[] = {"BS1", "FS1", "FS2", "BS2"};
    std::vector<FSRecordRefT> set1;
    for (int i = 0; i < 4; ++i)
    {
        set1.push_back(measure("T", 0.5 + i, 100.0, codes[i]));
        station.record();
    }
    ASSERT_EQ(station.getCurrentSetNumber(), 2);
    // The twin of set 2's first target is set 1's slot 0.
    EXPECT_EQ(codeOf(station.getCodingRefOfTwin()), "BS1");
    // Undo at the start slot of set 2: set 1's last target (backsight face
    // II) goes with its coding; set 1 is current and incomplete again.
    FSRecordRefT lastCoding;
    {
        FSMeasurementC m;
        ASSERT_TRUE(m.load(set1[3]));
        m.getLinkedRef(lastCoding);
    }
    station.undoLast();
    EXPECT_EQ(station.getCurrentSetNumber(), 1);
    EXPECT_FALSE(station.getCurrentSetObject()->isComplete());
    EXPECT_EQ(station.getCurrentSetObject()->getCurrentSlot(), TRA_SLOT_BS_II);
    EXPECT_FALSE(loads(set1[3]));
    EXPECT_FALSE(codingLoads(lastCoding));
    EXPECT_TRUE(loads(set1[2]));
    // In set 1, slot 1's twin is slot 0.
    EXPECT_EQ(codeOf(station.getCodingRefOfTwin()), "BS1");
    station.resetAll();
    for (const FSRecordRefT& ref : set1)
        EXPECT_FALSE(loads(ref));
}

TEST_F(TraverseObservationsTest, TheTwinInOrderBbffIsTheOtherFaceOfTheForesight)
{
    TraStationObservationsC station(TRA_ORDER_BBFF, 1, 0.001, false, true);
    for (const char* code : {"B1", "B2", "F2"})
    {
        measure("T", 1.0, 100.0, code);
        station.record();
    }
    ASSERT_EQ(station.getCurrentSetObject()->getCurrentSlot(), TRA_SLOT_FS_I);
    EXPECT_EQ(codeOf(station.getCodingRefOfTwin()), "F2");
}

TEST_F(TraverseObservationsTest, TheNewestMeasurementIsTheOneTaken)
{
    EXPECT_FALSE(findLastMeasurementRef().isValid());
    measure("A", 1.0, 10.0);
    const FSRecordRefT newest = measure("B", 2.0, 20.0);
    EXPECT_EQ(findLastMeasurementRef().key, newest.key);
    TraTargetMeasC target;
    ASSERT_TRUE(target.takeLastMeasurement());
    EXPECT_EQ(narrow(target.getPointId()), "B");
    EXPECT_DOUBLE_EQ(target.getHz(), 2.0);
    // Deleted behind the traverse's back: read as missing.
    FSMeasurementC m;
    ASSERT_TRUE(m.load(newest));
    m.deleteStored();
    EXPECT_FALSE(target.exists());
    EXPECT_FALSE(target.getHz() < INVALID_DOUBLE);
    EXPECT_FALSE(target.hasDistance());
}
