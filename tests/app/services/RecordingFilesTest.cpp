// Job files for the independent reader: two measurements recorded with
// everything they depend on, a fixed point and the program writers' records.
// With ORLA_RECORDING_FILES_OUT set (CTest does), the job files and the
// fields of every measurement-job record are written there and the Python
// reader of the record blobs decodes and compares them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RecordingFixture.h"
#include "app/services/CodeListManagerC.h"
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
    CodeListManagerC* manager = CodeListManagerC::instance();
    manager->setFreeCode("TREE", true);
    manager->setAttributeValue(2, "12.5");
    FixStringT id = wide("P1");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, true); }).empty());
    CodeListManagerC::destroyInstance();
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
    int withBlanks = 0;
    const std::vector<RecordingRowT> stored = rows();
    ASSERT_EQ(types(stored), (std::vector<int>{9, 2, 6, 10, 7, 11, 13, 22, 10, 11, 13, 10, 114, 112, 110}));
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
            // The list is split at blanks: a record with a blank in a text
            // (the default attribute names of the scheme) is decoded but
            // not compared.
            const std::string tokens = recordcases::join(recordcases::allTokens(c, *item));
            const std::size_t fields = recordcases::allTokens(c, *item).size();
            if (static_cast<std::size_t>(std::count(tokens.begin(), tokens.end(), ' ')) + 1 == fields)
                expected.push_back("SITE 1 " + std::to_string(row.row) + " " + tokens);
            else
                ++withBlanks;
            break;
        }
    }
    EXPECT_EQ(withBlanks, 2);
    EXPECT_EQ(expected.size() + withBlanks, stored.size() - 1) << "the stake-out height has no case of the table";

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
