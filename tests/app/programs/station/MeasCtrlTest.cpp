// The measurement model's subscribers and the controller's reads, records
// and signal check over pools with chosen values and result codes.
#include <gtest/gtest.h>

#include <vector>

#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/programs/station/SubscriberIC.h"
#include "app/storage/FSMeasurementC.h"
#include "platform/CoreTypes.h"
#include "StationDoubles.h"

namespace
{

// Drives the measurement model and its controller without an instrument. The fixture fills the
// installed pools with values and status codes, the controller reads them into the model, and the
// tests compare the model's fields or a record filled from them. Failures are planted in the same
// pools and stay until they are cleared, so the steps inside a test build on each other. The
// subscriber tests need no pools: this class writes its id into a shared list, which shows who was
// notified and in what order.
class CountingSubscriberD : public SubscriberIC
{
public:
    // Without a list the subscriber just counts, which is enough for one that is never notified. A
    // list that is passed in stays the test's and must outlive the subscriber.
    explicit CountingSubscriberD(std::vector<int>* order = nullptr, int id = 0) : m_order(order), m_id(id) {}
    void update(PublisherIC&) override
    {
        ++m_updates;
        if (m_order != nullptr)
            m_order->push_back(m_id);
    }
    bool isValid() const override { return true; }
    int m_updates = 0;
    std::vector<int>* m_order;
    int m_id;
};

TEST(MeasModelSubscribers, OnceEachAtMostTenInOrder)
{
    MeasMdlC model;
    std::vector<int> order;
    std::vector<CountingSubscriberD> dialogs;
    // The model gets raw pointers into this vector, so it must not grow once the first element is
    // subscribed. All eleven elements therefore exist before that.
    dialogs.reserve(11);
    for (int i = 0; i < 11; ++i)
        dialogs.emplace_back(&order, i);
    EXPECT_TRUE(model.subscribe(&dialogs[0]));
    EXPECT_FALSE(model.subscribe(&dialogs[0])) << "a second subscription of the same dialog";
    EXPECT_EQ(model.subscriberCount(), 1);
    for (int i = 1; i < 10; ++i)
        EXPECT_TRUE(model.subscribe(&dialogs[i]));
    // This subscriber is new to the model, so its refusal comes from the limit of ten and not from
    // the check for duplicates.
    EXPECT_FALSE(model.subscribe(&dialogs[10])) << "the eleventh";
    EXPECT_FALSE(model.subscribe(nullptr));
    EXPECT_TRUE(model.isValid());

    CountingSubscriberD stranger;
    EXPECT_FALSE(model.unsubscribe(&stranger));
    EXPECT_EQ(model.subscriberCount(), 10);
    // Removing number 3 frees one of the ten places, which lets number 10 in below.
    EXPECT_TRUE(model.unsubscribe(&dialogs[3]));
    EXPECT_FALSE(model.unsubscribe(&dialogs[3]));
    EXPECT_TRUE(model.subscribe(&dialogs[10]));

    EXPECT_EQ(model.m_changed, 1);
    model.notifyAll();
    EXPECT_EQ(model.m_changed, 0);
    // Number 10 comes last and not in the place of 3: a removal closes the gap and a new
    // subscriber joins at the end.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10}));

    // A reset keeps the subscribers.
    model.m_hzLive = 1.0;
    model.reset();
    EXPECT_EQ(model.m_hzLive, INVALID_DOUBLE);
    EXPECT_EQ(model.m_changed, 1);
    EXPECT_EQ(model.subscriberCount(), 10);
}

TEST(MeasModelSubscribers, TheLibraryObjectsAreBuiltTogether)
{
    EXPECT_EQ(getMeasCtrl().getModel(), &getMeasMdl());
    EXPECT_TRUE(getMeasCtrl().hasValidModel());
    // A controller built on a null model must say so itself, since callers can ask before they use
    // it.
    EXPECT_FALSE(MeasCtrlC(nullptr).hasValidModel());
}

class MeasCtrlTest : public ::testing::Test
{
protected:
    // Where an id has both a current and a last-measured value, the two differ, so each expected
    // number shows which one was read: for id 21, 1.1 is live and 1.0 is measured.
    void SetUp() override
    {
        stationtest::ValuePoolD& v = m_pools.values;
        v.put(21, 1.1);
        v.put(21, 1.0, VALUE_LAST_MEASUREMENT);
        v.put(22, 1.6);
        v.put(22, 1.5, VALUE_LAST_MEASUREMENT);
        v.put(31, 101.0);
        v.put(31, 100.0, VALUE_LAST_MEASUREMENT);
        v.put(32, 99.0, VALUE_LAST_MEASUREMENT);
        v.put(33, 4.0);
        v.put(33, 3.0, VALUE_LAST_MEASUREMENT);
        v.put(87, 1.7);
        v.put(87, 1.6, VALUE_LAST_MEASUREMENT);
        v.put(58, -0.0344);
        auto& s = m_pools.statuses.values;
        s[171] = 0;
        s[173] = 1;
        s[179] = 0;
        s[176] = 1;
        s[161] = 1;
        // Comes back as reflector kind 4, both in the model and in the record.
        s[130] = 4;
        s[122] = 1;
        s[324] = 0;
    }
    // The order of the members matters: the pools are in place before the model and the controller
    // are built, and are destroyed after them.
    stationtest::InstalledPoolsT m_pools;
    MeasMdlC m_model;
    MeasCtrlC m_ctrl{&m_model};
};

TEST_F(MeasCtrlTest, ReadsFillTheModelAndKeepOnlyWhenAsked)
{
    EXPECT_TRUE(m_ctrl.measureAll());
    // One entry with the argument 0 means that measureAll asked the common services for exactly
    // one distance measurement.
    EXPECT_EQ(m_pools.services.measuredFor, std::vector<std::uint8_t>{0});
    EXPECT_EQ(m_model.m_hzLive, 1.1);
    EXPECT_EQ(m_model.m_hzMeasured, 1.0);
    // The kept direction is taken from the measured 1.0, not from the live 1.1.
    EXPECT_EQ(m_model.m_hzKept, 1.0);
    EXPECT_EQ(m_model.m_slopeDistanceKept, 100.0);
    EXPECT_EQ(m_model.m_horizontalDistanceMeasured, 99.0);
    EXPECT_EQ(m_model.m_reflectorHeight, 1.7) << "the states read the current reflector height";
    EXPECT_EQ(m_model.m_hzClockwise, 1);
    EXPECT_EQ(m_model.m_compensatorOn, 1);
    EXPECT_EQ(m_model.m_status178Copy, 1);
    EXPECT_EQ(m_model.m_status176Flag, 1);
    EXPECT_EQ(m_model.m_reflectorKind, 4);
    EXPECT_EQ(m_model.m_distanceValid, 1);

    // A refresh without keeping leaves the kept values.
    m_pools.values.put(21, 2.0, VALUE_LAST_MEASUREMENT);
    m_ctrl.refresh(false);
    EXPECT_EQ(m_model.m_hzMeasured, 2.0);
    EXPECT_EQ(m_model.m_hzKept, 1.0);
    m_ctrl.refresh(true);
    EXPECT_EQ(m_model.m_hzKept, 2.0);
}

TEST_F(MeasCtrlTest, OneFailingReadOfFiveClearsTheDistance)
{
    // Id 32 is read for the last measurement alone, which makes five reads and not six.
    const struct
    {
        unsigned short id;
        VALUE_RELATION rel;
    } reads[] = {{31, VALUE_CURRENT}, {31, VALUE_LAST_MEASUREMENT}, {32, VALUE_LAST_MEASUREMENT},
                 {33, VALUE_CURRENT}, {33, VALUE_LAST_MEASUREMENT}};
    for (const auto& r : reads)
    {
        SCOPED_TRACE(std::to_string(r.id) + "/" + std::to_string(int(r.rel)));
        m_pools.values.fail(r.id, 1292, r.rel);
        EXPECT_FALSE(m_ctrl.measureDistance());
        EXPECT_EQ(m_model.m_distanceValid, 0);
        // Code 0 lifts the failure again. The success that follows shows that a failed round
        // leaves nothing behind that would spoil the next one.
        m_pools.values.fail(r.id, 0, r.rel);
        EXPECT_TRUE(m_ctrl.measureDistance());
    }
    // The live reads are tried ten times.
    m_pools.values.reads.clear();
    m_pools.values.fail(31, 5, VALUE_CURRENT);
    m_ctrl.readDistances(true);
    int tries = 0;
    // The pool logs each read as a pair of id and relation; the comparison adds 1 for a match and
    // 0 otherwise.
    for (const auto& r : m_pools.values.reads)
        tries += r == std::make_pair<unsigned short, int>(31, 22);
    EXPECT_EQ(tries, 10);
    // After the tenth failure the live distance is given up, so the 101.0 of the earlier rounds
    // does not linger.
    EXPECT_EQ(m_model.m_slopeDistanceLive, INVALID_DOUBLE);

    // A failed measurement: nothing valid, even with every value readable.
    m_pools.values.fail(31, 0, VALUE_CURRENT);
    m_pools.services.measures = false;
    EXPECT_FALSE(m_ctrl.measureDistance());
    // And without the common services no distance is measured at all.
    m_pools.services.measures = true;
    CommonServicesIC::install(nullptr);
    EXPECT_FALSE(m_ctrl.measureDistance());
}

TEST_F(MeasCtrlTest, FillMeasurementTakesTheMeasuredVOnlyWithADistance)
{
    ASSERT_TRUE(m_ctrl.measureAll());
    // The measured 1.5 is taken when the distance is valid and status 324 is both readable and 0.
    // If one of the three does not hold, the live 1.6 goes into the record.
    const struct
    {
        bool distance;
        short status324;
        bool readable324;
        double v;
    } cases[] = {
        {true, 0, true, 1.5}, {true, 1, true, 1.6}, {false, 0, true, 1.6}, {true, 0, false, 1.6},
    };
    for (const auto& c : cases)
    {
        // Set directly in the model, so each case can switch the distance on or off without
        // another measurement.
        m_model.m_distanceValid = c.distance ? 1 : 0;
        m_pools.statuses.values[324] = c.status324;
        if (c.readable324)
            m_pools.statuses.unreadable.erase(324);
        else
            m_pools.statuses.unreadable[324] = 1;
        // A new record for each case, so that no value of the previous one can satisfy the checks.
        FSMeasurementC record;
        m_ctrl.fillMeasurement(&record);
        EXPECT_EQ(record.getV(), c.v) << c.distance << " " << c.status324 << " " << c.readable324;
        // The direction stays live in every case, even where V is the measured one.
        EXPECT_EQ(record.getHz(), 1.1);
        EXPECT_EQ(record.hasDistance(), c.distance);
    }
    FSMeasurementC record;
    m_ctrl.fillMeasurement(&record);
    // The measured distance is stored, not the live 101.0.
    EXPECT_EQ(record.getSlopeDistance(), 100.0);
    EXPECT_EQ(record.getTargetHeight(), 1.7);
    EXPECT_EQ(record.getFace(), 2) << "status 122 plus 1";
    EXPECT_TRUE(record.isHzRight());
    EXPECT_TRUE(record.isCompensatorOn());
    EXPECT_TRUE(record.getStatus178Flag());
    EXPECT_FALSE(record.getStatus179Flag());
    EXPECT_EQ(record.getReflectorConstant(), -0.0344);
    EXPECT_EQ(record.getReflectorKind(), 4);
    m_pools.statuses.unreadable[122] = 1;
    m_ctrl.fillMeasurement(&record);
    // The same record held face 2 a moment ago; an unreadable status must overwrite it with 0 and
    // not leave the old face.
    EXPECT_EQ(record.getFace(), 0);
    // There is no result to compare here: the call just has to return when it is given no record.
    m_ctrl.fillMeasurement(nullptr);
}

TEST_F(MeasCtrlTest, ReflectorHeightWrites)
{
    const double height = 2.25;
    EXPECT_TRUE(m_ctrl.setReflectorHeight(&height));
    EXPECT_EQ(m_pools.values.current(87), 2.25);
    EXPECT_EQ(m_model.m_reflectorHeight, 2.25);
    // A nonzero code stands for a refused write. The model must then drop the 2.25, or it would
    // show a height that the instrument did not accept.
    m_pools.values.writeCodes[87] = 1;
    EXPECT_FALSE(m_ctrl.setReflectorHeight(nullptr));
    EXPECT_EQ(m_model.m_reflectorHeight, INVALID_DOUBLE);
}

TEST_F(MeasCtrlTest, SignalLimitsByEdmMode)
{
    // The limit depends on the mode: a signal of 1.5 is enough in mode 9 but not in mode 1, where
    // 15.5 is. In mode 13 even 50.0, the largest signal of the table, is refused.
    const struct
    {
        short mode;
        double signal;
        bool sufficient;
    } cases[] = {
        {9, 1.5, true}, {1, 1.5, false}, {1, 15.5, true}, {6, 0.9, false}, {13, 50.0, false}, {12, 1.1, true},
    };
    for (const auto& c : cases)
    {
        m_pools.statuses.values[161] = c.mode;
        m_pools.values.put(528, c.signal);
        // Emptied for each case, so that the first and the last entry below belong to this call.
        m_pools.sensors.programs.clear();
        EXPECT_EQ(isSignalSufficient(), c.sufficient) << c.mode << " " << c.signal;
        // The signal measurement is always ended.
        ASSERT_FALSE(m_pools.sensors.programs.empty());
        EXPECT_EQ(m_pools.sensors.programs.front(), std::make_pair(5, true));
        EXPECT_EQ(m_pools.sensors.programs.back(), std::make_pair(0, false));
    }
    // The last case left mode 12 with a signal of 1.1, which was sufficient. The two refusals
    // below thus come from the unreadable status and from the failing program 5 alone.
    m_pools.statuses.unreadable[161] = 1;
    EXPECT_FALSE(isSignalSufficient());
    m_pools.statuses.unreadable.clear();
    m_pools.sensors.codes[5] = 1292;
    EXPECT_FALSE(isSignalSufficient());

    // Without signal the controller only refreshes and measures angles.
    m_pools.services.measuredFor.clear();
    // Program 5 still fails here, so no distance measurement may be requested.
    m_ctrl.measureIfSignal();
    EXPECT_TRUE(m_pools.services.measuredFor.empty());
    m_pools.sensors.codes.clear();
    // Mode 9 accepted 1.5 above, so 3.0 is enough and one distance measurement follows.
    m_pools.statuses.values[161] = 9;
    m_pools.values.put(528, 3.0);
    EXPECT_TRUE(m_ctrl.measureIfSignal());
    EXPECT_EQ(m_pools.services.measuredFor.size(), 1u);
}

}  // namespace
