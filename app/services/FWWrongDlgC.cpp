#include "app/services/FWWrongDlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/services/SystemMsgBoxTable.h"

namespace
{
const int FWWRONG_FIELDS = 3;

// The first flag names the last text; the others count on from 6150.
TEXT_ID fwWrongComponentName(int flag)
{
    return static_cast<TEXT_ID>(flag == 0 ? 6158 : 6149 + flag);
}
} // namespace

FWWrongDlgC::FWWrongDlgC(const bool (&fits)[COMPONENTS]) : TableMsgBoxC(systemMsgBoxTable().get(6150))
{
    FixStringT line;
    for (int flag = 0; flag < COMPONENTS; ++flag)
    {
        if (fits[flag])
            continue;
        FixStringT name;
        name.loadText(fwWrongComponentName(flag));
        // The separator counts with its blank: a line never reaches the limit.
        if (!line.isEmpty() && static_cast<int>(line.length() + name.length()) + 2 >= LINE_LIMIT)
        {
            placeLine(line, false);
            line.clear();
        }
        if (!line.isEmpty())
            line.appendNarrow(", ");
        line.append(name);
    }
    placeLine(line, true);
}

FWWrongDlgC::~FWWrongDlgC() = default;

void FWWrongDlgC::placeLine(const FixStringT& line, bool last)
{
    for (int i = 0; i < FWWRONG_FIELDS; ++i)
    {
        if (getFieldText(i).isEmpty())
        {
            setFieldText(i, line);
            return;
        }
    }
    if (last)
        setFieldText(FWWRONG_FIELDS - 1, line);
}

void FWWrongDlgC::activate()
{
    TableMsgBoxC::activate();
    for (int i = 0; i < FWWRONG_FIELDS; ++i)
        if (StringAdgC* field = getField(i); field != nullptr && getFieldText(i).isEmpty())
            field->setEditState(this, 2);
}
