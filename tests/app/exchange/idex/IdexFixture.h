#pragma once
// The IDEX reader's tests: a fresh instrument root with the job storage
// (the parser's transactions are real), input files written under it, and a
// record callback that keeps a copy of every record it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/exchange/idex/IdexLineSource.h"
#include "app/exchange/idex/IdexParser.h"
#include "app/exchange/idex/IdexStatements.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/StorageFixture.h"

namespace idextest
{
struct RecordedT
{
    short type;
    std::vector<unsigned char> bytes;
    template <class T> T as() const
    {
        T value{};
        EXPECT_EQ(bytes.size(), sizeof(T)) << "record type " << type;
        std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
        return value;
    }
};

// What the callback received, and how it answers.
struct RecorderT
{
    std::vector<RecordedT> records;
    short refuseType = 0;
    // Points are stored as fixed points of this job (none: not stored).
    std::string storeJob;
};
inline RecorderT g_recorder;

inline short recordingCallback(short type, const void* record)
{
    const auto* bytes = static_cast<const unsigned char*>(record);
    g_recorder.records.push_back({type, std::vector<unsigned char>(bytes, bytes + idexRecordSize(type))});
    if (type == IDEX_REC_POINT && !g_recorder.storeJob.empty())
    {
        const auto point = g_recorder.records.back().as<IdexPointRecordT>();
        storagetest::BlobItemC item(18, g_recorder.storeJob, FS_CONTENT_FIXPOINT);
        item.textId = point.pointId;
        item.payload.assign(8, 1);
        EXPECT_TRUE(item.store());
    }
    return type == g_recorder.refuseType ? IDEX_RC_ABORTED : IDEX_RC_OK;
}

// The ids of a field-id or column-id list up to its end mark.
inline std::vector<uint32_t> idsOf(const RecordedT& r)
{
    const auto list = r.as<IdexIdListT>();
    std::vector<uint32_t> ids;
    for (uint32_t id : list.ids)
    {
        if (id == IDEX_ID_LIST_END)
            break;
        ids.push_back(id);
    }
    return ids;
}

struct ParseResultT
{
    short result = -1;
    uint16_t errors = 0;
    uint16_t warnings = 0;
};

// "number@line" of every message of the last parse.
inline std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (const IdexMessageT& m : idexParserState().messages)
        out.push_back(std::to_string(m.number) + "@" + std::to_string(m.line));
    return out;
}

// Joins the lines with the line end, one after the last line too.
inline std::string joined(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    return text;
}

class IdexFixture : public storagetest::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        g_recorder = RecorderT{};
        m_step = IdexStepStateT{};
    }
    void TearDown() override
    {
        closeInput();
        StorageTest::TearDown();
    }

    void openInput(const std::string& text)
    {
        closeInput();
        const std::string path = m_root.host("input.idx");
        std::ofstream(path, std::ios::binary) << text;
        m_file = std::fopen(path.c_str(), "r");
        ASSERT_NE(m_file, nullptr);
        idexResetLineSource(m_file, true);
    }
    void closeInput()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
        idexResetLineSource(nullptr, false);
    }

    ParseResultT parse(const std::string& text)
    {
        g_recorder.records.clear();
        openInput(text);
        ParseResultT r;
        r.result = idexParse(recordingCallback, r.errors, r.warnings);
        return r;
    }
    short step() { return idexParseStep(m_step, recordingCallback); }

    std::vector<short> types() const
    {
        std::vector<short> t;
        for (const RecordedT& r : g_recorder.records)
            t.push_back(r.type);
        return t;
    }
    // The records of one type, in order.
    std::vector<RecordedT> ofType(short type) const
    {
        std::vector<RecordedT> out;
        for (const RecordedT& r : g_recorder.records)
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    std::FILE* m_file = nullptr;
    IdexStepStateT m_step;
};
}
