#pragma once
// The fixture of the recording tests: real job files under a fresh
// instrument root, the real pools, event source and boxes (ESC in the
// pending queue answers them), and the observation the recording reads
// (Hz, V, slope distance) from a pass-through double of the pools.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/framework/FixStringT.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/CoreTypes.h"

namespace recording
{
using namespace msgbox;

// The pools as they are, except the observation values the test sets; a
// read of an id in failing answers that code. onRead runs before each read
// of an observation value.
class ObservationD : public SPLMgrIC
{
public:
    explicit ObservationD(SPLMgrIC* real) : m_real(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller,
                      VALUE_RELATION relation) override
    {
        const auto value = values.find(id);
        if (value == values.end())
            return m_real->getSysValue(id, display, system, caller, relation);
        if (onRead)
            onRead(id);
        const auto fail = failing.find(id);
        if (fail != failing.end())
            return fail->second;
        display = value->second;
        system = value->second;
        return 0;
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION relation) override
    {
        return m_real->setSysValue(id, value, convert, caller, relation);
    }
    short setHzAngle(double value, bool convert) override { return m_real->setHzAngle(value, convert); }
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision, int caller) override
    {
        return m_real->getSysInfo(id, unit, measured, readable, writable, precision, caller);
    }
    short getSysAscii(unsigned short id, char* text, int caller) override
    {
        return m_real->getSysAscii(id, text, caller);
    }
    short setSysAscii(unsigned short id, const char* text, int caller) override
    {
        return m_real->setSysAscii(id, text, caller);
    }

    std::map<unsigned short, double> values;
    std::map<unsigned short, short> failing;
    std::function<void(unsigned short)> onRead;

private:
    SPLMgrIC* m_real;
};

// A stored row: its item type and row id.
struct RecordingRowT
{
    int type;
    int row;
    bool operator==(const RecordingRowT& other) const { return type == other.type && row == other.row; }
};
inline std::ostream& operator<<(std::ostream& out, const RecordingRowT& r)
{
    return out << "{" << r.type << ", " << r.row << "}";
}

