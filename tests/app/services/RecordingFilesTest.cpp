// Job files for the independent reader: two measurements recorded with
// everything they depend on, a fixed point and the program writers' records.
// With ORLA_RECORDING_FILES_OUT set (CTest does), the job files and the
// fields of every measurement-job record are written there and the Python
// reader of the record blobs decodes and compares them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RecordingFixture.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/RecordCases.h"

namespace
{
using namespace recording;

class RecordingFiles : public RecordingFixture
{
};
} // namespace

TEST_F(RecordingFiles, WritesJobFilesForTheIndependentReader)
{
    ASSERT_EQ(devSetStatus(168, 1), 0);
    ASSERT_EQ(devSetStatus(214, 1), 0);
    ASSERT_EQ(devSetStatus(122, 1), 0);
    storeTempCoordinates(1100.0, 2100.0, 101.0);
    m_observation->values[570] = 0.25;
    m_observation->values[571] = INVALID_DOUBLE;
    m_observation->values[572] = -0.5;
    FixStringT id = wide("P1");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, nullptr, true, true); }).empty());
    ASSERT_TRUE(recordFixedPoint("F1", "SITE", 1.0, 2.0, 3.0, "TREE").isValid());
    FSRecordRefT ref;
    const double six[6] = {1, 2, 3, 4, 5, 6};
    storeProjectionResult(ref, wide("PR"), six);
    storeProjectionGivenPoint(ref, wide("PG"), 1, 2, 3);
    storeStakeoutHeight(ref, wide("SH"), 1, 2);
    storeSetsMeasurement(ref, wide("SITE"), wide("A"), wide("B"), 1, 2, 3, six);
    ASSERT_TRUE(ref.isValid());

    // What each measurement-job record holds, through the record table.
    const std::vector<recordcases::CaseT> cases = recordcases::cases();
    std::vector<std::string> expected;
    const std::vector<RecordingRowT> stored = rows();
    ASSERT_EQ(types(stored), (std::vector<int>{9, 2, 6, 10, 7, 22, 10, 10, 114, 112, 110}));
    for (const RecordingRowT& row : stored)
    {
        const FSRecordRefT recordRef = refOf(row);
        std::unique_ptr<FSItemC> item = createItemFromRef(recordRef);
        if (item == nullptr)
            continue;
        for (const recordcases::CaseT& c : cases)
        {
            if (c.type != row.type)
                continue;
            expected.push_back("SITE 1 " + std::to_string(row.row) + " " +
                               recordcases::join(recordcases::allTokens(c, *item)));
            break;
        }
    }
    EXPECT_EQ(expected.size(), stored.size() - 1) << "the stake-out height has no case of the table";

    const char* out = std::getenv("ORLA_RECORDING_FILES_OUT");
    if (out == nullptr || *out == '\0')
        return;
    namespace fs = std::filesystem;
    const fs::path dir(out);
    FSStorageC::destroyInstance();
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(fs::create_directories(dir, ec)) << ec.message();
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
    {
        if (entry.path().extension() != ".db")
            continue;
        fs::copy_file(entry.path(), dir / entry.path().filename(), ec);
        ASSERT_FALSE(ec) << ec.message();
        ++copied;
    }
    EXPECT_GE(copied, 2);
    std::ofstream records(dir / "records.txt");
    for (const std::string& line : expected)
        records << line << "\n";
    ASSERT_TRUE(records.good());
}
