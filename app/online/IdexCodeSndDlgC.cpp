/*
 * Announces code list 1 by name and code count, then leaves the two blocks of the table to the
 * base class, which writes them at the first "?".
 */
#include "app/online/IdexCodeSndDlgC.h"

#include "app/exchange/codelist/CodeListFileC.h"

namespace
{
// The header and the code list.
const IdexSectionT IDEXCODE_SECTIONS[] = {
    {0, 5, 1, 1},
    {4, 5, 1, 1},
};
} // namespace

IdexCodeSndDlgC::IdexCodeSndDlgC()
    : IdexSndJobDlgC(DIALOG_ID, IDEXCODE_SECTIONS, sizeof IDEXCODE_SECTIONS / sizeof IDEXCODE_SECTIONS[0])
{
    CodeListFileC* codes = CodeListFileC::current();
    // Without a current code list the line still goes out, with an empty name and count 0.
    const char* name = codes != nullptr ? codes->getName(1) : "";
    const std::int32_t count = codes != nullptr ? codes->getCodeCount(1) : 0;
    showValues(1, count, name);
    sendCodeListLine(name, 1, count);
    startAcknowledged();
}
