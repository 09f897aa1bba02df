/*
 * Brings up storage, file manager and instrument around each traverse test and reads back what the
 * test stored. Two readers walk the job through the storage iterators, one for fixed points with
 * their values, one for bare references of a record type. A third check hands the job folder to a
 * Python script, independent of the storage classes. Another pair of helpers makes deletes from
 * the job fail for a while. The readers find the job by TRAVERSE_JOB, so SetUp must have succeeded
 * first.
 */
#pragma once
// The traverse tests' fixture: the real device services over the simulated
// instrument in the backsight scene, and an empty job "TRAV" made current.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "support/SimInstrumentFixture.h"

namespace traverse
{
namespace fs = std::filesystem;

inline const char* const TRAVERSE_JOB = "TRAV";

inline FixStringT text(const char* narrow)
{
    FixStringT result;
    result.assignNarrow(narrow);
    return result;
}

inline std::string narrow(const FixStringT& wide)
{
    // Zeroed, so an untouched buffer reads as an empty string; at most 63 characters fit before
    // the terminator.
    char buffer[64] = {};
    wide.toNarrow(buffer, sizeof buffer);
    return buffer;
}

class TraverseFixture : public SimInstrumentFixture
{
protected:
    // A failed ASSERT returns from this function only, so a derived SetUp must check
    // HasFatalFailure before going on.
    void SetUp() override
    {
        // Saved before anything can fail, because TearDown runs even after a fatal failure here
        // and reinstalls it.
        m_previousFiles = FSMgrIC::instance();
        FSMgrIC::install(FSMgrC::getInstance());
        fs::create_directories(m_root.host("Internal Memory/DB"));
        ASSERT_NO_FATAL_FAILURE(startInstrument(SIM_BACKSIGHT_SCENE));
        ASSERT_NO_FATAL_FAILURE(storeJob(TRAVERSE_JOB));
        ASSERT_EQ(devSetSysAscii(913, TRAVERSE_JOB), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->setMemoryFull(false);
        FSStorageC::destroyInstance();
        stopInstrument();
        // Restored last, after storage and instrument have been shut down under the manager they
        // were started with.
        FSMgrIC::install(m_previousFiles);
    }

    struct StoredPointT
    {
        std::string id;
        double easting;
        double northing;
        double height;
        std::string code;
    };
    // Returns an empty list also when the job cannot be opened, and leaves out records that fail
    // to load.
    std::vector<StoredPointT> fixedPoints() const
    {
        std::vector<StoredPointT> points;
        FSFixedPointIteratorC walk;
        walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!walk.open(TRAVERSE_JOB))
            return points;
        const int count = walk.getCount();
        for (int step = 0; step < count; ++step)
        {
            // The walk already stands on the first record after opening, so three records take two
            // calls of next.
            if (step > 0 && !walk.next())
                break;
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSFixedPointC point;
            if (point.load(ref))
                points.push_back({point.getPointId(), point.getEasting(), point.getNorthing(), point.getHeight(),
                                  point.getCode()});
        }
        return points;
    }
    std::vector<FSRecordRefT> records(std::uint8_t type) const
    {
        std::vector<FSRecordRefT> refs;
        FSUserIteratorC walk;
        walk.setJobName(TRAVERSE_JOB);
        walk.addItemType(type);
        walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        // The loop below ends only when next returns false, so the walk must not start over at the
        // first record.
        walk.setWrapAround(false);
        // The do-while reads a record before testing for more, so an empty walk has to leave here.
        if (!walk.start(false) || walk.getCount() <= 0)
            return refs;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            refs.push_back(ref);
        } while (walk.next());
        return refs;
    }

    void recordFixedPointForTest(const char* id, double easting, double northing, double height)
    {
        ASSERT_TRUE(recordFixedPoint(id, TRAVERSE_JOB, easting, northing, height, "").isValid()) << id;
    }

    // The double's token as the outside reader prints it.
    static std::string doubleToken(double v)
    {
        // Copies the bit pattern, making the comparison exact: 1.0 becomes d:3ff0000000000000.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char token[24];
        std::snprintf(token, sizeof token, "d:%016llx", static_cast<unsigned long long>(bits));
        return token;
    }
    // The records (job, content type, row id, field tokens a line) decoded
    // from the job files by the outside reader.
    void expectOutsideRecords(const std::string& lines)
    {
        const std::string folder = m_root.host("Internal Memory/DB");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the script starts.
        std::ofstream(folder + "/records.txt") << lines;
        // The quotes keep the space in the folder name, and 2>&1 brings the script's errors into
        // the failure message.
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/storage/python/read_records.py '" + folder + "' 2>&1";
        FILE* reader = ::popen(command.c_str(), "r");
        ASSERT_NE(reader, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
            output += buffer;
        EXPECT_EQ(::pclose(reader), 0) << output;
    }

    // A failing medium at every delete from the traverse job: a test
    // trigger of this connection, until allowDeletes.
    static void refuseDeletes()
    {
        FSStorageC* storage = FSStorageC::getInstance();
        std::string alias;
        int jobId = 0;
        ASSERT_EQ(storage->getDatabase().lookupJob(TRAVERSE_JOB, FS_CONTENT_MEASUREMENT, alias, jobId),
                  ISDatabaseC::LOOKUP_OK);
        // SQLite lets a TEMP trigger watch a table of an attached database, so the job file's
        // schema stays unchanged. RAISE(FAIL) ends the DELETE with an error but leaves an open
        // transaction open.
        ASSERT_EQ(storage->getConnection().exec("CREATE TEMP TRIGGER tra_refuse BEFORE DELETE ON " + alias +
                                                ".fs_main BEGIN SELECT RAISE(FAIL, 'medium'); END"),
                  ISConnectionC::RC_OK);
    }
    static void allowDeletes() { FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER temp.tra_refuse"); }

    FSMgrIC* m_previousFiles = nullptr;
};
} // namespace traverse
