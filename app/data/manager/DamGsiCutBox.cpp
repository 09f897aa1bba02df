/*
 * Reports the values cut in a GSI export from the running tally in GsiCutTallyC. showGsiCutBox
 * returns at a count of zero; otherwise gsiCutBoxLines fills the title and lines for it.
 */
#include "app/data/manager/DamGsiCutBox.h"

#include "app/exchange/export/GsiCutTallyC.h"

namespace
{
constexpr TEXT_ID GSICUT_TITLE = 29145;
constexpr TEXT_ID GSICUT_COUNT = 29146;
constexpr TEXT_ID GSICUT_FIRST = 29147;
constexpr TEXT_ID GSICUT_HINT = 29148;
} // namespace

void gsiCutBoxLines(FixStringT& title, FixStringT (&lines)[IndividualMsgBoxC::LINES])
{
    title.loadText(GSICUT_TITLE);
    lines[0].loadText(GSICUT_COUNT);
    FixStringT number;
    // The leading space parts the number from the loaded text: a count of 3 appends " 3".
    number.format(" %u", static_cast<unsigned>(GsiCutTallyC::count()));
    lines[0].append(number);
    lines[1].loadText(GSICUT_FIRST);
    lines[2].assignNarrow(GsiCutTallyC::firstPoint());
    lines[3].loadText(GSICUT_HINT);
    lines[4].assignNarrow(" ");
}

void showGsiCutBox()
{
    if (GsiCutTallyC::count() == 0)
        return;
    FixStringT title;
    FixStringT lines[IndividualMsgBoxC::LINES];
    gsiCutBoxLines(title, lines);
    IndividualMsgBoxC box(title, lines[0], lines[1], lines[2], lines[3], lines[4]);
    box.run();
}
