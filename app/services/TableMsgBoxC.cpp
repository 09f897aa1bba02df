#include "app/services/TableMsgBoxC.h"

#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"

TableMsgBoxC::TableMsgBoxC(const MsgBoxSpecT& spec)
    : UserMsgBoxC(spec.boxId, spec.bar, spec.softkeys[0], spec.softkeys[1], nullptr, spec.softkeys[2],
                  spec.softkeys[3]),
      m_spec(spec), m_texts(), m_fields()
{
    for (int i = 0; i < MsgBoxSpecT::FIELDS; ++i)
        m_fields[i] = spec.fields[i] != MsgBoxSpecT::NONE ? new StringAdgC(spec.fields[i], &m_texts[i], nullptr)
                                                          : nullptr;
    if (spec.timerMs != 0)
        setTimerPeriod(spec.timerMs);
    if (spec.beep == MsgBoxSpecT::BEEP_ALARM)
        devBeepAlarm();
    else if (spec.beep == MsgBoxSpecT::BEEP_NORMAL)
        devBeepNormal();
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
    return index >= 0 && index < MsgBoxSpecT::FIELDS ? m_fields[index] : nullptr;
}

const FixStringT& TableMsgBoxC::getFieldText(int index) const
{
    return m_texts[index >= 0 && index < MsgBoxSpecT::FIELDS ? index : 0];
}

FixStringT& TableMsgBoxC::fieldText(int index)
{
    return m_texts[index >= 0 && index < MsgBoxSpecT::FIELDS ? index : 0];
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
