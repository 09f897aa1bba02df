// Field splitting of requests and board lines, and the main board's line
// splitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/remote/SplitFields.h"
#include "devices/sensors/SMMCtrlC.h"

namespace
{
// Copies the fields out as strings, so that EXPECT_EQ compares text, order and number in one go
// and prints both sides on a mismatch.
std::vector<std::string> fieldsOf(const FieldListC& list)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i)
        out.emplace_back(list[i]);
    return out;
}

TEST(SplitFields, TableOfTexts)
{
    struct CaseT
    {
        const char* text;
        short rc;
        std::vector<std::string> fields;
    };
    // A refused text still leaves the fields read before the fault: "1,2,,,3" answers 3 but keeps
    // "1" and "2". So the fields are checked for the refused rows too.
    const CaseT cases[] = {
        {"", 0, {}},
        {"abc", 0, {"abc"}},
        {"1,2,3", 0, {"1", "2", "3"}},
        {"1,,3", 0, {"1", "", "3"}},     // two in a row: an empty field
        {",1", 0, {"", "1"}},
        {",,1", 0, {"", "", "1"}},
        {"1,", 3, {"1"}},                // ends in a separator
        {"1,2,,,3", 3, {"1", "2"}},      // three in a row
        {",,,", 3, {""}},
        {",", 3, {""}},
    };
    for (const auto& c : cases)
    {
        std::string copy = c.text;
        // A new list for each row, because splitFields appends and would carry the fields of the
        // row before along.
        FieldListC list;
        EXPECT_EQ(splitFields(copy.data(), ',', list), c.rc) << c.text;
        EXPECT_EQ(fieldsOf(list), c.fields) << c.text;
    }
}

TEST(SplitFields, AppendsToTheListAndRefusesWhatDoesNotFit)
{
    FieldListC list;
    std::string first = "a;b";
    std::string second = "c";
    EXPECT_EQ(splitFields(first.data(), ';', list), 0);
    EXPECT_EQ(splitFields(second.data(), ';', list), 0);
    EXPECT_EQ(fieldsOf(list), (std::vector<std::string>{"a", "b", "c"}));

    // Builds "0,1,2,..." with one number more than the list can hold. The call answers 3, yet the
    // first CAPACITY fields stay in the list.
    std::string many;
    for (size_t i = 0; i < FieldListC::CAPACITY + 1; ++i)
        many += (i == 0 ? "" : ",") + std::to_string(i);
    FieldListC full;
    EXPECT_EQ(splitFields(many.data(), ',', full), 3);
    EXPECT_EQ(full.size(), FieldListC::CAPACITY);
}

TEST(SMMCtrlSplitLine, TableOfLines)
{
    struct CaseT
    {
        const char* line;
        short rc;
        const char* prefix;
        std::vector<std::string> fields;
    };
    // Without the colon the answer is 2. With it, a line that does not end in "\r\n" answers 3
    // with an empty prefix, while a fault in the fields answers 3 with the prefix and the earlier
    // fields delivered.
    const CaseT cases[] = {
        {"$AT:1.5,2.5,0.001\r\n", 0, "$AT:", {"1.5", "2.5", "0.001"}},
        {"$T1:0200\r\n", 0, "$T1:", {"0200"}},
        {"$AT:\r\n", 0, "$AT:", {}},
        {"$AT:1,2,\r\n", 3, "$AT:", {"1", "2"}},
        {"$AT:,,,\r\n", 3, "$AT:", {""}},
        {"$AT:1,2\n", 3, "", {}},
        {"$AT:1,2", 3, "", {}},
        {"$AT1,2\r\n", 2, "", {}},
        {"$A", 2, "", {}},
        {"", 2, "", {}},
    };
    for (const auto& c : cases)
    {
        // Left uninitialised on purpose of the check: the rows that expect "" hold only if
        // splitLine writes the prefix on refusal as well.
        char prefix[SMMCtrlC::PREFIX_SIZE];
        char work[64];
        FieldListC fields;
        EXPECT_EQ(SMMCtrlC::splitLine(c.line, prefix, work, sizeof work, fields), c.rc) << c.line;
        EXPECT_STREQ(prefix, c.prefix) << c.line;
        EXPECT_EQ(fieldsOf(fields), c.fields) << c.line;
    }
    // Fields longer than the work buffer are refused, not cut.
    char prefix[SMMCtrlC::PREFIX_SIZE];
    // "1234567" and its terminator would just fill these eight bytes; the nine characters of
    // "1234567,8" do not fit, and not even the first field is delivered.
    char work[8];
    FieldListC fields;
    EXPECT_EQ(SMMCtrlC::splitLine("$AT:1234567,8\r\n", prefix, work, sizeof work, fields), 3);
    EXPECT_TRUE(fields.empty());
}
} // namespace
