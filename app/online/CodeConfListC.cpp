#include "app/online/CodeConfListC.h"

#include <cstdio>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/online/SerialDispatcher.h"

CodeConfListC::CodeConfListC() : m_codes(new CodeListFileC())
{
    CodeListFileC::setCurrent(m_codes);
    setSerialCodeList(m_codes);
}

CodeConfListC::~CodeConfListC()
{
    // Each pointer is cleared only if it still refers to this list, and before the delete, so
    // neither is left dangling.
    if (getSerialCodeList() == m_codes)
        setSerialCodeList(nullptr);
    if (CodeListFileC::current() == m_codes)
        CodeListFileC::setCurrent(nullptr);
    delete m_codes;
}

void CodeConfListC::sendFirstLine()
{
    std::snprintf(m_name, sizeof m_name, "%s", m_codes->getName(1));
    m_count = m_codes->getCodeCount(1);
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d", m_name, 1, static_cast<int>(m_count));
    writeOutputLine();
}
