// Delete last record after a real recording: the survey's measurement with
// its code, written by recordMeasurement into the job files, goes with its
// code records after the question; the set-up records stay and the point id
// comes back.
#include <gtest/gtest.h>

#include "RecordingFixture.h"
#include "app/menus/DeleteLastRecord.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSItemC.h"

namespace
{
class DeleteLastRecording : public recording::RecordingFixture
{
protected:
    void TearDown() override
    {
        CodeListManagerC::destroyInstance();
        FSItemC::clearLastStoredRef();
        RecordingFixture::TearDown();
    }
    // The boxes deleteLastRecord shows, answered by the keys in turn.
    std::vector<int> deleteAnswering(std::vector<std::int32_t> keys)
    {
        for (std::int32_t code : keys)
            pushKey(code);
        const std::size_t before = m_factory.shown.size();
        deleteLastRecord('k');
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
};
} // namespace

TEST_F(DeleteLastRecording, TheRecordedPointGoesWithItsCodeAndItsIdComesBack)
{
    CodeListManagerC* manager = CodeListManagerC::instance();
    manager->setFreeCode("TREE", true);
    FixStringT id = wide("P1");
    EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, true); }).empty());
    const std::vector<int> setup = {9, 2, 6, 10, 7};
    std::vector<int> recorded = setup;
    recorded.insert(recorded.end(), {11, 13, 10});
    ASSERT_EQ(types(rows()), recorded);
    EXPECT_NE(text(11), "P1");
    // Answer 0 keeps everything; answer 1 deletes the point and its code.
    EXPECT_EQ(deleteAnswering({KEY_SOFT4}), (std::vector<int>{3100}));
    EXPECT_EQ(types(rows()), recorded);
    EXPECT_EQ(deleteAnswering({KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(types(rows()), setup);
    EXPECT_EQ(text(11), "P1");
    EXPECT_EQ(deleteAnswering({KEY_ESC}), (std::vector<int>{3150}));
    EXPECT_EQ(types(rows()), setup);
}