class RecordingFixture : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        TPLMgrC::getInstance();
        m_observation = std::make_unique<ObservationD>(SPLMgrIC::instance());
        SPLMgrIC::install(m_observation.get());
        m_observation->values = {{21, 0.5}, {22, 1.5}, {31, 25.0}};
        setText(913, "SITE");
        makeJob("SITE");
        for (const auto& [id, value] : std::vector<std::pair<unsigned short, short>>{
                 {76, 0}, {75, 0}, {138, 0}, {160, 1}, {324, 1}, {168, 0}, {214, 0}, {185, 0}, {121, 0},
                 {122, 0}, {173, 1}, {171, 0}, {161, 0}, {130, 0}, {323, 0}})
            ASSERT_EQ(devSetStatus(id, value), 0) << id;
        setText(912, "ST1");
        setText(71, "");
        setText(72, "BS");
        setText(73, "");
        for (const auto& [id, value] : std::vector<std::pair<unsigned short, double>>{
                 {84, 1000.0}, {85, 2000.0}, {86, 100.0}, {88, 1.5}, {87, 1.3}, {426, 0.5}})
            ASSERT_EQ(devSetSysValue(id, value, false), 0) << id;
    }
    void TearDown() override
    {
        SPLMgrIC::install(SPLMgrC::getInstance());
        ExchangeFormatsIC::install(nullptr);
        FSStorageC::destroyInstance();
        FSMgrIC::install(&m_files);
        MsgBoxFixture::TearDown();
    }
    template <class F>
    std::vector<int> boxesOf(F call, int escapes = 3)
    {
        for (int i = 0; i < escapes; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        call();
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    static void setText(unsigned short id, const char* text) { ASSERT_EQ(devSetSysAscii(id, text), 0) << id; }
    static std::string text(unsigned short id)
    {
        char buffer[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, buffer);
        return buffer;
    }
    static short status(unsigned short id)
    {
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    static double value(unsigned short id)
    {
        double display = 0.0;
        double system = -1.0;
        devGetSysValue(id, VALUE_CURRENT, display, system);
        return system;
    }
    static void makeJob(const char* name)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.store()) << name;
    }
    // Every row of the measurement job in record order.
    static std::vector<RecordingRowT> rows(const char* job = "SITE")
    {
        FSUserIteratorC it;
        it.setJobName(job);
        for (int type = 2; type < FSItemIteratorC::MAX_TYPES; ++type)
            it.addItemType(static_cast<std::uint8_t>(type));
        it.setWrapAround(false);
        std::vector<RecordingRowT> out;
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            out.push_back({ref.type, ref.rowId()});
        } while (it.next());
        return out;
    }
    static std::vector<int> types(const std::vector<RecordingRowT>& rows)
    {
        std::vector<int> out;
        for (const RecordingRowT& r : rows)
            out.push_back(r.type);
        return out;
    }
    static FSRecordRefT refOf(const RecordingRowT& row, const char* job = "SITE")
    {
        FSRecordRefT ref;
        FSUserIteratorC it;
        it.setJobName(job);
        it.addItemType(static_cast<std::uint8_t>(row.type));
        it.setWrapAround(false);
        if (!it.start(false))
            return ref;
        do
        {
            it.getCurrentRef(ref);
            if (ref.rowId() == row.row)
                return ref;
        } while (it.next());
        return FSRecordRefT::empty();
    }
    // The records of a type in the job, loaded, in record order.
    template <class T>
    static std::vector<T> recordsOf(int type, const char* job = "SITE")
    {
        std::vector<T> out;
        for (const RecordingRowT& row : rows(job))
        {
            if (row.type != type)
                continue;
            T record;
            EXPECT_TRUE(record.load(refOf(row, job)));
            out.push_back(record);
        }
        return out;
    }
    // The fixed points of the job, in record order.
    static std::vector<FSFixedPointC> fixedPointsOf(const char* job = "SITE")
    {
        std::vector<FSFixedPointC> out;
        FSFixedPointIteratorC points;
        if (!points.open(job) || points.getCount() <= 0)
            return out;
        for (int i = 0; i < points.getCount(); ++i)
        {
            if (i > 0)
                points.next();
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSFixedPointC point;
            EXPECT_TRUE(point.load(ref));
            out.push_back(point);
        }
        return out;
    }
    static FixStringT wide(const char* text)
    {
        FixStringT s;
        s.assignNarrow(text);
        return s;
    }
    // A failing medium at one write: a test trigger of this connection
    // refusing an insert (or, with deletes, a delete) into the job file
    // when the condition holds ({rows} names the file's table; NEW or OLD
    // the row). The file must exist. With raise ROLLBACK the refusal ends
    // the transaction it falls in.
    static void refuseWrites(const char* job, int contentType, const std::string& condition, bool deletes = false,
                             const char* raise = "FAIL")
    {
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_EQ(storage->getDatabase().lookupJob(job, contentType, alias, jobId), ISDatabaseC::LOOKUP_OK) << job;
        std::string when = condition;
        for (std::size_t at = when.find("{rows}"); at != std::string::npos; at = when.find("{rows}"))
            when.replace(at, 6, alias + ".fs_main");
        std::string error;
        ASSERT_EQ(storage->getConnection().exec(std::string("CREATE TEMP TRIGGER recording_refused BEFORE ") +
                                                    (deletes ? "DELETE" : "INSERT") + " ON " + alias +
                                                    ".fs_main WHEN " + when +
                                                    " BEGIN SELECT RAISE(" + raise + ", 'failing medium'); END",
                                                &error),
                  ISConnectionC::RC_OK)
            << error;
    }
    static void allowWrites()
    {
        FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.recording_refused");
    }
    static bool inTransaction() { return FSStorageC::getInstance()->getConnection().isInTransaction(); }

    std::unique_ptr<ObservationD> m_observation;
};
} // namespace recording
