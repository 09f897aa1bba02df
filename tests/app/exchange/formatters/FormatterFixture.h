#pragma once
// The record formatters' fixture: the exchange formats' fixture (real pools,
// language file, storage on a fresh root) with a measurement job to store
// fixture records in, and readers of the temporary pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSJobC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "platform/CoreTypes.h"

namespace formattertest
{
inline const char* const JOB = "FMTJOB";

struct EntryT
{
    std::string text;
    double value = 0.0;
    int unit = -1;
    int precision = 0;
};

// An expected pool entry, in the user format and in GSI output: a text, or a
// number with its two unit columns (GSI: a missing value is 0.0).
struct ExpectT
{
    unsigned short id;
    const char* text;
    double value;
    int userUnit;
    int gsiUnit;
    double tolerance = 1e-6;
};
inline ExpectT text(unsigned short id, const char* t)
{
    return {id, t, 0.0, 0, 0};
}
inline ExpectT number(unsigned short id, double v, int userUnit, int gsiUnit)
{
    return {id, nullptr, v, userUnit, gsiUnit};
}
// The seconds of an angle split: the sexagesimal conversion carries a
// hundredth of a second.
inline ExpectT seconds(unsigned short id, double v)
{
    return {id, nullptr, v, 4, 4, 0.011};
}

// Notes the id of every pool write, passing it to the real pool.
class WriteLogD : public TPLMgrIC
{
public:
    explicit WriteLogD(TPLMgrIC* real) : m_real(real) {}
    short getData(unsigned short id, char*& t, double& d, double& s, SPL_UNIT& k, char& p) override
    {
        return m_real->getData(id, t, d, s, k, p);
    }
    short setData(unsigned short id, const char* t, double v, SPL_UNIT k, char p, bool fromDisplay) override
    {
        ids.push_back(id);
        return m_real->setData(id, t, v, k, p, fromDisplay);
    }
    short clean() override { return m_real->clean(); }
    std::vector<unsigned short> ids;

private:
    TPLMgrIC* m_real;
};

class FormatterFixture : public exchangetest::ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        FSJobC job;
        job.setName(JOB);
        job.setCreationTime(TimeStampT::fromDate(2008, 3, 4, 5, 6, 7));
        ASSERT_TRUE(job.store());
        ASSERT_EQ(devCleanTempPool(), 0);
    }

    template <class RecordT>
    static RecordT& stored(RecordT& record, std::uint8_t appId = 107, std::uint8_t subId = 0,
                           const char* job = JOB)
    {
        record.setJobName(job);
        record.setAppId(appId);
        record.setAppSubId(subId);
        record.setTimeStamp(TimeStampT::fromDate(2008, 11, 12, 13, 14, 15));
        EXPECT_TRUE(record.store());
        return record;
    }

    static EntryT entry(unsigned short id)
    {
        EntryT e;
        char* t = nullptr;
        double display = 0.0;
        SPL_UNIT unit = SPL_UNIT_TEXT;
        char precision = 0;
        EXPECT_EQ(devGetTempPoolData(id, t, display, e.value, unit, precision), 0) << id;
        e.text = t != nullptr ? t : "";
        e.unit = static_cast<int>(unit);
        e.precision = static_cast<unsigned char>(precision);
        return e;
    }

    // A marker text in the entries, to tell an entry left as it was.
    static void mark(std::initializer_list<unsigned short> ids)
    {
        for (unsigned short id : ids)
            ASSERT_EQ(devSetTempPoolData(id, "old", 0.0, SPL_UNIT_TEXT, char(255), false), 0);
    }
    static bool untouched(unsigned short id) { return entry(id).text == "old"; }

    static void expectEntries(const std::vector<ExpectT>& expected, bool gsiMode, const std::string& what)
    {
        for (const ExpectT& e : expected)
        {
            const EntryT got = entry(e.id);
            const std::string where = what + (gsiMode ? " GSI" : " user") + " entry " + std::to_string(e.id);
            if (e.text != nullptr)
            {
                EXPECT_EQ(got.unit, 0) << where;
                EXPECT_EQ(got.text, e.text) << where;
                continue;
            }
            EXPECT_EQ(got.unit, gsiMode ? e.gsiUnit : e.userUnit) << where;
            const double want = gsiMode && !(e.value < INVALID_DOUBLE) ? 0.0 : e.value;
            if (want < INVALID_DOUBLE)
                EXPECT_NEAR(got.value, want, e.tolerance) << where;
            else
                EXPECT_EQ(got.value, INVALID_DOUBLE) << where;
        }
    }
};
} // namespace formattertest
