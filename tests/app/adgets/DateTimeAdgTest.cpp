// The date and time fields: their texts by the date format, and edits
// through the real keypad input method from the keys to the owner's stamp,
// with the refused and invalid entries.
#include "EntryFixture.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/graphics/DialogWdgC.h"

namespace dtadg
{
std::string bytesOf(const FixStringT& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i] & 0xFF));
    return out;
}

class DateTimeAdgTest : public entry::EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_stamp = TimeStampT::fromDate(2015, 3, 24, 10, 20, 30);
        m_date = std::make_unique<DateAdgC>(9857, &m_stamp, nullptr);
        m_time = std::make_unique<TimeAdgC>(9858, &m_stamp, nullptr);
        m_numeric = std::make_unique<NumericAdgC>(9859, &m_number, nullptr);
        m_numeric->setRange(100.0, 0.0);
        m_numeric->setDecimals(2);
        m_dialog = std::make_unique<DialogAdgC>(9856);
        m_tree = show(*m_dialog);
        ASSERT_NE(m_tree, nullptr);
    }
    void TearDown() override
    {
        endEdit();
        m_dialog->hide();
        m_dialog.reset();
        m_date.reset();
        m_time.reset();
        m_numeric.reset();
        EntryFixture::TearDown();
    }
    void dispatch(EventC* event)
    {
        CommandC* pass = nullptr;
        m_tree->passEvent(&m_dc, pass);
        delete pass;
        CommandC* command = nullptr;
        m_tree->handleEvent(event, command);
        delete event;
        if (EdCmdC* edit = toEdCmd(command))
            edit->execute();
        delete command;
    }
    // Digits, "." point, "r" right, "e" Enter, "x" escape.
    void type(AdgetC& field, const std::string& keys)
    {
        // Moving the focus would end a running edit.
        if (getCurrentEditor() == nullptr)
            m_dialog->focusChild(field);
        for (char k : keys)
        {
            if (k >= '0' && k <= '9')
                dispatch(new KeyEvtC(KEY_0 + (k - '0'), static_cast<char16_t>(k)));
            else if (k == '.')
                dispatch(new KeyEvtC(KEY_POINT, u'.'));
            else if (k == 'r')
                dispatch(new KeyEvtC(KEY_RIGHT, KEY_NO_CHAR));
            else if (k == 'e')
                dispatch(new KeyEvtC(KEY_ENTER, KEY_NO_CHAR));
            else if (k == '<')
                dispatch(new KeyEvtC(KEY_LEFT, KEY_NO_CHAR));
            else if (k == 'x')
                dispatch(new KeyEvtC(KEY_ESC, KEY_NO_CHAR));
            for (int guard = 0; guard < 8 && !m_pending.isEmpty(); ++guard)
                dispatch(getNextEvent());
        }
    }

    TimeStampT m_stamp;
    std::unique_ptr<DateAdgC> m_date;
    std::unique_ptr<TimeAdgC> m_time;
    double m_number = 12.5;
    std::unique_ptr<NumericAdgC> m_numeric;
    std::unique_ptr<DialogAdgC> m_dialog;
    DialogWdgC* m_tree = nullptr;
};
} // namespace dtadg

using dtadg::DateTimeAdgTest;

TEST_F(DateTimeAdgTest, TextsByTheDateFormat)
{
    const TimeStampT stamp = TimeStampT::fromDate(2015, 3, 24, 1, 2, 3);
    const std::pair<std::int32_t, const char*> cases[] = {{0, "24.03.2015"}, {1, "03.24.2015"}, {2, "2015.03.24"}};
    for (const auto& [format, text] : cases)
    {
        FixStringT out;
        DateAdgC::formatDate(stamp, true, format, out);
        EXPECT_EQ(dtadg::bytesOf(out), text);
        DateAdgC::formatDate(stamp, false, format, out);
        EXPECT_EQ(dtadg::bytesOf(out), format == 2 ? "----.--.--" : "--.--.----");
    }
    FixStringT out;
    TimeAdgC::formatTime(stamp, true, out);
    EXPECT_EQ(dtadg::bytesOf(out), "01:02:03");
    TimeAdgC::formatTime(TimeStampT(), true, out);
    EXPECT_EQ(dtadg::bytesOf(out), "--:--:--");
}

TEST_F(DateTimeAdgTest, DateEditsYearFirstAndKeepsTheOldDateOnABadEntry)
{
    ASSERT_EQ(devSetStatus(224, 2), 0);
    EXPECT_EQ(dtadg::bytesOf(*m_date->getDisplayText()), "2015.03.24");
    // Typed over: 2016, then the day 05; the time of day stays.
    type(*m_date, "r2016..05e");
    EXPECT_EQ(getCurrentEditor(), nullptr);
    EXPECT_EQ(m_stamp.getYear(), 2016);
    EXPECT_EQ(m_stamp.getMonth(), 3);
    EXPECT_EQ(m_stamp.getDay(), 5);
    EXPECT_EQ(m_stamp.getHour(), 10);
    // The text typed as 2015, point, 3, point, 24 reads back the same date.
    EXPECT_TRUE(m_date->parseText([] {
        FixStringT t;
        t.assignNarrow("2015.3.24");
        return t;
    }()));
    EXPECT_EQ(m_stamp.getYear(), 2015);
    EXPECT_EQ(m_stamp.getDay(), 24);
    // A year beyond 2035: the old date back with the beep.
    m_doubles.log.clear();
    type(*m_date, "r2040e");
    EXPECT_EQ(m_stamp.getYear(), 2015);
    EXPECT_EQ(m_stamp.getDay(), 24);
    EXPECT_EQ(calls("beepAlarm"), 1);
    // An invalid stamp edits from 1 January 2000 and stays invalid on escape.
    m_stamp = TimeStampT();
    type(*m_date, "r");
    ASSERT_NE(getCurrentEditor(), nullptr);
    EXPECT_EQ(dtadg::bytesOf(getCurrentEditor()->getText()), "2000.01.01");
    type(*m_date, "x");
    EXPECT_FALSE(m_stamp.isValid());
    type(*m_date, "r2015e");
    EXPECT_TRUE(m_stamp.isValid());
    EXPECT_EQ(m_stamp.getYear(), 2015);
    EXPECT_EQ(m_stamp.getHour(), 0);
}

