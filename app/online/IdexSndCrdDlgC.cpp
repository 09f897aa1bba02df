#include "app/online/IdexSndCrdDlgC.h"

namespace
{
// The header, the fixed points and the instruments.
const IdexSectionT IDEXCRD_SECTIONS[] = {
    {0, 0, 1, 1},
    {29, 0, 1, 1},
    {40, 0, 1, 1},
};
} // namespace

IdexSndCrdDlgC::IdexSndCrdDlgC()
    : IdexSndJobDlgC(DIALOG_ID, IDEXCRD_SECTIONS, sizeof IDEXCRD_SECTIONS / sizeof IDEXCRD_SECTIONS[0], false)
{
}
