// The coding formatters, the shared walk and the master table: which item
// types are formatted, printed or skipped, under which kind and mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/formatters/CodingFormatters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace formattertest;

// The tests mostly store a record, pass its reference to the dispatcher and then look at two
// things: the returned result, printed flag, kind and mark, and the pool entries the formatter
// wrote. Entries are stamped with mark first where a test must tell an entry that was not written
// from one written as empty text.
class CodingAndDispatchTest : public FormatterFixture
{
};

TEST_F(CodingAndDispatchTest, SchemeNamesStayForTheFreeCodeAfterIt)
{
    FSCodingSchemeC scheme;
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    // Name index 0 to 7 lands in entries 642 to 649, so "A" is found in 642, "D" in 645 and "H" in
    // 649.
    for (int i = 0; i < 8; ++i)
        scheme.setAttributeName(i, names[i]);
    stored(scheme);
    FSFreeCodingValueC code;
    code.setCode("TREE");
    code.setDescription("OAK");
    code.setAttributeValue(0, "12");
    // Values follow the same pattern from 42 to 49: index 0 goes to 42 and index 7 to 49, while
    // the unset index 1 is expected as empty text in 43.
    code.setAttributeValue(7, "LAST");
    stored(code);
    for (bool gsi : {false, true})
    {
        RecordDispatchC dispatch;
        // The scheme has to be formatted before the code. It succeeds with 0 but prints nothing;
        // its names stay in the pool and are expected beside the values of the code.
        const FormattedRecordT names1 = dispatch.format(scheme.getRecordRef(), gsi);
        EXPECT_EQ(names1.result, 0);
        EXPECT_FALSE(names1.printed);
        const FormattedRecordT printed = dispatch.format(code.getRecordRef(), gsi);
        EXPECT_TRUE(printed.printed);
        EXPECT_EQ(printed.kind, 12);
        EXPECT_STREQ(printed.mark, "#Code&#");
        expectEntries({text(642, "A"), text(645, "D"), text(649, "H"), text(41, "TREE"), text(661, "OAK"),
                       text(42, "12"), text(43, ""), text(49, "LAST"), number(124, 2008, 3, 3)},
                      gsi, "free code");
    }
}

TEST_F(CodingAndDispatchTest, ThematicCodeEmptyOrFlaggedIsSkippedAndLeavesThePool)
{
    // A point id alone does not make a thematic record worth writing; without a code it is
    // skipped.
    FSThematicCodingValueC empty;
    empty.setPointId("P1");
    stored(empty);
    FSThematicCodingValueC flagged;
    flagged.setCode("WALL");
    // This record does have a code, so the flag set on the stored record is what gets it skipped.
    stored(flagged).setFlag(true);
    FSThematicCodingValueC written;
    written.setPointId("P2");
    written.setCode("FENCE");
    written.setDescription("WIRE");
    written.setAttributeValue(1, "1.2");
    stored(written);
    RecordDispatchC dispatch;
    for (const FSThematicCodingValueC* skipped : {&empty, &flagged})
    {
        // The entries are stamped anew for each skipped record, so one that still reads as
        // untouched proves that this call wrote nothing to it, not even the point id in 11.
        mark({41, 42, 43, 44, 45, 46, 47, 48, 49, 661, 11});
        const FormattedRecordT out = dispatch.format(skipped->getRecordRef(), false);
        EXPECT_EQ(out.result, 10);
        EXPECT_FALSE(out.printed);
        for (unsigned short id : {41, 42, 43, 44, 45, 46, 47, 48, 49, 661, 11})
            EXPECT_TRUE(untouched(id)) << id;
    }
    // The same dispatcher goes on to print a valid record after two skips, which shows that a
    // result of 10 does not stop later calls.
    const FormattedRecordT out = dispatch.format(written.getRecordRef(), true);
    EXPECT_TRUE(out.printed);
    EXPECT_EQ(out.kind, 12);
    expectEntries({text(11, "P2"), text(41, "FENCE"), text(661, "WIRE"), text(42, ""), text(43, "1.2")}, true,
                  "thematic");
}

TEST_F(CodingAndDispatchTest, CodeListEntryWritesAllEightNamesAndValues)
{
    FSCodelistC code;
    // The entry is neither stored nor dispatched; the formatter is called on the object itself.
    code.setCode("KERB");
    code.setDescription("EDGE");
    code.setAttributeName(0, "HEIGHT");
    code.setAttributeValue(0, "0.15");
    code.setAttributeName(3, "KIND");
    // Stamping first makes the empty texts checked below meaningful: they must have been written
    // over the stamp.
    mark({41, 42, 43, 44, 45, 46, 47, 48, 49, 642, 643, 644, 645, 646, 647, 648, 649, 661});
    EXPECT_EQ(formatCodelistEntry(&code, false), 0);
    expectEntries({text(41, "KERB"), text(661, "EDGE"), text(642, "HEIGHT"), text(42, "0.15"), text(645, "KIND"),
                   text(45, "")},
                  false, "code-list entry");
    // Attributes that were never set still get their name and value written as empty text, which
    // clears what an earlier record left there.
    for (unsigned short id : {43, 44, 46, 47, 48, 49, 643, 644, 646, 647, 648, 649})
        EXPECT_EQ(entry(id).text, "") << id;
}