TEST_F(DateTimeAdgTest, TimeEditsKeepTheDate)
{
    EXPECT_EQ(dtadg::bytesOf(*m_time->getDisplayText()), "10:20:30");
    type(*m_time, "r2359e");
    EXPECT_EQ(getCurrentEditor(), nullptr);
    EXPECT_EQ(m_stamp.getHour(), 23);
    EXPECT_EQ(m_stamp.getMinute(), 59);
    EXPECT_EQ(m_stamp.getSecond(), 30);
    EXPECT_EQ(m_stamp.getYear(), 2015);
    EXPECT_EQ(m_stamp.getDay(), 24);
    // Refused by the time: the old stamp stays, with the beep.
    m_doubles.log.clear();
    FixStringT bad;
    bad.assignNarrow("25:61:00");
    EXPECT_FALSE(m_time->parseText(bad));
    EXPECT_EQ(m_stamp.getHour(), 23);
    // An invalid stamp: the time goes onto 1 January 2000.
    m_stamp = TimeStampT();
    type(*m_time, "r");
    ASSERT_NE(getCurrentEditor(), nullptr);
    EXPECT_EQ(dtadg::bytesOf(getCurrentEditor()->getText()), "00:00:00");
    type(*m_time, "12e");
    EXPECT_TRUE(m_stamp.isValid());
    EXPECT_EQ(m_stamp.getYear(), 2000);
    EXPECT_EQ(m_stamp.getHour(), 12);
}

TEST_F(DateTimeAdgTest, NumericShowsItsRangeAndRefusesOutside)
{
    // Width 6, two decimals: right-aligned; out of range six dashes.
    EXPECT_EQ(dtadg::bytesOf(*m_numeric->getDisplayText()), " 12.50");
    m_number = 150.0;
    EXPECT_EQ(dtadg::bytesOf(*m_numeric->getDisplayText()), "------");
    EXPECT_FALSE(m_numeric->isValueValid());
    m_number = 12.5;
    // Begun by key 22 from the value; 7 over the first decimal.
    type(*m_numeric, "r");
    ASSERT_NE(getCurrentEditor(), nullptr);
    EXPECT_EQ(dtadg::bytesOf(getCurrentEditor()->getText()), " 12.50");
    type(*m_numeric, ".7e");
    EXPECT_DOUBLE_EQ(m_number, 12.7);
    // Begun by a digit from zero: 8, 5 gives 85.
    type(*m_numeric, "85e");
    EXPECT_DOUBLE_EQ(m_number, 85.0);
    // 100.99 is beyond the range: refused with the beep.
    m_doubles.log.clear();
    type(*m_numeric, "100.99e");
    EXPECT_DOUBLE_EQ(m_number, 85.0);
    EXPECT_EQ(calls("beepAlarm"), 1);
    // 0 is in the range and taken by default; with zero refused, it is
    // refused with the beep like an entry outside the range.
    type(*m_numeric, "0e");
    EXPECT_DOUBLE_EQ(m_number, 0.0);
    EXPECT_EQ(calls("beepAlarm"), 1);
    m_numeric->setZeroAllowed(false);
    type(*m_numeric, "4e");
    type(*m_numeric, "0e");
    EXPECT_DOUBLE_EQ(m_number, 4.0);
    EXPECT_EQ(calls("beepAlarm"), 2);
    m_number = 85.0;
    // A field too narrow for its decimals shows dashes and edits from "0".
    m_numeric->setDecimals(6);
    EXPECT_EQ(dtadg::bytesOf(*m_numeric->getDisplayText()), "------");
    type(*m_numeric, "r");
    ASSERT_NE(getCurrentEditor(), nullptr);
    EXPECT_EQ(dtadg::bytesOf(getCurrentEditor()->getText()), "     0");
    type(*m_numeric, "x");
}

TEST_F(DateTimeAdgTest, FramesOfTheDateInEachFormatBeingEdited)
{
    const char* names[] = {"w36_date_edit_day_first", "w36_date_edit_month_first", "w36_date_edit_year_first"};
    for (short format = 0; format <= 2; ++format)
    {
        ASSERT_EQ(devSetStatus(224, format), 0);
        type(*m_date, "r.");
        ASSERT_NE(getCurrentEditor(), nullptr);
        expectFrame(m_tree, names[format]);
        type(*m_date, "x");
    }
}
