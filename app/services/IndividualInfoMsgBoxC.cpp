#include "app/services/IndividualInfoMsgBoxC.h"

#include "app/services/IndividualMsgBoxC.h"
#include "app/services/SystemMsgBoxTable.h"

IndividualInfoMsgBoxC::IndividualInfoMsgBoxC(const FixStringT& title, const FixStringT& line1,
                                             const FixStringT& line2, const FixStringT& line3,
                                             const FixStringT& line4, const FixStringT& line5)
    : TableMsgBoxC(systemMsgBoxTable().get(6755)), m_title(), m_titleField(6756, &m_title)
{
    IndividualMsgBoxC::copyLine(title, m_title);
    const FixStringT* lines[LINES] = {&line1, &line2, &line3, &line4, &line5};
    for (int i = 0; i < LINES; ++i)
        IndividualMsgBoxC::copyLine(*lines[i], fieldText(i));
}

IndividualInfoMsgBoxC::~IndividualInfoMsgBoxC() = default;
