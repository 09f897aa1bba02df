#include "app/online/IdexSndObsDlgC.h"

namespace
{
// The header, the point tables of the job's kinds, meteo, instruments,
// configurations and setups, in the order the computer reads them.
const IdexSectionT IDEXOBS_SECTIONS[] = {
    {0, 0, 1, 1},  {29, 1, 1, 0}, {29, 6, 0, 0}, {29, 7, 0, 0}, {29, 8, 0, 0},  {29, 9, 0, 0},
    {29, 2, 0, 0}, {29, 4, 0, 1}, {37, 0, 1, 1}, {40, 0, 1, 0}, {41, 0, 0, 0}, {43, 0, 0, 1},
};
} // namespace

IdexSndObsDlgC::IdexSndObsDlgC()
    : IdexSndJobDlgC(DIALOG_ID, IDEXOBS_SECTIONS, sizeof IDEXOBS_SECTIONS / sizeof IDEXOBS_SECTIONS[0], true)
{
}
