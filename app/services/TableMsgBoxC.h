#pragma once
#include <cstdint>

#include "app/adgets/UserMsgBoxC.h"
#include "app/framework/FixStringT.h"
#include "app/services/MsgBoxRowT.h"

class StringAdgC;

// The message box built from its table entry: softkeys, timer and beep as the
// entry says, and a text field, bound to a text of its own, for every field
// the entry lists (blanks in front of the text). The boxes of the families
// derive from it and fill their fields.
class TableMsgBoxC : public UserMsgBoxC
{
public:
    explicit TableMsgBoxC(const MsgBoxRowT& row);
    // A box whose buttons stand in places 3 to 10 (places 1 and 2 empty):
    // the entry's softkeys are not used.
    TableMsgBoxC(const MsgBoxRowT& row, const std::int16_t (&places3To10)[8]);
    ~TableMsgBoxC() override;
    TableMsgBoxC(const TableMsgBoxC&) = delete;
    TableMsgBoxC& operator=(const TableMsgBoxC&) = delete;

    const MsgBoxRowT& getRow() const { return m_row; }
    // Null for an index the entry gives no field.
    StringAdgC* getField(int index) const;
    const FixStringT& getFieldText(int index) const;

    // "(%d)"; 0 shows six blanks (the EDM gave no number).
    static void formatBracketNumber(std::int32_t number, FixStringT& text);

protected:
    FixStringT& fieldText(int index);
    void setFieldText(int index, const FixStringT& text);
    void setFieldNumber(int index, std::int32_t number);
    void setFieldBracketNumber(int index, std::int32_t number);

private:
    void setUp();

    const MsgBoxRowT& m_row;
    FixStringT m_texts[MsgBoxRowT::FIELDS];
    StringAdgC* m_fields[MsgBoxRowT::FIELDS];
};
