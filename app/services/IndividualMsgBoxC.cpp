#include "app/services/IndividualMsgBoxC.h"

#include "app/adgets/StringAdgC.h"
#include "app/services/SystemMsgBoxTable.h"

namespace
{
const std::int16_t INDIVIDUAL_SECOND_SOFTKEY = 6754;
} // namespace

IndividualMsgBoxC::IndividualMsgBoxC(const FixStringT& title, const FixStringT& line1, const FixStringT& line2,
                                     const FixStringT& line3, const FixStringT& line4, const FixStringT& line5)
    : TableMsgBoxC(systemMsgBoxTable().get(6745)), m_title(), m_titleField(6746, &m_title)
{
    copyLine(title, m_title);
    const FixStringT* lines[LINES] = {&line1, &line2, &line3, &line4, &line5};
    for (int i = 0; i < LINES; ++i)
        copyLine(*lines[i], fieldText(i));
    setLineAlignment(FILL_AFTER);
    getSoftkeys().setSoftkeyState(INDIVIDUAL_SECOND_SOFTKEY, 2);
}

IndividualMsgBoxC::~IndividualMsgBoxC() = default;

void IndividualMsgBoxC::copyLine(const FixStringT& from, FixStringT& to)
{
    if (from.isEmpty())
        to.assignNarrow(" ");
    else
        to.assign(from);
}

void IndividualMsgBoxC::setLineAlignment(std::int32_t mode)
{
    std::int32_t alignment = StringAdgC::ALIGN_RIGHT;
    if (mode == FILL_AFTER)
        alignment = StringAdgC::ALIGN_LEFT;
    else if (mode == FILL_NONE)
        alignment = StringAdgC::ALIGN_NONE;
    else if (mode != FILL_BEFORE)
        return;
    for (int i = 0; i < LINES; ++i)
        if (StringAdgC* field = getField(i))
            field->setAlignment(alignment);
}

void IndividualMsgBoxC::showSecondSoftkey()
{
    getSoftkeys().setSoftkeyState(INDIVIDUAL_SECOND_SOFTKEY, 0);
}