// A text the pool refuses ends the walk at its row.
TEST_F(CodingAndDispatchTest, TooLongTextEndsTheWalkWithThePoolsCode)
{
    // The walk asks the callback for a value by entry id, row by row, until FIELD_END or a
    // failure.
    const FieldRowT rows[] = {fieldText(41), fieldText(42), fieldNumber(43, 3, 3), FIELD_END};
    mark({41, 42, 43});
    const short result = walkFieldTable(rows, false, [](unsigned short id) {
        // The text for 41 has 18 characters and is refused, so the walk returns 2 before it
        // reaches rows 42 and 43.
        return id == 41 ? FieldValueT::textOf("ABCDEFGHIJKLMNOPQR") : FieldValueT::textOf("x");
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(untouched(42));
    EXPECT_TRUE(untouched(43));
    // A row the switch does not know: 10, nothing after it.
    const short unknown = walkFieldTable(rows, false, [](unsigned short id) {
        return id == 42 ? FieldValueT::unknown() : FieldValueT::textOf("ok");
    });
    EXPECT_EQ(unknown, 10);
    // Rows before the stopping one keep what they wrote; 43 still carries the stamp from the start
    // of the test, as neither walk got that far.
    EXPECT_EQ(entry(41).text, "ok");
    EXPECT_TRUE(untouched(43));
}

TEST_F(CodingAndDispatchTest, ItemTypesOutsideTheMasterTableAreSkipped)
{
    std::vector<int> types = {18, 19, 20, 56, 59, 67, 75, 80, 92, 93, 95, 96};
    for (int t = 99; t <= 111; ++t)
        types.push_back(t);
    RecordDispatchC dispatch;
    for (int type : types)
    {
        // The references are made up and point to no record stored by this test; the item type is
        // enough to get 10, and kindOfItemType gives 0 for the same types.
        const FormattedRecordT out = dispatch.format(FSRecordRefT::make(1, 1, static_cast<std::uint8_t>(type)), false);
        EXPECT_EQ(out.result, 10) << type;
        EXPECT_FALSE(out.printed) << type;
        EXPECT_EQ(RecordDispatchC::kindOfItemType(static_cast<std::uint8_t>(type)), 0) << type;
    }
    EXPECT_EQ(dispatch.format(FSRecordRefT::empty(), false).result, 10);
}

TEST_F(CodingAndDispatchTest, OrientationTargetKindByApplication)
{
    // The record is the same in each case; the application and sub-application it is stored under
    // decide. Application 107 shows that both count: with sub 0 it prints as kind 35, with sub 5
    // it is skipped.
    const struct
    {
        std::uint8_t app;
        std::uint8_t sub;
        bool printed;
        int kind;
    } cases[] = {{100, 0, false, 0}, {83, 5, true, 23}, {89, 0, false, 0}, {107, 5, false, 0}, {107, 0, true, 35}};
    RecordDispatchC dispatch;
    for (const auto& c : cases)
    {
        FSOrientationTargetPointC target;
        target.setPointId("BS");
        stored(target, c.app, c.sub);
        const FormattedRecordT out = dispatch.format(target.getRecordRef(), true);
        const std::string which = std::to_string(c.app) + "/" + std::to_string(c.sub);
        EXPECT_EQ(out.printed, c.printed) << which;
        EXPECT_EQ(out.kind, c.kind) << which;
        // A skipped target reports -1 as its application id, and the mark stays null even for a
        // printed one.
        EXPECT_EQ(out.appId, c.printed ? c.app : -1) << which;
        EXPECT_EQ(out.mark, nullptr) << which;
    }
}

TEST_F(CodingAndDispatchTest, JobIsFormattedNotPrinted)
{
    FSRecordRefT ref;
    ASSERT_TRUE(findJobRecord(JOB, ref));
    RecordDispatchC dispatch;
    // The counters are set before formatting because the job record writes them out: 3 goes to
    // entry 311 and 7 to 312.
    dispatch.setBlockCounters(3.0, 7.0);
    const FormattedRecordT out = dispatch.format(ref, false);
    EXPECT_EQ(out.result, 0);
    // Unlike a skipped item, which returns 10, the job returns 0 and fills its kind and mark
    // although it is not printed.
    EXPECT_FALSE(out.printed);
    EXPECT_EQ(out.kind, 13);
    EXPECT_STREQ(out.mark, "#Job&#");
    expectEntries({text(211, JOB), number(311, 3, 3, 3), number(312, 7, 3, 3), number(121, 4, 3, 3)}, false, "job");
    // The counters can also be published without a dispatcher or a job; this call replaces the 3
    // and 7 written above with 5 and 6.
    EXPECT_EQ(publishBlockCounters(5.0, 6.0, true), 0);
    expectEntries({number(311, 5, 3, 3), number(312, 6, 3, 3)}, true, "counters");
}
} // namespace
