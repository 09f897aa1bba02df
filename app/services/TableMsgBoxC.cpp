#include "app/services/TableMsgBoxC.h"

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"

TableMsgBoxC::TableMsgBoxC(const MsgBoxRowT& row)
    : UserMsgBoxC(row.boxId, row.bar, row.softkeys[0], row.softkeys[1], nullptr, row.softkeys[2],
                  row.softkeys[3]),
      m_row(row), m_texts(), m_fields()
{
    setUp();
}

TableMsgBoxC::TableMsgBoxC(const MsgBoxRowT& row, const std::int16_t (&places3To10)[8])
    : UserMsgBoxC(row.boxId, row.bar, places3To10[0], places3To10[1], places3To10[2], places3To10[3],
                  places3To10[4], places3To10[5], places3To10[6], places3To10[7]),
      m_row(row), m_texts(), m_fields()
{
    setUp();
}

void TableMsgBoxC::setUp()
{
    const MsgBoxRowT& row = m_row;
    for (int i = 0; i < MsgBoxRowT::FIELDS; ++i)
        m_fields[i] = row.fields[i] != MsgBoxRowT::NONE ? new StringAdgC(row.fields[i], &m_texts[i], nullptr)
                                                          : nullptr;
    if (row.timerMs != 0)
        setTimerPeriod(row.timerMs);
    if (row.beep == MsgBoxRowT::BEEP_ALARM)
        devBeepAlarm();
    else if (row.beep == MsgBoxRowT::BEEP_NORMAL)
        devBeepNormal();
    else if (row.beep == MsgBoxRowT::BEEP_LONG)
        devBeepLong();
}

TableMsgBoxC::~TableMsgBoxC()
{
    for (StringAdgC*& field : m_fields)
    {
        delete field;
        field = nullptr;
    }
}

StringAdgC* TableMsgBoxC::getField(int index) const
{
    return index >= 0 && index < MsgBoxRowT::FIELDS ? m_fields[index] : nullptr;
}

const FixStringT& TableMsgBoxC::getFieldText(int index) const
{
    return m_texts[index >= 0 && index < MsgBoxRowT::FIELDS ? index : 0];
}

FixStringT& TableMsgBoxC::fieldText(int index)
{
    return m_texts[index >= 0 && index < MsgBoxRowT::FIELDS ? index : 0];
}

void TableMsgBoxC::setFieldText(int index, const FixStringT& text)
{
    fieldText(index).assign(text);
}

void TableMsgBoxC::setFieldNumber(int index, std::int32_t number)
{
    fieldText(index).format("%d", static_cast<int>(number));
}

void TableMsgBoxC::formatBracketNumber(std::int32_t number, FixStringT& text)
{
    if (number == 0)
        text.assignNarrow("      ");
    else
        text.format("(%d)", static_cast<int>(number));
}

void TableMsgBoxC::setFieldBracketNumber(int index, std::int32_t number)
{
    formatBracketNumber(number, fieldText(index));
}
